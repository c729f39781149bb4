#pragma once
/**
 * The render window's icon, which the window manager shows in its title bar
 * and task list: the icon file holds the same picture at several sizes as
 * PAM pictures (8-bit RGB with alpha) one after the other, and the X11
 * window gets them as its "_NET_WM_ICON" property.
 */
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
/** One size of the icon: top row first, a pixel 0xAARRGGBB, alpha not premultiplied. */
struct st_IconImage
{
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_argb;
};

/**
 * Reads the pictures of an icon file held in memory: each "P7" with WIDTH,
 * HEIGHT, DEPTH 4, MAXVAL 255 and TUPLTYPE RGB_ALPHA, at most 256 pixels a
 * side. False with a reason in error when there is none or one is
 * malformed or cut short.
 */
bool ParseIconFile(const std::string& bytes, std::vector<st_IconImage>& images, std::string& error);

/** ParseIconFile on the file's contents; false with a reason when the file cannot be read. */
bool ReadIconFile(const std::string& path, std::vector<st_IconImage>& images, std::string& error);

/**
 * Sets the pictures as the icon of the X11 window (Ogre's render window
 * attribute "WINDOW"), on an X connection of its own that is closed again.
 * False with a reason when there is no window or picture, no display opens
 * or the window server refuses.
 */
bool SetWindowIcon(unsigned long window, const std::vector<st_IconImage>& images, std::string& error);
}
