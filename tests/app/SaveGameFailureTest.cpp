// Save files that cannot be read and saves that cannot be written: a broken
// file is listed as damaged (or ignored) and loading it changes nothing; a
// write that fails reports false and leaves the old file and the slots as
// they were.
#include "SaveGameFixture.h"

#include <boost/filesystem.hpp>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace
{
/** What the game looks like from outside: used to show that a failed load changed nothing. */
struct st_Snapshot
{
    pugi::xml_node document;
    std::string printed;
    float time;
    int appState;
    size_t stateChanges;
    std::string chapter;
    std::string scene;

    bool operator==(const st_Snapshot& o) const
    {
        return document == o.document && printed == o.printed && time == o.time && appState == o.appState &&
               stateChanges == o.stateChanges && chapter == o.chapter && scene == o.scene;
    }
};
} // namespace

class SaveGameFailureTest : public SaveGameTest
{
protected:
    st_Snapshot Snapshot()
    {
        return {State().GetDocument(),
                world::Print(State().GetDocument()),
                cl_GameTime::GetSingletonPtr()->GetTime(),
                m_game.m_host.m_appState,
                m_game.m_host.m_states.size(),
                Chapter(),
                m_game.m_scenes->GetCurrentSceneName()};
    }

    std::vector<std::string> SlotFiles()
    {
        std::vector<std::string> files;
        for (const st_SaveGameEntry& entry : Saves().GetSlots())
            files.push_back(entry.file + "|" + entry.name + "|" + std::to_string(entry.dateTime.time));
        return files;
    }

    /** Runs the save in a child process set up by prepare; the child's result comes back as its exit code. */
    template <typename Prepare, typename Save>
    bool SaveInChild(Prepare prepare, Save save)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            prepare();
            _exit(save() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }
};

TEST_F(SaveGameFailureTest, BrokenSaveFilesAreListedAsDamagedAndLoadingThemChangesNothing)
{
    const std::string good = SaveText("ch01", "1700000000");
    const struct
    {
        const char* name;
        std::string content;
        const char* reason; // part of the logged reason
    } cases[] = {
        {"notxml.vsg", "Dies ist kein Spielstand.", "no XML (row 1 col 26)"},
        {"empty.vsg", "", "no XML"},
        {"truncated.vsg", good.substr(0, good.size() / 2), "no XML (row 2 col "},
        {"noroot.vsg", "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n", "no XML (row 3 col 1)"},
        {"otherroot.vsg", "<config><name>x</name><gamestate/></config>", "\"savegame\""},
        {"nogamestate.vsg", "<savegame version=\"1.03\"><name>Leer</name><chapter>ch01</chapter></savegame>",
         "\"gamestate\""},
    };
    for (const auto& c : cases)
        WriteSaveFile(c.name, c.content);
    WriteSaveFile("unknownchapter.vsg", SaveText("chapter9", "1700000000"));
    fs::create_directories(m_game.SaveFolder() + "x.vsg");
    WriteSaveFile("x.vsg/inside.vsg", good);
    WriteSaveFile(".savegame5.vsg.tmpAbc123", good);
    Saves().Init();

    // Each broken file is a slot that keeps its path and holds no save; the folder, what is
    // inside it and the left-over temporary file are not listed at all.
    EXPECT_EQ(Saves().GetSlots().size(), std::size(cases) + 1);
    EXPECT_EQ(Slot("x.vsg"), nullptr);
    EXPECT_EQ(Slot(".savegame5.vsg.tmpAbc123"), nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const st_SaveGameEntry* slot = Slot(c.name);
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->HoldsSave());
    }

    auto expectRefused = [&](st_SaveGameEntry entry, const char* reason) {
        const st_Snapshot before = Snapshot();
        Log().Clear();
        const int ogreFrom = static_cast<int>(m_ogre.lines.size());
        EXPECT_FALSE(Saves().LoadEntry(entry));
        EXPECT_TRUE(Snapshot() == before) << "the game goes on where it was";
        const std::string line = "Save game '" + entry.file + "' cannot be loaded: ";
        ASSERT_EQ(Log().Lines().size(), 1u);
        EXPECT_EQ(Log().Bits()[0], LOG_ERROR);
        EXPECT_EQ(Log().Lines()[0].rfind(line, 0), 0u) << Log().Lines()[0];
        EXPECT_NE(Log().Lines()[0].find(reason), std::string::npos) << Log().Lines()[0];
        const int loadEntry = m_ogre.IndexOf("LoadEntry", ogreFrom);
        ASSERT_GE(loadEntry, 0);
        ASSERT_LT(loadEntry + 1, static_cast<int>(m_ogre.lines.size()));
        EXPECT_EQ(m_ogre.lines[loadEntry + 1].rfind(line, 0), 0u);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectRefused(*Slot(c.name), c.reason);
    }
    {
        SCOPED_TRACE("unknown chapter");
        ASSERT_NE(Slot("unknownchapter.vsg"), nullptr);
        EXPECT_TRUE(Slot("unknownchapter.vsg")->HoldsSave()) << "its header is whole";
        expectRefused(*Slot("unknownchapter.vsg"), "chapter9");
    }
    {
        SCOPED_TRACE("a file removed since the listing");
        st_SaveGameEntry gone = *Slot("notxml.vsg");
        fs::remove(gone.file);
        expectRefused(gone, "missing");
    }

    // Saving into a damaged slot writes its own file, not a file without a name.
    const auto index = std::find_if(Saves().GetSlots().begin(), Saves().GetSlots().end(),
                                    [&](const st_SaveGameEntry& e) { return e.file == m_game.SaveFolder() + "empty.vsg"; }) -
                       Saves().GetSlots().begin();
    ASSERT_TRUE(Saves().SaveToSlot(static_cast<int>(index), "Repariert"));
    ASSERT_NE(Slot("empty.vsg"), nullptr);
    EXPECT_TRUE(Slot("empty.vsg")->HoldsSave());
    st_SaveGameEntry repaired = *Slot("empty.vsg");
    EXPECT_TRUE(Saves().LoadEntry(repaired));
}

