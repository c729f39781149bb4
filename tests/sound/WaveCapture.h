#pragma once
/**
 * Hearing what the sound system played: a test that hears runs itself again
 * in a child process whose OpenAL Soft writes its output to a WAV file
 * (the wave writer: stereo, 44100 Hz, 16 bit, no dither, no limiter). The
 * child plays and measures, the parent reports its failures. The capture is
 * read back into tone levels per 50 ms window (Goertzel), full scale 1.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

class cl_WaveCapture
{
public:
    static constexpr int RATE = 44100;
    static constexpr double WINDOW = 0.05;

    /** True inside the child that hears. */
    static bool IsChild() { return std::getenv("VREL_HEARD_FILE") != nullptr; }
    static std::string File() { return std::getenv("VREL_HEARD_FILE"); }

    /** OpenAL Soft's configuration file for the wave writer into the capture file. */
    static void WriteConfig(const std::string& conf, const std::string& capture)
    {
        std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nfrequency=44100\n"
                               "sample-type=int16\ndither=false\noutput-limiter=false\nsources=256\n"
                               "[wave]\nfile="
                            << capture << "\n";
    }

    /**
     * In the parent: runs the current test in a child with the wave writer
     * into folder/capture.wav; its failures become this test's failures.
     */
    static void RunInChild(const std::string& folder)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        const std::string capture = folder + "capture.wav";
        const std::string conf = folder + "alsoft.conf";
        WriteConfig(conf, capture);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string variable = *entry;
            if (variable.rfind("ALSOFT_", 0) != 0 && variable.rfind("GTEST_", 0) != 0)
                environment.push_back(variable);
        }
        environment.push_back("ALSOFT_CONF=" + conf);
        environment.push_back("ALSOFT_DRIVERS=wave");
        environment.push_back("VREL_HEARD_FILE=" + capture);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(&variable[0]);
        envp.push_back(nullptr);

        const std::string output = folder + "child.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string self = "/proc/self/exe";
        std::string filterArgument = filter;
        char* argv[] = {&self[0], &filterArgument[0], nullptr};
        pid_t child = 0;
        const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << "cannot start the hearing child";
        int status = 0;
        waitpid(child, &status, 0);
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the hearing child "
            << (WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                    : "exited with " + std::to_string(WEXITSTATUS(status)))
            << ":\n"
            << text.str();
    }

    /** Reads the capture's left channel; false when it is no 16-bit PCM WAV. */
    bool Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            return false;
        size_t at = 12;
        int channels = 0, bits = 0;
        while (at + 8 <= bytes.size())
        {
            const std::string id = bytes.substr(at, 4);
            uint32_t size = 0;
            std::memcpy(&size, &bytes[at + 4], 4);
            const size_t body = at + 8;
            if (id == "fmt ")
            {
                uint16_t value = 0;
                std::memcpy(&value, &bytes[body + 2], 2);
                channels = value;
                std::memcpy(&value, &bytes[body + 14], 2);
                bits = value;
            }
            else if (id == "data")
            {
                // A capture still open has no size yet: everything to the end is data.
                const size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
                if (channels < 1 || bits != 16)
                    return false;
                const size_t frame = static_cast<size_t>(channels) * 2;
                for (size_t p = body; p + frame <= end; p += frame)
                {
                    int16_t sample = 0;
                    std::memcpy(&sample, &bytes[p], 2);
                    m_left.push_back(sample / 32768.0);
                }
                return true;
            }
            at = body + size + (size & 1);
        }
        return false;
    }

    double Seconds() const { return static_cast<double>(m_left.size()) / RATE; }

    /** The amplitude of the tone in the window (50 ms unless given) that starts at the time. */
    double Level(double frequency, double time, double window = WINDOW) const
    {
        const size_t n = static_cast<size_t>(window * RATE);
        const size_t start = static_cast<size_t>(std::max(0.0, time) * RATE);
        if (start + n > m_left.size())
            return 0.0;
        const double w = 2.0 * M_PI * frequency / RATE;
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            re += m_left[start + i] * std::cos(w * static_cast<double>(i));
            im -= m_left[start + i] * std::sin(w * static_cast<double>(i));
        }
        return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(n);
    }

    /** The mean level of the tone over [from, to). */
    double MeanLevel(double frequency, double from, double to) const
    {
        double sum = 0.0;
        int count = 0;
        for (double t = from; t + WINDOW <= to; t += WINDOW, ++count)
            sum += Level(frequency, t);
        return count ? sum / count : 0.0;
    }

    /** The first time from which the tone stays above the level for 0.2 s; -1 when never. */
    double Onset(double frequency, double level, double from = 0.0) const
    {
        for (double t = from; t + 0.2 < Seconds(); t += WINDOW / 2)
        {
            bool held = true;
            for (double u = t; u < t + 0.2 && held; u += WINDOW)
                held = Level(frequency, u) > level;
            if (held)
                return t;
        }
        return -1.0;
    }

    /**
     * The first time from which the tone stays above the level for 0.2 s after a window below it:
     * where a note of it begins, not a point inside one; -1 when never.
     */
    double Rise(double frequency, double level, double from = 0.0) const
    {
        for (double t = Onset(frequency, level, std::max(from, WINDOW)); t >= 0.0;
             t = Onset(frequency, level, t + WINDOW / 2))
        {
            if (Level(frequency, t - WINDOW) <= level)
                return t;
        }
        return -1.0;
    }

    /** Whether the tone stays above the level in every window of [from, to). */
    bool HeldAbove(double frequency, double level, double from, double to) const
    {
        for (double t = from; t + WINDOW <= to; t += WINDOW)
        {
            if (Level(frequency, t) <= level)
                return false;
        }
        return true;
    }

    /** The first time after from at which the tone stays below the level for 0.2 s; -1 when never. */
    double Offset(double frequency, double level, double from) const
    {
        for (double t = from; t + 0.2 < Seconds(); t += WINDOW / 2)
        {
            bool quiet = true;
            for (double u = t; u < t + 0.2 && quiet; u += WINDOW)
                quiet = Level(frequency, u) < level;
            if (quiet)
                return t;
        }
        return -1.0;
    }

    /** The root mean square of the whole signal over [from, to). */
    double Rms(double from, double to) const
    {
        const size_t a = static_cast<size_t>(std::max(0.0, from) * RATE);
        const size_t b = std::min(m_left.size(), static_cast<size_t>(to * RATE));
        double sum = 0.0;
        for (size_t i = a; i < b; ++i)
            sum += m_left[i] * m_left[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }

    /**
     * The root mean square of the sound below some 2 kHz over [from, to): the signal through two
     * 16-sample running means, which pass 600 Hz at 0.86 and 2.4 kHz and above at less than 0.03:
     * a low noise measured through a high whistle over it.
     */
    double RmsBelow2kHz(double from, double to) const
    {
        const size_t a = static_cast<size_t>(std::max(0.0, from) * RATE);
        const size_t b = std::min(m_left.size(), static_cast<size_t>(std::max(0.0, to) * RATE));
        if (b <= a)
            return 0.0;
        const size_t n = 16;
        const auto mean = [&](const std::vector<double>& in, size_t i) {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k)
                sum += in[i - k];
            return sum / n;
        };
        // The samples before the range fill the means: a range at the start begins with fewer.
        const size_t first = a >= 2 * n ? a - 2 * n : 0;
        std::vector<double> once(m_left.begin() + static_cast<std::ptrdiff_t>(first),
                                 m_left.begin() + static_cast<std::ptrdiff_t>(b));
        std::vector<double> twice(once.size(), 0.0);
        for (size_t i = n - 1; i < once.size(); ++i)
            twice[i] = mean(once, i);
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = std::max(a - first, 2 * n - 2); i < twice.size(); ++i, ++count)
        {
            const double value = mean(twice, i);
            sum += value * value;
        }
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

private:
    std::vector<double> m_left;
};

// The parent runs the test in a hearing child and reports its failures; the
// capture goes to the folder (a path ending with a slash), by default the
// test fixture's temporary folder m_folder.
#define HEARD_IN_CHILD_AT(folder)                                                                 \
    do                                                                                            \
    {                                                                                             \
        if (!cl_WaveCapture::IsChild())                                                           \
        {                                                                                         \
            cl_WaveCapture::RunInChild(folder);                                                   \
            return;                                                                               \
        }                                                                                         \
    } while (0)
#define HEARD_IN_CHILD() HEARD_IN_CHILD_AT(m_folder.Path())
