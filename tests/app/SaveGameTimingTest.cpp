// When saves and loads happen: the timed autosave on a stepped clock, and a
// load or chapter start that a script asks for, which waits until the
// script and the running tick have returned.
#include "SaveGameFixture.h"

#include "gamecomponents/SequencePlayer.h"

#include "common/Command.h"
#include "common/ICommandReceiver.h"

#include <limits>

namespace
{
/** "quickload" and "start" as a chart reaches the save games: through a command. */
class cl_SaveCommands : public ICommandReceiver
{
public:
    explicit cl_SaveCommands(cl_SaveGameManager& saves) : m_saves(saves) {}
    bool ExecuteCmd(cl_Command& command) override
    {
        bool done = false;
        if (command.Name() == "quickload")
            done = m_saves.LoadEntry(m_saves.GetQuicksaveEntry());
        else if (command.Name() == "start")
            done = m_saves.StartChapterInternal(0, "fx02");
        else if (command.Name() == "newgame")
            m_saves.StartChapter("ch01", 1);
        command.GetResults().Get(-1)->SetBool(done);
        return true;
    }

private:
    cl_SaveGameManager& m_saves;
};

enum class Block
{
    None,
    Dialog,
    Movie,
    Minigame,
    Interaction,
    NotInGame,
    NoScene
};
} // namespace

TEST_F(SaveGameTest, TimedAutosaveFollowsTheIntervalAndWaitsUntilSavingWasPossibleForFourSeconds)
{
    const double never = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* preference;
        Block block;
        double from; // the game seconds in which the block holds
        double to;
        std::vector<int> expected; // the game seconds of the autosaves in the first 1,000
    } cases[] = {
        {"", Block::None, 0, 0, {}},
        {"9", Block::None, 0, 0, {}},
        {"soon", Block::None, 0, 0, {}},
        {"300", Block::None, 0, 0, {300, 601, 902}}, // possible from second 0
        {"300", Block::Dialog, 0, 500, {504, 805}},
        {"300", Block::Movie, 299, 302, {306, 607, 908}},
        {"300", Block::Dialog, 0, never, {}},
        {"300", Block::Movie, 0, never, {}},
        {"300", Block::Minigame, 0, never, {}},
        {"300", Block::Interaction, 0, never, {}},
        {"300", Block::NotInGame, 0, never, {}},
        {"300", Block::NoScene, 0, never, {}},
    };
    int number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("case ") + std::to_string(number++) + ": \"" + c.preference + "\"");
        Saves().StartChapter("ch01", 1); // a new game: the clock and the last save start again
        // The market's intro would hold the party; these cases hold it themselves.
        m_game.m_game->GetSequencePlayer()->Clear();
        m_game.m_preferences->SetValue("autosave", c.preference);
        const int lastSaveBefore = Saves().GetLastSaveTime();
        std::vector<int> saves;
        int lastSave = lastSaveBefore;
        // Half-second frames: the first one is still game second 0.
        for (int frame = 0; frame < 2000; ++frame)
        {
            const double next = frame * 0.5 + 0.5;
            const bool held = next >= c.from && next < c.to;
            m_game.m_game->m_dialog.m_active = held && c.block == Block::Dialog;
            m_game.m_game->m_video.m_playing = held && c.block == Block::Movie;
            m_game.m_game->m_allowed = !(held && c.block == Block::Interaction);
            m_game.m_host.m_appState = held && c.block == Block::NotInGame ? 1 : ISaveGameHost::APP_STATE_INGAME;
            if (held && c.block == Block::Minigame && !m_game.m_minigames->GetCurrentMinigame())
                m_game.RunMinigame();
            if (!(held && c.block == Block::Minigame))
                m_game.m_minigames->StopMinigame();
            if (held && c.block == Block::NoScene)
                m_game.m_scenes->UnloadCurrentScene();
            m_game.m_world.Tick(0.5f);
            if (Saves().GetLastSaveTime() != lastSave)
            {
                lastSave = Saves().GetLastSaveTime();
                saves.push_back(lastSave);
            }
        }
        EXPECT_EQ(saves, c.expected);
        if (!c.expected.empty())
        {
            EXPECT_TRUE(Saves().HasAutosave());
            EXPECT_EQ(Saves().GetAutosaveEntry().played, c.expected.back());
        }
    }
}

TEST_F(SaveGameTest, LoadAskedForByAScriptWaitsUntilTheScriptAndTheTickHaveReturned)
{
    cl_SaveCommands commands(Saves());
    cl_ScriptSystem::GetSingletonPtr()->RegisterCmdReceiver("test", &commands);
    ASSERT_TRUE(Lua("_globals.note = 'gespeichert'"));
    ASSERT_TRUE(Saves().SaveQuicksave());
    ASSERT_TRUE(Lua("_globals.note = 'geaendert'"));
    const pugi::xml_node document = State().GetDocument();

    ASSERT_TRUE(Lua("_globals.asked = sendcmd('test', 'quickload') _globals.after = 'weiter'"));
    EXPECT_EQ(Value("_globals.asked"), "boolean:true") << "the save was checked and will be loaded";
    EXPECT_EQ(Value("_globals.after"), "string:weiter") << "the script ran on";
    EXPECT_TRUE(Saves().HasPendingRequest());
    EXPECT_EQ(State().GetDocument(), document);
    EXPECT_TRUE(m_game.m_host.m_states.empty());

    m_game.m_world.Tick(0.25f);
    EXPECT_FALSE(Saves().HasPendingRequest());
    EXPECT_EQ(Value("_globals.note"), "string:gespeichert");
    EXPECT_EQ(Value("_globals.after"), "nil:nil");
    EXPECT_EQ(m_game.m_host.m_states, (std::vector<int>{2, 3}));

    // A chapter start from a script waits the same way.
    ASSERT_TRUE(Lua("sendcmd('test', 'start')"));
    EXPECT_EQ(Chapter(), "ch01");
    m_game.m_world.Tick(0.25f);
    EXPECT_EQ(Chapter(), "fx02");
    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "fx02_hall");

    // So does a new game, whose clock starts at 0 only when the chapter does.
    cl_GameTime::GetSingletonPtr()->SetTime(500.0f);
    ASSERT_TRUE(Lua("sendcmd('test', 'newgame')"));
    EXPECT_EQ(cl_GameTime::GetSingletonPtr()->GetTime(), 500.0f);
    m_game.m_world.Tick(0.25f);
    EXPECT_EQ(Chapter(), "ch01");
    EXPECT_EQ(cl_GameTime::GetSingletonPtr()->GetTime(), 0.0f);

    // A broken save is refused at once, also from a script: nothing waits.
    WriteSaveFile("_system.vsg", "kaputt");
    Saves().Init();
    ASSERT_TRUE(Lua("_globals.asked = sendcmd('test', 'quickload')"));
    EXPECT_EQ(Value("_globals.asked"), "boolean:false");
    EXPECT_FALSE(Saves().HasPendingRequest());
    cl_ScriptSystem::GetSingletonPtr()->UnRegisterCmdReceiver("test");
}
