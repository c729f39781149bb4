// Building the navigation mesh: loading and checking mesh resources, the
// vertex, edge and triangle tables with their adjacency and rim, the tables
// the searches read, regions, surfaces and the debug view switch.
#include "graphics/navmesh/Navmesh.h"

#include "common/Logger.h"
#include "graphics/navmesh/NavmeshDebugView.h"

#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

using Ogre::Vector3;

namespace
{
// Measured after the region mesh has been placed, so its scale does not stretch the tolerance.
const float REGION_MATCH_DISTANCE = 1.0f;

// Exact equality of all three floats, as a hash key: +0 and -0 are equal
// floats, so they share a key; a NaN equals nothing and gets no key.
struct st_PositionKey
{
    uint32_t bits[3];
    bool operator==(const st_PositionKey& other) const
    {
        return bits[0] == other.bits[0] && bits[1] == other.bits[1] && bits[2] == other.bits[2];
    }
};

struct st_PositionKeyHash
{
    size_t operator()(const st_PositionKey& key) const
    {
        // Each word is mixed in after a multiplication, so the order of the coordinates counts.
        // The closing shift folds high bits into the low ones.
        uint64_t h = key.bits[0];
        h = h * 0x9E3779B97F4A7C15ull ^ key.bits[1];
        h = h * 0x9E3779B97F4A7C15ull ^ key.bits[2];
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Returns false at the first NaN and leaves the key partly filled, so the key may be used only
// after true.
bool MakeKey(const Vector3& p, st_PositionKey& key)
{
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] != p[i])
            return false;
        const float value = p[i] == 0.0f ? 0.0f : p[i];
        // Copies the bit pattern; reading the float through an integer pointer would break the
        // aliasing rules.
        std::memcpy(&key.bits[i], &value, sizeof(float));
    }
    return true;
}

