#include "common/Random15.h"

int cl_Random15::Next()
{
    // The classic linear congruential step; its high bits are the better ones.
    m_state = m_state * 1103515245u + 12345u;
    return static_cast<int>((m_state >> 16) & 0x7FFFu);
}

cl_Random15& cl_Random15::Shared()
{
    static cl_Random15 shared;
    return shared;
}
