// The navigation mesh against Detour (Debian's librecast-dev) on the same
// triangles, one Detour polygon per triangle: the time of one query and the
// length of the paths, on the demo market and on the 5,000-triangle floor.
#include "NavmeshBenchFloors.h"

#include "graphics/navmesh/Navmesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

using Ogre::Vector3;

namespace
{
// Bounds both results of a query: the polygons of the corridor and the points of the straight
// path. On the 5,000-triangle floor a corridor has at most 5,000 polygons, so it fits.
const int MAX_POLYS = 8192;
// Half the size of the box searched around a point, so 4 by 100 by 4 units: narrow in the plane,
// generous in height.
const float SEARCH_EXTENTS[3] = {2.0f, 50.0f, 2.0f};

// A single-tile Detour mesh whose polygons are the floor's triangles, with
// Detour's vertices on a 1-unit grid (the floors' corners lie on it).
class cl_DetourFloor
{
public:
    // Builds the mesh in one go: grid vertices, polygons with their neighbours, Detour's tile
    // data, then the mesh and its query object. A step that Detour reports as failed returns early
    // and leaves m_ready false, so IsReady must be asked before Query. The floor needs at least
    // one position, because the bounds start from the first.
    explicit cl_DetourFloor(const st_BenchFloor& floor)
    {
        Vector3 low = floor.positions[0], high = floor.positions[0];
        for (const Vector3& p : floor.positions)
        {
            low.makeFloor(p);
            high.makeCeil(p);
        }
        std::vector<unsigned short> verts;
        // Coordinates count from the low corner, so none is negative in an unsigned short: with
        // low.x at -100, x = 50 is stored as 150, and Detour gets 50 back as bmin + 150 * cs. An
        // extent above 65535 units would not fit.
        for (const Vector3& p : floor.positions)
            for (int axis = 0; axis < 3; ++axis)
                verts.push_back(static_cast<unsigned short>(std::lround(p[axis] - low[axis])));

        // Neighbours across each edge; Detour takes the corners in buffer order.
        const int polyCount = static_cast<int>(floor.indices.size() / 3);
        // Maps an edge to the first triangle seen on it, packed as t * 3 + k. Edge 2 of triangle 7
        // is stored as 23; 23 / 3 = 7 and 23 % 3 = 2 give both back.
        std::map<std::pair<uint32_t, uint32_t>, int> edgeOwner;
        // Six entries per triangle: its three corners, then the neighbour across each of its three
        // edges. 0xffff stays where no second triangle turns up, and Detour takes that as a
        // border.
        std::vector<unsigned short> polys(static_cast<size_t>(polyCount) * 6, 0xffff);
        for (int t = 0; t < polyCount; ++t)
        {
            const uint32_t* corners = &floor.indices[static_cast<size_t>(t) * 3];
            const uint32_t order[3] = {corners[0], corners[1], corners[2]};
            for (int k = 0; k < 3; ++k)
                polys[t * 6 + k] = static_cast<unsigned short>(order[k]);
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t a = order[k], b = order[(k + 1) % 3];
                // The smaller index goes first, because two triangles may run along their shared
                // edge in opposite directions: 4 to 9 and 9 to 4 both give the key (4, 9).
                const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                const auto found = edgeOwner.find(key);
                if (found == edgeOwner.end())
                {
                    edgeOwner[key] = t * 3 + k;
                    continue;
                }
                const int other = found->second / 3, otherSlot = found->second % 3;
                // The second triangle on an edge enters the link on both sides. With one side
                // only, a path could cross the edge in one direction but not back.
                polys[t * 6 + 3 + k] = static_cast<unsigned short>(other);
                polys[other * 6 + 3 + otherSlot] = static_cast<unsigned short>(t);
            }
        }
        // Detour's default filter passes only polygons with some flag set, so flags of 0 would
        // close the whole floor. Area 0 keeps the filter's default cost of 1, which makes the cost
        // of a path its plain length.
        std::vector<unsigned short> flags(polyCount, 1);
        std::vector<unsigned char> areas(polyCount, 0);