// Mesh-space positions and triangle indices of a submesh with its own vertices.
void ReadSubMesh(const Ogre::SubMesh* subMesh, std::vector<Vector3>& positions,
                 std::vector<uint32_t>& indices)
{
    positions.clear();
    indices.clear();
    const Ogre::VertexData* vertexData = subMesh->vertexData;
    if (vertexData)
    {
        // Without a position element the positions stay empty, and GenerateTriangles then drops
        // every triangle, as no index can be mapped.
        const Ogre::VertexElement* element =
            vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        if (element)
        {
            Ogre::HardwareVertexBufferSharedPtr buffer =
                vertexData->vertexBufferBinding->getBuffer(element->getSource());
            Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            // vertexStart counts vertices, not bytes: start 10 with a 32-byte vertex begins 320
            // bytes into the buffer.
            const unsigned char* base = static_cast<const unsigned char*>(lock.pData) +
                                        vertexData->vertexStart * buffer->getVertexSize();
            positions.reserve(vertexData->vertexCount);
            for (size_t i = 0; i < vertexData->vertexCount; ++i)
            {
                float* p = nullptr;
                // Adds the element's offset within the vertex. Ogre's call takes a non-const
                // pointer, hence the cast; the data is only read.
                element->baseVertexPointerToElement(
                    const_cast<unsigned char*>(base + i * buffer->getVertexSize()), &p);
                positions.emplace_back(p[0], p[1], p[2]);
            }
        }
    }
    const Ogre::IndexData* indexData = subMesh->indexData;
    if (!indexData || !indexData->indexBuffer || indexData->indexCount == 0)
        return;
    Ogre::HardwareBufferLockGuard lock(indexData->indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    indices.resize(indexData->indexCount);
    if (indexData->indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
    {
        // indexStart counts indices, so it is added after the cast to the index type, here and in
        // the 16-bit branch.
        const uint32_t* source = static_cast<const uint32_t*>(lock.pData) + indexData->indexStart;
        std::memcpy(indices.data(), source, indexData->indexCount * sizeof(uint32_t));
    }
    else
    {
        const uint16_t* source = static_cast<const uint16_t*>(lock.pData) + indexData->indexStart;
        // 16-bit indices are widened one by one, so that the callers deal with a single index
        // type.
        for (size_t i = 0; i < indexData->indexCount; ++i)
            indices[i] = source[i];
    }
}

// Loads the mesh readable, as the navigation mesh needs it; null when Ogre cannot.
Ogre::MeshPtr LoadReadableMesh(const Ogre::String& meshName)
{
    try
    {
        // The two trailing flags ask for shadow buffers, copies in main memory that let
        // ReadSubMesh read vertex and index buffers created as write-only.
        return Ogre::MeshManager::getSingleton().load(
            meshName, Ogre::RGN_AUTODETECT, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    }
    catch (const Ogre::Exception&)
    {
        return Ogre::MeshPtr();
    }
}
} // namespace

cl_Navmesh::cl_Navmesh() = default;

cl_Navmesh::~cl_Navmesh()
{
    // The header only forward-declares the view's class, so the delete has to stand here, where
    // the type is complete. Deleting null does nothing.
    delete m_debugView;
}

// Empties what was derived from the mesh. The placement, the rim settings, the region ids and the
// debug view stay.
void cl_Navmesh::Clear()
{
    m_rimVertices.clear();
    m_vertices.clear();
    m_edges.clear();
    m_triangles.clear();
    m_isRimVertex.clear();
    m_edgeStepStarts.clear();
    m_edgeSteps.clear();
    m_triangleBounds.clear();
    m_insideTests.clear();
    m_gridColumns = m_gridRows = 0;
    m_gridCellStarts.clear();
    m_gridTriangles.clear();
    m_search.clear();
    // The remembered locations hold triangle indices of the old tables, which would point at other
    // triangles, or past the end, after a reload.
    m_locationMemoCount = m_locationMemoNext = 0;
}

bool cl_Navmesh::Validate(const Ogre::MeshPtr& mesh)
{
    // Has to come first, since the later checks go through the pointer; likewise the count is
    // checked before submesh 0 is fetched.
    if (!mesh)
    {
        LOG_E("mesh pointer is NULL.");
        return false;
    }
    if (mesh->getNumSubMeshes() == 0)
    {
        LOG_E("No SubMeshes available.");
        return false;
    }
    if (mesh->getNumSubMeshes() > 1)
    {
        LOG_E("Multiple SubSeshes are not supported.");
        return false;
    }
    // ReadSubMesh looks only at the submesh's own vertexData, so shared vertices would never reach
    // the tables.
    if (mesh->getSubMesh(0)->useSharedVertices)
    {
        LOG_E("Shared vertices are not supported.");
        return false;
    }
    return true;
}

bool cl_Navmesh::LoadFromMesh(const Ogre::String& meshName, const Vector3& position,
                              const Ogre::Quaternion& orientation, const Vector3& scale,
                              int defaultSurfaceId)
{
    Ogre::MeshPtr mesh = LoadReadableMesh(meshName);
    if (!Validate(mesh))
    {
        // The old floor is dropped even though the new one failed, and the view is redrawn so that
        // it does not go on showing it.
        Clear();
        if (m_debugView)
            m_debugView->DrawMesh(*this);
        return false;
    }
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    ReadSubMesh(mesh->getSubMesh(0), positions, indices);
    LoadFromArrays(meshName, positions, indices, position, orientation, scale, defaultSurfaceId);
    return true;
}

void cl_Navmesh::LoadFromArrays(const Ogre::String& meshName, const std::vector<Vector3>& positions,
                                const std::vector<uint32_t>& indices, const Vector3& position,
                                const Ogre::Quaternion& orientation, const Vector3& scale,
                                int defaultSurfaceId)
{
    Clear();
    m_position = position;
    m_orientation = orientation;
    m_scale = scale;
    m_defaultSurfaceId = defaultSurfaceId;

    std::vector<int> vertexMap;
    // The steps build on each other: triangles need the vertex map, edges need the triangles and
    // write their edge slots, and the rim and the search steps need both triangle slots of every
    // edge filled. The buffers are sized from the final edge count.
    BuildVertexTable(positions, position, orientation, scale, m_vertices, vertexMap);
    GenerateTriangles(indices, vertexMap);
    GenerateEdges(meshName);
    CollectRimVertices();
    BuildSearchTables();
    PrecomputeTriangleBounds();
    BuildLocatorGrid();
    ReserveSearchBuffers();
    if (m_debugView)
        m_debugView->DrawMesh(*this);
}

void cl_Navmesh::ReserveSearchBuffers()
{
    // Sized once per mesh so that a search allocates nothing: a wavefront may
    // hold an edge more than once, but rarely more than twice over all edges.
    const size_t edges = m_edges.size();
    // One entry per edge, indexed by edge number, each back at unreached with no predecessor.
    m_search.assign(edges, st_NavSearchEntry());
    m_wavefront.clear();
    // 100 edges reserve 203 places. This is capacity and not a limit: a longer wavefront still
    // works, at the price of an allocation.
    m_wavefront.reserve(edges * 2 + 3);
    m_nextWavefront.clear();
    m_nextWavefront.reserve(edges * 2 + 3);
    m_chain.clear();
    m_chain.reserve(edges + 1);
    m_crossings.clear();
    m_crossings.reserve(edges + 3);
    m_crossingPoints.reserve(edges + 3);
    m_crossingRimSpans.reserve(edges + 3);
    m_crossingLegs.reserve(edges + 3);
    m_crossingMoves.reserve(edges + 3);
    m_crossingEvaluations.reserve(edges + 3);
}

// Merges equal positions, so that triangles which repeat a corner in the buffer still share its
// vertex and thereby their edges. vertexMap leads from buffer index to table index: positions A,
// B, A, C give the table A, B, C and the map 0, 1, 0, 2. Merging happens in mesh space, before
// placement.
void cl_Navmesh::BuildVertexTable(const std::vector<Vector3>& positions, const Vector3& position,
                                  const Ogre::Quaternion& orientation, const Vector3& scale,
                                  std::vector<Vector3>& unique, std::vector<int>& vertexMap) const
{
    // A hash on the exact floats finds the one equal entry that a comparison
    // with every earlier unique position would find.
    std::unordered_map<st_PositionKey, int, st_PositionKeyHash> seen;
    seen.reserve(positions.size());
    unique.clear();
    unique.reserve(positions.size());
    vertexMap.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        st_PositionKey key;
        if (MakeKey(positions[i], key))
        {
            // The value is the index that push_back below will give the position; if the key is
            // already there, emplace keeps the earlier index.
            const auto inserted = seen.emplace(key, static_cast<int>(unique.size()));
            if (!inserted.second)
            {
                vertexMap[i] = inserted.first->second;
                continue;
            }
        }
        // A position with a NaN also comes here and gets an entry of its own, so every buffer
        // index stays mapped.
        vertexMap[i] = static_cast<int>(unique.size());
        unique.push_back(positions[i]);
    }
    // Rotation first, then scale, then translation.
    for (Vector3& p : unique)
    {
        // The order matters for uneven scales: (1, 0, 0) turned 90 degrees about y becomes (0, 0,
        // -1), which a scale of (2, 1, 1) leaves alone. Scaling first would give (0, 0, -2).
        p = orientation * p;
        p = p * scale;
        p = p + position;
    }
}

void cl_Navmesh::GenerateTriangles(const std::vector<uint32_t>& indices,
                                   const std::vector<int>& vertexMap)
{
    // Rounds down, so one or two leftover indices are ignored: 7 indices make 2 triangles.
    const size_t count = indices.size() / 3;
    m_triangles.reserve(count);
    for (size_t t = 0; t < count; ++t)
    {
        st_NavTriangle triangle;
        bool mapped = true;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t index = indices[t * 3 + k];
            if (index >= vertexMap.size())
            {
                mapped = false;
                break;
            }
            triangle.vertices[k] = vertexMap[index];
        }
        if (!mapped)
        {
            LOG_W("IndexMap insufficiently filled!");
            // A skipped triangle leaves no gap, so from here on table indices can differ from the
            // triangle's place in the index buffer.
            continue;
        }
        const Vector3& a = m_vertices[triangle.vertices[0]];
        const Vector3& b = m_vertices[triangle.vertices[1]];
        const Vector3& c = m_vertices[triangle.vertices[2]];
        // The winding decides the facing: corners (0,0,0), (0,0,1), (1,0,0) give (0, 1, 0), and
        // swapping two of them turns it downwards. A triangle without area keeps a zero normal, as
        // normalise leaves a zero vector unchanged.
        triangle.normal = (b - a).crossProduct(c - a);
        triangle.normal.normalise();
        triangle.centroid = (a + b + c) / 3.0f;
        m_triangles.push_back(std::move(triangle));
    }
}

