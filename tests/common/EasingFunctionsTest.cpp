/*
 * Checks easing curves, looked up by name, against a table of sampled values. Curve turns a name
 * into a function pointer, and the tests call it with time, start value, change and duration.
 * Three tests walk the whole table: one samples the unit curve, one stretches it, one looks at
 * both ends. The others cover names without a curve, overshoot and a separate helper for half of a
 * quadratic curve.
 */
#include "common/EasingFunctions.h"

#include <gtest/gtest.h>

namespace
{
struct st_CurvePoints
{
    const char* name;
    float at25; // f(t, 0, 1, 1) at t = 0.25, 0.5, 0.75 from the reference equations
    float at50;
    float at75;
};

// The rows can be checked by hand: easeInQuad at 0.25 is 0.25 * 0.25 = 0.0625, and easeOutQuad is
// its mirror, 1 - 0.75 * 0.75 = 0.4375. The Back and Elastic rows leave the range 0 to 1 on
// purpose.
const st_CurvePoints CURVE_POINTS[] = {
    {"easeInQuad", 0.0625000f, 0.2500000f, 0.5625000f},
    {"easeOutQuad", 0.4375000f, 0.7500000f, 0.9375000f},
    {"easeInOutQuad", 0.1250000f, 0.5000000f, 0.8750000f},
    {"easeInCubic", 0.0156250f, 0.1250000f, 0.4218750f},
    {"easeOutCubic", 0.5781250f, 0.8750000f, 0.9843750f},
    {"easeInOutCubic", 0.0625000f, 0.5000000f, 0.9375000f},
    {"easeInQuart", 0.0039062f, 0.0625000f, 0.3164062f},
    {"easeOutQuart", 0.6835938f, 0.9375000f, 0.9960938f},
    {"easeInOutQuart", 0.0312500f, 0.5000000f, 0.9687500f},
    {"easeInQuint", 0.0009766f, 0.0312500f, 0.2373047f},
    {"easeOutQuint", 0.7626953f, 0.9687500f, 0.9990234f},
    {"easeInOutQuint", 0.0156250f, 0.5000000f, 0.9843750f},
    {"easeInCirc", 0.0317542f, 0.1339746f, 0.3385622f},
    {"easeOutCirc", 0.6614378f, 0.8660254f, 0.9682458f},
    {"easeInOutCirc", 0.0669873f, 0.5000000f, 0.9330127f},
    {"easeInSine", 0.0761205f, 0.2928932f, 0.6173166f},
    {"easeOutSine", 0.3826834f, 0.7071068f, 0.9238795f},
    {"easeInOutSine", 0.1464466f, 0.5000000f, 0.8535534f},
    {"easeInBack", -0.0641366f, -0.0876975f, 0.1825903f},
    {"easeOutBack", 0.8174097f, 1.0876975f, 1.0641366f},
    {"easeInOutBack", -0.0996818f, 0.5000000f, 1.0996818f},
    {"easeInElastic", -0.0055243f, -0.0156250f, 0.0883883f},
    {"easeOutElastic", 0.9116117f, 1.0156250f, 1.0055243f},
    {"easeInOutElastic", 0.0119694f, 0.5000000f, 0.9880306f},
    {"easeInBounce", 0.0273438f, 0.2343750f, 0.5273438f},
    {"easeOutBounce", 0.4726562f, 0.7656250f, 0.9726562f},
    {"easeInOutBounce", 0.1171875f, 0.5000000f, 0.8828125f},
};

EasingFunction Curve(const char* name)
{
    // Starting from null lets a caller notice a lookup that wrote nothing.
    EasingFunction function = nullptr;
    GetEasingFunction(name, function);
    return function;
}

// A null function counts as not linear. The second call expects 1 + 2 * 3 / 4 = 2.5; these values
// are exact in binary, so == needs no tolerance.
bool IsLinear(EasingFunction function)
{
    return function && function(0.25f, 0.0f, 1.0f, 1.0f) == 0.25f &&
           function(3.0f, 1.0f, 2.0f, 4.0f) == 2.5f;
}
} // namespace

