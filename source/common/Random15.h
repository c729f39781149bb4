#pragma once
/**
 * A seedable generator of 15-bit random numbers, 0 to 32767 inclusive. The
 * noise value sources scale its draws by that maximum, so they need exactly
 * this range on every platform; tests seed the shared instance to get
 * repeatable noise.
 */
#include <cstdint>

class cl_Random15
{
public:
    static const int MAX_VALUE = 32767;

    explicit cl_Random15(uint32_t seed = 1) : m_state(seed) {}

    void Seed(uint32_t seed) { m_state = seed; }
    /** The next number, 0 to MAX_VALUE. */
    int Next();
    /** The next number scaled to [0, 1]. */
    float NextUnit() { return static_cast<float>(Next()) / static_cast<float>(MAX_VALUE); }

    /** The generator the value sources draw from. */
    static cl_Random15& Shared();

private:
    uint32_t m_state;
};
