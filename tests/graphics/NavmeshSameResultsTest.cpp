// Location and path shaping use faster forms of the plain rules (a grid to
// start near the point, bounds that skip far triangles, cached legs). These
// tests hold them to the plain rules, written out here as a scan in table
// order and as passes that score every crossing afresh.
#include "support/FloorGrid.h"

#include "graphics/navmesh/Navmesh.h"

#include <OgrePlane.h>
#include <OgreRay.h>

#include <gtest/gtest.h>

#include <random>

using Ogre::Vector3;

namespace
{
// Tests, for each edge, whether p lies on the same side as the centroid, by comparing the
// directions of two cross products. Using the centroid as the reference makes the result
// independent of the winding. A point exactly on an edge gives 0 and counts as inside, so
// neighbouring triangles can both claim it.
bool Inside(const cl_Navmesh& navmesh, const st_NavTriangle& triangle, const Vector3& p)
{
    for (int k = 0; k < 3; ++k)
    {
        const Vector3& a = navmesh.GetVertices()[triangle.vertices[k]];
        const Vector3 e = navmesh.GetVertices()[triangle.vertices[(k + 1) % 3]] - a;
        if (e.crossProduct(triangle.centroid - a).dotProduct(e.crossProduct(p - a)) < 0.0f)
            return false;
    }
    return true;
}

// Scans every triangle and keeps two candidates: the nearest one whose plane is hit inside the
// triangle, and the best one that is hit outside it. The order of the scan matters, because ties
// go to the lower index and the grid form has to give the same one.
st_NavLocation PlainFindTriangle(const cl_Navmesh& navmesh, const Vector3& origin,
                                 const Vector3& direction)
{
    st_NavLocation inside, fallback;
    // Distances cannot be negative, so -1 marks that no candidate has been found yet.
    float insideDistance = -1.0f, fallbackMeasure = -1.0f;
    for (size_t t = 0; t < navmesh.GetTriangles().size(); ++t)
    {
        const st_NavTriangle& triangle = navmesh.GetTriangles()[t];
        // Only triangles facing against the direction count. Edge-on ones give 0 and are left out
        // too.
        if (triangle.normal.dotProduct(direction) >= 0.0f)
            continue;
        std::pair<bool, float> hit = Ogre::Ray(origin, direction)
                                         .intersects(Ogre::Plane(triangle.normal, triangle.centroid));
        Vector3 p;
        // The hit is a multiple of direction, which need not have unit length. Distances are
        // therefore measured between points further down and not read from the ray.
        if (hit.first)
            p = origin + direction * hit.second;
        else
        {
            // The plane may lie behind the origin, as when a point is slightly below the floor, so
            // the opposite ray is tried before the triangle is given up.
            hit = Ogre::Ray(origin, -direction).intersects(Ogre::Plane(triangle.normal, triangle.centroid));
            if (!hit.first)
                continue;
            p = origin + (-direction) * hit.second;
        }
        if (Inside(navmesh, triangle, p))
        {
            const float d = p.distance(origin);
            // The strict comparison keeps the earlier triangle when two are equally near.
            if (insideDistance < 0.0f || d < insideDistance)
            {
                insideDistance = d;
                inside = {static_cast<int>(t), p, Vector3::ZERO};
            }
        }
        else
        {
            // A miss is measured from the origin to the plane and on to the centroid, which
            // favours triangles that are near in both respects. The result then holds the centroid
            // as its point, with the offset leading back to the hit.
            const float m = p.distance(origin) + p.distance(triangle.centroid);
            if (fallbackMeasure < 0.0f || m < fallbackMeasure)
            {
                fallbackMeasure = m;
                fallback = {static_cast<int>(t), triangle.centroid, p - triangle.centroid};
            }
        }
    }
    // A near miss can beat a hit far below. Five above a storey at height 60 and just past its
    // edge, a miss may measure 5 + 40 = 45, while the ground hit is 65 away, so the storey's
    // triangle is returned. A tie also goes to the fallback.
    if (insideDistance >= 0.0f && (fallbackMeasure < 0.0f || fallbackMeasure > insideDistance))
        return inside;
    return fallback;
}

// Climbs towards a higher total by moving each inner crossing one step up or down its edge, pass
// after pass. The first and last crossings never move. Crossing k is scored against k - 1 as
// already moved in this pass, so the visiting order is part of the result.
float PlainOptimise(const cl_Navmesh& navmesh, std::vector<st_NavCrossing>& crossings)
{
    if (crossings.size() < 3)
        return -1.0f;
    float step = 0.3f, previousTotal = -1.0f;
    // Starting at 1 makes the fifth pass without gain the last one. With a halving after each such
    // pass, the steps used are 0.3, 0.15, 0.075, 0.0375 and 0.01875.
    int failures = 1;
    for (;;)
    {
        float total = 0.0f;
        for (size_t k = 1; k + 1 < crossings.size(); ++k)
        {
            const float old = crossings[k].t;
            const float c = navmesh.ScoreCrossing(crossings[k - 1], crossings[k], crossings[k + 1]);
            crossings[k].t = Ogre::Math::Clamp(old + step, 0.0f, 1.0f);
            float s = navmesh.ScoreCrossing(crossings[k - 1], crossings[k], crossings[k + 1]);
            // An equal score is no improvement, so a crossing on a plateau stays put. At t = 1 the
            // upward step is clamped to no move at all, and the downward step gets its turn.
            if (s <= c)
            {
                crossings[k].t = Ogre::Math::Clamp(old - step, 0.0f, 1.0f);
                s = navmesh.ScoreCrossing(crossings[k - 1], crossings[k], crossings[k + 1]);
                if (s <= c)
                {
                    crossings[k].t = old;
                    s = c;
                }
            }
            // Each score is added as it was when its crossing was visited, even though moving the
            // next crossing may change it. Fast totals are compared exactly, so they must be
            // summed in the same way.
            total += s;
        }
        // The first pass has nothing to compare with and counts as a gain. The negated form also
        // treats a NaN total as no gain, so the loop still ends.
        if (!(total > previousTotal || previousTotal == -1.0f))
        {
            step *= 0.5f;
            if (++failures > 5)
                return total;
        }
        previousTotal = total;
    }
}

// The search from the start triangle's edges, midpoint distances computed afresh.
std::vector<st_NavSearchEntry> PlainSearch(const cl_Navmesh& navmesh, int start)
{
    const std::vector<st_NavEdge>& edges = navmesh.GetEdges();
    std::vector<st_NavSearchEntry> search(edges.size());
    std::vector<int> current, next;
    // The start triangle's edges are seeds with cost 0 and no predecessor. Edges on the rim are
    // seeded as well, although the search never enters one from another edge.
    for (const int e : navmesh.GetTriangles()[start].edges)
    {
        search[e].cost = 0.0f;
        current.push_back(e);
    }
    // The search runs in waves. An edge is queued again whenever a cheaper way to it turns up, so
    // its cost may be corrected several waves after it was first reached.
    while (!current.empty())
    {
        next.clear();
        for (const int e : current)
        {
            const float c = search[e].cost;
            // The second triangle is tried before the first. The order decides which predecessor
            // is recorded when two ways cost the same.
            for (const int t : {edges[e].secondTriangle, edges[e].firstTriangle})
            {
                if (t < 0)
                    continue;
                for (const int n : navmesh.GetTriangles()[t].edges)
                {
                    // An edge with a triangle on one side only leads nowhere and is not entered.
                    if (n == e || edges[n].firstTriangle < 0 || edges[n].secondTriangle < 0)
                        continue;
                    const float candidate = c + (edges[e].midpoint - edges[n].midpoint).length();
                    // A negative cost means not reached yet. Replacing only on a strictly lower
                    // cost keeps the first predecessor on a tie and lets the search end.
                    if (search[n].cost < 0.0f || search[n].cost > candidate)
                    {
                        search[n].cost = candidate;
                        search[n].predecessor = e;
                        next.push_back(n);
                    }
                }
            }
        }
        current.swap(next);
    }
    return search;
}

// Three storeys of floor with holes, the upper ones smaller and turned a little.
cl_Navmesh& Storeys(cl_Navmesh& navmesh)
{
    // The storeys lie at heights 0, 60 and 140 and overlap in x and z, so a point such as (500,
    // 400) has floor on all three. The first predicate is false for scattered cells such as (0, 0)
    // and (1, 5), the second for (2, 1) alone.
    st_FloorArrays floor;
    floor.AddGrid(0, 0, 12, 9, 100, 0, [](int c, int r) { return (c * 7 + r * 3) % 11 != 0; });
    floor.AddGrid(150, 120, 5, 4, 100, 60, [](int c, int r) { return c != 2 || r != 1; });
    floor.AddGrid(400, 300, 3, 3, 80, 140);
    navmesh.LoadFromArrays("storeys", floor.positions, floor.indices);
    return navmesh;
}
} // namespace

