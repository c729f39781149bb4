#pragma once
/**
 * The particle layer: the templates read from particle scripts (an Ogre
 * script loader for "*.vparticle"), the particle systems made from them, and
 * the registries of emitter and affector types. It owns every system and
 * updates them on the game-time channel "fx" after the effects. The set-up
 * creates it and adds the program's own emitter types; effects and
 * minigames create and destroy their systems here.
 */
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>
#include <OgreScriptLoader.h>

#include <map>
#include <memory>
#include <string>

class cl_ParticleAffector;
class cl_ParticleAffectorFactory;
class cl_ParticleEmitter;
class cl_ParticleEmitterFactory;
class cl_ParticleSystem;

class cl_ParticleSystemManager : public ISingleton<cl_ParticleSystemManager>,
                                 public Ogre::ScriptLoader,
                                 public IGameTimeListener
{
public:
    /** Registers "Point", "Box", "Circle" and the standard affectors, the script loader and the "fx" tick. */
    cl_ParticleSystemManager();
    ~cl_ParticleSystemManager() override;

    /** Takes ownership. A factory of a name already registered is refused and deleted: false. */
    bool AddEmitterFactory(cl_ParticleEmitterFactory* factory);
    bool AddAffectorFactory(cl_ParticleAffectorFactory* factory);
    /** Null when no factory of that type is registered. */
    cl_ParticleEmitterFactory* GetEmitterFactory(const Ogre::String& name) const;
    cl_ParticleAffectorFactory* GetAffectorFactory(const Ogre::String& name) const;
    /** A new emitter or affector of a registered type (owned by the caller), or null. */
    cl_ParticleEmitter* CreateEmitter(const Ogre::String& type) const;
    cl_ParticleAffector* CreateAffector(const Ogre::String& type) const;

    /** An empty template, or null with a warning when the name is taken. */
    cl_ParticleSystem* CreateTemplate(const Ogre::String& name);
    cl_ParticleSystem* GetTemplate(const Ogre::String& name) const;
    size_t GetNumTemplates() const { return m_templates.size(); }
    /** Destroys every template (a chapter's effects); the systems made from them stay. */
    void DestroyAllTemplates();
    /** Reads particle-script text into templates: the number made. */
    int ParseScript(const std::string& text, const Ogre::String& origin);

    /**
     * A stopped system copied from the template, in the scene manager (null:
     * simulation only). Null with an error for an unknown template or a name in use.
     */
    cl_ParticleSystem* CreateSystem(const Ogre::String& name, const Ogre::String& templateName,
                                    Ogre::SceneManager* sceneManager);
    /** An empty system to build in code, or null when the name is in use. */
    cl_ParticleSystem* CreateSystem(const Ogre::String& name, Ogre::SceneManager* sceneManager);
    cl_ParticleSystem* GetSystem(const Ogre::String& name) const;
    void DestroySystem(cl_ParticleSystem* system);

    /** Updates every system (the "fx" tick). */
    void Update(float seconds) override;

    // Ogre::ScriptLoader
    const Ogre::StringVector& getScriptPatterns() const override { return m_patterns; }
    void parseScript(Ogre::DataStreamPtr& stream, const Ogre::String& groupName) override;
    Ogre::Real getLoadingOrder() const override { return 1000.0f; }

private:
    void CopyTemplate(const cl_ParticleSystem& source, cl_ParticleSystem& target) const;

    std::map<Ogre::String, cl_ParticleEmitterFactory*> m_emitterFactories;
    std::map<Ogre::String, cl_ParticleAffectorFactory*> m_affectorFactories;
    std::map<Ogre::String, std::unique_ptr<cl_ParticleSystem>> m_templates;
    std::map<Ogre::String, std::unique_ptr<cl_ParticleSystem>> m_systems;
    Ogre::StringVector m_patterns{"*.vparticle"};
    bool m_scriptLoaderRegistered = false;
};
