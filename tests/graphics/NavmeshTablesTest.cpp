// Building the vertex, edge and triangle tables of a navigation mesh from
// plain vertex and index arrays.
#include "graphics/navmesh/Navmesh.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using Ogre::Vector3;

namespace
{
// Corners of a 100 x 100 floor square at y = 0; both triangles face up.
const Vector3 Q0(0, 0, 0), Q1(100, 0, 0), Q2(100, 0, 100), Q3(0, 0, 100);

// One row of the count table. Four of the numbers describe the finished tables, so they differ
// from the sizes of the input arrays when positions repeat.
struct st_TableCase
{
    const char* name;
    std::vector<Vector3> positions;
    // Three indices make one triangle, so the expected triangle count is not stored here but taken
    // as indices.size() / 3.
    std::vector<uint32_t> indices;
    // Counted after equal positions are merged: the six buffer vertices of the second row give 4.
    size_t vertices;
    size_t edges;
    // Edges with a triangle on both sides. The rest lie on the rim: the quad has 5 edges, 1
    // interior and 4 on the rim.
    size_t interiorEdges;
    size_t rimVertices;
};

// Moves x to the next float towards 1e9, the smallest change there is. At x = 100 that is about
// 0.0000076. It works upwards as long as x is below 1e9.
Vector3 NextUp(const Vector3& p)
{
    return Vector3(std::nextafter(p.x, 1e9f), p.y, p.z);
}

int InteriorCount(const cl_Navmesh& navmesh)
{
    int count = 0;
    for (const st_NavEdge& edge : navmesh.GetEdges())
        count += edge.IsInterior() ? 1 : 0;
    return count;
}
} // namespace

TEST(NavmeshTables, SmallMeshesGiveTheirVertexEdgeAndRimCounts)
{
    // Two triangles have six sides, and a shared diagonal counts once, which leaves 5 edges. In
    // the moved-copy row the two ends near Q2 no longer match, so the diagonal splits in two: 6
    // edges, none interior, and all 5 vertices on the rim.
    const std::vector<st_TableCase> cases = {
        {"quad sharing two vertices", {Q0, Q1, Q2, Q3}, {0, 3, 2, 0, 2, 1}, 4, 5, 1, 4},
        {"quad of six buffer vertices", {Q0, Q3, Q2, Q0, Q2, Q1}, {0, 1, 2, 3, 4, 5}, 4, 5, 1, 4},
        {"a copy at -0 is the same vertex", {Q0, Q3, Q2, Vector3(-0.0f, -0.0f, 0), Q2, Q1},
         {0, 1, 2, 3, 4, 5}, 4, 5, 1, 4},
        {"one copy moved by one ulp", {Q0, Q3, Q2, Q0, NextUp(Q2), Q1}, {0, 1, 2, 3, 4, 5}, 5, 6, 0, 5},
        {"lone triangle", {Q0, Q3, Q2}, {0, 1, 2}, 3, 3, 0, 3},
    };
    for (const st_TableCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        cl_Navmesh navmesh;
        navmesh.LoadFromArrays("case", c.positions, c.indices);
        EXPECT_EQ(navmesh.GetVertices().size(), c.vertices);
        EXPECT_EQ(navmesh.GetEdges().size(), c.edges);
        EXPECT_EQ(InteriorCount(navmesh), static_cast<int>(c.interiorEdges));
        EXPECT_EQ(navmesh.GetRimVertices().size(), c.rimVertices);
        EXPECT_EQ(navmesh.GetTriangles().size(), c.indices.size() / 3);
    }
}

