#include "platform/theora/AudioDownmix.h"

#include <algorithm>

namespace
{
const float k_side = 0.70710678f;

// Left and right weights per input channel, by the Vorbis channel order of
// each count (3: L C R; 4: FL FR RL RR; 5: FL C FR RL RR; 6: as 5 and LFE;
// 7: FL C FR SL SR RC LFE; 8: FL C FR SL SR RL RR LFE).
struct st_Weights
{
    float m_left[8];
    float m_right[8];
};

const st_Weights k_weights[] = {
    /* 3 */ {{1, k_side, 0}, {0, k_side, 1}},
    /* 4 */ {{1, 0, k_side, 0}, {0, 1, 0, k_side}},
    /* 5 */ {{1, k_side, 0, k_side, 0}, {0, k_side, 1, 0, k_side}},
    /* 6 */ {{1, k_side, 0, k_side, 0, 0}, {0, k_side, 1, 0, k_side, 0}},
    /* 7 */ {{1, k_side, 0, k_side, 0, 0.5f, 0}, {0, k_side, 1, 0, k_side, 0.5f, 0}},
    /* 8 */ {{1, k_side, 0, k_side, 0, k_side, 0, 0}, {0, k_side, 1, 0, k_side, 0, k_side, 0}},
};
}  // namespace

int DownmixChannelCount(int inputChannels)
{
    return inputChannels == 1 ? 1 : 2;
}

void Downmix(const float* const* input, int inputChannels, int count, float* const* output)
{
    if (inputChannels <= 2 || inputChannels > 8)
    {
        // Mono and stereo pass through; more than eight channels have no
        // defined order, so the first two are taken as left and right.
        const int channels = DownmixChannelCount(inputChannels);
        for (int c = 0; c < channels; ++c)
            std::copy(input[c], input[c] + count, output[c]);
        return;
    }
    const st_Weights& weights = k_weights[inputChannels - 3];
    float leftSum = 0.0f, rightSum = 0.0f;
    for (int c = 0; c < inputChannels; ++c)
    {
        leftSum += weights.m_left[c];
        rightSum += weights.m_right[c];
    }
    for (int i = 0; i < count; ++i)
    {
        float left = 0.0f, right = 0.0f;
        for (int c = 0; c < inputChannels; ++c)
        {
            left += weights.m_left[c] * input[c][i];
            right += weights.m_right[c] * input[c][i];
        }
        output[0][i] = left / leftSum;
        output[1][i] = right / rightSum;
    }
}
