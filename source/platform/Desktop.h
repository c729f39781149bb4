#pragma once
/**
 * The size of the desktop, from which the render set-up builds the video
 * mode it prefers when no saved mode fits.
 */

namespace Platform
{
struct st_DesktopSize
{
    int m_width;
    int m_height;
};

/** Width and height of the X display's default screen; 1280 x 1024 when no display can be opened. */
st_DesktopSize GetDesktopSize();
}