TEST(NavmeshSameResults, LocationMatchesTheScanInTableOrder)
{
    cl_Navmesh navmesh;
    Storeys(navmesh);
    std::mt19937 random(7);
    // The ranges reach past the 1200 x 900 ground floor, below it and above the top storey, so
    // that hits, misses and planes behind the origin all come up.
    std::uniform_real_distribution<float> x(-300, 1500), y(-50, 250), z(-300, 1200), d(-1, 1);
    for (int i = 0; i < 3000; ++i)
    {
        const Vector3 origin(x(random), y(random), z(random));
        // Mostly straight down as callers ask, some slanted, and some on grid points.
        Vector3 direction = Vector3::NEGATIVE_UNIT_Y;
        if (i % 3 == 1)
            direction = Vector3(d(random), -1, d(random));
        // Every fifth query is moved to a corner of the ground grid, where several triangles share
        // the point: x = 437 becomes 400. At height 30 the ground and the storey at 60 are equally
        // far, so these queries exercise the tie rules.
        const Vector3 at = i % 5 == 4 ? Vector3(std::round(origin.x / 100) * 100, 30,
                                                std::round(origin.z / 100) * 100)
                                      : origin;
        const st_NavLocation fast = navmesh.FindTriangle(at, direction);
        const st_NavLocation plain = PlainFindTriangle(navmesh, at, direction);
        ASSERT_EQ(fast.triangle, plain.triangle) << "query " << i << " at " << at;
        // Points and offsets must be equal to the last bit. The fast form may skip triangles, but
        // for the one it returns it must do the same arithmetic.
        ASSERT_EQ(fast.point, plain.point) << "query " << i;
        ASSERT_EQ(fast.offset, plain.offset) << "query " << i;
    }
}

