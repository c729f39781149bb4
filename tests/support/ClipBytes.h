#pragma once
/**
 * Ogg Theora clips made on the fly for the movie tests (the clip writer of
 * tools/): 160 x 90 at 25 frames a second, with or without a stereo tone.
 */
#include "ClipWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline st_ClipSpec SmallClip(int frames = 50, int audioChannels = 0)
{
    st_ClipSpec spec;
    spec.m_width = 160;
    spec.m_height = 90;
    spec.m_frames = frames;
    spec.m_audioChannels = audioChannels;
    return spec;
}

/** The clip's bytes; a failure of the writer fails the test. */
inline std::vector<unsigned char> MakeClipBytes(const st_ClipSpec& spec)
{
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(WriteClip(spec, bytes, error)) << error;
    return bytes;
}
