/*
 * Builds the two floors the path benchmarks search and draws reproducible start and goal pairs on
 * each. A floor's arrays come either from a mesh read through Ogre or from a generated grid;
 * MakePairs then loads them into a temporary cl_Navmesh and samples points on its largest
 * connected part. Both floors are built on first request and kept in function-local statics, so
 * later benchmark runs share the same data. BenchFloor picks between them and turns a missing demo
 * floor into a skipped run.
 */
#include "NavmeshBenchFloors.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/FloorGrid.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <memory>
#include <random>

using Ogre::Vector3;

namespace
{
const char* const BENCH_GROUP = "NavmeshBench";
const int PAIR_COUNT = 1000;

// Triangles reachable from each other over shared edges; the largest such part.
std::vector<int> LargestPart(const cl_Navmesh& navmesh)
{
    const std::vector<st_NavTriangle>& triangles = navmesh.GetTriangles();
    const std::vector<st_NavEdge>& edges = navmesh.GetEdges();
    std::vector<int> part(triangles.size(), -1);
    std::vector<int> best;
    for (size_t seed = 0; seed < triangles.size(); ++seed)
    {
        if (part[seed] >= 0)
            continue;
        std::vector<int> members{static_cast<int>(seed)};
        part[seed] = static_cast<int>(seed);
        // The list doubles as the work queue: it grows while it is walked, so the loop goes by
        // index, as push_back may move the elements. Marking a triangle before it is queued keeps
        // it from entering twice.
        for (size_t i = 0; i < members.size(); ++i)
            for (const int e : triangles[members[i]].edges)
                for (const int t : {edges[e].firstTriangle, edges[e].secondTriangle})
                    if (t >= 0 && part[t] < 0)
                    {
                        part[t] = static_cast<int>(seed);
                        members.push_back(t);
                    }
        if (members.size() > best.size())
            best.swap(members);
    }
    return best;
}

// Needs a floor with at least one triangle, because the upper bound of pick is part.size() - 1.
void MakePairs(st_BenchFloor& floor)
{
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays(floor.name, floor.positions, floor.indices);
    const std::vector<int> part = LargestPart(navmesh);
    // The fixed seed gives the same pairs on every run, so timings stay comparable.
    std::mt19937 random(2026);
    std::uniform_int_distribution<size_t> pick(0, part.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto point = [&] {
        const st_NavTriangle& t = navmesh.GetTriangles()[part[pick(random)]];
        float u = unit(random), v = unit(random);
        // Folds the outer half of the unit square back into the triangle: u = 0.8, v = 0.6 becomes
        // 0.2 and 0.4, whose sum is at most 1.
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        const std::vector<Vector3>& p = navmesh.GetVertices();
        return p[t.vertices[0]] + (p[t.vertices[1]] - p[t.vertices[0]]) * u +
               (p[t.vertices[2]] - p[t.vertices[0]]) * v;
    };
    floor.pairs.clear();
    for (int i = 0; i < PAIR_COUNT; ++i)
    {
        // Drawn in its own statement, since two point() calls in one argument list would have no
        // fixed order.
        const Vector3 start = point();
        floor.pairs.emplace_back(start, point());
    }
}

// The demo's chapter folder as a resource group while a mesh is read from it.
class cl_ChapterMeshes
{
public:
    cl_ChapterMeshes()
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(BENCH_GROUP);
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", BENCH_GROUP);
        groups.initialiseResourceGroup(BENCH_GROUP);
    }
    ~cl_ChapterMeshes() { Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(BENCH_GROUP); }
};

std::unique_ptr<st_BenchFloor> LoadDemoFloor()
{
    // Declared outside the block because its data is still read after the resource group and Ogre
    // are gone.
    cl_Navmesh navmesh;
    {
        cl_BenchOgre ogre;
        cl_ChapterMeshes meshes;
        if (!navmesh.LoadFromMesh("ch01_market_nm.mesh"))
            return nullptr;
    }
    auto floor = std::make_unique<st_BenchFloor>();
    floor->name = "demo";
    floor->positions = navmesh.GetVertices();
    for (const st_NavTriangle& triangle : navmesh.GetTriangles())
        floor->indices.insert(floor->indices.end(),
                              {static_cast<uint32_t>(triangle.vertices[0]),
                               static_cast<uint32_t>(triangle.vertices[1]),
                               static_cast<uint32_t>(triangle.vertices[2])});
    MakePairs(*floor);
    return floor;
}
} // namespace

cl_BenchOgre::cl_BenchOgre()
{
    // With a root already running the members stay null, and the destructor leaves that root
    // alone.
    if (Ogre::Root::getSingletonPtr())
        return;
    if (!Ogre::LogManager::getSingletonPtr())
    {
        m_log = std::make_unique<Ogre::LogManager>();
        m_log->createLog("vrel-navmesh-bench.log", true, false, true);
    }
    m_root = std::make_unique<Ogre::Root>("", "", "");
    m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
}

cl_BenchOgre::~cl_BenchOgre()
{
    m_root.reset(); // before the buffers its scene managers may hold
    m_buffers.reset();
    m_log.reset();
}

void MakeLargeFloorArrays(std::vector<Vector3>& positions, std::vector<uint32_t>& indices)
{
    // 56 x 50 cells of 100 less 20 blocks of 5 x 3 cells: 2,500 cells, 5,000 triangles.
    st_FloorArrays floor;
    // Blocks start at columns 3, 14, 25, 36, 47 and rows 3, 15, 27, 39, so 20 x 15 = 300 of the
    // 2,800 cells drop out.
    floor.AddGrid(0, 0, 56, 50, 100, 0, [](int c, int r) {
        const bool blockColumn = c >= 3 && (c - 3) % 11 < 5 && c < 52;
        const bool blockRow = r >= 3 && (r - 3) % 12 < 3 && r < 42;
        return !(blockColumn && blockRow);
    });
    positions = std::move(floor.positions);
    indices = std::move(floor.indices);
}

const st_BenchFloor* DemoFloor()
{
    // A failed load is kept too: null is returned from then on without another try.
    static const std::unique_ptr<st_BenchFloor> floor = LoadDemoFloor();
    return floor.get();
}

const st_BenchFloor* LargeFloor()
{
    static const std::unique_ptr<st_BenchFloor> floor = [] {
        auto made = std::make_unique<st_BenchFloor>();
        made->name = "large";
        MakeLargeFloorArrays(made->positions, made->indices);
        MakePairs(*made);
        return made;
    }();
    return floor.get();
}

const st_BenchFloor* BenchFloor(benchmark::State& state)
{
    const st_BenchFloor* floor = state.range(0) == 0 ? DemoFloor() : LargeFloor();
    if (!floor)
        state.SkipWithError("the demo navigation mesh is not converted");
    return floor;
}

float PathLength(const Vector3* points, size_t count, const Vector3& goal)
{
    // No points give 0, whatever the goal; a single point gives just its distance to the goal.
    float length = 0.0f;
    for (size_t i = 1; i < count; ++i)
        length += points[i].distance(points[i - 1]);
    if (count > 0)
        length += goal.distance(points[count - 1]);
    return length;
}
