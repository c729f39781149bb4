// Path finding on navigation meshes: the edge search, the chain, the
// crossings and their optimisation, and the waypoints kept.
#include "support/FloorGrid.h"

#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using Ogre::Vector3;

namespace
{
const char* const NO_CONNECTION =
    "Couldn't find a connection between target and source triangle. Invalid Navemesh?";

st_FloorArrays Grid(int columns, int rows)
{
    st_FloorArrays floor;
    floor.AddGrid(0, 0, columns, rows, 100, 0);
    return floor;
}

// Four triangles around the origin O: S = (A, B, O), M1 = (B, C, O),
// G = (C, D, O), M2 = (D, A, O), all facing up. The goal triangle G is reached
// over D-O from the left (cost |A - D| / 2 = 10.7) and over O-C from the
// right (cost |B - C| / 2 = 10.2).
st_FloorArrays Fan()
{
    st_FloorArrays fan;
    fan.positions = {Vector3(-20, 0, 10.7f), Vector3(20, 0, 10.2f), Vector3(20, 0, -10.2f),
                     Vector3(-20, 0, -10.7f), Vector3(0, 0, 0)};
    fan.indices = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    return fan;
}

// A strip of three cells and, 300 further along x, a lone cell.
st_FloorArrays TwoIslands()
{
    st_FloorArrays floor;
    floor.AddGrid(0, 0, 3, 1, 100, 0);
    floor.AddGrid(600, 0, 1, 1, 100, 0);
    return floor;
}

// The same strip and a lone triangle beside it.
st_FloorArrays StripAndLoneTriangle()
{
    st_FloorArrays floor;
    floor.AddGrid(0, 0, 3, 1, 100, 0);
    const uint32_t first = static_cast<uint32_t>(floor.positions.size());
    floor.positions.insert(floor.positions.end(),
                           {Vector3(0, 0, 300), Vector3(0, 0, 390), Vector3(90, 0, 390)});
    floor.indices.insert(floor.indices.end(), {first, first + 1, first + 2});
    return floor;
}

struct st_PathCase
{
    const char* name;
    std::function<st_FloorArrays()> mesh;
    Vector3 start;
    Vector3 goal;
    std::function<void(cl_Navmesh&, const std::vector<st_NavWaypoint>&)> check;
    int noConnectionErrors;
};

std::vector<Vector3> Positions(const std::vector<st_NavWaypoint>& path)
{
    std::vector<Vector3> positions;
    for (const st_NavWaypoint& waypoint : path)
        positions.push_back(waypoint.position);
    return positions;
}

float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 ab = b - a;
    const float t = Ogre::Math::Clamp((p - a).dotProduct(ab) / ab.squaredLength(), 0.0f, 1.0f);
    return p.distance(a + ab * t);
}
} // namespace

