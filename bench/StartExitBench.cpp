// The game's start and exit beside a bare Ogre program that opens the same
// window (bench/bare/BareWindow.cpp), both started as processes on the
// benchmark's display, in turn, in the demo's data folder:
// - first_pixels_ms: launch to the first lit pixels on the screen;
// - quit_to_exit_ms: once the program has shown its screen for three
//   seconds (the game: its title, with the main loop running), Q with the
//   left Windows key (any key for the bare program) to process exit. The
//   keys come from xdotool, whose start counts in: xdotool_ms is how long
//   it takes to press them with nobody listening;
// - launch_to_exit_ms: the quit keys pressed every 50 ms from the launch on,
//   to process exit.
// Each figure is the median of the runs; the manual time is the game's
// launch to exit. Needs a display (scripts/bench.sh).
#include "common/TempFolder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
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

/** Any lit pixel in five small squares of the screen (its middle and near its corners). */
bool ScreenLit(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const int spots[5][2] = {{width / 2, height / 2}, {40, 40}, {width - 48, 40}, {40, height - 48}, {width - 48, height - 48}};
    for (const auto& spot : spots)
    {
        XImage* image = XGetImage(display, root, spot[0], spot[1], 8, 8, AllPlanes, ZPixmap);
        if (!image)
            continue;
        bool lit = false;
        for (int y = 0; y < 8 && !lit; ++y)
            for (int x = 0; x < 8 && !lit; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                lit = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 24;
            }
        XDestroyImage(image);
        if (lit)
            return true;
    }
    return false;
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

struct st_RunFigures
{
    double firstPixels = -1.0;
    double quitToExit = -1.0;
    double launchToExit = -1.0;
};

/** One run to the first pixels and, three seconds on, the quit; false when the program misbehaved. */
bool RunToQuit(Display* display, const std::string& program, const std::string& home, st_RunFigures& figures)
{
    // The screen must be dark before the launch, or the first pixels are someone else's.
    while (ScreenLit(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Clock::time_point launch = Clock::now();
    const pid_t pid = Launch(program, home);
    const Clock::time_point giveUp = launch + std::chrono::seconds(60);
    while (!ScreenLit(display) && Clock::now() < giveUp && !Ended(pid))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    figures.firstPixels = Ms(Clock::now() - launch);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Clock::time_point quit = Clock::now();
    PressQuitKeys();
    bool ended = false;
    while (!(ended = Ended(pid)) && Clock::now() < quit + std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    figures.quitToExit = Ms(Clock::now() - quit);
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ended;
}

/** One run with the quit keys pressed every 50 ms from the launch on. */
bool RunQuittingAtOnce(Display* display, const std::string& program, const std::string& home, st_RunFigures& figures)
{
    while (ScreenLit(display))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Clock::time_point launch = Clock::now();
    const pid_t pid = Launch(program, home);
    bool ended = false;
    Clock::time_point nextPress = launch;
    while (!(ended = Ended(pid)) && Clock::now() < launch + std::chrono::seconds(60))
    {
        if (Clock::now() >= nextPress)
        {
            PressQuitKeys();
            nextPress += std::chrono::milliseconds(50);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    figures.launchToExit = Ms(Clock::now() - launch);
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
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
        std::vector<double> gamePixels, gameQuit, gameExit, barePixels, bareQuit, bareExit;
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
            gamePixels.push_back(g.firstPixels);
            gameQuit.push_back(g.quitToExit);
            gameExit.push_back(g.launchToExit);
            barePixels.push_back(b.firstPixels);
            bareQuit.push_back(b.quitToExit);
            bareExit.push_back(b.launchToExit);
        }
        state.SetIterationTime(Median(gameExit) / 1000.0);
        state.counters["game_first_pixels_ms"] = Median(gamePixels);
        state.counters["bare_first_pixels_ms"] = Median(barePixels);
        state.counters["game_quit_to_exit_ms"] = Median(gameQuit);
        state.counters["bare_quit_to_exit_ms"] = Median(bareQuit);
        state.counters["game_launch_to_exit_ms"] = Median(gameExit);
        std::vector<double> xdotool;
        for (int press = 0; press < runs; ++press)
        {
            const Clock::time_point before = Clock::now();
            PressQuitKeys();
            xdotool.push_back(Ms(Clock::now() - before));
        }
        state.counters["xdotool_ms"] = Median(xdotool);
        state.counters["bare_launch_to_exit_ms"] = Median(bareExit);
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_StartAndExitAgainstABareWindow)->Arg(5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
