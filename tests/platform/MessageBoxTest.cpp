/*
 * Checks both outcomes of ShowMessageBox: false, with the text on standard error, when a variable
 * or the lack of a display rules a window out, and true when a window was shown and then closed by
 * a click or its time-out. The quiet cases come from a table, while the window cases run on a
 * private display set up by their fixture. The call returns only once the window is gone, so the
 * click has to come from a second thread.
 */
#include "platform/MessageBox.h"

#include "ScopedEnvironment.h"
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/PrivateDisplay.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
// A steady clock does not jump when the system time is changed during a measurement.
typedef std::chrono::steady_clock t_Clock;

const char* const c_Caption = "An exception has occured!";

long MillisecondsSince(t_Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(t_Clock::now() - start).count());
}

/**
 * Waits for the visible window with the caption on the display and clicks
 * into it through the X server's input, as a person would. Runs xdotool, so
 * this thread makes no Xlib calls of its own.
 */
void ClickWindowNamed(const cl_PrivateDisplay& display, const std::string& caption, std::atomic<bool>& clicked,
                      std::atomic<bool>& stop)
{
    const std::string command =
        "xdotool search --onlyvisible --name '^" + caption + "$' mousemove --window %1 20 20 click 1";
    // The window comes up some time after this thread starts, so a failed search is repeated every
    // 20 ms. The stop flag ends the loop if no window was ever found; without it the join in the
    // test would hang.
    while (!stop && !clicked)
    {
        if (display.Run(command))
            clicked = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/** Points the program at a display of its own for one test. */
class MessageBoxWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_display.Name().empty()) << "Xvfb did not start";
        // Either variable would keep the window away, and build machines often set CI.
        m_environment.Unset("VREL_NO_MESSAGEBOX");
        m_environment.Unset("CI");
        m_environment.Set("DISPLAY", m_display.Name());
    }

    cl_PrivateDisplay m_display;
    // Declared after the display and so destroyed before it: DISPLAY has its old value again by
    // the time the private display goes.
    cl_ScopedEnvironment m_environment;
};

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
    // Both switches are cleared first so that a row tests its own reason alone. With CI left set,
    // the two DISPLAY rows would pass without the display being tried.
    environment.Unset("VREL_NO_MESSAGEBOX");
    environment.Unset("CI");
    if (c.m_value)
        environment.Set(c.m_variable, c.m_value);
    else
        environment.Unset(c.m_variable);

    testing::internal::CaptureStderr();
    const t_Clock::time_point start = t_Clock::now();
    // The time-out of 60 s is far above the 2 s allowed below, so a window that did open and wait
    // would show up in the elapsed time.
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

TEST_F(MessageBoxWindow, ClosesOnAClick)
{
    const std::string caption = "Click test";
    std::atomic<bool> clicked(false);
    std::atomic<bool> stop(false);
    // std::thread copies its arguments, hence the reference wrappers. The display and both flags
    // must therefore outlive the thread, which the join ensures.
    std::thread person(ClickWindowNamed, std::cref(m_display), caption, std::ref(clicked), std::ref(stop));
    testing::internal::CaptureStderr();
    const t_Clock::time_point start = t_Clock::now();
    const bool shown = Platform::ShowMessageBox(caption, "first line\nsecond line\tafter a tab", 60000);
    const long elapsed = MillisecondsSince(start);
    // The text is not needed, but the capture has to be ended: the test framework allows only one
    // at a time.
    testing::internal::GetCapturedStderr();
    stop = true;
    person.join();

    EXPECT_TRUE(shown);
    EXPECT_TRUE(clicked);
    EXPECT_LT(elapsed, 50000) << "the click should have closed the window";
}

TEST_F(MessageBoxWindow, ClosesByItselfAfterTheTimeOut)
{
    testing::internal::CaptureStderr();
    const t_Clock::time_point start = t_Clock::now();
    const bool shown = Platform::ShowMessageBox(c_Caption, std::string(5000, 'x'), 300);
    const long elapsed = MillisecondsSince(start);
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(shown);
    // MillisecondsSince cuts off fractions, so 299.9 ms counts as 299; the bound leaves 10 ms of
    // slack below the time-out of 300.
    EXPECT_GE(elapsed, 290);
    EXPECT_LT(elapsed, 30000);
}
