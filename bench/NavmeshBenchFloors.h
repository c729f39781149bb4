#pragma once
// The floors the navigation-mesh benchmarks run on: the demo market's
// navigation mesh (loaded from the converted mesh through Ogre) and a
// generated 5,000-triangle floor, each with 1,000 random start and goal
// pairs on its largest connected part.
#include <OgreVector.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct st_BenchFloor
{
    std::string name;
    std::vector<Ogre::Vector3> positions; // world space, one per unique vertex
    std::vector<uint32_t> indices;        // three a triangle
    std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> pairs;
};

namespace Ogre
{
class DefaultHardwareBufferManager;
class LogManager;
class Root;
} // namespace Ogre

/**
 * Ogre for reading meshes: the program's root when one runs, else a root
 * without render system and software buffers that go again with this.
 */
class cl_BenchOgre
{
public:
    cl_BenchOgre();
    ~cl_BenchOgre();

private:
    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
};

/** Null when the demo mesh cannot be loaded (not converted yet). */
const st_BenchFloor* DemoFloor();
const st_BenchFloor* LargeFloor();
/** The floor state.range(0) names (0 the demo, 1 the large one), or null after skipping the run. */
const st_BenchFloor* BenchFloor(benchmark::State& state);

/** Runs query on the floor's pairs in turn, one a benchmark iteration. */
template <typename Query>
void QueryPairsInTurn(benchmark::State& state, const st_BenchFloor& floor, Query query)
{
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& pair = floor.pairs[i++ % floor.pairs.size()];
        query(pair.first, pair.second);
    }
    state.SetLabel(floor.name);
}

/** A 5,000-triangle floor as an Ogre-free index and vertex list (for the load benchmark). */
void MakeLargeFloorArrays(std::vector<Ogre::Vector3>& positions, std::vector<uint32_t>& indices);

/** Waypoint path length plus the last leg to the goal. */
float PathLength(const Ogre::Vector3* points, size_t count, const Ogre::Vector3& goal);
