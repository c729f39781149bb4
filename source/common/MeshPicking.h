#pragma once
/**
 * Picking entities under a ray down to their triangles, and the extraction
 * of an entity's world-space triangles that it rests on. The scene uses it
 * for hover and click picks, effects and the entity emitter for mesh
 * surfaces; picks happen at most once a frame.
 */
#include <OgreMesh.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <vector>

/** The outcome of a pick: the entity hit first and where; null, zero and false for no hit. */
struct st_PickResult
{
    Ogre::Entity* entity = nullptr;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    bool hit = false;
};

/**
 * The world-space triangles (with texture coordinates) of the entities that
 * picks have met, kept for the next picks: an entity's are extracted again
 * only when its mesh or its node's derived place changes. Animated positions
 * are never kept. A caller that picks many times a second in a scene that
 * stands still (a drawing stroke) keeps one and clears it when it leaves.
 */
struct st_PickMeshCache
{
    struct st_Entry
    {
        /** Held, so that the mesh (and the address compared) stays the one extracted. */
        Ogre::MeshPtr mesh;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        Ogre::Vector3 scale;
        std::vector<Ogre::Vector3> vertices;
        std::vector<uint32_t> indices;
        std::vector<Ogre::Vector2> texCoords;
    };
    std::map<const Ogre::Entity*, st_Entry> entries;
};

/**
 * The world-space triangles of the entity's mesh: every vertex as
 * orientation * (local * scale) + position, and three indices a triangle
 * into vertices. A skeleton-animated entity gives its animated positions.
 * The outputs are replaced.
 */
void GetMeshData(Ogre::Entity* entity, const Ogre::Vector3& position,
                 const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                 std::vector<Ogre::Vector3>& vertices, std::vector<uint32_t>& indices);

/**
 * As GetMeshData, with the first texture-coordinate set of every vertex
 * (zero where a mesh part has none); the animated positions are used only
 * when useAnimated is set.
 */
void GetMeshDataWithTexCoords(Ogre::Entity* entity, const Ogre::Vector3& position,
                              const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                              std::vector<Ogre::Vector3>& vertices,
                              std::vector<uint32_t>& indices,
                              std::vector<Ogre::Vector2>& texCoords, bool useAnimated);

/**
 * Executes the query and gives the entity whose triangles its ray meets
 * first, from either side. The query's results must be sorted by distance.
 */
st_PickResult PickEntity(Ogre::RaySceneQuery* query);

/**
 * As PickEntity, counting front faces only; on a hit texCoord becomes the
 * texture coordinate at the hit point (it is left alone otherwise).
 * useAnimated as for GetMeshDataWithTexCoords.
 */
st_PickResult PickEntityTexCoord(Ogre::RaySceneQuery* query, Ogre::Vector2& texCoord,
                                 bool useAnimated);

/**
 * As PickEntityTexCoord with animated positions off, taking the triangles of
 * entities met before from the cache (and adding those it extracts): the
 * result is the same as without it.
 */
st_PickResult PickEntityTexCoord(Ogre::RaySceneQuery* query, Ogre::Vector2& texCoord,
                                 st_PickMeshCache& cache);
