#pragma once
/**
 * The value at a time on a curve of (time, value) points sorted by time:
 * linear between neighbours, the first or last value outside them. Curved
 * dynamic attributes and the colour affector read their curves with it.
 */
#include <algorithm>
#include <utility>
#include <vector>

template <typename T>
T LinearCurveValue(const std::vector<std::pair<float, T>>& points, float time, const T& empty)
{
    if (points.empty())
        return empty;
    if (time <= points.front().first)
        return points.front().second;
    if (time >= points.back().first)
        return points.back().second;
    const auto next = std::upper_bound(points.begin(), points.end(), time,
                                       [](float t, const std::pair<float, T>& point) { return t < point.first; });
    const auto previous = next - 1;
    const float span = next->first - previous->first;
    const float fraction = span > 0.0f ? (time - previous->first) / span : 1.0f;
    return previous->second + (next->second - previous->second) * fraction;
}
