// Save games and the chapter start over the demo game, headless, in a
// temporary user folder: what a new game installs, what a save file holds,
// how the slots are numbered and ordered, and a full round trip through a
// save and a load.
#include "SaveGameFixture.h"
#include "platform/AtomicFile.h"

#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "common/Localizer.h"
#include "common/XmlHelpers.h"
#include "gui/IngameMenu.h"

#include <boost/filesystem.hpp>

#include <ctime>

namespace
{
// An unknown id and an asset without logic both give false, like a wrong state. An expected true
// therefore proves that the asset exists, while a false alone would not tell the three cases
// apart.
bool InState(const std::string& id, const std::string& state)
{
    const cl_Asset* asset = cl_PoolManager::GetSingletonPtr()->FindAsset(id);
    return asset && asset->GetLogic() && asset->GetLogic()->IsInState(state);
}

// One "receiver event seconds;" entry per waiting event, in the pool manager's own order, and an
// empty text when nothing waits. Comparing the whole text also catches events that should not be
// there.
std::string PendingEvents()
{
    std::string text;
    // Adding 0.5 before the cast rounds to the nearest second, so 19.98 left after many ticks
    // still reads 20 instead of 19. This holds for delays that are not negative.
    for (const st_DelayedEvent& e : cl_PoolManager::GetSingletonPtr()->GetDelayedEvents())
        text += e.receiver + " " + e.eventstring + " " + std::to_string(static_cast<int>(e.delay + 0.5f)) + ";";
    return text;
}

// The names come in document order with repeats kept, so one comparison checks presence, order and
// the absence of extra elements.
std::vector<std::string> ChildNames(const pugi::xml_node& root)
{
    std::vector<std::string> names;
    for (pugi::xml_node child = XmlFirstElement(root); child; child = XmlNextElement(child))
        names.push_back(child.name());
    return names;
}
} // namespace

// SetUp has already started ch01 at difficulty 1, so the first half only looks at what that start
// left behind. The second half starts another chapter on top of the running one.
TEST_F(SaveGameTest, ChapterStartInstallsPoolsAndGameStateAndEntersTheStartScene)
{
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(Chapter(), "ch01");
    ASSERT_NE(State().GetDocument(), nullptr);
    EXPECT_EQ(State().GetCurrentChapter(), "ch01") << "the chapter's gamestate.xml is in place";
    EXPECT_TRUE(InState("items_ch01_lamp", "unlit"));
    EXPECT_EQ(Value("_globals.difficulty"), "number:1");

    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "ch01_market");
    EXPECT_NE(m_game.m_scenes->GetCurrentScene(), nullptr);
    EXPECT_EQ(Value("_globals.market_visits"), "number:1") << "the start scene's chart heard scene.Enter once";
    EXPECT_EQ(Value("_globals.market_entered_from"), "string:");
    const cl_Curtain* curtain = m_game.m_scenes->GetCurtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(curtain->m_open) << "black at once";
    EXPECT_TRUE(curtain->IsFading()) << "and opening over a second";
    // 200 frames of 1/60 s are about 3.3 s, well over the one second of the fade. The limit makes
    // a curtain that stays shut fail the check below instead of looping forever.
    for (int frame = 0; frame < 200 && !curtain->m_open; ++frame)
        m_game.m_world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(curtain->m_open);

    // A new start drops the held item and resets the HUD.
    m_game.m_game->SetHeldItem(cl_PoolManager::GetSingletonPtr()->FindItem("items_ch01_key"));
    // The text must not be empty before the start, or the empty text expected afterwards would
    // prove nothing.
    m_game.m_gui->GetIngameMenu()->SetMouseOverText("Schluessel");
    ASSERT_TRUE(Saves().StartChapterInternal(2, "fx02"));
    EXPECT_EQ(m_game.m_game->GetHeldItem(), nullptr);
    EXPECT_EQ(m_game.m_gui->GetIngameMenu()->GetMouseOverText(), "");
    EXPECT_EQ(Chapter(), "fx02");
    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "fx02_hall");
    EXPECT_EQ(Value("_globals.difficulty"), "number:2");
    // The log is not cleared in between, so this covers both chapter starts.
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SaveGameTest, UnknownChapterStartsNothing)
{
    // A pugi node compares by identity and not by content. Equality below means that the very same
    // element is still in place, not a rebuilt one with equal values.
    const pugi::xml_node document = State().GetDocument();
    // Difficulty 0 differs from the 1 that SetUp used, so the last check would notice a start that
    // fails only after it has stored the difficulty.
    EXPECT_FALSE(Saves().StartChapterInternal(0, "chapter9"));
    EXPECT_EQ(Chapter(), "ch01");
    EXPECT_EQ(State().GetDocument(), document);
    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "ch01_market");
    EXPECT_EQ(Value("_globals.difficulty"), "number:1");
}