        dtNavMeshCreateParams params = {};
        params.verts = verts.data();
        params.vertCount = static_cast<int>(floor.positions.size());
        params.polys = polys.data();
        params.polyFlags = flags.data();
        params.polyAreas = areas.data();
        params.polyCount = polyCount;
        params.nvp = 3;
        params.walkableHeight = 1.0f;
        params.walkableRadius = 0.0f;
        params.walkableClimb = 1.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            params.bmin[axis] = low[axis];
            params.bmax[axis] = high[axis];
        }
        params.cs = 1.0f;
        params.ch = 1.0f;
        // The tree lets findNearestPoly look up the polygons in its box instead of testing the
        // whole tile.
        params.buildBvTree = true;

        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size))
            return;
        m_mesh = dtAllocNavMesh();
        // With DT_TILE_FREE_DATA the mesh frees the data once it has taken the tile. After a
        // failed init it has not, so the data is freed here.
        if (dtStatusFailed(m_mesh->init(data, size, DT_TILE_FREE_DATA)))
        {
            dtFree(data);
            return;
        }
        m_query = dtAllocNavMeshQuery();
        // The largest node pool Detour accepts; a search that runs out of nodes would end in a
        // partial path.
        if (dtStatusFailed(m_query->init(m_mesh, 65535)))
            return;
        m_ready = true;
    }
    ~cl_DetourFloor()
    {
        // After an early return one or both pointers are still null, which Detour's free functions
        // accept. The query refers to the mesh and so goes first.
        dtFreeNavMeshQuery(m_query);
        dtFreeNavMesh(m_mesh);
    }

    bool IsReady() const { return m_ready; }

    /** findNearestPoly twice, findPath and findStraightPath; the points go to path. */
    bool Query(const Vector3& start, const Vector3& goal, std::vector<Vector3>& path)
    {
        dtPolyRef startRef = 0, goalRef = 0;
        float startPoint[3], goalPoint[3];
        m_query->findNearestPoly(start.ptr(), SEARCH_EXTENTS, &m_filter, &startRef, startPoint);
        m_query->findNearestPoly(goal.ptr(), SEARCH_EXTENTS, &m_filter, &goalRef, goalPoint);
        // A reference stays 0 when no polygon lies in the search box. The query then ends with
        // path as the caller passed it.
        if (!startRef || !goalRef)
            return false;
        int polyCount = 0;
        const dtStatus found = m_query->findPath(startRef, goalRef, start.ptr(), goal.ptr(), &m_filter,
                                                 m_polys, &polyCount, MAX_POLYS);
        if (dtStatusFailed(found) || polyCount == 0)
            return false;
        int pointCount = 0;
        // Pulls the corridor tight into its corner points, three floats each. The flags and
        // polygons of the points are not needed, hence the nulls.
        m_query->findStraightPath(start.ptr(), goal.ptr(), m_polys, polyCount, m_points, nullptr,
                                  nullptr, &pointCount, MAX_POLYS);
        path.clear();
        for (int i = 0; i < pointCount; ++i)
            path.emplace_back(m_points[i * 3], m_points[i * 3 + 1], m_points[i * 3 + 2]);
        // A partial corridor ends at the polygon the search found nearest to the goal. Its points
        // are in path as well, but false tells the caller that the goal was not reached.
        return (found & DT_PARTIAL_RESULT) == 0;
    }

private:
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtQueryFilter m_filter;
    // The result buffers live in the object, so a timed query does not have to allocate them.
    dtPolyRef m_polys[MAX_POLYS];
    float m_points[MAX_POLYS * 3];
    bool m_ready = false;
};

bool ReadyOrSkip(const cl_DetourFloor& detour, benchmark::State& state)
{
    if (!detour.IsReady())
        state.SkipWithError("Detour could not build the floor");
    return detour.IsReady();
}

void NavmeshQuery(cl_Navmesh& navmesh, const Vector3& start, const Vector3& goal,
                  std::vector<st_NavWaypoint>& path)
{
    const Vector3 down = Vector3::NEGATIVE_UNIT_Y;
    // Both points are looked up straight down first, as Detour's side does with findNearestPoly.
    // If either has no triangle, FindPath is not run and path stays untouched.
    if (navmesh.FindTriangle(start, down).triangle < 0 || navmesh.FindTriangle(goal, down).triangle < 0)
        return;
    navmesh.FindPath(start, goal, path);
}

float WaypointLength(const std::vector<st_NavWaypoint>& path, const Vector3& goal)
{
    // Copies out the bare positions, so that our paths are measured by the same PathLength as
    // Detour's.
    std::vector<Vector3> points;
    for (const st_NavWaypoint& waypoint : path)
        points.push_back(waypoint.position);
    return PathLength(points.data(), points.size(), goal);
}

