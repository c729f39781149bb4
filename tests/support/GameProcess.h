#pragma once
/**
 * The real program started as a child process on a display of the test's
 * choosing, in a working folder, with a home folder of its own; its standard
 * output and error go to "stdout.txt" and "stderr.txt" in that home. Used by
 * the end-to-end tests that run the game.
 */
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/** The game started in the demo's working folder with a fresh home folder. */
class cl_GameProcess
{
public:
    cl_GameProcess(const std::string& display, const std::string& home,
                   const std::string& workingFolder = VREL_SOURCE_DIR "/data",
                   const std::vector<std::pair<std::string, std::string>>& environment = {})
    {
        m_pid = fork();
        if (m_pid == 0)
        {
            if (chdir(workingFolder.c_str()) != 0)
                _exit(126);
            setenv("HOME", home.c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("ALSOFT_DRIVERS", "null", 1);
            setenv("VREL_NO_MESSAGEBOX", "1", 1);
            unsetenv("XDG_DOCUMENTS_DIR");
            unsetenv("XDG_CONFIG_HOME");
            for (const auto& variable : environment)
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
            const std::string log = home + "stdout.txt";
            freopen(log.c_str(), "w", stdout);
            const std::string errors = home + "stderr.txt";
            freopen(errors.c_str(), "w", stderr);
            execl(VREL_BINARY_DIR "/vrel", "vrel", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~cl_GameProcess()
    {
        if (m_pid > 0 && !m_done)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    cl_GameProcess(const cl_GameProcess&) = delete;
    cl_GameProcess& operator=(const cl_GameProcess&) = delete;

    /** The exit code, or -1 when the program still runs after the time-out. */
    int Wait(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (Poll())
                return m_code;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Poll() ? m_code : -1;
    }
    /** True once the program has ended. */
    bool Poll()
    {
        if (m_done)
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_done = true;
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    /**
     * Runs the action with the program stopped (SIGSTOP, then SIGCONT): meanwhile it draws no frame
     * and moves no clock, so what the action sees on the screen is still what the program shows
     * when it reads the input the action sends, in its next frame, however busy the machine. The
     * action's result; false without it when the program has ended.
     */
    bool WhileHeld(const std::function<bool()>& action)
    {
        if (Poll() || kill(m_pid, SIGSTOP) != 0)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WUNTRACED) == m_pid && !WIFSTOPPED(status))
        {
            m_done = true;
            m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        const bool result = action();
        kill(m_pid, SIGCONT);
        return result;
    }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_code = -1;
};