void cl_Navmesh::GenerateEdges(const Ogre::String& meshName)
{
    const int64_t n = static_cast<int64_t>(m_vertices.size());
    std::unordered_map<int64_t, int> edgeByKey;
    edgeByKey.reserve(m_triangles.size() * 2);
    m_edges.reserve(m_triangles.size() * 2 + 1);
    std::vector<uint8_t> overfull; // per edge: a third triangle came to it
    int overfullCount = 0;
    for (size_t t = 0; t < m_triangles.size(); ++t)
    {
        st_NavTriangle& triangle = m_triangles[t];
        for (int k = 0; k < 3; ++k)
        {
            const int a = triangle.vertices[k];
            const int b = triangle.vertices[(k + 1) % 3];
            // The same key from either direction: with n = 100, corners 7 and 3 give 3 * 100 + 7 =
            // 307 both ways. No two pairs collide, because the larger index is below n; n is
            // 64-bit, so the product is too.
            const int64_t key = std::min(a, b) * n + std::max(a, b);
            // The proposed value is the index the edge gets if it is new; otherwise the stored
            // index comes back.
            const auto inserted = edgeByKey.emplace(key, static_cast<int>(m_edges.size()));
            if (inserted.second)
            {
                st_NavEdge edge;
                edge.midpoint = (m_vertices[a] + m_vertices[b]) * 0.5f;
                edge.firstVertex = a;
                edge.secondVertex = b;
                edge.firstTriangle = static_cast<int>(t);
                m_edges.push_back(edge);
                overfull.push_back(0);
            }
            else
            {
                const int index = inserted.first->second;
                st_NavEdge& edge = m_edges[index];
                // A third triangle takes the second's place; the export was broken.
                if (edge.secondTriangle >= 0 && !overfull[index])
                {
                    overfull[index] = 1;
                    ++overfullCount;
                }
                edge.secondTriangle = static_cast<int>(t);
            }
            // Holds for both branches, as the map entry carries the edge's index whether it was
            // just made or found.
            triangle.edges[k] = inserted.first->second;
        }
    }
    if (overfullCount > 0)
        LOG_W("Navigation mesh '%s': %i edges have more than two triangles; only the last two "
              "of each are joined.",
              meshName.c_str(), overfullCount);
}

