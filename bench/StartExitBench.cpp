// The game's start and exit beside a bare Ogre program that opens the same
// window (bench/bare/BareWindow.cpp), both started as processes on the
// benchmark's display, in turn, in the demo's data folder:
// - first_pixels_ms: launch to the first lit pixels on the screen;
//   first_pixels_in_loading_bar: the share of runs whose first lit pixels
//   were the start's loading bar (1: all of them);
// - quit_to_exit_ms: once the program has shown its screen for three
//   seconds (the game: its title, with the main loop running), Q with the
//   left Windows key (any key for the bare program) to process exit. The
//   keys come from xdotool, whose start counts in: xdotool_ms is how long
//   it takes to press them with nobody listening. The game's quit plays its
//   end splash first: after_end_splash_ms is the part from the splash's last
//   frame (the last change of the lit screen) to process exit;
// - launch_to_exit_ms: the quit keys pressed every 50 ms from the launch on,
//   to process exit. Of the game's run: at_once_first_picture_ms, launch to
//   the first lit pixels outside the loading bar's band (the end splash, as
//   the quit comes before the start splash), and at_once_last_frame_ms,
//   launch to the last frame drawn (the end splash's end).
// Each figure but the share is the median of the runs; the manual time is the game's
// launch to exit. Needs a display (scripts/bench.sh).
#include "common/TempFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

/** Where a lit pixel was found on the screen: y is -1 when the screen is dark. */
struct st_LitPixel
{
    int x = -1;
    int y = -1;
    explicit operator bool() const { return y >= 0; }
};

/** What the rows of the screen show: the first lit pixel, and with every row a digest of them all. */
struct st_ScreenLook
{
    st_LitPixel firstLit;
    uint64_t digest = 14695981039346656037ull;
};

/**
 * Rows across the whole screen, one in 32: the smallest thing a player may
 * see first, the start's loading bar (from 0.1 of the width on, at 0.9 of the
 * height, 0.05 of it high), spans at least one of them. Outside the bar, the
 * rows above and below its band only. Without every row, the look ends at
 * the first lit pixel.
 */
st_ScreenLook LookAtScreen(Display* display, bool outsideTheBar, bool everyRow)
{
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    st_ScreenLook look;
    for (int y = 16; y < height && (everyRow || !look.firstLit); y += 32)
    {
        if (outsideTheBar && y >= height * 9 / 10 - 16 && y <= height * 95 / 100 + 16)
            continue;
        XImage* image = XGetImage(display, root, 0, y, width, 1, AllPlanes, ZPixmap);
        if (!image)
            continue;
        for (int x = 0; x < width && !look.firstLit; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, 0);
            if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 24)
            {
                look.firstLit.x = x;
                look.firstLit.y = y;
            }
        }
        if (everyRow)
        {
            for (int byte = 0; byte < image->bytes_per_line; ++byte)
                look.digest = (look.digest ^ static_cast<unsigned char>(image->data[byte])) * 1099511628211ull;
        }
        XDestroyImage(image);
    }
    return look;
}

st_LitPixel FindLitPixel(Display* display, bool outsideTheBar = false)
{
    return LookAtScreen(display, outsideTheBar, false).firstLit;
}

bool ScreenLit(Display* display)
{
    return static_cast<bool>(FindLitPixel(display));
}

/** Whether a window that covers the whole screen is shown. */
bool FullScreenWindowShown(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i)
    {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                attributes.x <= 0 && attributes.y <= 0 && attributes.x + attributes.width >= width &&
                attributes.y + attributes.height >= height;
    }
    if (children)
        XFree(children);
    return shown;
}

/**
 * Watches for the last frame the program draws: the time of each change of a
 * lit screen while a full-screen window shows it. The window's leaving full
 * screen and going at the end are no frames.
 */
class cl_LastFrameWatch
{
public:
    explicit cl_LastFrameWatch(Clock::time_point from) : m_lastFrame(from) {}

    void Look(Display* display)
    {
        const st_ScreenLook look = LookAtScreen(display, false, true);
        // Looked at after the screen: a window still full screen then was so while the rows were read.
        if (look.firstLit && look.digest != m_digest && FullScreenWindowShown(display))
            m_lastFrame = Clock::now();
        m_digest = look.digest;
    }

    Clock::time_point LastFrame() const { return m_lastFrame; }

private:
    Clock::time_point m_lastFrame;
    uint64_t m_digest = 0;
};

/** Whether the pixel lies where the start's loading bar is drawn. */
bool InLoadingBar(Display* display, const st_LitPixel& pixel)
{
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    return pixel && pixel.x >= width / 10 && pixel.y >= height * 9 / 10 && pixel.y <= height * 95 / 100;
}

