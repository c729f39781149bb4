#pragma once
/**
 * The draw that the idle, auto-action and auto-animation controls share: a
 * random number modulo the sum of frequencies picks the first entry, in
 * order, whose frequency is above what is left of it.
 */
#include "common/Random15.h"

/** The index of the chosen frequency, or -1 when none is (a sum below 1, or only frequency 0). */
template <typename Range, typename FrequencyOf>
int ChooseByFrequency(const Range& entries, int sum, int draw, FrequencyOf frequencyOf)
{
    if (sum < 1)
        return -1;
    int r = draw % sum;
    int index = 0;
    for (const auto& entry : entries)
    {
        const int frequency = frequencyOf(entry);
        if (r < frequency)
            return index;
        r -= frequency;
        ++index;
    }
    return -1;
}

/** The next number of the process-wide generator. */
inline int DrawForChoice()
{
    return cl_Random15::Shared().Next();
}