TEST(NavmeshTables, TrianglesAndEdgesKeepBufferOrderAndAdjacency)
{
    cl_Navmesh navmesh;
    navmesh.LoadFromArrays("quad", {Q0, Q1, Q2, Q3}, {0, 3, 2, 0, 2, 1});
    const std::vector<st_NavTriangle>& triangles = navmesh.GetTriangles();
    const std::vector<st_NavEdge>& edges = navmesh.GetEdges();
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].vertices[0], 0);
    EXPECT_EQ(triangles[0].vertices[1], 3);
    EXPECT_EQ(triangles[0].vertices[2], 2);
    EXPECT_EQ(triangles[0].normal, Vector3::UNIT_Y);
    // The corners Q0, Q3 and Q2 add up to (100, 0, 200). Thirds have no exact float value, hence
    // the comparison with a tolerance.
    EXPECT_TRUE(triangles[0].centroid.positionEquals(Vector3(100, 0, 200) / 3.0f));
    // No surface id was passed to the load, and -1 marks that.
    EXPECT_EQ(triangles[0].surfaceId, -1);

    // Edge k joins corner k and k + 1; the diagonal 0-2 is the one edge both share.
    const st_NavEdge& diagonal = edges[triangles[0].edges[2]];
    // The edge keeps the direction of the triangle that made it. Triangle 0 walks it from 2 to 0;
    // triangle 1 walks it from 0 to 2 and leaves the order alone.
    EXPECT_EQ(diagonal.firstVertex, 2);
    EXPECT_EQ(diagonal.secondVertex, 0);
    EXPECT_EQ(diagonal.firstTriangle, 0);
    EXPECT_EQ(diagonal.secondTriangle, 1);
    EXPECT_EQ(triangles[1].edges[0], triangles[0].edges[2]);
    EXPECT_EQ(diagonal.midpoint, Vector3(50, 0, 50));
    for (int k = 0; k < 3; ++k)
    {
        const st_NavEdge& edge = edges[triangles[0].edges[k]];
        EXPECT_EQ(edge.firstVertex, triangles[0].vertices[k]);
        EXPECT_EQ(edge.secondVertex, triangles[0].vertices[(k + 1) % 3]);
    }
    EXPECT_EQ(navmesh.GetSearchState().size(), edges.size());
}

TEST(NavmeshTables, PlacementRotatesThenScalesThenMoves)
{
    cl_Navmesh navmesh;
    const Ogre::Quaternion quarterTurn(Ogre::Degree(90), Vector3::UNIT_Y);
    navmesh.LoadFromArrays("placed", {Vector3(1, 0, 0), Vector3(0, 0, 0), Vector3(0, 0, 1)},
                           {0, 1, 2}, Vector3(10, 0, 0), quarterTurn, Vector3(2, 1, 1), 3);
    // (1, 0, 0) turns to (0, 0, -1), keeps that under the x scale and moves to (10, 0, -1).
    EXPECT_TRUE(navmesh.GetVertices()[0].positionEquals(Vector3(10, 0, -1), 1e-5f));
    // (0, 0, 1) turns to (1, 0, 0), doubles to (2, 0, 0) and moves to (12, 0, 0). Scaling before
    // turning would end at x = 11, so this corner pins the order.
    EXPECT_TRUE(navmesh.GetVertices()[2].positionEquals(Vector3(12, 0, 0), 1e-5f));
    EXPECT_EQ(navmesh.GetDefaultSurfaceId(), 3);
    EXPECT_EQ(navmesh.GetSurfaceId(0), 3);
}

TEST(NavmeshTables, AThirdTriangleOnAnEdgeTakesTheSecondsPlaceWithOneWarningPerMesh)
{
    cl_LogCapture log;
    cl_Navmesh navmesh;
    // Four fins on the edge 0-1: the last stays as the second triangle, and the edge counts once.
    const std::vector<Vector3> positions = {Q0, Q3, Q1, Vector3(-100, 0, 50), Vector3(50, 100, 50),
                                            Vector3(0, -50, -50)};
    // The second slot of edge 0-1 is taken by triangle 1, then 2, then 3, while the first slot
    // stays with triangle 0.
    navmesh.LoadFromArrays("broken_export", positions, {0, 1, 2, 1, 0, 3, 0, 1, 4, 0, 1, 5});
    const st_NavEdge& shared = navmesh.GetEdges()[navmesh.GetTriangles()[0].edges[0]];
    EXPECT_EQ(shared.firstTriangle, 0);
    EXPECT_EQ(shared.secondTriangle, 3);
    // An assertion, because Bits()[0] below needs at least one captured message.
    ASSERT_EQ(log.Count("broken_export"), 1);
    EXPECT_EQ(log.Count("1 edges"), 1);
    EXPECT_EQ(log.Bits()[0], LOG_WARNING);
}

TEST(NavmeshTables, ATriangleWithAnUnmappedIndexIsSkippedAfterAWarning)
{
    cl_LogCapture log;
    cl_Navmesh navmesh;
    // Index 7 has no position among the four, so the middle triangle is dropped and the third one
    // moves up to slot 1. Table slots therefore need not match places in the index buffer.
    navmesh.LoadFromArrays("short", {Q0, Q1, Q2, Q3}, {0, 3, 2, 0, 7, 1, 0, 2, 1});
    EXPECT_EQ(log.Count("IndexMap insufficiently filled!"), 1);
    EXPECT_EQ(log.Bits().at(0), LOG_WARNING);
    ASSERT_EQ(navmesh.GetTriangles().size(), 2u);
    EXPECT_EQ(navmesh.GetTriangles()[1].vertices[1], 2);
    // The two triangles left still form the whole quad and share its diagonal.
    EXPECT_EQ(InteriorCount(navmesh), 1);
}
