#pragma once
/**
 * An Xvfb of its own for a test that moves the pointer, clicks or types:
 * parallel test programs then neither see nor type into each other's
 * windows, and no one else's window covers, grabs or steals the focus.
 */
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class cl_PrivateDisplay
{
public:
    cl_PrivateDisplay()
    {
        // A server that lost the race for a display number gives up; start another one.
        for (int attempt = 0; attempt < 3 && m_name.empty(); ++attempt)
        {
            Start();
            if (!m_name.empty() && !Answers())
            {
                Stop();
                m_name.clear();
            }
        }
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
    void Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char buffer[32];
        ssize_t length = 0;
        while ((length = read(fds[0], buffer, sizeof(buffer))) != 0)
        {
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0)
                break;
            number.append(buffer, static_cast<size_t>(length));
            if (number.find('\n') != std::string::npos)
                break;
        }
        close(fds[0]);
        number = number.substr(0, number.find('\n'));
        if (!number.empty())
            m_name = ":" + number;
    }
    bool Answers() const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end)
        {
            if (Display* x = XOpenDisplay(m_name.c_str()))
            {
                XCloseDisplay(x);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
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

    pid_t m_pid = -1;
    std::string m_name;
};
