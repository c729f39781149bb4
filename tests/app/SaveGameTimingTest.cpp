// When saves and loads happen: the timed autosave on a stepped clock, and a
// load or chapter start that a script asks for, which waits until the
// script and the running tick have returned.
#include "SaveGameFixture.h"

#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/SaveGameUpgrade.h"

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
    const TiXmlElement* document = State().GetDocument();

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

    // A broken save is refused at once, also from a script: nothing waits.
    WriteSaveFile("_system.vsg", "kaputt");
    Saves().Init();
    ASSERT_TRUE(Lua("_globals.asked = sendcmd('test', 'quickload')"));
    EXPECT_EQ(Value("_globals.asked"), "boolean:false");
    EXPECT_FALSE(Saves().HasPendingRequest());
    cl_ScriptSystem::GetSingletonPtr()->UnRegisterCmdReceiver("test");
}

TEST(SaveGameUpgradeTest, OldSavesOfTheGamesOwnChaptersAreMended)
{
    const std::string showman =
        "<items><item idref=\"characters_schausteller\">"
        "<interactmouseover itemref=\"items_kaninchen\"/><interactmouseover itemref=\"items_hut\"/>"
        "<interactmouseover itemref=\"items_zylinder\"/></item></items>"
        "<topics><topic idref=\"topics_schausteller_topic_kaninchen\" active=\"true\"/>"
        "<topic idref=\"topics_schausteller_topic_zylinder\" active=\"true\"/></topics>";
    const std::string showmanLogics =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_kaninchen\"/>"
        "<interactionitem item=\"items_zylinder\"/><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"no2\"/><state stateid=\"seq01\"/>"
        "<state stateid=\"yes2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"spoken\"/></logic>";
    auto save = [&](const std::string& version, const std::string& chapter, const std::string& teacherState) {
        return "<savegame" + version + "><name>n</name><chapter>" + chapter + "</chapter><gamestate>" + showman +
               "<logics><logic idref=\"topics_lehrer_top_04\">" + teacherState + "</logic>" + showmanLogics +
               "</logics><charactermanager><characters_termite><submeshes><clickmesh visible=\"false\"/>"
               "</submeshes></characters_termite></charactermanager></gamestate></savegame>";
    };
    const std::string closed =
        "<items><item idref=\"characters_schausteller\"><interactmouseover itemref=\"items_hut\"/></item></items>"
        "<topics><topic idref=\"topics_schausteller_topic_kaninchen\" active=\"false\"/>"
        "<topic idref=\"topics_schausteller_topic_zylinder\" active=\"false\"/></topics>";
    const std::string closedLogics =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"yes2\"/>"
        "<state stateid=\"inactive\"/><state stateid=\"no2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"inactive\"/>"
        "<state stateid=\"no2\"/></logic>";
    const std::string opened =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_kaninchen\"/>"
        "<interactionitem item=\"items_zylinder\"/><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"seq01\"/><state stateid=\"yes2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"spoken\"/><state stateid=\"yes2\"/></logic>";
    auto expected = [&](const std::string& version, const std::string& chapter, const std::string& teacherState,
                        const std::string& items, const std::string& logics, const char* visible) {
        return "<savegame" + version + "><name>n</name><chapter>" + chapter + "</chapter><gamestate>" + items +
               "<logics><logic idref=\"topics_lehrer_top_04\">" + teacherState + "</logic>" + logics +
               "</logics><charactermanager><characters_termite><submeshes><clickmesh visible=\"" + visible +
               "\"/></submeshes></characters_termite></charactermanager></gamestate></savegame>";
    };
    const std::string inactive = "<state stateid=\"inactive\"/>";
    const std::string seq01 = "<state stateid=\"seq01\"/>";
    const std::string other = "<state stateid=\"talked\"/>";
    const struct
    {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"no version, teacher done", save("", "chapter2", inactive),
         expected("", "chapter2", inactive, closed, closedLogics, "false")},
        {"1.00, teacher in seq01", save(" version=\"1.00\"", "chapter2", seq01),
         expected(" version=\"1.00\"", "chapter2", seq01, closed, closedLogics, "false")},
        {"no version, teacher not done", save("", "chapter2", other),
         expected("", "chapter2", other, showman, opened, "false")},
        {"1.03 of chapter2 untouched", save(" version=\"1.03\"", "chapter2", inactive),
         expected(" version=\"1.03\"", "chapter2", inactive, showman, showmanLogics, "false")},
        {"chapter4_3 at 1.03", save(" version=\"1.03\"", "chapter4_3", inactive),
         expected(" version=\"1.03\"", "chapter4_3", inactive, showman, showmanLogics, "true")},
        {"chapter4_3 without version", save("", "chapter4_3", inactive),
         expected("", "chapter4_3", inactive, showman, showmanLogics, "true")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        pugi::xml_document before, after;
        ASSERT_TRUE(ParseXml(before, c.before));
        ASSERT_TRUE(ParseXml(after, c.after));
        UpgradeSaveGame(XmlFirstElement(before));
        EXPECT_EQ(XmlToString(before), XmlToString(after));
    }
    pugi::xml_document bare;
    ASSERT_TRUE(ParseXml(bare, "<savegame><chapter>chapter2</chapter></savegame>"));
    UpgradeSaveGame(XmlFirstElement(bare)); // nothing to mend, nothing breaks
    EXPECT_EQ(XmlToString(bare), "<savegame><chapter>chapter2</chapter></savegame>");
}