TEST_F(SaveGameTest, ChapterWithoutGameStateFileStartsWithAnEmptyOne)
{
    // The fixture chapter's file is replaced by one without a "gamestate" element, then removed.
    const std::string file = m_game.m_temp.Path("scripts/fx02/gamestate.xml");
    // The empty string stands for the removal. It must come second, because the first pass writes
    // the file that the second one removes.
    for (const char* content : {"<other/>", ""})
    {
        SCOPED_TRACE(content);
        if (*content)
            std::ofstream(file) << content;
        else
            boost::filesystem::remove(file);
        // Without this the second pass would also count the first pass's line about the same path,
        // and the count of 1 below would fail.
        Log().Clear();
        ASSERT_TRUE(Saves().StartChapterInternal(0, "fx02"));
        ASSERT_TRUE(State().GetDocument());
        EXPECT_STREQ(State().GetDocument().name(), "gamestate");
        EXPECT_EQ(Chapter(), "fx02");
        EXPECT_EQ(Log().Count(file), 1) << Complaints();
    }
}

TEST_F(SaveGameTest, SaveFileHoldsTheHeaderInOrderAndTheWholeGameState)
{
    // The fraction shows how the time is written: 125.7 is cut to "125" and not rounded to 126.
    cl_GameTime::GetSingletonPtr()->SetTime(125.7f);
    // The save stamps itself with the current time, which no fixed value can match. Reading the
    // clock before and after the save gives the bounds, and equal seconds are allowed at both
    // ends.
    const int64_t before = std::time(nullptr);
    ASSERT_TRUE(Saves().SaveToSlot(-1, "Am Markt"));
    const int64_t after = std::time(nullptr);

    pugi::xml_document document;
    ASSERT_TRUE(ReadXmlFile(document, m_game.SaveFolder() + "savegame0.vsg"));
    const pugi::xml_node root = XmlFirstElement(document);
    EXPECT_STREQ(root.name(), "savegame");
    EXPECT_STREQ(XmlAttribute(root, "version"), "1.03");
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::string>{"name", "chapter", "section", "datetime", "played", "gamestate"}));
    EXPECT_STREQ(XmlChildText(root, "name"), "Am Markt");
    EXPECT_STREQ(XmlChildText(root, "chapter"), "ch01");
    EXPECT_STREQ(XmlChildText(root, "section"), "ch01");
    EXPECT_STREQ(XmlChildText(root, "played"), "125");
    const int64_t datetime = std::stoll(XmlChildText(root, "datetime"));
    EXPECT_GE(datetime, before);
    EXPECT_LE(datetime, after);
    const pugi::xml_node gamestate = XmlFirstElement(root, "gamestate");
    EXPECT_TRUE(XmlFirstElement(gamestate, "items"));
    EXPECT_TRUE(XmlFirstElement(gamestate, "databinding")) << "the listeners wrote their elements";

    // What the menu lists after a restart comes from the header; the difficulty from the Lua globals.
    ASSERT_TRUE(Lua("_globals.difficulty = 3"));
    // Slot 0 is the save just made, so its file is written again under the same name. Init then
    // reads the folder afresh, and the values below come from the file and not from memory.
    ASSERT_TRUE(Saves().SaveToSlot(0, "Schwer"));
    Saves().Init();
    const st_SaveGameEntry* entry = Slot("savegame0.vsg");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Schwer");
    EXPECT_EQ(entry->chapter, "ch01");
    // No tick runs between the two saves, so the second one holds the same 125 seconds.
    EXPECT_EQ(entry->played, 125);
    EXPECT_EQ(entry->difficulty, 3);
    EXPECT_GE(entry->dateTime.time, before);
    // Shows that the calendar fields are filled as well and that the year is a full one: counted
    // from 1900, as in the C library's tm, 2030 would be 130 and fail.
    EXPECT_GT(entry->dateTime.year, 2000);
}

