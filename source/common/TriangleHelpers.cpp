/*
 * Computes a triangle's squared area and edge normals, and draws random points on its surface,
 * edges or corners. RandomPointOnTriangleEdge reads the edge normals that ComputeTriangleNormals
 * stores, so that must run first, or the normal returned is whatever the triangle held. The corner
 * normals used by RandomTriangleVertex are not computed here and have to be filled in by the
 * caller.
 */
#include "common/TriangleHelpers.h"

#include <OgreMath.h>

void TriangleArea(st_MeshTriangle& triangle)
{
    const float a = (triangle.a - triangle.c).length();
    const float b = (triangle.b - triangle.a).length();
    const float c = (triangle.c - triangle.b).length();
    const float s = (a + b + c) * 0.5f;
    // For sides 3, 4 and 5, s is 6 and the product 6 * 3 * 2 * 1 is 36, the square of the area 6.
    triangle.squaredArea = s * (s - a) * (s - b) * (s - c);
}

void ComputeTriangleNormals(st_MeshTriangle& triangle)
{
    triangle.edgeNormalA = triangle.a.crossProduct(triangle.b).normalisedCopy();
    triangle.edgeNormalB = triangle.b.crossProduct(triangle.c).normalisedCopy();
    triangle.edgeNormalC = triangle.c.crossProduct(triangle.a).normalisedCopy();
}

Ogre::Vector3 RandomPointInTriangle(const st_MeshTriangle& triangle)
{
    float p = Ogre::Math::RangeRandom(0.0f, 1.0f);
    float q = Ogre::Math::RangeRandom(0.0f, 1.0f);
    // Folding the far half of the unit square back keeps the point uniform.
    if (p + q > 1.0f)
    {
        // For example, p = 0.8 and q = 0.6 become 0.2 and 0.4, which leaves c a weight of 0.4;
        // unfolded, that weight would be negative and the point outside.
        p = 1.0f - p;
        q = 1.0f - q;
    }
    return p * triangle.a + q * triangle.b + (1.0f - p - q) * triangle.c;
}

st_PositionAndNormal RandomPointOnTriangleEdge(const st_MeshTriangle& triangle)
{
    const float m = Ogre::Math::RangeRandom(0.0f, 1.0f);
    // k gives each edge a third of the range whatever its length, and m sets the place along the
    // chosen edge.
    const float k = Ogre::Math::RangeRandom(0.0f, 3.0f);
    st_PositionAndNormal result;
    if (k < 1.0f)
    {
        result.position = triangle.b + m * (triangle.a - triangle.b);
        result.normal = triangle.edgeNormalA;
    }
    else if (k < 2.0f)
    {
        result.position = triangle.c + m * (triangle.b - triangle.c);
        result.normal = triangle.edgeNormalB;
    }
    else
    {
        result.position = triangle.a + m * (triangle.c - triangle.a);
        result.normal = triangle.edgeNormalC;
    }
    return result;
}

st_PositionAndNormal RandomTriangleVertex(const st_MeshTriangle& triangle)
{
    // Each corner has the same chance; the last branch also takes k = 3.
    const float k = Ogre::Math::RangeRandom(0.0f, 3.0f);
    st_PositionAndNormal result;
    if (k < 1.0f)
    {
        result.position = triangle.a;
        result.normal = triangle.normalA;
    }
    else if (k < 2.0f)
    {
        result.position = triangle.b;
        result.normal = triangle.normalB;
    }
    else
    {
        result.position = triangle.c;
        result.normal = triangle.normalC;
    }
    return result;
}