TEST(NavmeshSameResults, LocationBetweenAFloorAndACeilingMatchesTheScanInTableOrder)
{
    // A floor and, above it, a ceiling facing down, their triangles alternating
    // in the table: every cell lists triangles facing either way, so the
    // location must try each facing one once, whether from the cell or the scan.
    st_FloorArrays floor, ceiling;
    floor.AddGrid(0, 0, 8, 6, 50, 0, [](int c, int r) { return (c + 2 * r) % 5 != 0; });
    ceiling.AddGrid(20, 10, 6, 6, 50, 90);
    std::vector<Vector3> positions = floor.positions;
    positions.insert(positions.end(), ceiling.positions.begin(), ceiling.positions.end());
    // The ceiling's vertices follow the floor's in the joint array, so its indices are raised by
    // the number of floor vertices.
    const uint32_t base = static_cast<uint32_t>(floor.positions.size());
    std::vector<uint32_t> indices;
    // One triangle is taken from each list in turn, and the longer list runs on alone when the
    // other is used up.
    for (size_t f = 0, c = 0; f < floor.indices.size() || c < ceiling.indices.size(); f += 3, c += 3)
    {
        if (f < floor.indices.size())
            indices.insert(indices.end(), floor.indices.begin() + f, floor.indices.begin() + f + 3);
        // Swapping the last two corners reverses the winding, which turns the normal downwards.
        if (c < ceiling.indices.size())
            indices.insert(indices.end(), {base + ceiling.indices[c], base + ceiling.indices[c + 2],
                                           base + ceiling.indices[c + 1]});
    }
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays("floor and ceiling", positions, indices);
    // No triangle may be dropped on loading, or the alternating order this test depends on would
    // shift.
    ASSERT_EQ(navmesh.GetTriangles().size(), indices.size() / 3);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(-60, 460), y(-30, 120), z(-60, 360), d(-1, 1);
    for (int i = 0; i < 2000; ++i)
    {
        const Vector3 at(x(random), y(random), z(random));
        // Looking down can only find the floor and looking up only the ceiling, since triangles
        // facing along the direction are skipped. The slant added to every third query leaves y at
        // 1 or -1.
        Vector3 direction = i % 2 ? Vector3::NEGATIVE_UNIT_Y : Vector3::UNIT_Y;
        if (i % 3 == 2)
            direction += Vector3(d(random), 0, d(random));
        const st_NavLocation fast = navmesh.FindTriangle(at, direction);
        const st_NavLocation plain = PlainFindTriangle(navmesh, at, direction);
        ASSERT_EQ(fast.triangle, plain.triangle) << "query " << i << " at " << at << " towards " << direction;
        ASSERT_EQ(fast.point, plain.point) << "query " << i;
        ASSERT_EQ(fast.offset, plain.offset) << "query " << i;
    }
}

