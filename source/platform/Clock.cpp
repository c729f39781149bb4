/*
 * Reads one monotonic clock in nanoseconds; ticks are that value divided by 1000000 and cut to 32
 * bits, so 4294967296 ms gives 0 again.
 */
#include "platform/Clock.h"

#include <time.h>

namespace
{
std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
}

namespace Platform
{
std::uint32_t GetTickCount()
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(MonotonicNanoseconds() / 1000000));
}

std::int64_t GetPerformanceCounter()
{
    return MonotonicNanoseconds();
}

std::int64_t GetPerformanceFrequency()
{
    return 1000000000;
}
}