TEST_F(SaveGameFailureTest, FailedWritesReportFalseAndKeepTheOldFileAndTheSlots)
{
    ASSERT_TRUE(Saves().SaveToSlot(-1, "Erster"));
    ASSERT_TRUE(Saves().SaveQuicksave());
    ASSERT_TRUE(Saves().AutosaveNow());
    const std::string slotFile = m_game.SaveFolder() + "savegame0.vsg";
    const std::string oldSlot = ReadFile(slotFile);
    const std::string oldQuick = ReadFile(m_game.SaveFolder() + "_system.vsg");
    const std::string oldAuto = ReadFile(m_game.SaveFolder() + "_autosave.vsg");
    const std::vector<std::string> slots = SlotFiles();
    const int lastSave = Saves().GetLastSaveTime();
    cl_GameTime::GetSingletonPtr()->SetTime(900.0f);
    const int index = static_cast<int>(std::find_if(Saves().GetSlots().begin(), Saves().GetSlots().end(),
                                                    [&](const st_SaveGameEntry& e) { return e.file == slotFile; }) -
                                       Saves().GetSlots().begin());

    auto allWrites = [&]() {
        // Each must fail; the child exits 1 only when all four reported false.
        return !Saves().SaveToSlot(index, "Zweiter") && !Saves().SaveToSlot(-1, "Neu") &&
               !Saves().SaveQuicksave() && !Saves().AutosaveNow() && SlotFiles() == slots &&
               Saves().GetLastSaveTime() == lastSave;
    };
    auto expectUnchanged = [&]() {
        EXPECT_EQ(ReadFile(slotFile), oldSlot);
        EXPECT_EQ(ReadFile(m_game.SaveFolder() + "_system.vsg"), oldQuick);
        EXPECT_EQ(ReadFile(m_game.SaveFolder() + "_autosave.vsg"), oldAuto);
        std::vector<std::string> names;
        for (fs::directory_iterator it(m_game.SaveFolder()), end; it != end; ++it)
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"_autosave.vsg", "_system.vsg", "savegame0.vsg"}))
            << "no temporary file stays behind";
    };

    {
        SCOPED_TRACE("file-size limit");
        EXPECT_TRUE(SaveInChild(
            [] {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 512; // far less than a save of the demo
                setrlimit(RLIMIT_FSIZE, &limit);
            },
            allWrites));
        expectUnchanged();
    }
    {
        SCOPED_TRACE("read-only save folder");
        chmod(m_game.SaveFolder().c_str(), 0555);
        EXPECT_TRUE(SaveInChild(
            [] {
                // The file permissions do not bind root: the child gives that up first.
                if (geteuid() == 0 && setuid(65534) != 0)
                    _exit(2);
            },
            allWrites));
        chmod(m_game.SaveFolder().c_str(), 0755);
        expectUnchanged();
    }
    {
        SCOPED_TRACE("rename refused");
        // A folder stands where the quicksave goes: the new file cannot replace it.
        fs::remove(m_game.SaveFolder() + "_system.vsg");
        fs::create_directories(m_game.SaveFolder() + "_system.vsg/keep");
        EXPECT_FALSE(Saves().SaveQuicksave());
        EXPECT_TRUE(fs::is_directory(m_game.SaveFolder() + "_system.vsg/keep"));
        EXPECT_EQ(Log().Count("Save game '" + m_game.SaveFolder() + "_system.vsg' cannot be written"), 1);
    }
    {
        SCOPED_TRACE("save folder missing");
        const std::string folder = m_game.SaveFolder();
        fs::rename(folder, folder.substr(0, folder.size() - 1) + ".away");
        // The manager asks for the folder and so creates it again; make that impossible too.
        std::ofstream(folder.substr(0, folder.size() - 1)) << "a file where the folder was";
        EXPECT_FALSE(Saves().SaveToSlot(-1, "Nirgends"));
        EXPECT_EQ(SlotFiles(), slots);
    }
}