// One query of ours on the floor's pairs in turn: FindTriangle twice and FindPath, rim off.
void BM_NavmeshQuery(benchmark::State& state)
{
    const st_BenchFloor* floor = BenchFloor(state);
    if (!floor)
        return;
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays(floor->name, floor->positions, floor->indices);
    navmesh.SetRim(false, 20.0f);
    std::vector<st_NavWaypoint> path;
    // Reserved before the loop to keep the growth of the vector out of the timing.
    path.reserve(4096);
    QueryPairsInTurn(state, *floor, [&](const Vector3& start, const Vector3& goal) {
        NavmeshQuery(navmesh, start, goal, path);
        benchmark::DoNotOptimize(path.data());
    });
}
BENCHMARK(BM_NavmeshQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Detour's query on the same pairs: findNearestPoly twice, findPath, findStraightPath.
void BM_DetourQuery(benchmark::State& state)
{
    const st_BenchFloor* floor = BenchFloor(state);
    if (!floor)
        return;
    cl_DetourFloor detour(*floor);
    if (!ReadyOrSkip(detour, state))
        return;
    std::vector<Vector3> path;
    path.reserve(MAX_POLYS);
    QueryPairsInTurn(state, *floor, [&](const Vector3& start, const Vector3& goal) {
        detour.Query(start, goal, path);
        benchmark::DoNotOptimize(path.data());
    });
}
BENCHMARK(BM_DetourQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Over all pairs once: our time over Detour's, and our path lengths over
// Detour's straight-path lengths with the rim off (and on).
void BM_NavmeshAgainstDetour(benchmark::State& state)
{
    const st_BenchFloor* floor = BenchFloor(state);
    if (!floor)
        return;
    cl_DetourFloor detour(*floor);
    if (!ReadyOrSkip(detour, state))
        return;
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays(floor->name, floor->positions, floor->indices);
    std::vector<st_NavWaypoint> ours;
    ours.reserve(4096);
    std::vector<Vector3> theirs;
    theirs.reserve(MAX_POLYS);

    double ourSeconds = 0, detourSeconds = 0, ratioSum = 0, ratioMax = 0, rimSum = 0, rimMax = 0;
    int compared = 0, above1 = 0, above3 = 0, incomplete = 0;
    for (auto _ : state)
    {
        for (const auto& pair : floor->pairs)
        {
            // The pair before may have left the rim on. It is switched off before the clock
            // starts, so only the query itself is timed.
            navmesh.SetRim(false, 20.0f);
            const auto t0 = std::chrono::steady_clock::now();
            NavmeshQuery(navmesh, pair.first, pair.second, ours);
            const auto t1 = std::chrono::steady_clock::now();
            const bool complete = detour.Query(pair.first, pair.second, theirs);
            const auto t2 = std::chrono::steady_clock::now();
            // Both times are added before the checks below, so time_ratio also covers pairs that
            // the length ratios leave out.
            ourSeconds += std::chrono::duration<double>(t1 - t0).count();
            detourSeconds += std::chrono::duration<double>(t2 - t1).count();
            if (!complete)
            {
                ++incomplete;
                continue;
            }
            const float reference = PathLength(theirs.data(), theirs.size(), pair.second);
            if (reference < 1.0f)
                continue; // start and goal together: no ratio to speak of
            // This can fall below 1: Detour chooses its corridor by a search over points on the
            // polygon edges, so its straight path need not be the shortest one.
            const double ratio = WaypointLength(ours, pair.second) / reference;
            // The second query, with the rim on, runs after the last clock reading and adds to no
            // time. Its length is held against the same Detour path.
            navmesh.SetRim(true, 20.0f);
            NavmeshQuery(navmesh, pair.first, pair.second, ours);
            const double rimRatio = WaypointLength(ours, pair.second) / reference;
            ++compared;
            ratioSum += ratio;
            ratioMax = std::max(ratioMax, ratio);
            rimSum += rimRatio;
            rimMax = std::max(rimMax, rimRatio);
            // Both counts use the ratio with the rim off, and they overlap: 1.02 counts in the
            // first only, 1.05 in both.
            above1 += ratio > 1.01 ? 1 : 0;
            above3 += ratio > 1.03 ? 1 : 0;
        }
    }
    state.SetLabel(floor->name);
    state.counters["time_ratio"] = ourSeconds / detourSeconds;
    state.counters["mean_length_ratio"] = compared ? ratioSum / compared : 0;
    state.counters["max_length_ratio"] = ratioMax;
    state.counters["paths_over_3pct"] = above3;
    state.counters["paths_over_1pct"] = above1;
    state.counters["rim_mean_length_ratio"] = compared ? rimSum / compared : 0;
    state.counters["rim_max_length_ratio"] = rimMax;
    state.counters["compared"] = compared;
    state.counters["detour_incomplete"] = incomplete;
}
// One iteration already goes through all pairs; more would multiply the compared and incomplete
// counts.
BENCHMARK(BM_NavmeshAgainstDetour)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