// Fills the ordered set and the per-vertex flags together, so the two have to agree. A vertex
// counts as soon as one of its edges is on the rim: of two triangles sharing one edge, all four
// vertices do.
void cl_Navmesh::CollectRimVertices()
{
    m_rimVertices.clear();
    m_isRimVertex.assign(m_vertices.size(), 0);
    for (const st_NavEdge& edge : m_edges)
    {
        if (edge.firstTriangle == -1 || edge.secondTriangle == -1)
        {
            m_rimVertices.insert(edge.firstVertex);
            m_rimVertices.insert(edge.secondVertex);
            m_isRimVertex[edge.firstVertex] = 1;
            m_isRimVertex[edge.secondVertex] = 1;
        }
    }
}

void cl_Navmesh::BuildSearchTables()
{
    // Per edge, the steps of the search from it in the order it takes them: through its
    // second triangle, then its first, to each other interior edge of the triangle, with
    // the midpoint distance between the two edges.
    m_edgeStepStarts.assign(m_edges.size() + 1, 0);
    m_edgeSteps.clear();
    for (size_t e = 0; e < m_edges.size(); ++e)
    {
        // The run of edge e ends where that of e + 1 starts, which is why the table has one entry
        // more than there are edges. Equal neighbours mean an edge without steps.
        m_edgeStepStarts[e] = static_cast<int>(m_edgeSteps.size());
        for (const int t : {m_edges[e].secondTriangle, m_edges[e].firstTriangle})
        {
            if (t < 0)
                continue;
            const int* edges = m_triangles[t].edges;
            // The side that e takes in this triangle. If it is neither 0 nor 1 it must be 2, since
            // the triangle is one that e was built from.
            const int slot = edges[0] == static_cast<int>(e) ? 0 : edges[1] == static_cast<int>(e) ? 1 : 2;
            for (int k = 0; k < 3; ++k)
            {
                const int n = edges[k];
                // No step leads to a rim edge, as there is no triangle beyond it. A rim edge still
                // gets steps of its own, so a search can start from one.
                if (n == static_cast<int>(e) || !m_edges[n].IsInterior())
                    continue;
                // Of two different slots, one follows the other: the distance from the
                // earlier one's edge to the next.
                const int from = k == (slot + 1) % 3 ? slot : k;
                const float distance = (m_edges[edges[from]].midpoint - m_edges[edges[(from + 1) % 3]].midpoint).length();
                m_edgeSteps.push_back({n, distance});
            }
        }
    }
    m_edgeStepStarts[m_edges.size()] = static_cast<int>(m_edgeSteps.size());
}

// Marks triangles already in the table, so the navigation mesh has to be loaded first, and its
// regions added again after a reload, because the marks go with the old triangles. Unlike a failed
// LoadFromMesh, a failure here leaves the tables as they were.
bool cl_Navmesh::AddRegion(const Ogre::String& meshName, const Ogre::String& regionName,
                           const Vector3& position, const Ogre::Quaternion& orientation,
                           const Vector3& scale)
{
    Ogre::MeshPtr mesh = LoadReadableMesh(meshName);
    if (!Validate(mesh))
        return false;
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    ReadSubMesh(mesh->getSubMesh(0), positions, indices);
    AddRegionFromArrays(regionName, positions, indices, position, orientation, scale);
    return true;
}

