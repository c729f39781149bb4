#pragma once
/**
 * Reads the particle layer's scripts into templates of the particle-system
 * manager. The syntax (files "*.vparticle"; "//" starts a comment; one
 * property a line; blocks in braces):
 *
 *   system <name>
 *   {
 *       fast_forward <seconds> <interval>        // run at start by the particle effect
 *       scale <x> <y> <z>
 *       technique [<name>]
 *       {
 *           quota <count>                        // live particles at most (500)
 *           material <name>                      // drawn as billboards with it
 *           default_particle_width <w>           // also _height (10)
 *           enabled <true|false>
 *           emitter <type> [<name>]              // "Point", "Box", "Circle", registered types
 *           {
 *               emission_rate <dyn>              // per second (10)
 *               angle <dyn>                      // degrees of random deviation (0)
 *               time_to_live <dyn>               // seconds (3)
 *               velocity <dyn>                   // units per second (100)
 *               position <x> <y> <z>             // local to the system's node
 *               direction <x> <y> <z>            // (0 1 0)
 *               particle_width <dyn>             // also particle_height; else the technique's
 *               all_particle_dimensions <dyn>    // width and height from one reading
 *               colour <r> <g> <b> [<a>]
 *               enabled <true|false>
 *               auto_direction <true|false>
 *               box_width / box_height / box_depth <v>   // "Box"
 *               radius <v>                       // "Circle"
 *               ...                              // the type's own properties
 *           }
 *           affector <type> [<name>]             // "LinearForce", "Scale", "Colour", "TextureRotator",
 *           {                                    // registered types
 *               ...                              // the type's properties
 *           }
 *       }
 *   }
 *
 * <dyn> is a dynamic attribute: "<v>" (fixed), "random <min> <max>" or
 * "curve <t1> <v1> <t2> <v2> ..." (linear over the system's elapsed time).
 * A bad line is logged with its file and line and skipped; a system that
 * names an unknown emitter or affector type loses only that block.
 */
#include <OgrePrerequisites.h>

#include <string>

class cl_ParticleSystemManager;

class cl_ParticleScriptReader
{
public:
    explicit cl_ParticleScriptReader(cl_ParticleSystemManager& manager) : m_manager(manager) {}

    /** The number of templates made; origin names the text in log lines. */
    int Parse(const std::string& text, const Ogre::String& origin);

private:
    struct st_Node;
    void ReadSystem(const st_Node& node);
    void ReadTechnique(const st_Node& node, class cl_ParticleTechnique* technique);
    void ReadEmitter(const st_Node& node, class cl_ParticleTechnique* technique);
    void ReadAffector(const st_Node& node, class cl_ParticleTechnique* technique);
    bool ReadEmitterProperty(const st_Node& node, class cl_ParticleEmitter* emitter);
    void Warn(const st_Node& node, const char* what) const;

    cl_ParticleSystemManager& m_manager;
    Ogre::String m_origin;
};
