#pragma once
/**
 * The emitter type "Entity": particles start on the surface, the edges or the
 * corners of an Ogre entity's mesh in world space, which may belong to a scene
 * object's body ("id.submesh"). The triangle list is rebuilt lazily once per
 * update, so the emitter follows a moving or animated entity. Particle
 * scripts set it up with "entity_name", "entity_distribution", "entity_scale".
 */
#include "common/TriangleHelpers.h"
#include "graphics/effects/ParticleEmitter.h"

#include <OgreQuaternion.h>

#include <cstdint>
#include <functional>
#include <vector>

class cl_EntityEmitter : public cl_ParticleEmitter
{
public:
    enum en_Distribution
    {
        HOMOGENEOUS = 0,     // the larger a triangle, the likelier (sorted largest first)
        HETEROGENEOUS_1 = 1, // the smaller, the likelier (sorted smallest first)
        HETEROGENEOUS_2 = 2, // every triangle alike
        VERTEX = 3,          // the corners
        EDGE = 4             // the edges
    };

    /** Finds the entity of a scene object's submesh for a name "id.submesh"; null when there is none. */
    using SceneObjectResolver = std::function<Ogre::Entity*(const Ogre::String& id, const Ogre::String& subMesh)>;
    static void SetSceneObjectResolver(SceneObjectResolver resolver);

    cl_EntityEmitter() : cl_ParticleEmitter("Entity") {}

    void _prepare(cl_ParticleTechnique* technique) override { m_dirty = true; }
    void _preProcessParticles(cl_ParticleTechnique* technique) override { m_dirty = true; }
    void _initParticlePosition(st_Particle& particle) override;
    void _initParticleDirection(st_Particle& particle) override;
    void copyAttributesTo(cl_ParticleEmitter* emitter) const override;

    /** The entity of that name in the system's scene manager, else the scene object's submesh; or null. */
    Ogre::Entity* FindEntity() const;
    /** Reads the entity's triangles in world space and orders them by the distribution. */
    void RebuildTriangles();
    /** An index into the triangles, drawn by the distribution's rule (n must be above 0). */
    size_t ChooseTriangle() const;
    const std::vector<st_MeshTriangle>& GetTriangles() const { return m_triangles; }

    const Ogre::String& GetEntityName() const { return m_entityName; }
    void SetEntityName(const Ogre::String& name);
    int GetDistribution() const { return m_distribution; }
    void SetDistribution(int distribution);
    const Ogre::Vector3& GetEntityScale() const { return m_scale; }
    void SetEntityScale(const Ogre::Vector3& scale) { m_scale = scale; }
    const Ogre::Quaternion& GetOrientation() const { return m_orientation; }

private:
    Ogre::String m_entityName;
    Ogre::Quaternion m_orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    std::vector<st_MeshTriangle> m_triangles;
    bool m_directionSet = false;
    int m_distribution = HOMOGENEOUS;
    bool m_dirty = true;
    bool m_warnedEmpty = false;
    // Kept between rebuilds, so that a rebuild per frame allocates nothing once they are large enough.
    std::vector<Ogre::Vector3> m_vertices;
    std::vector<uint32_t> m_indices;
};
