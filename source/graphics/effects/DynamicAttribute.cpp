/*
 * Builds, parses and reads a float that is fixed, random or curved. The two factories set up what
 * reading relies on: ordered bounds and points sorted by time. Parse goes through them and writes
 * to the caller's attribute only after every word has been read.
 */
#include "graphics/effects/DynamicAttribute.h"

#include "graphics/effects/LinearCurve.h"

#include <OgreMath.h>
#include <OgreStringConverter.h>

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
    // The stable sort keeps points of equal time in the order given: (1, 5), (0, 2), (1, 7)
    // becomes (0, 2), (1, 5), (1, 7).
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    attribute.m_points = std::move(points);
    return attribute;
}

bool cl_DynamicAttribute::Parse(const std::vector<std::string>& words, cl_DynamicAttribute& attribute)
{
    if (words.empty())
        return false;
    // Reads count numbers from words[first] on and fails on a missing word or one that is no
    // number. A failure may leave out half written, which is why the callers read into v first.
    const auto read = [&words](size_t first, float* out, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (first + i >= words.size() || !Ogre::StringConverter::parse(words[first + i], out[i]))
                return false;
        return true;
    };
    float v[2];
    if (words[0] == "random")
    {
        if (words.size() != 3 || !read(1, v, 2))
            return false;
        attribute = Random(v[0], v[1]);
        return true;
    }
    if (words[0] == "curve")
    {
        // The keyword plus whole pairs makes an odd count: "curve 0 1 2 3" has five words and two
        // points, while "curve 0 1 2" has four and is refused.
        if (words.size() < 3 || words.size() % 2 != 1)
            return false;
        std::vector<std::pair<float, float>> points;
        for (size_t i = 1; i < words.size(); i += 2)
        {
            if (!read(i, v, 2))
                return false;
            points.emplace_back(v[0], v[1]);
        }
        attribute = Curved(std::move(points));
        return true;
    }
    if (words.size() != 1 || !read(0, v, 1))
        return false;
    attribute.SetValue(v[0]);
    return true;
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