TEST(EasingFunctions, EveryCurveMatchesItsEquationAtFixedPoints)
{
    for (const st_CurvePoints& points : CURVE_POINTS)
    {
        SCOPED_TRACE(points.name);
        const EasingFunction f = Curve(points.name);
        // Ends the whole test here, since the next lines would call through a null pointer.
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f(0.25f, 0.0f, 1.0f, 1.0f), points.at25, 1e-5f);
        EXPECT_NEAR(f(0.5f, 0.0f, 1.0f, 1.0f), points.at50, 1e-5f);
        EXPECT_NEAR(f(0.75f, 0.0f, 1.0f, 1.0f), points.at75, 1e-5f);
    }
}

TEST(EasingFunctions, EveryCurveScalesWithStartChangeAndDuration)
{
    // f(t, b, c, d) = b + c * f(t / d, 0, 1, 1): the duration stretches the
    // whole curve, elastic periods included.
    for (const st_CurvePoints& points : CURVE_POINTS)
    {
        SCOPED_TRACE(points.name);
        const EasingFunction f = Curve(points.name);
        // A quarter of the duration with a falling value: easeInQuad gives 2 - 3 * 0.0625 =
        // 1.8125. The tolerance is wider than for the unit curve because the change multiplies
        // rounding errors by three.
        EXPECT_NEAR(f(1.0f, 2.0f, -3.0f, 4.0f), 2.0f - 3.0f * points.at25, 1e-4f);
        EXPECT_NEAR(f(3.0f, 2.0f, -3.0f, 4.0f), 2.0f - 3.0f * points.at75, 1e-4f);
    }
}

TEST(EasingFunctions, EveryCurveStartsAtBAndEndsAtBPlusC)
{
    for (const st_CurvePoints& points : CURVE_POINTS)
    {
        SCOPED_TRACE(points.name);
        const EasingFunction f = Curve(points.name);
        EXPECT_NEAR(f(0.0f, 5.0f, 10.0f, 3.0f), 5.0f, 1e-4f);
        EXPECT_NEAR(f(3.0f, 5.0f, 10.0f, 3.0f), 15.0f, 1e-4f);
    }
    // Elastic curves end exactly, not just within float precision.
    for (const char* name : {"easeInElastic", "easeOutElastic", "easeInOutElastic"})
    {
        SCOPED_TRACE(name);
        // Compared with ==, as the tolerance above would let a small remainder at the ends pass.
        EXPECT_EQ(Curve(name)(0.0f, 5.0f, 10.0f, 3.0f), 5.0f);
        EXPECT_EQ(Curve(name)(3.0f, 5.0f, 10.0f, 3.0f), 15.0f);
    }
}

TEST(EasingFunctions, UnknownEmptyAndMiscapitalisedNamesGiveTheLinearCurve)
{
    // Lookup is by exact spelling: a different case or a trailing space is enough to miss
    // easeInQuad.
    for (const char* name : {"", "easeInExpo", "EaseInQuad", "easeinquad", "easeInQuad "})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsLinear(Curve(name)));
    }
    // Counter-check that IsLinear can fail: easeInQuad returns 0.0625 at 0.25.
    EXPECT_FALSE(IsLinear(Curve("easeInQuad")));
}

TEST(EasingFunctions, BackCurvesOvershoot)
{
    const EasingFunction in = Curve("easeInBack");
    const EasingFunction out = Curve("easeOutBack");
    // The curve runs from 1 to 1 + 2 = 3, so overshoot means below 1 early on for the "in" form
    // and above 3 late for the "out" form.
    EXPECT_LT(in(0.2f, 1.0f, 2.0f, 1.0f), 1.0f);
    EXPECT_GT(out(0.8f, 1.0f, 2.0f, 1.0f), 3.0f);
}

TEST(EasingFunctions, SecondHalfOfInOutQuadRunsFromHalfToOne)
{
    // The argument counts in half durations, from 1 to 2: time 0.75 of 1 is 0.75 / 0.5 = 1.5 and
    // gives 0.875, as in the easeInOutQuad row.
    EXPECT_FLOAT_EQ(EaseInOutQuadSecondHalf(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(EaseInOutQuadSecondHalf(1.5f), 0.875f);
    EXPECT_FLOAT_EQ(EaseInOutQuadSecondHalf(2.0f), 1.0f);
    // It continues the in-out curve's second half on normalised values.
    EXPECT_NEAR(EaseInOutQuadSecondHalf(1.5f), Curve("easeInOutQuad")(0.75f, 0.0f, 1.0f, 1.0f),
                1e-6f);
}
