/*
 * Finds the nearest entity triangle that a scene query's ray meets, and flattens an entity's mesh
 * parts into world-space lists of vertices, indices and texture coordinates. The public functions
 * are thin fronts for two routines: ExtractMesh builds the lists, and Pick runs the query, gets
 * the lists for each candidate it tests and intersects their triangles. With a cache, Pick reuses
 * lists from earlier calls and reads the unanimated mesh; the other picks can follow the current
 * skeleton pose. Vertex and texture coordinate lists run in parallel, and broken indices are
 * removed during extraction, so Pick indexes both without checks.
 */
#include "common/MeshPicking.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreMatrix3.h>
#include <OgreMesh.h>
#include <OgreNode.h>
#include <OgreQuaternion.h>
#include <OgreRay.h>
#include <OgreSceneQuery.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** A mesh part's vertex data: the mesh's own, and the skinned copy for its positions. */
struct st_PartData
{
    const Ogre::VertexData* mesh = nullptr;
    const Ogre::VertexData* positions = nullptr;
};

// Both pointers come back null only when the part has no vertex data at all. Otherwise positions
// is set, so a caller that finds positions may also read mesh.
st_PartData PartVertexData(Ogre::Entity* entity, unsigned int subIndex, bool animated)
{
    Ogre::SubMesh* subMesh = entity->getMesh()->getSubMesh(subIndex);
    st_PartData part;
    // The entity keeps a skinned copy of exactly the data its skeleton moves:
    // the shared data when the mesh has it, and each part's own.
    if (subMesh->useSharedVertices)
    {
        part.mesh = entity->getMesh()->sharedVertexData;
        part.positions = animated && part.mesh ? entity->_getSkelAnimVertexData() : nullptr;
    }
    else
    {
        part.mesh = subMesh->vertexData;
        part.positions =
            animated && part.mesh ? entity->getSubEntity(subIndex)->_getSkelAnimVertexData() : nullptr;
    }
    // Covers the unanimated case as well as an entity that has no skinned copy for this part: the
    // mesh's own positions are used then.
    if (!part.positions)
        part.positions = part.mesh;
    return part;
}

/**
 * Appends the part's vertices in world space, and their first texture
 * coordinates when asked. Those come from the mesh's own data: the skinned
 * copy holds only positions and normals that mean anything.
 */