TEST_F(SaveGameTest, DateTimeKeepsItsWholeSixtyFourBitsAndReadsOldFilesAsBefore)
{
    const struct
    {
        const char* text;
        // The value expected after reading. 4102444800 is above 2147483647, the largest signed
        // 32-bit number, and would come out as -192522496 if it passed through one.
        int64_t time;
    } cases[] = {
        {"4102444800", 4102444800LL}, // 2100, past the 32-bit range
        {"1700000000", 1700000000LL}, // an older file's value
        {"-5", -5},                   // the low 32 bits of an old file, read sign-extended as before
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Opening the file for writing empties it first, so each case replaces the one before
        // under the same name, and Init has to run again to see it.
        WriteSaveFile("savegame0.vsg", SaveText("ch01", c.text));
        Saves().Init();
        ASSERT_NE(Slot("savegame0.vsg"), nullptr);
        EXPECT_EQ(Slot("savegame0.vsg")->dateTime.time, c.time);
    }
    WriteSaveFile("savegame0.vsg", "<savegame><name>Ohne Zeit</name><gamestate/></savegame>");
    // Taken before Init, since the current time is filled in while the file is read. Taken
    // afterwards, it could already be a second later than the entry.
    const int64_t before = std::time(nullptr);
    Saves().Init();
    EXPECT_GE(Slot("savegame0.vsg")->dateTime.time, before) << "a missing datetime means now";
    EXPECT_EQ(Slot("savegame0.vsg")->played, 0);
}

TEST_F(SaveGameTest, SlotsAreNumberedFromTheFirstFreeNumberAndListedNewestFirst)
{
    // Numbers 0 and 2 are taken, which leaves a gap at 1. The new save must fill the gap rather
    // than continue at 3. The times 100 and 200 are seconds after 1970, so both files sort below
    // anything saved now.
    WriteSaveFile("savegame0.vsg", SaveText("ch01", "100", "<gamestate/>", "Alt"));
    WriteSaveFile("savegame2.vsg", SaveText("ch01", "200", "<gamestate/>", "Mittel"));
    Saves().Init();
    ASSERT_TRUE(Saves().SaveToSlot(-1, "Neu"));
    ASSERT_NE(Slot("savegame1.vsg"), nullptr);

    ASSERT_TRUE(Saves().SaveQuicksave());
    EXPECT_TRUE(boost::filesystem::exists(m_game.SaveFolder() + "_system.vsg"));
    ASSERT_TRUE(Saves().AutosaveNow());
    // The second call is the point here: with only one, an autosave that added a slot each time
    // would pass the count of 1 below.
    ASSERT_TRUE(Saves().AutosaveNow());

    std::vector<std::string> names;
    for (const st_SaveGameEntry& entry : Saves().GetSlots())
        names.push_back(entry.name);
    // The two new saves of this second share the top in either order.
    ASSERT_EQ(names.size(), 4u);
    // Only the two fixed entries have a certain order. The size was asserted first because begin()
    // + 2 would run past the end of a shorter list.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()), (std::vector<std::string>{"Mittel", "Alt"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Autosave"), 1) << "the autosave replaces its own slot";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Quicksave"), 0);

    // A restart lists the same, with the quicksave and the autosave in their own entries.
    Saves().Init();
    EXPECT_EQ(Saves().GetSlots().size(), 4u);
    EXPECT_TRUE(Saves().GetQuicksaveEntry().HoldsSave());
    EXPECT_EQ(Saves().GetQuicksaveEntry().name, "Quicksave");
    EXPECT_TRUE(Saves().HasAutosave());
    // Slot searches only the listed slots, so null means that the quicksave is not listed,
    // although its file exists. The autosave, in contrast, has its own entry and is listed too.
    EXPECT_EQ(Slot("_system.vsg"), nullptr);
    EXPECT_NE(Slot("_autosave.vsg"), nullptr);
}

