/*
 * Checks the reported desktop size against what Xlib gives for the default screen, and the
 * fallback of 1280 by 1024 when DISPLAY is unset.
 */
#include "platform/Desktop.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

TEST(DesktopSize, IsTheDefaultScreensSize)
{
    Display* const display = XOpenDisplay(nullptr);
    // Without a display there is nothing to compare with, so the test is skipped instead of
    // failing.
    if (!display)
        GTEST_SKIP() << "no X display";
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);

    const Platform::st_DesktopSize size = Platform::GetDesktopSize();
    EXPECT_EQ(size.m_width, width);
    EXPECT_EQ(size.m_height, height);
}

TEST(DesktopSize, Is1280By1024WithoutDisplay)
{
    cl_ScopedEnvironment environment;
    environment.Unset("DISPLAY");
    const Platform::st_DesktopSize size = Platform::GetDesktopSize();
    EXPECT_EQ(size.m_width, 1280);
    EXPECT_EQ(size.m_height, 1024);
}