void AppendVertices(const st_PartData& part, const Ogre::Vector3& position,
                    const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                    std::vector<Ogre::Vector3>& vertices, std::vector<Ogre::Vector2>* texCoords)
{
    const Ogre::VertexData* data = part.positions;
    const size_t count = data ? data->vertexCount : 0;
    // The lists may already hold earlier parts. This part fills the slots from first on, and both
    // lists grow by the same count so that one index serves both.
    const size_t first = vertices.size();
    vertices.resize(first + count);
    if (texCoords)
        texCoords->resize(first + count);
    const Ogre::VertexElement* positionElement =
        count ? data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION) : nullptr;
    if (!positionElement)
    {
        // The slots stay in place, zeroed, so that the start offsets of later parts still match. A
        // triangle with all its corners at zero has a zero determinant and is never hit.
        std::fill(vertices.begin() + first, vertices.end(), Ogre::Vector3::ZERO);
        if (texCoords)
            std::fill(texCoords->begin() + first, texCoords->end(), Ogre::Vector2::ZERO);
        return;
    }

    // orientation * (local * scale) + position, with the rotation as a matrix
    // once instead of a quaternion product per vertex.
    Ogre::Matrix3 rotation;
    orientation.ToRotationMatrix(rotation);
    float m[3][3];
    // Scaling the columns applies the scale before the rotation. With a quarter turn about z and
    // scale (2, 1, 1), m[1][0] becomes 2, so the local point (1, 0, 0) lands at (0, 2, 0) before
    // the position is added.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m[row][column] = rotation[row][column] * scale[column];
    const Ogre::HardwareVertexBufferSharedPtr positionBuffer =
        data->vertexBufferBinding->getBuffer(positionElement->getSource());
    Ogre::HardwareBufferLockGuard positionLock(positionBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // vertexStart is counted in vertices, so it is multiplied by the vertex size to give the byte
    // where this part's data begins.
    const unsigned char* positionBase = static_cast<const unsigned char*>(positionLock.pData) +
                                        positionBuffer->getVertexSize() * data->vertexStart;
    for (size_t i = 0; i < count; ++i)
    {
        float* local = nullptr;
        positionElement->baseVertexPointerToElement(
            const_cast<unsigned char*>(positionBase + i * positionBuffer->getVertexSize()), &local);
        const float x = local[0], y = local[1], z = local[2];
        vertices[first + i] = Ogre::Vector3(m[0][0] * x + m[0][1] * y + m[0][2] * z + position.x,
                                            m[1][0] * x + m[1][1] * y + m[1][2] * z + position.y,
                                            m[2][0] * x + m[2][1] * y + m[2][2] * z + position.z);
    }

    // Not null here: a position element was found, so the part has positions, and those exist only
    // beside mesh data.
    const Ogre::VertexData* texSource = part.mesh;
    // The loop below runs over the count of the position data. Equal counts keep it from reading
    // past the end of the mesh's own buffer when the two sets differ.
    const Ogre::VertexElement* texElement =
        texCoords && texSource->vertexCount == count
            ? texSource->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES, 0)
            : nullptr;
    // Fewer than two components would make uv[1] read into whatever follows the element, so such
    // coordinates count as absent and become zero.
    if (!texElement || Ogre::VertexElement::getTypeCount(texElement->getType()) < 2)
    {
        if (texCoords)
            std::fill(texCoords->begin() + first, texCoords->end(), Ogre::Vector2::ZERO);
        return;
    }
    const Ogre::HardwareVertexBufferSharedPtr texBuffer =
        texSource->vertexBufferBinding->getBuffer(texElement->getSource());
    // A buffer must not be locked twice.
    Ogre::HardwareBufferLockGuard texLock;
    // Positions and texture coordinates often share one interleaved buffer; its existing lock then
    // serves both reads. A skinned copy has its positions in another buffer, and the mesh's buffer
    // gets its own lock.
    const void* texData = positionLock.pData;
    if (texBuffer != positionBuffer)
    {
        texLock.lock(texBuffer.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);
        texData = texLock.pData;
    }
    const unsigned char* texBase = static_cast<const unsigned char*>(texData) +
                                   texBuffer->getVertexSize() * texSource->vertexStart;
    for (size_t i = 0; i < count; ++i)
    {
        float* uv = nullptr;
        texElement->baseVertexPointerToElement(
            const_cast<unsigned char*>(texBase + i * texBuffer->getVertexSize()), &uv);
        (*texCoords)[first + i] = Ogre::Vector2(uv[0], uv[1]);
    }
}

