#pragma once
/**
 * Millisecond tick counts and a high-resolution counter for frame timing,
 * the frame cap and profiling. Both run from an arbitrary start and never
 * go back when the wall clock is set.
 */
#include <cstdint>

namespace Platform
{
/** Milliseconds since an arbitrary start; wraps at 2^32 (about 49.7 days), so compare by unsigned difference. */
std::uint32_t GetTickCount();

/** A counter that rises GetPerformanceFrequency() times a second. */
std::int64_t GetPerformanceCounter();

/** Counts per second of GetPerformanceCounter(). */
std::int64_t GetPerformanceFrequency();
}
