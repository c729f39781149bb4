#pragma once
/**
 * Reading the chapter loading screen's progress texture back, for the tests
 * of the screen and of a chapter load behind it.
 */
#include <OgreHardwarePixelBuffer.h>
#include <OgreTextureManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace chapter_screen
{
constexpr int kTextureSize = 1024;

/** The plane's texture as RGBA bytes. */
inline std::vector<Ogre::uint8> ReadTexture()
{
    std::vector<Ogre::uint8> pixels(kTextureSize * kTextureSize * 4);
    Ogre::TexturePtr texture =
        Ogre::TextureManager::getSingleton().getByName("_LoadingBarRTTTexture", Ogre::RGN_AUTODETECT);
    if (!texture)
        return {};
    Ogre::PixelBox box(kTextureSize, kTextureSize, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    texture->getBuffer()->blitToMemory(box);
    return pixels;
}
/** First and last column (texels) of row v with alpha above 128; -1, -1 without. */
inline std::pair<int, int> OpaqueRun(const std::vector<Ogre::uint8>& pixels, float v)
{
    const int row = int(v * kTextureSize);
    std::pair<int, int> run{-1, -1};
    for (int u = 0; u < kTextureSize; ++u)
    {
        if (pixels[(row * kTextureSize + u) * 4 + 3] <= 128)
            continue;
        if (run.first < 0)
            run.first = u;
        run.second = u;
    }
    return run;
}
/** The last column with any ink between the rows. */
inline int LastInk(const std::vector<Ogre::uint8>& pixels, float top, float bottom)
{
    int last = -1;
    for (int row = int(top * kTextureSize); row < int(bottom * kTextureSize); ++row)
    {
        for (int u = 0; u < kTextureSize; ++u)
        {
            if (pixels[(row * kTextureSize + u) * 4 + 3] > 32)
                last = std::max(last, u);
        }
    }
    return last;
}
/** The bar from u 0.1445 to 0.1445 + 0.61 x progress below the texts, the percentage ending at u 0.84375. */
inline void ExpectBarAndPercentage(const std::vector<Ogre::uint8>& pixels, float progress)
{
    ASSERT_FALSE(pixels.empty());
    // Below both texts the bar is alone.
    const std::pair<int, int> bar = OpaqueRun(pixels, 0.965f);
    if (0.61f * progress * kTextureSize < 1.0f)
    {
        EXPECT_EQ(bar.first, -1) << "no bar yet";
    }
    else
    {
        EXPECT_NEAR(bar.first, 0.1445f * kTextureSize, 3.0f);
        EXPECT_NEAR(bar.second + 1, (0.1445f + 0.61f * progress) * kTextureSize, 3.0f);
    }
    EXPECT_NEAR(LastInk(pixels, 0.89f, 0.945f) + 1, 0.84375f * kTextureSize, 8.0f) << "the percentage's end";
}

} // namespace chapter_screen