/** Appends the part's triangles (cut to whole ones), offset to where its vertices start. */
void AppendIndices(const Ogre::IndexData* data, uint32_t offset, std::vector<uint32_t>& indices)
{
    if (!data || !data->indexBuffer)
        return;
    // A trailing partial triangle is cut: 10 indices give 9. Without this, the next part's indices
    // would be grouped into the wrong triples.
    const size_t count = data->indexCount - data->indexCount % 3;
    const size_t first = indices.size();
    indices.resize(first + count);
    Ogre::HardwareBufferLockGuard lock(data->indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    if (data->indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
    {
        const uint32_t* source = static_cast<const uint32_t*>(lock.pData) + data->indexStart;
        for (size_t i = 0; i < count; ++i)
            indices[first + i] = source[i] + offset;
    }
    else
    {
        // The sum is formed in 32 bits, so a 16-bit part may start beyond 65535: index 5 in a part
        // that starts at vertex 70000 becomes 70005.
        const uint16_t* source = static_cast<const uint16_t*>(lock.pData) + data->indexStart;
        for (size_t i = 0; i < count; ++i)
            indices[first + i] = source[i] + offset;
    }
}

/** A corrupt mesh file may index past its vertices; such triangles are left out. */
void DropBrokenTriangles(size_t vertexCount, std::vector<uint32_t>& indices)
{
    // Compacts in place. kept never passes i, so no triangle is overwritten before it is read.
    // With 4 vertices, the indices 0 1 2, 2 3 9, 1 2 3 shrink to 0 1 2, 1 2 3.
    size_t kept = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        indices[kept++] = indices[i];
        indices[kept++] = indices[i + 1];
        indices[kept++] = indices[i + 2];
    }
    indices.resize(kept);
}

// Replaces the contents of the output lists. Submeshes are appended in order, each with its
// indices shifted to where its vertices begin in the common list.
void ExtractMesh(Ogre::Entity* entity, const Ogre::Vector3& position,
                 const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                 std::vector<Ogre::Vector3>& vertices, std::vector<uint32_t>& indices,
                 std::vector<Ogre::Vector2>* texCoords, bool useAnimated)
{
    vertices.clear();
    indices.clear();
    if (texCoords)
        texCoords->clear();
    // The lists are already cleared, so a missing entity or mesh yields empty lists and not the
    // results of a previous call.
    if (!entity || !entity->getMesh())
        return;

    const Ogre::Mesh* mesh = entity->getMesh().get();
    const bool animated = useAnimated && entity->hasSkeleton();
    if (animated)
    {
        // The blended positions exist only while someone asks for software skinning.
        entity->addSoftwareAnimationRequest(false);
        // Blends the pose now, since the copying below reads the skinned positions directly and
        // does not wait for a rendered frame.
        entity->_updateAnimation();
    }

    size_t vertexCount = 0;
    size_t indexCount = 0;
    // Shared vertices are counted once, however many parts use them: three parts on 100 shared
    // vertices and one with 50 of its own need room for 150.
    bool sharedCounted = false;
    for (unsigned int i = 0; i < mesh->getNumSubMeshes(); ++i)
    {
        const Ogre::SubMesh* subMesh = mesh->getSubMesh(i);
        if (!subMesh->useSharedVertices)
            vertexCount += subMesh->vertexData ? subMesh->vertexData->vertexCount : 0;
        else if (!sharedCounted && mesh->sharedVertexData)
        {
            vertexCount += mesh->sharedVertexData->vertexCount;
            sharedCounted = true;
        }
        indexCount += subMesh->indexData ? subMesh->indexData->indexCount : 0;
    }
    vertices.reserve(vertexCount);
    indices.reserve(indexCount);
    if (texCoords)
        texCoords->reserve(vertexCount);

    // Parts with shared vertices all point at a single copy. If a part with 50 own vertices comes
    // first and a shared set of 100 follows, sharedStart is 50; a later own part starts at 150,
    // and a later shared part uses 50 again.
    uint32_t sharedStart = 0;
    bool sharedCopied = false;
    for (unsigned int i = 0; i < mesh->getNumSubMeshes(); ++i)
    {
        const Ogre::SubMesh* subMesh = mesh->getSubMesh(i);
        uint32_t start = static_cast<uint32_t>(vertices.size());
        if (subMesh->useSharedVertices)
        {
            if (!sharedCopied)
            {
                sharedStart = start;
                AppendVertices(PartVertexData(entity, i, animated), position, orientation, scale,
                               vertices, texCoords);
                sharedCopied = true;
            }
            start = sharedStart;
        }
        else
        {
            AppendVertices(PartVertexData(entity, i, animated), position, orientation, scale,
                           vertices, texCoords);
        }
        AppendIndices(subMesh->indexData, start, indices);
    }

    // Balances the request made above. It must stay behind the copying loop, which reads the
    // skinned data that the request keeps alive.
    if (animated)
        entity->removeSoftwareAnimationRequest(false);
    // Runs once over the joined list, because the indices already carry their offsets and are
    // checked against the total number of vertices.
    DropBrokenTriangles(vertices.size(), indices);
}

/** A ray in plain floats: the intersection runs over every triangle of every candidate. */
struct st_FlatRay
{
    float ox, oy, oz;
    // The direction is taken as it is, so distances count in multiples of its length, the same
    // measure that ray.getPoint expects.
    float dx, dy, dz;
};

/** Ray against triangle (Moeller-Trumbore); the distance along the ray, or a negative value. */
float IntersectTriangle(const st_FlatRay& ray, const Ogre::Vector3& a, const Ogre::Vector3& b,
                        const Ogre::Vector3& c, bool frontOnly)
{
    const float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    const float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    const float px = ray.dy * e2z - ray.dz * e2y;
    const float py = ray.dz * e2x - ray.dx * e2z;
    const float pz = ray.dx * e2y - ray.dy * e2x;
    // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a ray from (0.25, 0.25, 1) along (0, 0,
    // -1), det is 1, u and v are 0.25 and the distance is 1. Swapping b and c makes det -1, which
    // frontOnly rejects. A det near zero means a ray parallel to the plane or a triangle without
    // area.
    const float det = e1x * px + e1y * py + e1z * pz;
    // det > 0: the ray meets the side the winding's normal (b - a) x (c - a) faces.
    if (frontOnly ? det <= 1e-12f : std::fabs(det) <= 1e-12f)
        return -1.0f;
    const float inverse = 1.0f / det;
    const float sx = ray.ox - a.x, sy = ray.oy - a.y, sz = ray.oz - a.z;
    const float u = (sx * px + sy * py + sz * pz) * inverse;
    // u and v are the weights of b and c. The limits are inclusive, so a ray that meets an edge
    // shared by two triangles does not slip between them.
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const float qx = sy * e1z - sz * e1y;
    const float qy = sz * e1x - sx * e1z;
    const float qz = sx * e1y - sy * e1x;
    const float v = (ray.dx * qx + ray.dy * qy + ray.dz * qz) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // Negative when the triangle lies behind the ray's origin, so the caller's one test for a
    // negative value covers this case and a miss.
    return (e2x * qx + e2y * qy + e2z * qz) * inverse;
}

/** The texture coordinate at p, weighting the corners by the areas of the opposite sub-triangles. */
Ogre::Vector2 TexCoordAt(const Ogre::Vector3& p, const Ogre::Vector3& a, const Ogre::Vector3& b,
                         const Ogre::Vector3& c, const Ogre::Vector2& ta, const Ogre::Vector2& tb,
                         const Ogre::Vector2& tc)
{
    // The cross product's length is twice the area; the factor cancels in the weights. For the
    // triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) and p = (0.25, 0.25, 0), the weights are 0.5, 0.25
    // and 0.25.
    const float whole = (b - a).crossProduct(c - a).length();
    // A triangle without area would divide by zero, so the first corner's coordinate stands for
    // all of it.
    if (whole <= 0.0f)
        return ta;
    const float weightA = (b - p).crossProduct(c - p).length() / whole;
    const float weightB = (p - a).crossProduct(c - a).length() / whole;
    const float weightC = 1.0f - weightA - weightB;
    return ta * weightA + tb * weightB + tc * weightC;
}

/** The cache's entry for the entity at its node's place, extracted anew when the mesh or the place changed. */
const st_PickMeshCache::st_Entry& CachedMesh(st_PickMeshCache& cache, Ogre::Entity* entity, const Ogre::Node* node)
{
    const Ogre::Vector3& position = node->_getDerivedPosition();
    const Ogre::Quaternion& orientation = node->_getDerivedOrientation();
    const Ogre::Vector3& scale = node->_getDerivedScale();
    // The first lookup creates the entry, and its mesh test below then leads to extraction. The
    // place is compared exactly, so even a tiny move rebuilds the world-space lists.
    st_PickMeshCache::st_Entry& entry = cache.entries[entity];
    if (entry.mesh && entry.mesh == entity->getMesh() && entry.position == position &&
        entry.orientation == orientation && entry.scale == scale)
        return entry;
    entry.mesh = entity->getMesh();
    entry.position = position;
    entry.orientation = orientation;
    entry.scale = scale;
    // The key holds no pose, so the unanimated mesh is stored; skinned positions would go stale as
    // soon as the animation advanced.
    ExtractMesh(entity, position, orientation, scale, entry.vertices, entry.indices, &entry.texCoords, false);
    return entry;
}

st_PickResult Pick(Ogre::RaySceneQuery* query, bool frontOnly, Ogre::Vector2* texCoord,
                   bool useAnimated, st_PickMeshCache* cache = nullptr)
{
    st_PickResult result;
    if (!query)
        return result;
    const Ogre::Ray ray = query->getRay();
    const st_FlatRay flatRay = {ray.getOrigin().x,    ray.getOrigin().y,    ray.getOrigin().z,
                                ray.getDirection().x, ray.getDirection().y, ray.getDirection().z};
    // The early exit in the loop needs the results ordered by distance. Pick does not switch
    // sorting on, so the query must arrive with it set.
    Ogre::RaySceneQueryResult& candidates = query->execute();

    std::vector<Ogre::Vector3> ownVertices;
    std::vector<uint32_t> ownIndices;
    std::vector<Ogre::Vector2> ownTexCoords;
    float best = std::numeric_limits<float>::max();
    for (const Ogre::RaySceneQueryResultEntry& candidate : candidates)
    {
        // Sorted by distance: nothing further on can beat a triangle nearer than this box.
        if (result.entity && best < candidate.distance)
            break;
        // An entry can stand for world geometry and have no movable. The type name is checked
        // because the cast below does no check of its own.
        if (!candidate.movable || candidate.movable->getMovableType() != "Entity")
            continue;
        Ogre::Entity* entity = static_cast<Ogre::Entity*>(candidate.movable);
        // An entity without a node has no place in the world to transform its vertices to.
        const Ogre::Node* node = entity->getParentNode();
        if (!node)
            continue;
        // The own lists live outside the loop, so their memory is reused from one candidate to the
        // next. The pointers let the triangle loop read either these or a cache entry without
        // copying.
        const std::vector<Ogre::Vector3>* vertices = &ownVertices;
        const std::vector<uint32_t>* indices = &ownIndices;
        const std::vector<Ogre::Vector2>* texCoords = &ownTexCoords;
        // The cache takes precedence, and useAnimated has no effect on this path.
        if (cache)
        {
            const st_PickMeshCache::st_Entry& entry = CachedMesh(*cache, entity, node);
            vertices = &entry.vertices;
            indices = &entry.indices;
            texCoords = &entry.texCoords;
        }
        else if (texCoord)
            GetMeshDataWithTexCoords(entity, node->_getDerivedPosition(),
                                     node->_getDerivedOrientation(), node->_getDerivedScale(),
                                     ownVertices, ownIndices, ownTexCoords, useAnimated);
        else
            GetMeshData(entity, node->_getDerivedPosition(), node->_getDerivedOrientation(),
                        node->_getDerivedScale(), ownVertices, ownIndices);

        for (size_t i = 0; i + 2 < indices->size(); i += 3)
        {
            const Ogre::Vector3& a = (*vertices)[(*indices)[i]];
            const Ogre::Vector3& b = (*vertices)[(*indices)[i + 1]];
            const Ogre::Vector3& c = (*vertices)[(*indices)[i + 2]];
            const float distance = IntersectTriangle(flatRay, a, b, c, frontOnly);
            // Drops misses and hits behind the origin. At equal distances the triangle found first
            // stays.
            if (distance < 0.0f || distance >= best)
                continue;
            // A nearer hit replaces the entity and the texture coordinate together, so both belong
            // to the same triangle. Without a hit, the caller's texCoord keeps its old value.
            best = distance;
            result.entity = entity;
            if (texCoord)
            {
                *texCoord = TexCoordAt(ray.getPoint(distance), a, b, c, (*texCoords)[(*indices)[i]],
                                       (*texCoords)[(*indices)[i + 1]], (*texCoords)[(*indices)[i + 2]]);
            }
        }
    }
    if (result.entity)
    {
        result.position = ray.getPoint(best);
        result.hit = true;
    }
    return result;
}
} // namespace

