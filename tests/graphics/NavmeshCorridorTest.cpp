// A corridor with two turns whose edge chain and waypoints follow by hand
// from the search and optimisation rules.
#include "support/FloorGrid.h"

#include "graphics/navmesh/Navmesh.h"

#include <gtest/gtest.h>

#include <utility>

using Ogre::Vector3;

namespace
{
// A U of 15 cells of 100 (30 triangles): along x at the bottom (row 0, x 0..600),
// up the last column (x 500..600, rows 1 to 3) and back along the top row
// (row 4, z 400..500, x 0..600). The start lies on the bottom leg's inner wall,
// the goal on the top leg's, so the shortest way hugs the inside of both turns.
cl_Navmesh& Corridor(cl_Navmesh& navmesh)
{
    st_FloorArrays floor;
    floor.AddGrid(0, 0, 6, 5, 100, 0, [](int c, int r) { return r == 0 || r == 4 || c == 5; });
    navmesh.LoadFromArrays("corridor", floor.positions, floor.indices);
    navmesh.SetRim(false, 20.0f);
    return navmesh;
}

const Vector3 START(50, 0, 100);
const Vector3 GOAL(50, 0, 400);

Vector3 P(float x, float z)
{
    return Vector3(x, 0, z);
}
} // namespace

TEST(NavmeshCorridor, TheChainRunsThroughEveryTriangleBetweenStartAndGoal)
{
    cl_Navmesh navmesh;
    Corridor(navmesh);
    ASSERT_EQ(navmesh.GetTriangles().size(), 30u);
    // The start lies on the top edge of triangle 0 (the first cell's upper half),
    // the goal on the bottom edge of triangle 19 (the top row's first lower half).
    const int s = navmesh.FindTriangle(START, Vector3::NEGATIVE_UNIT_Y).triangle;
    const int g = navmesh.FindTriangle(GOAL, Vector3::NEGATIVE_UNIT_Y).triangle;
    ASSERT_EQ(s, 0);
    ASSERT_EQ(g, 19);

    std::vector<int> chain;
    ASSERT_TRUE(navmesh.BuildEdgeChain(g, chain, s));
    // Each edge as its first and second vertex, in the order of the triangle
    // that made it first.
    const std::vector<std::pair<Vector3, Vector3>> expected = {
        // bottom leg: diagonal, then the cell wall, cell by cell
        {P(100, 100), P(0, 0)}, {P(100, 100), P(100, 0)}, {P(200, 100), P(100, 0)},
        {P(200, 100), P(200, 0)}, {P(300, 100), P(200, 0)}, {P(300, 100), P(300, 0)},
        {P(400, 100), P(300, 0)}, {P(400, 100), P(400, 0)}, {P(500, 100), P(400, 0)},
        {P(500, 100), P(500, 0)},
        // first turn: out of the corner cell's upper half through its top
        {P(500, 100), P(600, 100)},
        // the column: diagonal, then the cell top, cell by cell
        {P(600, 200), P(500, 100)}, {P(500, 200), P(600, 200)}, {P(600, 300), P(500, 200)},
        {P(500, 300), P(600, 300)}, {P(600, 400), P(500, 300)}, {P(500, 400), P(600, 400)},
        // second turn: the top corner cell's diagonal and its left wall
        {P(600, 500), P(500, 400)}, {P(500, 500), P(500, 400)},
        // top leg, back towards x = 0
        {P(500, 500), P(400, 400)}, {P(400, 500), P(400, 400)}, {P(400, 500), P(300, 400)},
        {P(300, 500), P(300, 400)}, {P(300, 500), P(200, 400)}, {P(200, 500), P(200, 400)},
        {P(200, 500), P(100, 400)}, {P(100, 500), P(100, 400)},
    };
    ASSERT_EQ(chain.size(), expected.size());
    for (size_t i = 0; i < chain.size(); ++i)
    {
        const st_NavEdge& edge = navmesh.GetEdges()[chain[i]];
        EXPECT_EQ(navmesh.GetVertices()[edge.firstVertex], expected[i].first) << "chain edge " << i;
        EXPECT_EQ(navmesh.GetVertices()[edge.secondVertex], expected[i].second) << "chain edge " << i;
    }
    // The first edge belongs to the start triangle; each later one was reached from the one before.
    EXPECT_EQ(navmesh.GetSearchState()[chain[0]].predecessor, -1);
    for (size_t i = 1; i < chain.size(); ++i)
        EXPECT_EQ(navmesh.GetSearchState()[chain[i]].predecessor, chain[i - 1]);
}

TEST(NavmeshCorridor, TheWaypointsCutBothTurnsWhereNoSingleStepHelpsAnyMore)
{
    cl_Navmesh navmesh;
    Corridor(navmesh);
    std::vector<st_NavWaypoint> path;
    navmesh.FindPath(START, GOAL, path);
    // The crossings move one at a time against their neighbours' current
    // places, so they settle short of the walls, where no step of 0.3 down to
    // 0.01875 raises the pass total any more: these places follow from the
    // rules pass by pass. Crossings within 20 of the last one kept are dropped
    // (27 crossings and the two ends give 16 waypoints).
    const std::vector<Vector3> expected = {
        START,          P(89.375f, 89.375f),  P(181.875f, 81.875f), P(278.125f, 78.125f),
        P(300, 80),     P(385.625f, 85.625f), P(498.75f, 98.75f),   P(510.625f, 200),
        P(512.5f, 300), P(501.25f, 400),      P(418.125f, 418.125f), P(323.75f, 423.75f),
        P(300, 423.75f), P(218.125f, 418.125f), P(108.75f, 408.75f), GOAL};
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i)
    {
        EXPECT_TRUE(path[i].position.positionEquals(expected[i], 1e-3f))
            << "waypoint " << i << ": " << path[i].position;
        EXPECT_EQ(path[i].normal, Vector3::UNIT_Y) << "waypoint " << i;
    }
    EXPECT_EQ(path.front().position, START);
    EXPECT_EQ(path.back().position, GOAL);
}
