#pragma once
/**
 * A particle value that may change with time: fixed, random between two
 * bounds at each reading, or a linear curve through control points over the
 * particle system's elapsed time. Emitters keep their emission rate, angle,
 * life time and speed in these; scripts and code set them.
 */
#include <string>
#include <utility>
#include <vector>

class cl_DynamicAttribute
{
public:
    enum en_Type
    {
        FIXED,
        RANDOM,
        CURVED
    };

    cl_DynamicAttribute() = default;
    explicit cl_DynamicAttribute(float value) : m_min(value), m_max(value) {}

    static cl_DynamicAttribute Random(float min, float max);
    /** Control points (time, value); sorted by time here. */
    static cl_DynamicAttribute Curved(std::vector<std::pair<float, float>> points);
    /**
     * The words of a script value: "<v>" (fixed), "random <min> <max>" or
     * "curve <t1> <v1> <t2> <v2> ...". False, the attribute unchanged, for anything else.
     */
    static bool Parse(const std::vector<std::string>& words, cl_DynamicAttribute& attribute);

    /** Makes the attribute fixed at the value. */
    void SetValue(float value);
    /**
     * Fixed: the value. Random: uniform in [min, max]. Curved: linear between
     * the neighbouring points, the first or last value outside them, 0 without points.
     */
    float GetValue(float time) const;

    en_Type GetType() const { return m_type; }
    float GetMin() const { return m_min; }
    float GetMax() const { return m_max; }
    const std::vector<std::pair<float, float>>& GetPoints() const { return m_points; }

private:
    en_Type m_type = FIXED;
    float m_min = 0.0f;
    float m_max = 0.0f;
    std::vector<std::pair<float, float>> m_points;
};