void GetMeshData(Ogre::Entity* entity, const Ogre::Vector3& position,
                 const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                 std::vector<Ogre::Vector3>& vertices, std::vector<uint32_t>& indices)
{
    ExtractMesh(entity, position, orientation, scale, vertices, indices, nullptr, true);
}

void GetMeshDataWithTexCoords(Ogre::Entity* entity, const Ogre::Vector3& position,
                              const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                              std::vector<Ogre::Vector3>& vertices,
                              std::vector<uint32_t>& indices,
                              std::vector<Ogre::Vector2>& texCoords, bool useAnimated)
{
    ExtractMesh(entity, position, orientation, scale, vertices, indices, &texCoords, useAnimated);
}

// Accepts triangles from either side and follows the current skeleton pose.
st_PickResult PickEntity(Ogre::RaySceneQuery* query) { return Pick(query, false, nullptr, true); }

// Only triangles that face the ray count, so the coordinate comes from the visible side of a
// surface.
st_PickResult PickEntityTexCoord(Ogre::RaySceneQuery* query, Ogre::Vector2& texCoord,
                                 bool useAnimated)
{
    return Pick(query, true, &texCoord, useAnimated);
}

st_PickResult PickEntityTexCoord(Ogre::RaySceneQuery* query, Ogre::Vector2& texCoord,
                                 st_PickMeshCache& cache)
{
    return Pick(query, true, &texCoord, false, &cache);
}
