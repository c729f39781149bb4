/*
 * Starts particles on the surface of a scene entity's mesh. Setters only mark the triangle list
 * dirty; the next particle position rebuilds it, then a triangle and a point on it are drawn. With
 * auto-direction the position step also sets the direction and the direction step leaves it alone,
 * so each particle needs its position initialised first.
 */
#include "graphics/effects/EntityEmitter.h"

#include "common/Logger.h"
#include "common/MathHelpers.h"
#include "common/MeshPicking.h"
#include "common/SceneLookup.h"
#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreEntity.h>
#include <OgreMath.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace
{
cl_EntityEmitter::SceneObjectResolver& Resolver()
{
    static cl_EntityEmitter::SceneObjectResolver resolver;
    return resolver;
}
} // namespace

// One resolver serves all entity emitters. Setting it does not mark any emitter dirty, so
// triangles already built stay as they are.
void cl_EntityEmitter::SetSceneObjectResolver(SceneObjectResolver resolver)
{
    Resolver() = std::move(resolver);
}

void cl_EntityEmitter::SetEntityName(const Ogre::String& name)
{
    m_entityName = name;
    m_dirty = true;
    // Lets a new name be reported once if it yields no triangles either.
    m_warnedEmpty = false;
}

void cl_EntityEmitter::SetDistribution(int distribution)
{
    if (distribution >= HOMOGENEOUS && distribution <= EDGE)
        m_distribution = distribution;
    // The order of the triangles and the data computed for them depend on the distribution, so the
    // list has to be rebuilt.
    m_dirty = true;
}

Ogre::Entity* cl_EntityEmitter::FindEntity() const
{
    const cl_ParticleTechnique* technique = GetParentTechnique();
    const cl_ParticleSystem* system = technique ? technique->GetParentSystem() : nullptr;
    Ogre::SceneManager* sceneManager = system ? system->GetSceneManager() : nullptr;
    if (!sceneManager || m_entityName.empty())
        return nullptr;
    if (Ogre::Entity* entity = ::FindEntity(sceneManager, m_entityName))
        return entity;
    // Reached only when no entity has the full name. The split is at the first dot: "hall.lamp.01"
    // asks the resolver for "hall" and "lamp.01".
    const size_t dot = m_entityName.find('.');
    if (dot == Ogre::String::npos || !Resolver())
        return nullptr;
    return Resolver()(m_entityName.substr(0, dot), m_entityName.substr(dot + 1));
}

void cl_EntityEmitter::RebuildTriangles()
{
    m_triangles.clear();
    // Cleared before the lookup, so a missing entity is not searched for again with every
    // particle; the list stays empty until something marks it dirty.
    m_dirty = false;
    Ogre::Entity* entity = FindEntity();
    if (!entity)
        return;
    // The node's transform is read only here, so the triangles follow a moving entity only as
    // often as they are rebuilt.
    const Ogre::SceneNode* node = entity->getParentSceneNode();
    GetMeshData(entity, node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO,
                node ? node->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY,
                node ? node->getScale() : Ogre::Vector3::UNIT_SCALE, m_vertices, m_indices);
    // The size key serves only the ordering and the normals only the auto-direction: a rebuild
    // per frame computes nothing else.
    const bool sized = m_distribution == HOMOGENEOUS || m_distribution == HETEROGENEOUS_1;
    const bool normals = IsAutoDirection();
    m_triangles.resize(m_indices.size() / 3);
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        st_MeshTriangle& triangle = m_triangles[t];
        triangle.a = m_vertices[m_indices[3 * t]];
        triangle.b = m_vertices[m_indices[3 * t + 1]];
        triangle.c = m_vertices[m_indices[3 * t + 2]];
        if (sized)
            TriangleArea(triangle);
        if (normals)
        {
            // The winding decides the side: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A
            // triangle without area gives a zero vector.
            triangle.surfaceNormal =
                (triangle.b - triangle.a).crossProduct(triangle.c - triangle.a).normalisedCopy();
            if (m_distribution == EDGE)
                ComputeTriangleNormals(triangle);
            // The mesh gives no corner normals here; the face normal is the nearest there is.
            triangle.normalA = triangle.normalB = triangle.normalC = triangle.surfaceNormal;
        }
    }
    // ChooseTriangle draws an index, so the order decides which sizes that index stands for:
    // squared areas 1, 9, 4 become 9, 4, 1 for HOMOGENEOUS and 1, 4, 9 for HETEROGENEOUS_1.
    if (m_distribution == HOMOGENEOUS)
        std::stable_sort(m_triangles.begin(), m_triangles.end(),
                         [](const st_MeshTriangle& l, const st_MeshTriangle& r) { return l.squaredArea > r.squaredArea; });
    else if (m_distribution == HETEROGENEOUS_1)
        std::stable_sort(m_triangles.begin(), m_triangles.end(),
                         [](const st_MeshTriangle& l, const st_MeshTriangle& r) { return l.squaredArea < r.squaredArea; });
}