TEST(NavmeshPath, PathCases)
{
    const std::vector<st_PathCase> cases = {
        {"same triangle, goal nearer than 20", [] { return Grid(2, 1); }, Vector3(70, 0, 20),
         Vector3(80, 0, 30),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path), (std::vector<Vector3>{Vector3(70, 0, 20)}));
             EXPECT_EQ(path[0].normal, Vector3::UNIT_Y);
         },
         0},
        {"same triangle, goal 20 away", [] { return Grid(2, 1); }, Vector3(60, 0, 10),
         Vector3(80, 0, 10),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path),
                       (std::vector<Vector3>{Vector3(60, 0, 10), Vector3(80, 0, 10)}));
         },
         0},
        {"adjacent triangles share an edge", [] { return Grid(2, 1); }, Vector3(20, 0, 70),
         Vector3(70, 0, 20),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path),
                       (std::vector<Vector3>{Vector3(20, 0, 70), Vector3(70, 0, 20)}));
         },
         0},
        {"goal 15 away beyond a vertex is dropped", [] { return Grid(2, 2); },
         Vector3(97, 0, 93), Vector3(103, 0, 106),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path), (std::vector<Vector3>{Vector3(97, 0, 93)}));
         },
         0},
        {"start on an island of its own", StripAndLoneTriangle, Vector3(20, 0, 370),
         Vector3(250, 0, 50),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path), (std::vector<Vector3>{Vector3(20, 0, 370)}));
         },
         1},
        {"entry edges compare by their whole part", Fan, Vector3(0, 0, 8), Vector3(0, 0, -8),
         [](cl_Navmesh& navmesh, const std::vector<st_NavWaypoint>& path) {
             // Every crossing lies within 20 of the start.
             EXPECT_EQ(Positions(path), (std::vector<Vector3>{Vector3(0, 0, 8)}));
             // The earlier goal edge D-O (10.7) wins over O-C (10.2): the chain
             // passes left of O, over O-A (edge 2) and D-O (edge 6).
             std::vector<int> chain;
             EXPECT_TRUE(navmesh.BuildEdgeChain(2, chain, 0));
             EXPECT_EQ(chain, (std::vector<int>{2, 6}));
             EXPECT_FLOAT_EQ(navmesh.GetSearchState()[6].cost, 10.7f);
             EXPECT_FLOAT_EQ(navmesh.GetSearchState()[4].cost, 10.2f);
         },
         0},
        {"goal on another island", TwoIslands, Vector3(20, 0, 70), Vector3(650, 0, 40),
         [](cl_Navmesh& navmesh, const std::vector<st_NavWaypoint>& path) {
             // The path ends on the reached edge nearest the goal triangle's centroid.
             const int goalTriangle = navmesh.FindTriangle(Vector3(650, 10, 40),
                                                           Vector3::NEGATIVE_UNIT_Y).triangle;
             const Vector3 target = navmesh.GetTriangles()[goalTriangle].centroid;
             int nearest = -1;
             for (size_t e = 0; e < navmesh.GetEdges().size(); ++e)
             {
                 const st_NavSearchEntry& entry = navmesh.GetSearchState()[e];
                 if (entry.cost < 0 || entry.predecessor < 0)
                     continue;
                 if (nearest < 0 || navmesh.GetEdges()[e].midpoint.distance(target) <
                                        navmesh.GetEdges()[nearest].midpoint.distance(target))
                     nearest = static_cast<int>(e);
             }
             ASSERT_GE(nearest, 0);
             const st_NavEdge& edge = navmesh.GetEdges()[nearest];
             EXPECT_LT(DistanceToSegment(path.back().position,
                                         navmesh.GetVertices()[edge.firstVertex],
                                         navmesh.GetVertices()[edge.secondVertex]),
                       1e-3f);
             EXPECT_GT(path.back().position.distance(Vector3(650, 0, 40)), 300.0f);
         },
         0},
        {"no triangle under the points", [] { return st_FloorArrays(); }, Vector3(5, 0, 5),
         Vector3(50, 0, 50),
         [](cl_Navmesh&, const std::vector<st_NavWaypoint>& path) {
             EXPECT_EQ(Positions(path), (std::vector<Vector3>{Vector3(5, 0, 5)}));
         },
         0},
    };
    for (const st_PathCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cl_LogCapture log;
        const st_FloorArrays floor = c.mesh();
        cl_Navmesh navmesh;
        navmesh.LoadFromArrays(c.name, floor.positions, floor.indices);
        navmesh.SetRim(false, 20.0f);
        std::vector<st_NavWaypoint> path;
        navmesh.FindPath(c.start, c.goal, path);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front().position, c.start);
        c.check(navmesh, path);
        EXPECT_EQ(log.Count(NO_CONNECTION), c.noConnectionErrors);
        if (c.noConnectionErrors)
        {
            EXPECT_EQ(log.Bits().at(0), LOG_ERROR);
        }
    }
}

