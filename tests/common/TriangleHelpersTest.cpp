/*
 * Checks the triangle helpers against values worked out by hand and against statistics over many
 * random draws. One test fills its triangle by hand, the others get theirs from MakeTriangle,
 * which also computes the edge normals. The random tests seed rand first, so draws taken from it
 * repeat from run to run. They then require that a single pick is valid and that the picks as a
 * whole are spread evenly.
 */
#include "common/TriangleHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Ogre::Vector3;

namespace
{
// The corner normals are three different axes, so a returned normal tells which corner it came
// from.
st_MeshTriangle MakeTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    st_MeshTriangle triangle;
    triangle.a = a;
    triangle.b = b;
    triangle.c = c;
    triangle.normalA = Vector3(1, 0, 0);
    triangle.normalB = Vector3(0, 1, 0);
    triangle.normalC = Vector3(0, 0, 1);
    ComputeTriangleNormals(triangle);
    return triangle;
}

// Barycentric weights of p in the triangle's plane.
Vector3 Barycentric(const st_MeshTriangle& t, const Vector3& p)
{
    const Vector3 v0 = t.b - t.a, v1 = t.c - t.a, v2 = p - t.a;
    const float d00 = v0.dotProduct(v0), d01 = v0.dotProduct(v1), d11 = v1.dotProduct(v1);
    const float d20 = v2.dotProduct(v0), d21 = v2.dotProduct(v1);
    // Equals the squared length of the cross product of v0 and v1, so it is zero for corners on a
    // line and the divisions need a real triangle. For (0,0,0), (4,0,0), (0,2,1) it is 16 * 5 - 0
    // = 80.
    const float denom = d00 * d11 - d01 * d01;
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    return Vector3(1.0f - v - w, v, w);
}

// Clamping s to 0..1 measures a point beyond an end to that end, not to the infinite line. The two
// ends must differ, or the division is by zero.
float DistanceToSegment(const Vector3& p, const Vector3& from, const Vector3& to)
{
    const Vector3 d = to - from;
    const float s = std::max(0.0f, std::min(1.0f, (p - from).dotProduct(d) / d.squaredLength()));
    return (from + s * d - p).length();
}
} // namespace

TEST(TriangleHelpers, SquaredAreaIsHeronsProduct)
{
    struct st_Case
    {
        Vector3 a, b, c;
        float squaredArea;
    };
    // The 3-4-5 triangle by Heron: s = 6, so 6 * 3 * 2 * 1 = 36, the square of its area 6.
    const st_Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.25f},
        {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 36.0f},
        {{1, 1, 1}, {1, 1, 3}, {1, 5, 1}, 16.0f}, // area 4, in another plane
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0.0f},  // on a line
    };
    for (const st_Case& c : cases)
    {
        st_MeshTriangle triangle = MakeTriangle(c.a, c.b, c.c);
        TriangleArea(triangle);
        EXPECT_NEAR(triangle.squaredArea, c.squaredArea, 1e-3f);
    }
}

TEST(TriangleHelpers, EdgeNormalsAreCrossProductsOfCornersAndLeaveTheSurfaceNormal)
{
    st_MeshTriangle triangle;
    triangle.a = Vector3(2, 0, 0);
    triangle.b = Vector3(0, 3, 0);
    triangle.c = Vector3(0, 0, 4);
    // A recognisable value that has to come back unchanged.
    triangle.surfaceNormal = Vector3(7, 7, 7);
    ComputeTriangleNormals(triangle);
    // a x b is (0, 0, 6), b x c is (12, 0, 0) and c x a is (0, 8, 0), each scaled to length 1.
    EXPECT_TRUE(triangle.edgeNormalA.positionEquals(Vector3(0, 0, 1), 1e-6f));
    EXPECT_TRUE(triangle.edgeNormalB.positionEquals(Vector3(1, 0, 0), 1e-6f));
    EXPECT_TRUE(triangle.edgeNormalC.positionEquals(Vector3(0, 1, 0), 1e-6f));
    EXPECT_EQ(triangle.surfaceNormal, Vector3(7, 7, 7));
}

TEST(TriangleHelpers, RandomPointsStayInsideAndSpreadEvenly)
{
    std::srand(11);
    const st_MeshTriangle triangle = MakeTriangle({0, 0, 0}, {4, 0, 0}, {0, 2, 1});
    const int draws = 20000;
    Vector3 sum = Vector3::ZERO;
    for (int i = 0; i < draws; ++i)
    {
        const Vector3 p = RandomPointInTriangle(triangle);
        const Vector3 weights = Barycentric(triangle, p);
        // A weight may fall just below zero through rounding when the point lies on an edge.
        ASSERT_GE(weights.x, -1e-5f);
        ASSERT_GE(weights.y, -1e-5f);
        ASSERT_GE(weights.z, -1e-5f);
        sum += p;
    }
    // A uniform spread has its mean at the centroid.
    const Vector3 centroid = (triangle.a + triangle.b + triangle.c) / 3.0f;
    // The centroid is (4/3, 2/3, 1/3). Draws with mean weights of 1/2, 1/4 and 1/4 would put the
    // mean x at 2 or 1, far outside the tolerance.
    EXPECT_TRUE((sum / draws).positionEquals(centroid, 0.05f)) << sum / draws;
}

TEST(TriangleHelpers, EdgePointLiesOnTheEdgeWhoseNormalItCarries)
{
    std::srand(12);
    const st_MeshTriangle triangle = MakeTriangle({1, 0, 0}, {0, 2, 0}, {0, 0, 3});
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i)
    {
        const st_PositionAndNormal pick = RandomPointOnTriangleEdge(triangle);
        // The corners lie on the axes, so the edge normals are three different axes and an exact
        // match names the edge: A is a-b, B is b-c, C is c-a.
        if (pick.normal == triangle.edgeNormalA)
        {
            ++seen[0];
            ASSERT_LT(DistanceToSegment(pick.position, triangle.b, triangle.a), 1e-5f);
        }
        else if (pick.normal == triangle.edgeNormalB)
        {
            ++seen[1];
            ASSERT_LT(DistanceToSegment(pick.position, triangle.c, triangle.b), 1e-5f);
        }
        else
        {
            ASSERT_EQ(pick.normal, triangle.edgeNormalC);
            ++seen[2];
            ASSERT_LT(DistanceToSegment(pick.position, triangle.a, triangle.c), 1e-5f);
        }
    }
    // Edges are equally likely whatever their length, about 1000 picks each. Picking by length
    // would give a-b only 3000 * 2.24 / 9.0, about 745.
    for (int count : seen)
        EXPECT_GT(count, 800);
}

TEST(TriangleHelpers, RandomVertexIsACornerWithItsOwnNormal)
{
    std::srand(13);
    const st_MeshTriangle triangle = MakeTriangle({1, 0, 0}, {0, 2, 0}, {0, 0, 3});
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i)
    {
        const st_PositionAndNormal pick = RandomTriangleVertex(triangle);
        // Corner c is assumed until a or b matches; the last branch asserts it.
        int corner = 2;
        if (pick.position == triangle.a)
            corner = 0;
        else if (pick.position == triangle.b)
            corner = 1;
        else
            ASSERT_EQ(pick.position, triangle.c);
        const Vector3 normals[3] = {triangle.normalA, triangle.normalB, triangle.normalC};
        EXPECT_EQ(pick.normal, normals[corner]);
        ++seen[corner];
    }
    for (int count : seen)
        EXPECT_GT(count, 800);
}
