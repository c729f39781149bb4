/*
 * Builds an orthographic projection that maps a box to the range -1 to 1 on each axis, and draws
 * random values folded to one side of zero.
 */
#include "common/MathHelpers.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

Ogre::Matrix4 MakeOrthoMatrix(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane)
{
    Ogre::Matrix4 m = Ogre::Matrix4::ZERO;
    m[0][0] = 2.0f / (right - left);
    m[1][1] = 2.0f / (top - bottom);
    m[2][2] = -2.0f / (farPlane - nearPlane);
    m[3][3] = 1.0f;
    m[0][3] = -(right + left) / (right - left);
    m[1][3] = -(top + bottom) / (top - bottom);
    m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

float RandomGaussian(float scale, float limit)
{
    float u = 0.0f;
    float v = 0.0f;
    float s = 0.0f;
    do
    {
        u = Ogre::Math::RangeRandom(0.0f, 1.0f);
        v = Ogre::Math::RangeRandom(0.0f, 1.0f);
        s = u * u + v * v;
    } while (s >= 1.0f || s == 0.0f); // s == 0 would divide by zero
    const float z = std::fabs(u * std::sqrt(-2.0f * std::log(s) / s));
    // With scale 10 and limit 2, a z of 1 gives 5, while a z of 3 is cut to 2 and gives 10.
    return scale * std::min(z, limit) / limit;
}
