#include "platform/MessageBox.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
typedef std::chrono::steady_clock t_Clock;

const char* const c_Caption = "An exception has occured!";

long MillisecondsSince(t_Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(t_Clock::now() - start).count());
}

bool DisplayOpens()
{
    Display* const display = XOpenDisplay(nullptr);
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}

/** Finds the mapped top-level window with the caption and clicks into it, as a person would. */
void ClickWindowNamed(const std::string& caption, std::atomic<bool>& clicked, std::atomic<bool>& stop)
{
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return;
    while (!stop && !clicked)
    {
        Window rootOut, parent;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &rootOut, &parent, &children, &count);
        for (unsigned i = 0; i < count && !clicked; ++i)
        {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (!XFetchName(display, children[i], &name))
                continue;
            const bool match = caption == name && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable;
            XFree(name);
            if (!match)
                continue;
            XEvent event{};
            event.xbutton.type = ButtonPress;
            event.xbutton.window = children[i];
            event.xbutton.button = Button1;
            XSendEvent(display, children[i], True, ButtonPressMask, &event);
            XFlush(display);
            clicked = true;
        }
        if (children)
            XFree(children);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
}

struct st_QuietCase
{
    const char* m_name;
    const char* m_variable;
    const char* m_value;
};

class QuietMessageBox : public testing::TestWithParam<st_QuietCase>
{
};
}

TEST_P(QuietMessageBox, WritesToStandardErrorAndShowsNoWindow)
{
    const st_QuietCase& c = GetParam();
    cl_ScopedEnvironment environment;
    environment.Unset("VREL_NO_MESSAGEBOX");
    environment.Unset("CI");
    if (c.m_value)
        environment.Set(c.m_variable, c.m_value);
    else
        environment.Unset(c.m_variable);

    testing::internal::CaptureStderr();
    const t_Clock::time_point start = t_Clock::now();
    const bool shown = Platform::ShowMessageBox(c_Caption, "OGRE EXCEPTION(6:FileNotFoundException): 'x.mesh'", 60000);
    const long elapsed = MillisecondsSince(start);
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(shown);
    EXPECT_LT(elapsed, 2000);
    EXPECT_NE(written.find("An exception has occured!: OGRE EXCEPTION(6:FileNotFoundException): 'x.mesh'"),
              std::string::npos)
        << written;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietMessageBox,
                         testing::Values(st_QuietCase{"SwitchedOff", "VREL_NO_MESSAGEBOX", "1"},
                                         st_QuietCase{"UnderCi", "CI", "true"},
                                         st_QuietCase{"NoDisplayVariable", "DISPLAY", nullptr},
                                         st_QuietCase{"DisplayDoesNotOpen", "DISPLAY", ":4711"}),
                         [](const testing::TestParamInfo<st_QuietCase>& info) { return info.param.m_name; });

TEST(MessageBoxWindow, ClosesOnAClick)
{
    cl_ScopedEnvironment environment;
    environment.Unset("VREL_NO_MESSAGEBOX");
    environment.Unset("CI");
    if (!DisplayOpens())
        GTEST_SKIP() << "no X display";

    // Test programs run side by side on one X server: the caption tells this one's window apart.
    const std::string caption = "Click test " + std::to_string(getpid());
    std::atomic<bool> clicked(false);
    bool shown = false;
    long elapsed = 0;
    // A window the shared X server refuses under load is retried (see below).
    for (int attempt = 0; attempt < 5 && !shown; ++attempt)
    {
        std::atomic<bool> stop(false);
        std::thread person(ClickWindowNamed, caption, std::ref(clicked), std::ref(stop));
        testing::internal::CaptureStderr();
        const t_Clock::time_point start = t_Clock::now();
        shown = Platform::ShowMessageBox(caption, "first line\nsecond line\tafter a tab", 15000);
        elapsed = MillisecondsSince(start);
        testing::internal::GetCapturedStderr();
        stop = true;
        person.join();
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    EXPECT_TRUE(shown);
    EXPECT_TRUE(clicked);
    EXPECT_LT(elapsed, 10000) << "the click should have closed the window";
}

TEST(MessageBoxWindow, ClosesByItselfAfterTheTimeOut)
{
    cl_ScopedEnvironment environment;
    environment.Unset("VREL_NO_MESSAGEBOX");
    environment.Unset("CI");
    if (!DisplayOpens())
        GTEST_SKIP() << "no X display";

    // Many test programs share one X server; a connection it refuses under
    // load is not what this test is about, so a refused window is retried.
    bool shown = false;
    long elapsed = 0;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt)
    {
        testing::internal::CaptureStderr();
        const t_Clock::time_point start = t_Clock::now();
        shown = Platform::ShowMessageBox(c_Caption, std::string(5000, 'x'), 300);
        elapsed = MillisecondsSince(start);
        testing::internal::GetCapturedStderr();
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    EXPECT_TRUE(shown);
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 3000);
}