TEST(NavmeshSameResults, ShapingMatchesPassesThatScoreEveryCrossingAfresh)
{
    cl_Navmesh navmesh;
    Storeys(navmesh);
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> edge(0, navmesh.GetEdges().size() - 1);
    std::uniform_real_distribution<float> coordinate(0, 900);
    for (int rim = 0; rim < 2; ++rim)
    {
        navmesh.SetRim(rim == 1, 20.0f);
        for (int i = 0; i < 300; ++i)
        {
            std::vector<int> chain;
            // Chains run from 1 to 40 edges. The edges are picked at random and need not touch,
            // which gives the shaping sharper turns than a real path would.
            const size_t length = 1 + i % 40;
            for (size_t k = 0; k < length; ++k)
                chain.push_back(static_cast<int>(edge(random)));
            std::vector<st_NavCrossing> crossings(1);
            // With a equal to b, the crossing's point is the same for any t, which pins the ends
            // of the path.
            crossings[0].a = crossings[0].b = Vector3(coordinate(random), 0, coordinate(random));
            navmesh.AppendChainCrossings(chain, crossings);
            crossings.emplace_back();
            crossings.back().a = crossings.back().b = Vector3(coordinate(random), 0, coordinate(random));
            // Both forms change the crossings in place, so the copy has to be taken before either
            // runs.
            std::vector<st_NavCrossing> plain = crossings;
            const float fastTotal = navmesh.OptimiseCrossings(crossings);
            const float plainTotal = PlainOptimise(navmesh, plain);
            ASSERT_EQ(fastTotal, plainTotal) << "rim " << rim << ", case " << i;
            for (size_t k = 0; k < crossings.size(); ++k)
                ASSERT_EQ(crossings[k].t, plain[k].t) << "rim " << rim << ", case " << i << ", crossing " << k;
        }
    }
}

TEST(NavmeshSameResults, TheEdgeSearchMatchesDistancesComputedAfresh)
{
    cl_Navmesh navmesh;
    Storeys(navmesh);
    for (size_t start = 0; start < navmesh.GetTriangles().size(); start += 7)
    {
        std::vector<int> chain;
        // The goal is always triangle 0 and the chain is not looked at. The call is made for the
        // search state it leaves in the navmesh, which is read below.
        navmesh.BuildEdgeChain(0, chain, static_cast<int>(start));
        const std::vector<st_NavSearchEntry> plain = PlainSearch(navmesh, static_cast<int>(start));
        for (size_t e = 0; e < plain.size(); ++e)
        {
            ASSERT_EQ(navmesh.GetSearchState()[e].cost, plain[e].cost) << "start " << start << ", edge " << e;
            ASSERT_EQ(navmesh.GetSearchState()[e].predecessor, plain[e].predecessor)
                << "start " << start << ", edge " << e;
        }
    }
}

