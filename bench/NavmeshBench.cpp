// Path finding and loading on navigation meshes: a path search on the demo
// market and on a 5,000-triangle floor (median per path and heap use), and
// building the tables of the large floor from an Ogre mesh.
#include "HeapAllocations.h"
#include "NavmeshBenchFloors.h"

#include "graphics/navmesh/Navmesh.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using Ogre::Vector3;

namespace
{
double MedianMicroseconds(cl_Navmesh& navmesh, const st_BenchFloor& floor,
                          std::vector<st_NavWaypoint>& path)
{
    std::vector<double> times;
    times.reserve(floor.pairs.size());
    for (const auto& pair : floor.pairs)
    {
        const auto begin = std::chrono::steady_clock::now();
        navmesh.FindPath(pair.first, pair.second, path);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// FindPath over the floor's pairs in turn, with the rim as the scenes set it.
void BM_NavmeshFindPath(benchmark::State& state)
{
    const st_BenchFloor* floor = BenchFloor(state);
    if (!floor)
        return;
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays(floor->name, floor->positions, floor->indices);
    std::vector<st_NavWaypoint> path;
    path.reserve(4096); // appending waypoints then never allocates
    // One pass over the pairs sizes the search's own scratch lists for the longest of them.
    for (const auto& pair : floor->pairs)
        navmesh.FindPath(pair.first, pair.second, path);

    const long before = g_heapAllocations.load();
    for (const auto& pair : floor->pairs)
        navmesh.FindPath(pair.first, pair.second, path);
    const long allocations = g_heapAllocations.load() - before;
    if (allocations != 0)
        state.SkipWithError("a path search allocates on the heap");
    const double median = MedianMicroseconds(navmesh, *floor, path);

    QueryPairsInTurn(state, *floor, [&](const Vector3& start, const Vector3& goal) {
        navmesh.FindPath(start, goal, path);
        benchmark::DoNotOptimize(path.data());
    });
    state.counters["median_us"] = median;
    state.counters["allocs_per_path"] = static_cast<double>(allocations) / floor->pairs.size();
    state.counters["triangles"] = static_cast<double>(navmesh.GetTriangles().size());
}
BENCHMARK(BM_NavmeshFindPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A mesh of one submesh in software buffers, as LoadFromMesh reads it.
Ogre::MeshPtr MakeOgreMesh(const Ogre::String& name, const std::vector<Vector3>& positions,
                           const std::vector<uint32_t>& indices)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SubMesh* subMesh = mesh->createSubMesh();
    subMesh->useSharedVertices = false;
    subMesh->vertexData = new Ogre::VertexData();
    subMesh->vertexData->vertexCount = indices.size(); // every corner its own vertex, as exports give them
    subMesh->vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    subMesh->vertexData->vertexDeclaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    std::vector<float> values;
    std::vector<uint16_t> corners;
    for (size_t i = 0; i < indices.size(); ++i)
    {
        const Vector3& p = positions[indices[i]];
        values.insert(values.end(), {p.x, p.y, p.z, 0.0f, 1.0f, 0.0f});
        corners.push_back(static_cast<uint16_t>(i));
    }
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer = buffers.createVertexBuffer(
        24, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), values.data(), true);
    subMesh->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, corners.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), corners.data(), true);
    subMesh->indexData->indexBuffer = indexBuffer;
    subMesh->indexData->indexCount = corners.size();
    mesh->_setBounds(Ogre::AxisAlignedBox(0, -1, 0, 6000, 1, 6000));
    return mesh;
}

// LoadFromMesh of the 5,000-triangle floor, its 15,000 corners each a vertex of their own.
void BM_NavmeshLoadFromMesh5000(benchmark::State& state)
{
    cl_BenchOgre ogre;
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    MakeLargeFloorArrays(positions, indices);
    Ogre::MeshPtr mesh = MakeOgreMesh("navmesh_bench_large.mesh", positions, indices);
    size_t triangles = 0;
    for (auto _ : state)
    {
        cl_Navmesh navmesh;
        navmesh.LoadFromMesh("navmesh_bench_large.mesh");
        triangles = navmesh.GetTriangles().size();
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    mesh.reset();
    Ogre::MeshManager::getSingleton().remove("navmesh_bench_large.mesh", Ogre::RGN_DEFAULT);
}
BENCHMARK(BM_NavmeshLoadFromMesh5000)->Unit(benchmark::kMillisecond);
} // namespace
