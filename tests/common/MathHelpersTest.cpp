/*
 * Checks two math helpers by their properties: an orthographic matrix by where it sends known
 * points of a box, and a random generator by the range and mean of many draws.
 */
#include "common/MathHelpers.h"

#include <OgreVector.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
struct st_Box
{
    float left, right, bottom, top, nearPlane, farPlane;
};

void ExpectNear(const Ogre::Vector4& actual, const Ogre::Vector4& expected)
{
    // Compares with a tolerance because the matrix products are rounded in float.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
}
} // namespace

TEST(MakeOrthoMatrix, MapsTheBoxOntoTheUnitCube)
{
    // The boxes cover a symmetric one, one with a negative near plane, and one off centre on both
    // axes.
    const st_Box boxes[] = {
        {-1, 1, -1, 1, 0.1f, 100},
        {0, 800, 0, 600, -1, 1},
        {-20, 60, 10, 40, 1, 5},
    };
    for (const st_Box& b : boxes)
    {
        const Ogre::Matrix4 m =
            MakeOrthoMatrix(b.left, b.right, b.bottom, b.top, b.nearPlane, b.farPlane);
        // Points in front of the camera lie at z = -distance.
        ExpectNear(m * Ogre::Vector4(b.left, b.bottom, -b.nearPlane, 1), {-1, -1, -1, 1});
        ExpectNear(m * Ogre::Vector4(b.right, b.top, -b.farPlane, 1), {1, 1, 1, 1});
        // The middle of the box must land on the origin; for the third box that point is (20, 25,
        // -3).
        ExpectNear(m * Ogre::Vector4((b.left + b.right) / 2, (b.bottom + b.top) / 2,
                                     -(b.nearPlane + b.farPlane) / 2, 1),
                   {0, 0, 0, 1});
        // Only the diagonal and the translation column are set.
        for (int row = 0; row < 4; ++row)
        {
            // Stops before column 3, which holds the translation and may be nonzero.
            for (int column = 0; column < 3; ++column)
            {
                if (row != column)
                {
                    EXPECT_EQ(m[row][column], 0.0f) << row << "," << column;
                }
            }
        }
        EXPECT_EQ(m[3][3], 1.0f);
    }
}

TEST(RandomGaussian, StaysWithinZeroAndTheScaleAndIsHalfNormal)
{
    struct st_Case
    {
        float scale;
        float limit;
        float expectedMean; // of the result divided by scale
    };
    // The mean of min(|z|, b) / b for a standard half-normal z.
    const st_Case cases[] = {{1.0f, 3.0f, 0.266f}, {10.0f, 1.0f, 0.631f}, {0.5f, 0.25f, 0.901f}};
    for (const st_Case& c : cases)
    {
        const int draws = 20000;
        // Each bound starts at the opposite end of the allowed range, so the first draws replace
        // it.
        float low = c.scale;
        float high = 0.0f;
        double sum = 0.0;
        for (int i = 0; i < draws; ++i)
        {
            const float value = RandomGaussian(c.scale, c.limit);
            low = std::min(low, value);
            high = std::max(high, value);
            sum += value;
        }
        EXPECT_GE(low, 0.0f) << c.scale << " " << c.limit;
        EXPECT_LE(high, c.scale) << c.scale << " " << c.limit;
        // Values between 0 and 1 deviate by at most 0.5, so the mean of 20000 draws has a standard
        // error below 0.004, far inside the tolerance.
        EXPECT_NEAR(sum / draws / c.scale, c.expectedMean, 0.03) << c.scale << " " << c.limit;
    }
}