// A save killed while it writes leaves its temporary file; the next start
// deletes those of our own naming that are older than the running program,
// and nothing else.
TEST_F(SaveGameTest, InitDeletesTheTemporaryFilesOfInterruptedSaves)
{
    struct
    {
        const char* name;
        // True sets the file's time back to an hour before the program started; false leaves it as
        // just written.
        bool old;
        // Whether the file must still exist after Init. Each kept name misses one or more
        // conditions: a different base name, no leading dot, five characters after "tmp" instead
        // of six, or an age that is too young.
        bool kept;
    } cases[] = {
        {".savegame3.vsg.tmpA1b2C3", true, false}, {"._system.vsg.tmpzzzzzz", true, false},
        {".savegame3.vsg.tmpNew123", false, true}, // a save of this run in the making
        {".notes.txt.tmpA1b2C3", true, true},      {"savegame3.vsg.tmpA1b2C3", true, true},
        {".savegame3.vsg.tmpShort", true, true},   {"savegame4.vsg", true, true},
    };
    for (const auto& c : cases)
    {
        WriteSaveFile(c.name, "<savegame/>");
        if (c.old)
        {
            // Counted from the program's start and not from now, because that start is the limit
            // between a leftover and a save in progress.
            const std::time_t hourAgo = Platform::ProgramStartTime() - 3600;
            boost::filesystem::last_write_time(m_game.SaveFolder() + c.name, hourAgo);
        }
    }
    Saves().Init();
    for (const auto& c : cases)
        EXPECT_EQ(boost::filesystem::exists(m_game.SaveFolder() + c.name), c.kept) << c.name;
    // Two cases have kept set to false, hence the 2. A case added to the table with kept false
    // changes this number.
    EXPECT_EQ(Log().Count("Removed 2 temporary files of interrupted saves"), 1);
}

TEST_F(SaveGameTest, NoSaveWithoutAChapter)
{
    // Only the chapter id is emptied; the scene and the game state stay loaded, so the missing id
    // alone has to stop the saves. The files are checked too, as a refused save must not leave one
    // behind.
    cl_VreldataLoader::GetSingletonPtr()->SetCurrentChapterId("");
    EXPECT_FALSE(Saves().SaveQuicksave());
    EXPECT_FALSE(Saves().AutosaveNow());
    EXPECT_FALSE(boost::filesystem::exists(m_game.SaveFolder() + "_system.vsg"));
    EXPECT_FALSE(boost::filesystem::exists(m_game.SaveFolder() + "_autosave.vsg"));
}

