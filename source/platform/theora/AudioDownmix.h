#pragma once
/**
 * Folds decoded sound of any channel count into the one or two channels the
 * audio interfaces take. Channels follow the Vorbis order; more than two are
 * mixed to stereo with the centre and surrounds at -3 dB, without the
 * low-frequency channel, and scaled so that full-scale input stays in range.
 */

/** 1 for mono, else 2. */
int DownmixChannelCount(int inputChannels);

/** Mixes count samples of each input plane into DownmixChannelCount(inputChannels) output planes. */
void Downmix(const float* const* input, int inputChannels, int count, float* const* output);
