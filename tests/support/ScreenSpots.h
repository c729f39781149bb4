#pragma once
/**
 * The marker spots of the demo's pictures on a grabbed screen: the pixels of
 * one pure colour, their centre and count. Used by the end-to-end tests that
 * find the market's, the alley's and the hall's spots.
 */
#include "support/ScreenGrab.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

/**
 * Where the screen shows a marker colour: the centre of its pixels, how many
 * there are and the brightest its full channels get (255 at full light).
 */
struct st_Spot
{
    double x = 0.0;
    double y = 0.0;
    long count = 0;
    int peak = 0;
};

/**
 * The pixels whose full channels (16: red, 8: green, 0: blue) are bright and
 * the others dark. The spots are drawn in pure colours; the bounds are tight:
 * the red flag's filtered frame edges (such as 216, 53, 58) must not count as
 * the lamp's spot.
 */
inline st_Spot FindSpot(const st_Screen& screen, std::initializer_list<int> channels)
{
    st_Spot spot;
    for (int y = 0; y < screen.height; ++y)
    {
        for (int x = 0; x < screen.width; ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            bool match = true;
            int dimmest = 255;
            for (int c : {16, 8, 0})
            {
                const int value = (pixel >> c) & 0xff;
                const bool bright = std::find(channels.begin(), channels.end(), c) != channels.end();
                match = match && (bright ? value > 240 : value < 20);
                if (bright)
                    dimmest = std::min(dimmest, value);
            }
            if (match)
            {
                spot.x += x;
                spot.y += y;
                ++spot.count;
                spot.peak = std::max(spot.peak, dimmest);
            }
        }
    }
    if (spot.count > 0)
    {
        spot.x /= spot.count;
        spot.y /= spot.count;
    }
    return spot;
}

inline st_Spot FindSpot(const st_Screen& screen, int channel)
{
    return FindSpot(screen, {channel});
}

/** The share of the screen's pixels brighter than a dark grey (the channels' sum above 60). */
inline double LitShare(const st_Screen& screen)
{
    long lit = 0;
    for (uint32_t pixel : screen.pixels)
    {
        if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 60)
            ++lit;
    }
    return screen.pixels.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(screen.pixels.size());
}
