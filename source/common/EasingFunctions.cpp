/*
 * Computes easing curves as stateless functions that share one signature, and finds them by name
 * through a constant table. Most curves first turn t into a fraction of d, shape that fraction,
 * then scale it by c and shift it by b. The in-out forms measure time in half durations, so 1 is
 * the midpoint, where each half meets the other at b + c / 2. GetEasingFunction hands out a plain
 * function pointer that the caller then calls for each step.
 */
#include "common/EasingFunctions.h"

#include <cmath>
#include <cstring>

namespace
{
const float PI = 3.14159265358979f;
const float HALF_PI = PI * 0.5f;
const float TWO_PI = PI * 2.0f;

// Overshoot of the back curves; in-out uses 1.70158 * 1.525.
const float BACK_S = 1.70158f;
const float BACK_IN_OUT_S = 2.5949094f;

float Linear(float t, float b, float c, float d) { return c * t / d + b; }

float InQuad(float t, float b, float c, float d)
{
    t /= d;
    return c * t * t + b;
}
// A parabola that starts fast and flattens at the end: at half time it has already covered 0.5 *
// 1.5 = 0.75 of c.
float OutQuad(float t, float b, float c, float d)
{
    t /= d;
    return -c * t * (t - 2.0f) + b;
}
float InOutQuad(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return c * 0.5f * t * t + b;
    // The second half is the out curve shifted to start at the midpoint. With b = 0, c = 10, d = 2
    // and t = 1.5, t becomes 0.5 here and the result is -5 * (0.5 * -1.5 - 1) = 8.75.
    t -= 1.0f;
    return -c * 0.5f * (t * (t - 2.0f) - 1.0f) + b;
}

float InCubic(float t, float b, float c, float d)
{
    t /= d;
    return c * t * t * t + b;
}
float OutCubic(float t, float b, float c, float d)
{
    // Time now runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it to
    // 0..1; half time gives 1 - 0.125 = 0.875 of c.
    t = t / d - 1.0f;
    return c * (t * t * t + 1.0f) + b;
}
float InOutCubic(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return c * 0.5f * t * t * t + b;
    t -= 2.0f;
    return c * 0.5f * (t * t * t + 2.0f) + b;
}

float InQuart(float t, float b, float c, float d)
{
    t /= d;
    return c * t * t * t * t + b;
}
float OutQuart(float t, float b, float c, float d)
{
    t = t / d - 1.0f;
    // An even power loses the sign of t and falls from 1 to 0, hence the negated c and the -1
    // where the cubic and quintic curves add 1.
    return -c * (t * t * t * t - 1.0f) + b;
}
float InOutQuart(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return c * 0.5f * t * t * t * t + b;
    t -= 2.0f;
    return -c * 0.5f * (t * t * t * t - 2.0f) + b;
}

float InQuint(float t, float b, float c, float d)
{
    t /= d;
    return c * t * t * t * t * t + b;
}
float OutQuint(float t, float b, float c, float d)
{
    t = t / d - 1.0f;
    return c * (t * t * t * t * t + 1.0f) + b;
}
float InOutQuint(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return c * 0.5f * t * t * t * t * t + b;
    t -= 2.0f;
    return c * 0.5f * (t * t * t * t * t + 2.0f) + b;
}

// Follows a quarter circle. t must not exceed d: beyond it the root's argument is negative and the
// result is NaN.
float InCirc(float t, float b, float c, float d)
{
    t /= d;
    return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
}
float OutCirc(float t, float b, float c, float d)
{
    t = t / d - 1.0f;
    return c * std::sqrt(1.0f - t * t) + b;
}
float InOutCirc(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return -c * 0.5f * (std::sqrt(1.0f - t * t) - 1.0f) + b;
    t -= 2.0f;
    return c * 0.5f * (std::sqrt(1.0f - t * t) + 1.0f) + b;
}

float InSine(float t, float b, float c, float d)
{
    return -c * std::cos(t / d * HALF_PI) + c + b;
}
float OutSine(float t, float b, float c, float d) { return c * std::sin(t / d * HALF_PI) + b; }
float InOutSine(float t, float b, float c, float d)
{
    return -c * 0.5f * (std::cos(PI * t / d) - 1.0f) + b;
}

// Runs backwards before it advances: at half time the factor is 0.25 * (2.70158 * 0.5 - 1.70158),
// about -0.088, so the value lies outside the range from b to b + c.
float InBack(float t, float b, float c, float d)
{
    t /= d;
    return c * t * t * ((BACK_S + 1.0f) * t - BACK_S) + b;
}
// Mirror of InBack: it passes the target and returns, standing at about 1.088 of c at half time.
float OutBack(float t, float b, float c, float d)
{
    t = t / d - 1.0f;
    return c * (t * t * ((BACK_S + 1.0f) * t + BACK_S) + 1.0f) + b;
}
float InOutBack(float t, float b, float c, float d)
{
    t /= d * 0.5f;
    if (t < 1.0f)
        return c * 0.5f * (t * t * ((BACK_IN_OUT_S + 1.0f) * t - BACK_IN_OUT_S)) + b;
    t -= 2.0f;
    return c * 0.5f * (t * t * ((BACK_IN_OUT_S + 1.0f) * t + BACK_IN_OUT_S) + 2.0f) + b;
}

// Elastic: amplitude c, phase shift p / 4.
float InElastic(float t, float b, float c, float d)
{
    // The ends are returned exactly because the formula does not quite reach b: at t = 0 it would
    // be off by about 0.0005 * c.
    if (t == 0.0f)
        return b;
    t /= d;
    if (t == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    t -= 1.0f;
    return -(c * std::pow(2.0f, 10.0f * t) * std::sin((t * d - s) * TWO_PI / p)) + b;
}
float OutElastic(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    t /= d;
    if (t == 1.0f)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    return c * std::pow(2.0f, -10.0f * t) * std::sin((t * d - s) * TWO_PI / p) + c + b;
}
float InOutElastic(float t, float b, float c, float d)
{
    if (t == 0.0f)
        return b;
    t /= d * 0.5f;
    if (t == 2.0f)
        return b + c;
    const float p = d * 0.45f;
    const float s = p / 4.0f;
    t -= 1.0f;
    // The swing grows up to the midpoint and dies away after it. At t = 0 the sine is -1, so the
    // second branch gives -c / 2 + c, which is c / 2.
    if (t < 0.0f)
        return -0.5f * (c * std::pow(2.0f, 10.0f * t) * std::sin((t * d - s) * TWO_PI / p)) + b;
    return c * std::pow(2.0f, -10.0f * t) * std::sin((t * d - s) * TWO_PI / p) * 0.5f + c + b;
}

// Four parabolas of equal steepness, each touching the target where it meets the next; their low
// points are 0, 0.75, 0.9375 and 0.984375 of c. For u = 0.5 the second applies: u becomes about
// -0.045 and the result is 0.765625 * c.
float OutBounce(float t, float b, float c, float d)
{
    float u = t / d;
    if (u < 1.0f / 2.75f)
        return c * (7.5625f * u * u) + b;
    if (u < 2.0f / 2.75f)
    {
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f)
    {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}
// Plays OutBounce backwards in time and upside down; b is added only once, outside the call.
float InBounce(float t, float b, float c, float d) { return c - OutBounce(d - t, 0.0f, c, d) + b; }
float InOutBounce(float t, float b, float c, float d)
{
    // Each half runs a full bounce at double speed and half height; t = d / 2 takes the second
    // branch, which starts at c / 2.
    if (t < d * 0.5f)
        return InBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return OutBounce(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

struct st_NamedCurve
{
    const char* name;
    EasingFunction function;
};

const st_NamedCurve CURVES[] = {
    {"easeInQuad", InQuad},         {"easeOutQuad", OutQuad},
    {"easeInOutQuad", InOutQuad},   {"easeInCubic", InCubic},
    {"easeOutCubic", OutCubic},     {"easeInOutCubic", InOutCubic},
    {"easeInQuart", InQuart},       {"easeOutQuart", OutQuart},
    {"easeInOutQuart", InOutQuart}, {"easeInQuint", InQuint},
    {"easeOutQuint", OutQuint},     {"easeInOutQuint", InOutQuint},
    {"easeInCirc", InCirc},         {"easeOutCirc", OutCirc},
    {"easeInOutCirc", InOutCirc},   {"easeInSine", InSine},
    {"easeOutSine", OutSine},       {"easeInOutSine", InOutSine},
    {"easeInBack", InBack},         {"easeOutBack", OutBack},
    {"easeInOutBack", InOutBack},   {"easeInElastic", InElastic},
    {"easeOutElastic", OutElastic}, {"easeInOutElastic", InOutElastic},
    {"easeInBounce", InBounce},     {"easeOutBounce", OutBounce},
    {"easeInOutBounce", InOutBounce},
};
} // namespace

void GetEasingFunction(const Ogre::String& name, EasingFunction& function)
{
    for (const st_NamedCurve& curve : CURVES)
    {
        if (name == curve.name)
        {
            function = curve.function;
            return;
        }
    }
    // Also the answer for an unknown name, so the caller gets a callable pointer whatever the
    // name.
    function = Linear;
}

// Matches the second branch of InOutQuad for b = 0 and c = 1, with x counted in half durations: x
// = 1.5 gives 0.875.
float EaseInOutQuadSecondHalf(float x) { return -0.5f * ((x - 1.0f) * (x - 3.0f) - 1.0f); }