void cl_Navmesh::AddRegionFromArrays(const Ogre::String& regionName,
                                     const std::vector<Vector3>& positions,
                                     const std::vector<uint32_t>& indices, const Vector3& position,
                                     const Ogre::Quaternion& orientation, const Vector3& scale)
{
    std::vector<Vector3> corners;
    std::vector<int> vertexMap;
    // Region corners go through the same placement as the navigation vertices, so that both are
    // compared in the same space.
    BuildVertexTable(positions, position, orientation, scale, corners, vertexMap);
    const size_t count = indices.size() / 3;
    for (size_t r = 0; r < count; ++r)
    {
        Vector3 region[3];
        bool mapped = true;
        for (int k = 0; k < 3 && mapped; ++k)
        {
            const uint32_t index = indices[r * 3 + k];
            mapped = index < vertexMap.size();
            if (mapped)
                region[k] = corners[vertexMap[index]];
        }
        if (!mapped)
        {
            LOG_W("IndexMap insufficiently filled!");
            continue;
        }
        // Corners may match in any order. The first triangle that fits, in table order, takes the
        // mark and ends the scan, so one region triangle marks at most one navigation triangle.
        for (st_NavTriangle& triangle : m_triangles)
        {
            bool covered = true;
            for (int k = 0; k < 3 && covered; ++k)
            {
                const Vector3& v = m_vertices[triangle.vertices[k]];
                covered = v.distance(region[0]) < REGION_MATCH_DISTANCE ||
                          v.distance(region[1]) < REGION_MATCH_DISTANCE ||
                          v.distance(region[2]) < REGION_MATCH_DISTANCE;
            }
            if (covered)
            {
                triangle.regions.insert(RegionId(regionName));
                break;
            }
        }
    }
}

int cl_Navmesh::RegionId(const Ogre::String& regionName)
{
    // The size is read before the insertion, so new names get 0, 1, 2 in order of first use; a
    // known name keeps its id.
    const auto inserted = m_regions.emplace(regionName, static_cast<int>(m_regions.size()));
    return inserted.first->second;
}

// Only the centroid decides, so a large triangle reaching into the box stays unmarked if its
// centre is outside. Where boxes overlap, the later call wins, and a negative id hands a triangle
// back to the default surface.
void cl_Navmesh::SetSurfaceInBox(int surfaceId, const Vector3& centre, const Vector3& halfExtents)
{
    for (st_NavTriangle& triangle : m_triangles)
    {
        const Vector3& c = triangle.centroid;
        if (std::abs(centre.x - c.x) <= halfExtents.x && std::abs(centre.y - c.y) <= halfExtents.y &&
            std::abs(centre.z - c.z) <= halfExtents.z)
            triangle.surfaceId = surfaceId;
    }
    if (m_debugView)
        m_debugView->DrawMesh(*this);
}

int cl_Navmesh::GetSurfaceId(int triangle) const
{
    // Takes any index, including the -1 of a location that found nothing.
    if (triangle < 0 || triangle >= static_cast<int>(m_triangles.size()))
        return m_defaultSurfaceId;
    const int own = m_triangles[triangle].surfaceId;
    // 0 is a proper id: with default 3, an own id of 0 gives 0 and an own id of -1 gives 3.
    return own >= 0 ? own : m_defaultSurfaceId;
}

// Nothing is rebuilt, because the rim vertices are collected whether the rim is enabled or not.
void cl_Navmesh::SetRim(bool enabled, float width)
{
    m_rimEnabled = enabled ? 1 : 0;
    m_rimWidth = width;
}

void cl_Navmesh::ToggleDebugView(Ogre::SceneManager* sceneManager)
{
    if (m_debugView)
    {
        delete m_debugView;
        // Null is what marks the view as off; a stale pointer would also be deleted again by the
        // destructor.
        m_debugView = nullptr;
        return;
    }
    // Checked after the removal, so switching off works without a scene manager.
    if (!sceneManager)
        return;
    // Asked before construction, because the scene may already show the view of another navigation
    // mesh; this one then stays off.
    if (!cl_NavmeshDebugView::CanCreate(sceneManager))
    {
        LOG_W("The scene already shows a navigation mesh's debug view.");
        return;
    }
    m_debugView = new cl_NavmeshDebugView(sceneManager);
    // Drawn at once from the present tables; later loads and surface changes redraw it themselves.
    m_debugView->DrawMesh(*this);
}