TEST_F(SaveGameTest, LoadBringsBackChartsGlobalsAndDelayedEvents)
{
    // The lamp is lit (its chart starts a 30 s burn-out), a global is set, 10 s pass.
    ASSERT_TRUE(Lua("sendcmd('poolmanager', 'SendToAsset', 'items_ch01_lamp', 'use', '')"));
    ASSERT_TRUE(Lua("_globals.note = 'gespeichert'"));
    // 40 ticks of 0.25 s make 10 s, which leaves 20 of the lamp's 30 s. A quarter is exact in
    // binary, so the steps add up without drift.
    for (int i = 0; i < 40; ++i)
        m_game.m_world.Tick(0.25f);
    ASSERT_TRUE(InState("items_ch01_lamp", "lit"));
    ASSERT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 20;");
    ASSERT_EQ(Value("_globals.market_starts"), "number:1");
    ASSERT_TRUE(Saves().SaveToSlot(-1, "Licht"));
    // Whole seconds, as in the save file. The clock runs 5 s further below, so a load that did not
    // set it back would be off by 5.
    const int played = static_cast<int>(cl_GameTime::GetSingletonPtr()->GetTime());

    // Then everything changes again.
    ASSERT_TRUE(Lua("sendcmd('poolmanager', 'SendToAsset', 'items_ch01_lamp', 'use', '')"));
    // The 7 separates the outcomes: the saved 1 plus one game.Started gives 2 after the load,
    // whereas a count that was not restored would give 8.
    ASSERT_TRUE(Lua("_globals.note = 'geaendert' _globals.market_starts = 7"));
    ASSERT_TRUE(Lua("sendcmd('poolmanager', 'SendToAssetDelayed', 'items_ch01_key', 'later', '', 5)"));
    for (int i = 0; i < 20; ++i)
        m_game.m_world.Tick(0.25f);
    ASSERT_TRUE(InState("items_ch01_lamp", "unlit"));
    // The search below begins at this index, so an earlier line with the same text cannot satisfy
    // it.
    const int ogreLinesBefore = static_cast<int>(m_ogre.lines.size());

    // Slots are listed newest first, so the front one is the save just made.
    st_SaveGameEntry entry = Saves().GetSlots().front();
    ASSERT_TRUE(Saves().LoadEntry(entry));
    EXPECT_TRUE(InState("items_ch01_lamp", "lit"));
    EXPECT_EQ(Value("_globals.note"), "string:gespeichert");
    // The burn-out is back with the time it had left when saved, neither started again at 30 nor
    // dropped, and nothing of the key's event remains.
    EXPECT_EQ(PendingEvents(), "items_ch01_lamp lamp.BurnOut 20;");
    EXPECT_EQ(Value("_globals.market_starts"), "number:2") << "globals restored, then game.Started sent";
    EXPECT_EQ(Value("_globals.market_visits"), "number:1") << "a load sends no scene.Enter";
    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "ch01_market");
    EXPECT_EQ(static_cast<int>(cl_GameTime::GetSingletonPtr()->GetTime()), played);
    // SetUp cleared this list after the chapter start, so it holds just the changes made by the
    // load, in their order.
    EXPECT_EQ(m_game.m_host.m_states, (std::vector<int>{2, 3}));
    EXPECT_GE(m_ogre.IndexOf("LoadEntry", ogreLinesBefore), 0);
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SaveGameTest, LoadOfAnotherChaptersSaveSwitchesChapter)
{
    // Difficulty 0 here and 1 for ch01 below: the 0 found at the end can then only have come with
    // the save.
    ASSERT_TRUE(Saves().StartChapterInternal(0, "fx02"));
    ASSERT_TRUE(Lua("_globals.where = 'halle'"));
    ASSERT_TRUE(Saves().SaveToSlot(-1, "Halle"));
    ASSERT_TRUE(Saves().StartChapterInternal(1, "ch01"));
    // The lamp must exist before the load, or its absence afterwards would not show that the pools
    // were removed.
    ASSERT_NE(cl_PoolManager::GetSingletonPtr()->FindAsset("items_ch01_lamp"), nullptr);

    st_SaveGameEntry entry = *Slot("savegame0.vsg");
    ASSERT_TRUE(Saves().LoadEntry(entry));
    EXPECT_EQ(Chapter(), "fx02");
    EXPECT_EQ(m_game.m_scenes->GetCurrentSceneName(), "fx02_hall");
    EXPECT_EQ(cl_PoolManager::GetSingletonPtr()->FindAsset("items_ch01_lamp"), nullptr) << "ch01's pools are gone";
    EXPECT_NE(cl_PoolManager::GetSingletonPtr()->FindAsset("fx02_hall"), nullptr);
    EXPECT_EQ(Value("_globals.where"), "string:halle");
    EXPECT_EQ(Value("_globals.difficulty"), "number:0");
}