namespace
{
/** FindPath's steps written out on the chain of a search over the whole mesh. */
std::vector<st_NavWaypoint> PathFromTheWholeSearch(cl_Navmesh& navmesh, const Vector3& start, const Vector3& goal)
{
    // Both results are used as indices without a check, so each point must have a triangle to
    // find. The caller passes points just above centroids.
    const int s = navmesh.FindTriangle(start, Vector3::NEGATIVE_UNIT_Y).triangle;
    const int g = navmesh.FindTriangle(goal, Vector3::NEGATIVE_UNIT_Y).triangle;
    std::vector<int> chain;
    const bool reached = navmesh.BuildEdgeChain(g, chain, s);
    const auto fixed = [&](const Vector3& point, int triangle) {
        st_NavCrossing crossing;
        crossing.a = crossing.b = point;
        crossing.t = 0.5f;
        crossing.normal = navmesh.GetTriangles()[triangle].normal;
        return crossing;
    };
    std::vector<st_NavCrossing> crossings = {fixed(start, s)};
    navmesh.AppendChainCrossings(chain, crossings);
    // If the goal was not reached, the path ends at the chain's last crossing and the goal itself
    // is left out.
    if (reached)
        crossings.push_back(fixed(goal, g));
    navmesh.OptimiseCrossings(crossings);
    std::vector<st_NavWaypoint> waypoints;
    for (const st_NavCrossing& crossing : crossings)
    {
        const Vector3 point = crossing.Point();
        // A point closer than 20 to the last waypoint kept is dropped, even if it is the goal. The
        // first point is always kept.
        if (!waypoints.empty() && waypoints.back().position.distance(point) < 20.0f)
            continue;
        waypoints.push_back({point, crossing.normal});
    }
    return waypoints;
}
} // namespace

// FindPath ends its search once the goal's entry edge and its chain are settled: on the
// storeys, and on a floor of uneven triangles, where the fewest edges are seldom the shortest way.
TEST(NavmeshSameResults, APathGivesTheWaypointsOfTheSearchOverTheWholeMesh)
{
    std::mt19937 random(3);
    // Two neighbours in a row can approach each other by at most 56 of their 60 spacing, so they
    // keep their order.
    std::uniform_real_distribution<float> jitter(-28.0f, 28.0f);
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    const int columns = 24, rows = 18;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            positions.emplace_back(c * 60.0f + jitter(random), 0.0f, r * 60.0f + jitter(random));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // Vertices are stored in rows of columns + 1 = 25. Cell c = 0, r = 1 has a = 25, b =
            // 26, d = 50 and e = 51.
            const uint32_t a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
            // Some cells are split along b-d instead of a-e, so the pattern of edges is uneven as
            // well as their lengths.
            if ((c * 7 + r * 3) % 5 == 0)
                indices.insert(indices.end(), {a, d, b, b, d, e});
            else
                indices.insert(indices.end(), {a, d, e, a, e, b});
        }
    cl_Navmesh uneven;
    uneven.LoadFromArrays("uneven", positions, indices);
    cl_Navmesh storeys;
    Storeys(storeys);
    // All pairs run on the same navmesh, with a shortened search and a full one in turn, so
    // anything left over from one search that affected the next would show up as a difference.
    for (cl_Navmesh* navmesh : {&storeys, &uneven})
    {
        std::uniform_int_distribution<size_t> pick(0, navmesh->GetTriangles().size() - 1);
        for (int i = 0; i < 400; ++i)
        {
            // Triangle centroids a little above the floor, so some pairs lie on different storeys.
            const Vector3 start = navmesh->GetTriangles()[pick(random)].centroid + Vector3(0, 5, 0);
            const Vector3 goal = navmesh->GetTriangles()[pick(random)].centroid + Vector3(0, 5, 0);
            std::vector<st_NavWaypoint> fast;
            navmesh->FindPath(start, goal, fast);
            const std::vector<st_NavWaypoint> plain = PathFromTheWholeSearch(*navmesh, start, goal);
            // The sizes are compared first because the loop indexes both paths with the same k.
            ASSERT_EQ(fast.size(), plain.size()) << "pair " << i;
            for (size_t k = 0; k < fast.size(); ++k)
            {
                ASSERT_EQ(fast[k].position, plain[k].position) << "pair " << i << ", waypoint " << k;
                ASSERT_EQ(fast[k].normal, plain[k].normal) << "pair " << i << ", waypoint " << k;
            }
        }
    }
}
