#pragma once
/**
 * What an X display shows: the whole root window grabbed into one 0xRRGGBB
 * value per pixel, written as a PPM for a failure message. Used by the
 * end-to-end tests that look at the real program's screen.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

/** The whole screen, one 0xRRGGBB value per pixel. */
struct st_Screen
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void WritePpm(const std::string& file) const
    {
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (uint32_t pixel : pixels)
        {
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                 static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
    }
};

/** A point of a location's picture, in its own 1024 x 768 pixels. */
struct st_PicturePoint
{
    double x = 0.0;
    double y = 0.0;
};

/** The largest difference of two 0xRRGGBB pixels in one of their red, green and blue channels. */
inline int ChannelChange(uint32_t a, uint32_t b)
{
    int change = 0;
    for (int c : {16, 8, 0})
        change = std::max(change, std::abs(static_cast<int>((a >> c) & 0xff) - static_cast<int>((b >> c) & 0xff)));
    return change;
}

/** The screen's rectangle from (left, top), or the whole screen when no width is given. */
inline bool Grab(const std::string& display, st_Screen& screen, int left = 0, int top = 0, int width = 0,
                 int height = 0)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    if (width <= 0)
    {
        width = attributes.width;
        height = attributes.height;
    }
    XImage* image = XGetImage(x, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image)
    {
        screen.width = image->width;
        screen.height = image->height;
        screen.pixels.resize(static_cast<size_t>(image->width) * image->height);
        for (int py = 0; py < image->height; ++py)
            for (int px = 0; px < image->width; ++px)
                screen.pixels[static_cast<size_t>(py) * image->width + px] = XGetPixel(image, px, py) & 0xffffff;
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return image != nullptr;
}