size_t cl_EntityEmitter::ChooseTriangle() const
{
    const size_t n = m_triangles.size();
    // Also keeps n - 1 from wrapping round at zero. The 0 returned for an empty list is no valid
    // index; the caller rules that case out first.
    if (n <= 1)
        return 0;
    const float last = static_cast<float>(n - 1);
    const float pick = m_distribution == HOMOGENEOUS || m_distribution == HETEROGENEOUS_1
                           ? RandomGaussian(last, 4.0f)
                           : Ogre::Math::RangeRandom(0.0f, last);
    return std::min(static_cast<size_t>(pick), n - 1);
}

void cl_EntityEmitter::_initParticlePosition(st_Particle& particle)
{
    if (m_dirty)
        RebuildTriangles();
    // Reset for each particle; a flag left from the previous one would make the direction step
    // skip a particle that got no direction here.
    m_directionSet = false;
    if (m_triangles.empty())
    {
        if (!m_warnedEmpty)
            LOG_W("The entity '%s' of an entity emitter is missing or has no triangles; its particles start at "
                  "the emitter.",
                  m_entityName.c_str());
        m_warnedEmpty = true;
        particle.position = GetDerivedPosition();
        return;
    }
    const st_MeshTriangle& triangle = m_triangles[ChooseTriangle()];
    st_PositionAndNormal placed;
    switch (m_distribution)
    {
    case VERTEX:
        placed = RandomTriangleVertex(triangle);
        break;
    case EDGE:
        placed = RandomPointOnTriangleEdge(triangle);
        break;
    default:
        placed.position = RandomPointInTriangle(triangle);
        placed.normal = triangle.surfaceNormal;
        break;
    }
    particle.position = placed.position;
    // Without auto-direction the rebuild computed no normals, so placed.normal must not be used
    // past this point.
    if (!IsAutoDirection())
        return;
    const float angle = Angle().GetValue(GetElapsedTime());
    // An angle of 0 keeps the normal itself; another angle tilts it by that many degrees towards a
    // random side. A curved angle is read at the emitter's elapsed time.
    particle.direction = angle != 0.0f ? placed.normal.randomDeviant(Ogre::Degree(angle), GetUpVector()) : placed.normal;
    particle.originalDirection = particle.direction;
    m_directionSet = true;
}

void cl_EntityEmitter::_initParticleDirection(st_Particle& particle)
{
    if (!m_directionSet)
        cl_ParticleEmitter::_initParticleDirection(particle);
}

void cl_EntityEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
    cl_ParticleEmitter::copyAttributesTo(emitter);
    auto* entity = dynamic_cast<cl_EntityEmitter*>(emitter);
    if (!entity)
        return;
    // Marks the copy dirty too, so it builds its own triangles and the distribution below can be
    // assigned directly. An emitter of another type has received just the base attributes by now.
    entity->SetEntityName(m_entityName);
    entity->m_orientation = m_orientation;
    entity->m_scale = m_scale;
    // A copy that forgot the distribution would spray a system made from a template homogeneously.
    entity->m_distribution = m_distribution;
}
