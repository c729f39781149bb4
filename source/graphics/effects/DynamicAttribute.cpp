#include "graphics/effects/DynamicAttribute.h"

#include "graphics/effects/LinearCurve.h"

#include <OgreMath.h>

#include <algorithm>

cl_DynamicAttribute cl_DynamicAttribute::Random(float min, float max)
{
    cl_DynamicAttribute attribute;
    attribute.m_type = RANDOM;
    attribute.m_min = std::min(min, max);
    attribute.m_max = std::max(min, max);
    return attribute;
}

cl_DynamicAttribute cl_DynamicAttribute::Curved(std::vector<std::pair<float, float>> points)
{
    cl_DynamicAttribute attribute;
    attribute.m_type = CURVED;
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    attribute.m_points = std::move(points);
    return attribute;
}

void cl_DynamicAttribute::SetValue(float value)
{
    m_type = FIXED;
    m_min = m_max = value;
    m_points.clear();
}

float cl_DynamicAttribute::GetValue(float time) const
{
    switch (m_type)
    {
    case FIXED:
        return m_min;
    case RANDOM:
        return Ogre::Math::RangeRandom(m_min, m_max);
    case CURVED:
        break;
    }
    return LinearCurveValue(m_points, time, 0.0f);
}