/** The program started in the demo's data folder with the home folder; its output goes nowhere. */
pid_t Launch(const std::string& program, const std::string& home)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (chdir(VREL_SOURCE_DIR "/data") != 0)
            _exit(126);
        setenv("HOME", home.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("VREL_NO_MESSAGEBOX", "1", 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool Ended(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

void PressQuitKeys()
{
    if (std::system("xdotool key super+q") != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/** The quit keys pressed by a process of their own, so that the caller goes on watching meanwhile. */
pid_t StartPressingQuitKeys()
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(126);
        execlp("xdotool", "xdotool", "key", "super+q", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

/** Forgets the presses that have ended; with wait, waits for all of them. */
void ReapPresses(std::vector<pid_t>& presses, bool wait)
{
    presses.erase(std::remove_if(presses.begin(), presses.end(),
                                 [wait](pid_t press) { return waitpid(press, nullptr, wait ? 0 : WNOHANG) != 0; }),
                  presses.end());
}

struct st_RunFigures
{
    double firstPixels = -1.0;
    bool firstPixelsInBar = false;
    double quitToExit = -1.0;
    double afterLastFrame = -1.0;
    double launchToExit = -1.0;
    double launchToPicture = -1.0;
    double lastFrame = -1.0;
};

/** The program's end, with the screen watched meanwhile; false when it did not end in time. */
bool WaitForExit(Display* display, pid_t pid, Clock::time_point from, Clock::duration limit, cl_LastFrameWatch& watch)
{
    bool ended = false;
    while (!(ended = Ended(pid)) && Clock::now() < from + limit)
    {
        watch.Look(display);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ended;
}

/** One run to the first pixels and, three seconds on, the quit; false when the program misbehaved. */
bool RunToQuit(Display* display, const std::string& program, const std::string& home, st_RunFigures& figures)
{
    // The screen must be dark before the launch, or the first pixels are someone else's.
    while (ScreenLit(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Clock::time_point launch = Clock::now();
    const pid_t pid = Launch(program, home);
    const Clock::time_point giveUp = launch + std::chrono::seconds(60);
    st_LitPixel first;
    while (!(first = FindLitPixel(display)) && Clock::now() < giveUp && !Ended(pid))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    figures.firstPixels = Ms(Clock::now() - launch);
    figures.firstPixelsInBar = InLoadingBar(display, first);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Clock::time_point quit = Clock::now();
    cl_LastFrameWatch watch(quit);
    watch.Look(display);
    PressQuitKeys();
    const bool ended = WaitForExit(display, pid, quit, std::chrono::seconds(30), watch);
    const Clock::time_point exit = Clock::now();
    figures.quitToExit = Ms(exit - quit);
    figures.afterLastFrame = Ms(exit - watch.LastFrame());
    return ended;
}

/** One run with the quit keys pressed every 50 ms from the launch on. */
bool RunQuittingAtOnce(Display* display, const std::string& program, const std::string& home, st_RunFigures& figures)
{
    while (ScreenLit(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Clock::time_point launch = Clock::now();
    const pid_t pid = Launch(program, home);
    Clock::time_point nextPress = launch, picture = launch;
    cl_LastFrameWatch watch(launch);
    bool ended = false, pictureSeen = false;
    // The presses overlap when one takes longer than 50 ms; the watching never waits for them.
    std::vector<pid_t> presses;
    while (!(ended = Ended(pid)) && Clock::now() < launch + std::chrono::seconds(60))
    {
        if (Clock::now() >= nextPress)
        {
            const pid_t press = StartPressingQuitKeys();
            if (press > 0)
                presses.push_back(press);
            nextPress += std::chrono::milliseconds(50);
        }
        ReapPresses(presses, false);
        // The first thing lit outside the loading bar's band: the first picture after the loading.
        if (!pictureSeen && FindLitPixel(display, true))
        {
            picture = Clock::now();
            pictureSeen = true;
        }
        watch.Look(display);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const Clock::time_point exit = Clock::now();
    figures.launchToExit = Ms(exit - launch);
    figures.launchToPicture = Ms(picture - launch);
    figures.lastFrame = Ms(watch.LastFrame() - launch);
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ReapPresses(presses, true);
    return ended;
}

void BM_StartAndExitAgainstABareWindow(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        state.SkipWithError("needs a display: run under xvfb-run (scripts/bench.sh)");
        return;
    }
    const int runs = static_cast<int>(state.range(0));
    cl_TempFolder home;
    const std::string game = VREL_BINARY_DIR "/vrel", bare = VREL_BARE_WINDOW;
    for (auto _ : state)
    {
        // A first run of the game writes the user's files; the measured runs find them.
        st_RunFigures warmUp;
        RunQuittingAtOnce(display, game, home.Path() + "/", warmUp);
        std::map<std::string, std::vector<double>> figures;
        std::vector<double> firstPixelsInBar;
        for (int run = 0; run < runs; ++run)
        {
            st_RunFigures g, b;
            if (!RunToQuit(display, game, home.Path() + "/", g) || !RunToQuit(display, bare, home.Path() + "/", b) ||
                !RunQuittingAtOnce(display, game, home.Path() + "/", g) ||
                !RunQuittingAtOnce(display, bare, home.Path() + "/", b))
            {
                state.SkipWithError("a program did not end");
                XCloseDisplay(display);
                return;
            }
            figures["game_first_pixels_ms"].push_back(g.firstPixels);
            firstPixelsInBar.push_back(g.firstPixelsInBar ? 1.0 : 0.0);
            figures["game_quit_to_exit_ms"].push_back(g.quitToExit);
            figures["game_after_end_splash_ms"].push_back(g.afterLastFrame);
            figures["game_launch_to_exit_ms"].push_back(g.launchToExit);
            figures["game_at_once_first_picture_ms"].push_back(g.launchToPicture);
            figures["game_at_once_last_frame_ms"].push_back(g.lastFrame);
            figures["bare_first_pixels_ms"].push_back(b.firstPixels);
            figures["bare_quit_to_exit_ms"].push_back(b.quitToExit);
            figures["bare_launch_to_exit_ms"].push_back(b.launchToExit);
        }
        state.SetIterationTime(Median(figures["game_launch_to_exit_ms"]) / 1000.0);
        for (const auto& figure : figures)
            state.counters[figure.first] = Median(figure.second);
        state.counters["game_first_pixels_in_loading_bar"] = Mean(firstPixelsInBar);
        std::vector<double> xdotool;
        for (int press = 0; press < runs; ++press)
        {
            const Clock::time_point before = Clock::now();
            PressQuitKeys();
            xdotool.push_back(Ms(Clock::now() - before));
        }
        state.counters["xdotool_ms"] = Median(xdotool);
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_StartAndExitAgainstABareWindow)->Arg(5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
