// A save killed at any instant leaves a loadable save: a program that saves
// the demo chapter in a loop is killed with SIGKILL at 100 moments; after
// each kill the quicksave and the slot are listed and load to one whole
// state that the program wrote.
#include "SaveGameFixture.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
/** The save loop as a child process whose standard output the test reads. */
class cl_SaveLoop
{
public:
    cl_SaveLoop(const std::string& userFolder, const std::string& tempFolder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Its temporary folders go below the test's own, which is removed at the end.
        std::vector<std::string> environment = {"TMPDIR=" + tempFolder};
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind("TMPDIR=", 0) != 0)
                environment.push_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(&variable[0]);
        envp.push_back(nullptr);
        std::string program = VREL_SAVE_LOOP;
        std::string folder = userFolder;
        char* argv[] = {&program[0], &folder[0], nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_out = fds[0];
    }
    ~cl_SaveLoop()
    {
        Kill();
        if (m_out >= 0)
            close(m_out);
    }

    /** True once the child printed "ready", false when it ended or the deadline passed first. */
    bool WaitUntilReady(std::chrono::seconds deadline)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string seen;
        while (m_pid > 0 && std::chrono::steady_clock::now() < end)
        {
            pollfd wait = {m_out, POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0)
                continue;
            char buffer[64];
            const ssize_t got = read(m_out, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            seen.append(buffer, static_cast<size_t>(got));
            if (seen.find("ready\n") != std::string::npos)
                return true;
        }
        return false;
    }

    /** SIGKILL and reaping; true when the child was still running and the kill ended it. */
    bool Kill()
    {
        if (m_pid <= 0)
            return false;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};
} // namespace

TEST_F(SaveGameTest, SaveKilledAtAnyInstantLeavesOneWholeStateThatWasWritten)
{
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int> delay(0, 25000); // microseconds after the first whole pair
    const std::string temp = m_game.m_temp.Path("loop");
    boost::filesystem::create_directories(temp);
    int killsWithTemporaryFile = 0;
    int temporaryFilesBefore = 0;
    for (int kill = 0; kill < 100; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        {
            cl_SaveLoop loop(m_game.m_userFolder, temp);
            ASSERT_TRUE(loop.WaitUntilReady(std::chrono::seconds(120))) << "the save loop did not start";
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ASSERT_TRUE(loop.Kill()) << "the save loop ended by itself";
        }
        int temporaryFiles = 0;
        for (boost::filesystem::directory_iterator it(m_game.SaveFolder()), end; it != end; ++it)
            if (it->path().filename().string()[0] == '.')
                ++temporaryFiles;
        if (temporaryFiles > temporaryFilesBefore)
            ++killsWithTemporaryFile;
        temporaryFilesBefore = temporaryFiles;

        Saves().Init();
        const st_SaveGameEntry* slot = Slot("savegame0.vsg");
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->HoldsSave());
        ASSERT_TRUE(Saves().GetQuicksaveEntry().HoldsSave());
        for (st_SaveGameEntry entry : {Saves().GetQuicksaveEntry(), *slot})
        {
            SCOPED_TRACE(entry.file);
            Log().Clear();
            ASSERT_TRUE(Saves().LoadEntry(entry)) << Complaints();
            EXPECT_EQ(Value("_globals.counter >= 1 and _globals.check == _globals.counter * 7"), "boolean:true")
                << Value("_globals.counter") << " " << Value("_globals.check");
            const cl_Asset* lamp = cl_PoolManager::GetSingletonPtr()->FindAsset("items_ch01_lamp");
            ASSERT_NE(lamp, nullptr);
            const bool odd = Value("_globals.counter % 2 == 1") == "boolean:true";
            EXPECT_EQ(lamp->GetLogic()->IsInState("lit"), odd) << "the lamp belongs to the same step";
        }
    }
    // How often a kill caught a write in the middle, left as a temporary file that is ignored.
    RecordProperty("KillsWithTemporaryFile", killsWithTemporaryFile);
    std::cout << "kills that left a temporary file: " << killsWithTemporaryFile << "\n";
}