TEST_F(SaveGameTest, UnlockedChaptersFollowThePreferences)
{
    const std::string ch01Title = cl_Localizer::GetSingletonPtr()->GetText("ch01_title");
    const struct
    {
        const char* all;
        const char* ch01;
        // The ids joined by a blank in the order returned, so the last case also fixes the order
        // of the chapters. "yes" in the third case does not count as true.
        const char* expected;
    } cases[] = {
        {"", "", ""},
        {"", "true", "ch01"},
        {"false", "yes", ""},
        {"true", "", "ch01 fx02"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.all) + "/" + c.ch01);
        // Both preferences are set in each case, because the values of the case before would
        // otherwise still hold.
        m_game.m_preferences->SetValue("unlocked_all", c.all);
        m_game.m_preferences->SetValue("unlocked_ch01", c.ch01);
        std::vector<st_ChapterRecord> chapters;
        Saves().GetUnlockedChapters(chapters);
        std::string ids;
        for (const st_ChapterRecord& chapter : chapters)
        {
            ids += (ids.empty() ? "" : " ") + chapter.id;
            EXPECT_TRUE(chapter.unlocked);
            EXPECT_EQ(chapter.title, chapter.id == "ch01" ? ch01Title : "fx02_title") << "the key without an entry";
        }
        EXPECT_EQ(ids, c.expected);
    }
    Saves().UnlockChapter("fx02");
    // The last case left this at "true", which would list both chapters and hide whether
    // UnlockChapter had any effect. With it emptied, only fx02 can remain.
    m_game.m_preferences->SetValue("unlocked_all", "");
    std::vector<st_ChapterRecord> chapters;
    Saves().GetUnlockedChapters(chapters);
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].id, "fx02");
}

TEST_F(SaveGameTest, SaveOfTheEarlierBuildLoadsAndItsGlobalsSurviveAnotherSaveByteForByte)
{
    // Read and written in binary, so that the line ends and the UTF-8 bytes reach the save folder
    // unchanged.
    const std::string legacy = ReadFile(std::string(VREL_SOURCE_DIR) + "/tests/assets/data/legacy/savegame0.vsg");
    ASSERT_FALSE(legacy.empty());
    WriteSaveFile("savegame0.vsg", legacy);
    Saves().Init();
    ASSERT_NE(Slot("savegame0.vsg"), nullptr);
    // A copy, because its name is used again after the save below has replaced the slot.
    const st_SaveGameEntry old = *Slot("savegame0.vsg");
    EXPECT_EQ(old.name, "Am Brunnen \xC3\x96lm\xC3\xBChle");
    EXPECT_EQ(old.section, "Marktplatz");
    EXPECT_EQ(old.dateTime.time, -123456789);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the loaded clock is compared with the same
    // number.
    EXPECT_EQ(old.played, 3725);
    EXPECT_EQ(old.difficulty, 2);

    // The comparison runs inside Lua, where a string never equals a number: '42' fails if it comes
    // back as the number 42. The doubled backslashes leave the escape for Lua to read.
    const char* const sameValues[] = {
        "_globals.umlaut == '\xC3\x96lm\xC3\xBChle'", "_globals.lines == 'one\\ntwo'",
        "_globals.crlf == 'a\\r\\nb'", "_globals.cr == 'x\\ry'", "_globals.blanks == '   '",
        "_globals.runs == 'a  b   c'", "_globals.padded == ' 7'", "_globals.edges == ' both '",
        "_globals.empty == ''", "_globals.numberlike == '42'", "_globals.quote == 'say \"hi\" \\'there\\''",
        "_globals.lt == 'a < b > c'", "_globals.amp == 'fish & chips'", "_globals.ref == '&#x41;'",
        "_globals.list[4].deep.deeper == 'bottom'", "_globals.third == 0.3333333333333333",
        "_globals.flags.open == true and _globals.flags.shut == false",
    };
    // The first pass loads the old file and saves it again; the second loads that new file and
    // must find the same values.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "the earlier build's file" : "saved again by this build");
        st_SaveGameEntry entry = *Slot("savegame0.vsg");
        ASSERT_TRUE(Saves().LoadEntry(entry));
        for (const char* expression : sameValues)
            EXPECT_EQ(Value(expression), "boolean:true") << expression;
        EXPECT_EQ(static_cast<int>(cl_GameTime::GetSingletonPtr()->GetTime()), 3725);
        if (round == 0)
        {
            // Writes over savegame0.vsg, so the lookup at the top of the next pass finds the new
            // file.
            ASSERT_TRUE(Saves().SaveToSlot(0, old.name));
            // Emptied so that the second pass cannot succeed on values left over from the first.
            ASSERT_TRUE(Lua("_globals = {}"));
        }
    }
}