TEST(NavmeshPath, AOneEdgeChainGivesThreeCrossingsAndOnlyTheMiddleOneMoves)
{
    const st_FloorArrays floor = Grid(1, 1);
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays("cell", floor.positions, floor.indices);
    navmesh.SetRim(false, 20.0f);
    // The diagonal (edge 2 of triangle 0, from (100, 0, 100) to the origin).
    const int diagonal = navmesh.GetTriangles()[0].edges[2];
    std::vector<st_NavCrossing> crossings(1);
    crossings[0].a = crossings[0].b = Vector3(10, 0, 60);
    navmesh.AppendChainCrossings({diagonal}, crossings);
    crossings.emplace_back();
    crossings[2].a = crossings[2].b = Vector3(30, 0, 0);
    ASSERT_EQ(crossings.size(), 3u);
    EXPECT_EQ(crossings[1].a, Vector3(100, 0, 100));
    EXPECT_EQ(crossings[1].b, Vector3(0, 0, 0));
    EXPECT_EQ(crossings[1].normal, Vector3::UNIT_Y);
    EXPECT_TRUE(crossings[1].aOnRim);
    EXPECT_TRUE(crossings[1].bOnRim);

    const std::vector<st_NavCrossing> before = crossings;
    EXPECT_GT(navmesh.OptimiseCrossings(crossings), 0.0f);
    EXPECT_EQ(crossings[0].Point(), before[0].Point());
    EXPECT_EQ(crossings[2].Point(), before[2].Point());
    EXPECT_EQ(crossings[0].t, 0.5f);
    EXPECT_EQ(crossings[2].t, 0.5f);
    // The straight line from (10, 60) to (30, 0) meets the diagonal at t = 0.775.
    // Step 0.3 takes t to 0.8; 0.15 and 0.075 find nothing better; 0.0375 takes
    // it to 0.7625, then nothing; 0.01875 takes it to 0.78125, then nothing,
    // and that fifth pass without gain ends the optimisation.
    EXPECT_FLOAT_EQ(crossings[1].t, 0.78125f);

    // Fewer than three crossings: nothing moves.
    std::vector<st_NavCrossing> two(before.begin(), before.begin() + 2);
    EXPECT_EQ(navmesh.OptimiseCrossings(two), -1.0f);
    EXPECT_EQ(two[1].t, 0.5f);
}

TEST(NavmeshPath, TheRimFactorRisesFromOneToTwoOverTheRimWidth)
{
    cl_Navmesh navmesh;
    navmesh.SetRim(true, 20.0f);
    st_NavCrossing previous, current, next;
    previous.a = previous.b = Vector3(0, 0, -50);
    next.a = next.b = Vector3(0, 0, 50);
    current.a = Vector3(0, 0, 0);
    current.b = Vector3(100, 0, 0); // G = 20 / 100 = 0.2
    current.aOnRim = true;
    auto factor = [&](float t) {
        current.t = t;
        const Vector3 p = current.Point();
        const float length = p.distance(previous.a) + next.a.distance(p);
        return navmesh.ScoreCrossing(previous, current, next) * length / 1000.0f;
    };
    const float cases[][2] = {{0.0f, 1.0f}, {0.05f, 1.25f}, {0.1f, 1.5f}, {0.2f, 2.0f},
                              {0.5f, 2.0f}, {1.0f, 2.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(factor(c[0]), c[1], 1e-5f) << "t = " << c[0];

    // Both ends on the rim: the factors multiply.
    current.bOnRim = true;
    EXPECT_NEAR(factor(0.9f), 1.5f, 1e-5f);
    EXPECT_NEAR(factor(0.05f), 1.25f, 1e-5f);
    // A segment shorter than the rim width caps G at 1.
    current.b = Vector3(10, 0, 0);
    EXPECT_NEAR(factor(0.5f), 1.25f, 1e-5f);
    // With the rim off the score is the shortness alone.
    navmesh.SetRim(false, 20.0f);
    EXPECT_NEAR(factor(0.0f), 1.0f, 1e-5f);
}
