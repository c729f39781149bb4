#pragma once
/**
 * An Xvfb of its own for a test that moves the pointer, clicks or types:
 * parallel test programs then neither see nor type into each other's
 * windows, and no one else's window covers, grabs or steals the focus.
 */
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class cl_PrivateDisplay
{
public:
    /**
     * "-noreset": a server resets when its last client leaves and refuses
     * connections meanwhile, so the probe's own goodbye would turn the test's
     * first connection away. The number is chosen here rather than by the
     * server, far above the ones xvfb-run takes; a server started on a taken
     * number stops at its lock file and the next number is tried. The server
     * that answers on a number is ours only when the lock file names ours:
     * under load ours may not yet have reached the lock when another's
     * answers.
     */
    explicit cl_PrivateDisplay(const std::string& screen = "1280x1024x24") : m_screen(screen)
    {
        const int first = 1000 + static_cast<int>(getpid() % 4000);
        for (int attempt = 0; attempt < 50 && m_name.empty(); ++attempt)
            Start(":" + std::to_string(first + attempt * 97 % 4000));
    }
    ~cl_PrivateDisplay() { Stop(); }
    cl_PrivateDisplay(const cl_PrivateDisplay&) = delete;
    cl_PrivateDisplay& operator=(const cl_PrivateDisplay&) = delete;

    /** ":N", or empty when no server started. */
    const std::string& Name() const { return m_name; }

    /** Runs a shell command (xdotool, ...) on this display; true when it exits with 0. */
    bool Run(const std::string& command) const
    {
        const std::string line = "DISPLAY=" + m_name + " " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

private:
    void Start(const std::string& name)
    {
        m_pid = fork();
        if (m_pid == 0)
        {
            execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", m_screen.c_str(), "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid < 0)
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
        {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            {
                m_pid = -1; // the number is taken
                return;
            }
            if (Display* x = XOpenDisplay(name.c_str()))
            {
                XCloseDisplay(x);
                // A server listens only after it holds the lock, so the file names the one that answered.
                if (LockHolder(name) != m_pid)
                {
                    Stop();
                    return;
                }
                m_name = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
    }
    /** The process named in the display's lock file, or -1. */
    static pid_t LockHolder(const std::string& name)
    {
        std::ifstream lock("/tmp/.X" + name.substr(1) + "-lock");
        long pid = -1;
        lock >> pid;
        return lock ? static_cast<pid_t>(pid) : -1;
    }
    void Stop()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    /** WIDTHxHEIGHTxDEPTH of its one screen. */
    std::string m_screen;
    pid_t m_pid = -1;
    std::string m_name;
};
