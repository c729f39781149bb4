#include "platform/Desktop.h"

#include <X11/Xlib.h>

namespace Platform
{
st_DesktopSize GetDesktopSize()
{
    // A machine without a display still gets a mode that every render
    // system offers in windowed form.
    st_DesktopSize size{1280, 1024};
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return size;
    const int screen = DefaultScreen(display);
    size.m_width = DisplayWidth(display, screen);
    size.m_height = DisplayHeight(display, screen);
    XCloseDisplay(display);
    return size;
}
}
