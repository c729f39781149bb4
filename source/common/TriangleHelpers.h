#pragma once
/**
 * A mesh triangle with its normals, and the routines the entity emitter uses
 * to weigh triangles by area and to pick emission points on their surface,
 * edges or corners. The random picks draw from Ogre's range random.
 */
#include <OgreVector.h>

struct st_MeshTriangle
{
    float squaredArea = 0.0f;
    Ogre::Vector3 surfaceNormal = Ogre::Vector3::ZERO; // normalise((B - A) x (C - A))
    Ogre::Vector3 a = Ogre::Vector3::ZERO;
    Ogre::Vector3 b = Ogre::Vector3::ZERO;
    Ogre::Vector3 c = Ogre::Vector3::ZERO;
    Ogre::Vector3 normalA = Ogre::Vector3::ZERO; // the corners' vertex normals
    Ogre::Vector3 normalB = Ogre::Vector3::ZERO;
    Ogre::Vector3 normalC = Ogre::Vector3::ZERO;
    Ogre::Vector3 edgeNormalA = Ogre::Vector3::ZERO; // edge B-A
    Ogre::Vector3 edgeNormalB = Ogre::Vector3::ZERO; // edge C-B
    Ogre::Vector3 edgeNormalC = Ogre::Vector3::ZERO; // edge A-C
};

/** A point picked on a triangle and the normal that goes with it. */
struct st_PositionAndNormal
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
};

/** Stores the squared area (Heron's product without the square root). */
void TriangleArea(st_MeshTriangle& triangle);

/** Stores the edge normals as normalised cross products of the corner positions. */
void ComputeTriangleNormals(st_MeshTriangle& triangle);

/** A point uniformly distributed over the triangle. */
Ogre::Vector3 RandomPointInTriangle(const st_MeshTriangle& triangle);

/** A point on a random edge, with that edge's normal. */
st_PositionAndNormal RandomPointOnTriangleEdge(const st_MeshTriangle& triangle);

/** A random corner with its vertex normal. */
st_PositionAndNormal RandomTriangleVertex(const st_MeshTriangle& triangle);
