// The main menu without a scene: reading the section "mainmenu", the video
// modes, the generated rows, the events, the typing of a save name, the page
// history, the hover rule and the colours a page is drawn in.
#include "MainMenuDoubles.h"

#include "common/XmlHelpers.h"
#include "support/LogCapture.h"
#include "gui/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Connects a menu to the two doubles. GoogleTest builds a new fixture for every test, so pages,
// preferences and recorded calls do not carry over from one test to the next.
class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_menu.SetHost(&m_host);
        m_menu.SetPainter(&m_painter);
    }

    // Wraps the body in the root element and lets the menu read it. The document is gone when this
    // returns, so what the tests look at later has to be held by the menu itself. A failed
    // assertion leaves this function but not the test that called it.
    void Parse(const std::string& body)
    {
        pugi::xml_document document;
        ASSERT_TRUE(ParseXml(document, "<mainmenu>" + body + "</mainmenu>"));
        m_menu.Parse(document.first_child(), "GAMEDATA", false);
    }

    /** The page's entry whose event is the given one. */
    st_MenuEntry* EntryWithEvent(const Ogre::String& page, const Ogre::String& event)
    {
        // The first match wins. The pointer leads into the page itself, so it has to be fetched
        // again once the page has been refilled.
        for (st_MenuEntry& entry : m_menu.GetPage(page))
        {
            if (entry.event == event)
                return &entry;
        }
        return nullptr;
    }

    // Texts of the generated rows in page order. Entries that come from the XML, such as the save
    // button, are left out, so a test can compare the list by itself.
    std::vector<std::string> RowTexts(const Ogre::String& page)
    {
        std::vector<std::string> texts;
        for (const st_MenuEntry& entry : m_menu.GetPage(page))
        {
            if (entry.generated)
                texts.push_back(entry.item.text);
        }
        return texts;
    }

    // Members are destroyed in reverse order: the menu goes first, while the host and painter
    // whose addresses it was given still exist.
    cl_MenuHostDouble m_host;
    cl_RecordingPainter m_painter;
    cl_MainMenu m_menu;
};

// ---- The description ---------------------------------------------------------------------

TEST_F(MainMenuTest, ColoursReadFourNumbersAnUnreadableOneIsBlackAMissingOneStays)
{
    // The selected colour has three numbers and gets an alpha of 1; the inactive colour is left
    // out so that its initial value shows.
    Parse("<fontcolor>0.2 0.4 0.6 0.8</fontcolor><highlightfontcolor>green</highlightfontcolor>"
          "<selectedfontcolor>1 1 0</selectedfontcolor>");
    EXPECT_EQ(m_menu.GetNormalColour(), Ogre::ColourValue(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(m_menu.GetHighlightColour(), Ogre::ColourValue::Black);
    EXPECT_EQ(m_menu.GetSelectedColour(), Ogre::ColourValue(1, 1, 0, 1));
    EXPECT_EQ(m_menu.GetInactiveColour(), Ogre::ColourValue(0, 0, 0, 0.5f)) << "missing: as it was";
}

TEST_F(MainMenuTest, ASettingSelectsTheLastChoiceMatchingItsPreference)
{
    struct st_Case
    {
        const char* preference;
        int current;
    };
    // Choices 1 and 2 share the value "b", and the later one wins. An empty preference gives 0
    // although choice 3 has an empty value, so it does not count as a match; "zzz" matches nothing
    // and gives 0 too.
    const st_Case cases[] = {{"b", 2}, {"a", 0}, {"", 0}, {"zzz", 0}};
    for (const st_Case& c : cases)
    {
        // The preference has to be in place before the section is read, because the current choice
        // is picked during the reading.
        m_host.preferences["quality"] = c.preference;
        Parse("<settings><set name='q' preference='quality'>"
              "<value preferencevalue='a'>A</value><value preferencevalue='b'>B1</value>"
              "<value preferencevalue='b'>B2</value><value>none</value></set></settings>");
        const st_MenuSetting& setting = m_menu.GetSettings()["q"];
        EXPECT_EQ(setting.current, c.current) << c.preference;
        EXPECT_EQ(setting.preference, "quality");
        // Still four after the same set has been read several times: reading it again replaces the
        // choices instead of adding to them.
        ASSERT_EQ(setting.choices.size(), 4u);
        EXPECT_EQ(setting.choices[3].value, "") << "a value without preferencevalue";
    }
}

TEST_F(MainMenuTest, EntriesReadTheirAttributesAndAPageReadAgainIsReplaced)
{
    Parse("<page id='p'><entry left='0.5' top='0.25' align='center' event='page:p' isEditable='true'>One</entry>"
          "<entry align='right' isImage='true' fontsize='0.05' width='0.1' height='x'>mat</entry>"
          "<entry align='Center' isDynamic='TRUE'>Three</entry></page>");
    MenuPage& page = m_menu.GetPage("p");
    ASSERT_EQ(page.size(), 3u);
    EXPECT_FLOAT_EQ(page[0].item.x, 0.5f);
    EXPECT_FLOAT_EQ(page[0].item.y, 0.25f);
    // Alignment is 1 for "center" and 2 for "right"; a missing or unknown word leaves it at 0.
    EXPECT_EQ(page[0].item.alignment, 1);
    EXPECT_FLOAT_EQ(page[0].item.charHeight, 0.1f) << "default";
    EXPECT_TRUE(page[0].editable);
    EXPECT_EQ(page[0].event, "page:p");
    EXPECT_EQ(page[1].item.alignment, 2);
    EXPECT_TRUE(page[1].item.isImage);
    EXPECT_EQ(page[1].item.text, "mat");
    EXPECT_FLOAT_EQ(page[1].item.charHeight, 0.05f);
    EXPECT_FLOAT_EQ(page[1].item.width, 0.1f);
    EXPECT_FLOAT_EQ(page[1].item.height, 0.0f) << "unreadable: 0";
    EXPECT_EQ(page[2].item.alignment, 0) << "comparisons are exact";
    EXPECT_EQ(page[2].dynamicKey, "") << "only \"true\" is true";

    // One entry follows three, so a size of 4 would mean that the second reading had appended to
    // the page. With isDynamic spelled exactly, the entry's text becomes its dynamic key.
    Parse("<page id='p'><entry isDynamic='true'>Four</entry></page>");
    ASSERT_EQ(m_menu.GetPage("p").size(), 1u);
    EXPECT_EQ(m_menu.GetPage("p")[0].dynamicKey, "Four");
}

TEST_F(MainMenuTest, VideoModesKeepWideModesOfMoreThanSixteenBitsAndFourSmoothings)
{
    Ogre::ConfigOptionMap options;
    // Just the last mode passes both conditions: 800 is too narrow, and 1024 is wide enough, as
    // the list without depths further down shows, but has 16 bits.
    options["Video Mode"].possibleValues = {"800 x 600 @ 32-bit colour", "1024 x 768 @ 16-bit colour",
                                            "1280 x 1024 @ 32-bit colour"};
    options["Video Mode"].currentValue = "1280 x 1024 @ 32-bit colour";
    // Six values are offered and the first four are kept, so "8" is the last choice and the
    // current "4" has index 2.
    options["FSAA"].possibleValues = {"0", "2", "4", "8", "16", "32"};
    options["FSAA"].currentValue = "4";
    m_menu.FillVideoModesFrom(options);
    const st_MenuSetting& resolution = m_menu.GetSettings()["_resolution"];
    ASSERT_EQ(resolution.choices.size(), 1u);
    EXPECT_EQ(resolution.choices[0].display, "1280 x 1024");
    // The display loses the part from the "@" on, while the value keeps the full string, as it has
    // to match the option and the preference exactly.
    EXPECT_EQ(resolution.choices[0].value, "1280 x 1024 @ 32-bit colour");
    EXPECT_EQ(resolution.preference, "resolution");
    const st_MenuSetting& smooth = m_menu.GetSettings()["_smooth"];
    ASSERT_EQ(smooth.choices.size(), 4u);
    EXPECT_EQ(smooth.choices[3].value, "8");
    EXPECT_EQ(smooth.choices[1].display, "$FSAA_2$") << "no localizer: the token stays";
    EXPECT_EQ(smooth.current, 2);
    EXPECT_EQ(smooth.preference, "FSAA");

    // GL writes "%4d x %4d" without a colour depth: the padding stays in the display.
    options["Video Mode"].possibleValues = {" 800 x  600", "1024 x  768", "1280 x 1024"};
    options["Video Mode"].currentValue = "1280 x 1024";
    m_menu.FillVideoModesFrom(options);
    const st_MenuSetting& gl = m_menu.GetSettings()["_resolution"];
    ASSERT_EQ(gl.choices.size(), 2u);
    EXPECT_EQ(gl.choices[0].display, "1024 x  768");
    // The index counts the modes that were kept: 1280 is third in the options but second in the
    // setting, because 800 was dropped.
    EXPECT_EQ(gl.current, 1);
}

// ---- Generated rows ------------------------------------------------------------------

TEST_F(MainMenuTest, SaveAndLoadRowsFollowTheSlotsTheOffsetAndThePageLength)
{
    struct st_Case
    {
        int slots;
        int offset;
        std::vector<std::string> save;
        std::vector<std::string> load;
        int clampedOffset;
    };
    // In the save list the empty row takes position 0 and slot i position i + 1; in the load list
    // slot i is at position i. With 5 slots an offset of 12 is clamped to 4, so saving starts at
    // slot3 and loading at slot4. Nine slots show the page length: eight rows, which in the save
    // list means the empty row and slot0 to slot6. Without slots the offset falls back to 0.
    const st_Case cases[] = {
        {6, 0, {"$_empty_slot$", "slot0", "slot1", "slot2", "slot3", "slot4", "slot5"},
         {"slot0", "slot1", "slot2", "slot3", "slot4", "slot5"}, 0},
        {9, 0, {"$_empty_slot$", "slot0", "slot1", "slot2", "slot3", "slot4", "slot5", "slot6"},
         {"slot0", "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7"}, 0},
        {5, 12, {"slot3", "slot4"}, {"slot4"}, 4},
        {0, 3, {"$_empty_slot$"}, {}, 0},
    };
    Parse("<page id='SaveGame'><entry event='savegame'>Save</entry></page>");
    for (const st_Case& c : cases)
    {
        m_host.MakeSlots(c.slots);
        m_menu.SetListOffset(c.offset);
        m_menu.FillSaveList();
        EXPECT_EQ(m_menu.GetListOffset(), c.clampedOffset) << c.slots;
        // Filling the save list has already clamped the offset. It is set back to the raw value so
        // that the load list has to clamp it as well.
        m_menu.SetListOffset(c.offset);
        m_menu.FillLoadList();
        EXPECT_EQ(RowTexts("SaveGame"), c.save) << c.slots << " slots from " << c.offset;
        EXPECT_EQ(RowTexts("LoadGame"), c.load) << c.slots << " slots from " << c.offset;
    }
    // Built twice, the page keeps its own entry once and its rows once.
    m_host.MakeSlots(2);
    m_menu.FillSaveList();
    m_menu.FillSaveList();
    // Four entries: the page's own, the empty row, slot0 and slot1. That puts the row of slot0 at
    // index 2.
    EXPECT_EQ(m_menu.GetPage("SaveGame").size(), 4u);
    const st_MenuEntry& row = m_menu.GetPage("SaveGame")[2];
    EXPECT_EQ(row.event, "selectgame:0");
    EXPECT_TRUE(row.editable);
    EXPECT_FLOAT_EQ(row.item.y, 0.27f);
    EXPECT_FLOAT_EQ(row.item.x, 0.525f);
    EXPECT_EQ(row.item.alignment, 1);
    EXPECT_EQ(row.dynamicKey, "slot0");
}

TEST_F(MainMenuTest, TheChapterListShowsTheUnlockedChaptersAndMarksTheSelectedOne)
{
    m_host.chapters = {{"ch01", "Der Markt", true}, {"ch02", "Die Gasse", true}};
    m_menu.OpenPage("NewGame");
    EXPECT_EQ(RowTexts("NewGame"), (std::vector<std::string>{"Der Markt", "Die Gasse"}));
    // Both rows are checked afterwards, so marking every row would fail as well as marking none.
    m_menu.HandleEvent("selectchapter:ch02", false);
    EXPECT_FALSE(EntryWithEvent("NewGame", "selectchapter:ch01")->selected);
    EXPECT_TRUE(EntryWithEvent("NewGame", "selectchapter:ch02")->selected);
}

TEST_F(MainMenuTest, AnEntryOpeningAMissingPageIsReportedOnceWithItsRowAndTheBookStaysUsable)
{
    // The capture has to exist before the parsing, since the missing page is reported while the
    // description is read.
    cl_LogCapture log;
    Parse("<page id='MainPage'>\n<entry event='page:Nowhere'>Nirgends</entry>\n<entry event='page:MainPage'>Hier</entry>"
          "</page>");
    EXPECT_EQ(log.Count("'Nowhere'"), 1) << log.Complaints();
    EXPECT_EQ(log.Count("row 2"), 1) << log.Complaints();
    const std::string complaints = log.Complaints();
    // A single line break in the whole log means a single message, so the entry that leads to the
    // existing MainPage is not reported.
    EXPECT_EQ(std::count(complaints.begin(), complaints.end(), '\n'), 1) << complaints;
    m_menu.OpenPage("MainPage");
    // A page without a description still enters the history, so "back" has something to leave and
    // returns to MainPage.
    m_menu.HandleEvent("page:Nowhere", false);
    EXPECT_EQ(m_menu.GetHistory().back(), "Nowhere") << "an empty page opens";
    m_menu.HandleEvent("back", false);
    EXPECT_EQ(m_menu.GetHistory().back(), "MainPage");
}

// ---- Dynamic entries -----------------------------------------------------------------

TEST_F(MainMenuTest, SlotEntriesReadTheSelectedSlotAndAreEmptyWithoutOne)
{
    m_host.MakeSlots(2);
    // Difficulty 1 reads as hard; slot0 keeps its initial value and reads as normal.
    m_host.slots[1].difficulty = 1;
    m_host.chapters = {{"ch01", "Der Markt", true}};
    Parse("<page id='LoadGame'><entry isDynamic='true'>sg_title</entry><entry isDynamic='true'>sg_illu</entry>"
          "<entry isDynamic='true'>sg_difficulty</entry><entry isDynamic='true'>sg_chapter_title</entry></page>");
    struct st_Case
    {
        int selected;
        std::vector<std::string> texts;
    };
    // The selections without a slot follow the filled ones, so their empty texts also show that
    // the earlier texts are cleared. With two slots, 2 is the first index past the end.
    const st_Case cases[] = {
        {1, {"slot1", "chapter_illu_ch01", "_difficulty_hard", "ch01_title - ch01_subtitle"}},
        {0, {"slot0", "chapter_illu_ch01", "_difficulty_normal", "ch01_title - ch01_subtitle"}},
        {-1, {"", "", "", ""}},
        {2, {"", "", "", ""}}, // past the list: an empty slot, not a read past its end
        {7, {"", "", "", ""}},
    };
    for (const st_Case& c : cases)
    {
        m_menu.HandleEvent("selectgame:" + std::to_string(c.selected), false);
        std::vector<std::string> texts;
        for (st_MenuEntry& entry : m_menu.GetPage("LoadGame"))
        {
            m_menu.FillDynamicEntries(entry);
            texts.push_back(entry.item.text);
        }
        EXPECT_EQ(texts, c.texts) << c.selected;
    }
}

TEST_F(MainMenuTest, DynamicKeysFillTextsFlagsAndArrows)
{
    Parse("<settings><set name='sub'><value preferencevalue='true'>an</value>"
          "<value preferencevalue='false'>aus</value></set></settings>"
          "<page id='p'><entry isDynamic='true'>difficulty</entry><entry isDynamic='true'>current:sub</entry>"
          "<entry isDynamic='true'>current:nothing</entry><entry isDynamic='true'>sg_quickload</entry>"
          "<entry isDynamic='true'>pref_save</entry><entry isDynamic='true'>sg_load_game</entry>"
          "<entry isDynamic='true' isImage='true'>mm_arrow_up</entry></page>");
    // The choice is set directly, without an event or a preference; "current:sub" then shows the
    // display text of choice 1, "aus".
    m_menu.GetSettings()["sub"].current = 1;
    m_menu.SetDifficulty(1);
    MenuPage& page = m_menu.GetPage("p");
    // The flag has to be set before the filling, because the name of the arrow's image depends on
    // it.
    page[6].highlighted = true;
    for (st_MenuEntry& entry : page)
        m_menu.FillDynamicEntries(entry);
    EXPECT_EQ(page[0].item.text, "_difficulty_hard");
    EXPECT_EQ(page[1].item.text, "aus");
    EXPECT_EQ(page[2].item.text, "current:nothing") << "no such setting: the text stays";
    EXPECT_TRUE(page[3].inactive) << "no autosave";
    EXPECT_EQ(page[3].item.text, "$_resume_game$");
    EXPECT_TRUE(page[4].inactive) << "preferences unchanged";
    EXPECT_TRUE(page[5].inactive) << "no slot";
    EXPECT_EQ(page[6].item.text, "mm_pfeil_rauf_selected");

    // The same entries are filled a second time with the host's answers turned round. This works
    // only if the dynamic key outlives the first filling and the inactive flag can be cleared
    // again.
    m_host.autosave = true;
    m_host.preferencesChanged = true;
    m_host.MakeSlots(1);
    // Here -1 reads as easy, while "startgame" treats the same value as no difficulty chosen.
    m_menu.SetDifficulty(-1);
    page[6].highlighted = false;
    for (st_MenuEntry& entry : page)
        m_menu.FillDynamicEntries(entry);
    EXPECT_EQ(page[0].item.text, "_difficulty_easy");
    EXPECT_FALSE(page[3].inactive);
    EXPECT_FALSE(page[4].inactive);
    EXPECT_FALSE(page[5].inactive);
    EXPECT_EQ(page[6].item.text, "mm_pfeil_rauf_normal");
}

// ---- Events --------------------------------------------------------------------------

TEST_F(MainMenuTest, DifficultyAlternatesWhateverTheText)
{
    const std::pair<int, const char*> cases[] = {{0, "next"}, {1, "next"}, {0, "foo"}, {1, "foo"}, {0, ""}};
    for (const auto& c : cases)
    {
        m_menu.SetDifficulty(c.first);
        m_menu.HandleEvent(Ogre::String("difficulty:") + c.second, false);
        // 1 - c.first turns 0 into 1 and 1 into 0; the formula holds for these two starting values
        // and not for -1.
        EXPECT_EQ(m_menu.GetDifficulty(), 1 - c.first) << c.first << " " << c.second;
    }
}

TEST_F(MainMenuTest, SelectGameTakesNumbersOnly)
{
    // The order matters, as the selection carries over from case to case: "abc" is no number and
    // leaves the 3 chosen just before. An empty text does count and gives 0, and "12x" is read up
    // to the first character that is no digit.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"abc", 3}, {"-1", -1}, {"0", 0}, {"", 0}, {"12x", 12}};
    for (const auto& c : cases)
    {
        m_menu.HandleEvent(Ogre::String("selectgame:") + c.first, false);
        EXPECT_EQ(m_menu.GetSelectedSave(), c.second) << c.first;
    }
}

TEST_F(MainMenuTest, ASettingCyclesWithWrapBackwardsOnTheRightButtonAndSetsItsPreference)
{
    Parse("<settings><set name='_sub' preference='subtitle'><value preferencevalue='true'>an</value>"
          "<value preferencevalue='false'>aus</value><value preferencevalue='auto'>auto</value></set></settings>");
    // Starting at choice 0 of three, the left button goes to 1, 2 and round to 0; the right button
    // goes round to 2 and back to 1.
    const std::pair<bool, int> steps[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}};
    for (const auto& step : steps)
    {
        m_menu.HandleEvent("change:_sub", step.first);
        EXPECT_EQ(m_menu.GetSettings()["_sub"].current, step.second);
    }
    // The last step ended on choice 1, whose value is "false".
    EXPECT_EQ(m_host.preferences["subtitle"], "false");
    // The number of calls is compared rather than the list's content, as the steps above have
    // already recorded their own.
    const size_t calls = m_host.calls.size();
    m_menu.HandleEvent("change:nothing", false);
    EXPECT_EQ(m_host.calls.size(), calls) << "an unknown setting does nothing";
}

TEST_F(MainMenuTest, TheMenuLeavesForTheGameOnlyWithAGameToEnter)
{
    m_host.chapters = {{"ch01", "Der Markt", true}};
    m_host.MakeSlots(2);
    struct st_Case
    {
        const char* event;
        int selectedSave;
        bool autosave;
        std::vector<int> states;
        std::vector<std::string> calls;
    };
    // The lists are compared whole and in order: the minigame stops before a game is loaded or
    // started, and the autosave is made before quitting. An empty list means the host was asked
    // for nothing. With two slots, index 2 is just past the end and is refused like -1. "autoload"
    // does not change the state itself, while "newgame:ch01" starts with the menu's initial
    // difficulty, 0.
    const st_Case cases[] = {
        {"loadgame", 1, false, {3}, {"stopminigame", "load 1"}},
        {"loadgame", 2, false, {}, {}},
        {"loadgame", -1, false, {}, {}},
        {"startgame", 0, false, {}, {}}, // "chapter1": not a chapter of this data
        {"newgame", 0, false, {}, {}},
        {"newgame:ch09", 0, false, {}, {}},
        {"newgame:ch01", 0, false, {3}, {"stopminigame", "start ch01 0"}},
        {"autoload", 0, false, {}, {}},
        {"autoload", 0, true, {}, {"loadautosave"}},
        {"resumegame", 0, false, {3}, {}},
        {"quitgame", 0, false, {}, {"autosave", "quit"}},
        {"nothing", 0, false, {}, {}},
    };
    for (const st_Case& c : cases)
    {
        m_host.states.clear();
        m_host.calls.clear();
        m_host.autosave = c.autosave;
        // This runs after the lists are cleared, so the comparison also shows that selecting a
        // slot records no state and no call.
        m_menu.HandleEvent("selectgame:" + std::to_string(c.selectedSave), false);
        m_menu.HandleEvent(c.event, false);
        EXPECT_EQ(m_host.states, c.states) << c.event << " " << c.selectedSave;
        EXPECT_EQ(m_host.calls, c.calls) << c.event << " " << c.selectedSave;
    }
    m_host.calls.clear();
    // The chapter and the difficulty are chosen by separate events and meet in "startgame": the
    // difficulty goes from 0 to 1, hence "start ch01 1".
    m_menu.HandleEvent("selectchapter:ch01", false);
    m_menu.HandleEvent("difficulty:next", false);
    m_menu.HandleEvent("startgame", false);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"stopminigame", "start ch01 1"}));
    m_menu.SetDifficulty(-1);
    // The earlier start left a 3 in the list. Once it is cleared, the comparison shows that state
    // 7 comes in place of 3, not after it.
    m_host.states.clear();
    m_menu.HandleEvent("startgame", false);
    EXPECT_EQ(m_host.states, std::vector<int>{7}) << "no difficulty chosen";
}

TEST_F(MainMenuTest, PreferencesOpenWithTheStoredValuesOfTheSettingsPreferences)
{
    Parse("<settings><set name='_sub' preference='subtitle'><value preferencevalue='true'>an</value>"
          "<value preferencevalue='false'>aus</value></set></settings>"
          "<page id='Preferences'><entry event='exitconfig'>Back</entry></page>");
    Ogre::ConfigOptionMap options;
    options["Video Mode"].possibleValues = {"1024 x  768", "1280 x 1024"};
    options["Video Mode"].currentValue = "1024 x  768";
    m_menu.FillVideoModesFrom(options);
    // The resolution has to be written with the same two spaces as the mode, since it is matched
    // as a whole string.
    m_host.preferences = {{"subtitle", "true"}, {"resolution", "1024 x  768"}};
    // Leaving the page without saving brings back the stored map. Without this copy the map would
    // be empty and the reload would lose both preferences.
    m_host.stored = m_host.preferences;
    m_menu.OpenPage("MainPage");
    m_menu.OpenPage("Preferences");
    m_menu.HandleEvent("change:_resolution", false);
    // With two choices, going back from 0 wraps to 1, so the right button also ends on "false".
    m_menu.HandleEvent("change:_sub", true);
    EXPECT_EQ(m_host.preferences["resolution"], "1280 x 1024");
    EXPECT_EQ(m_host.preferences["subtitle"], "false");
    m_menu.HandleEvent("exitconfig", false);
    EXPECT_EQ(m_host.preferences["subtitle"], "true") << "thrown away";
    // Opening the page reads the preferences into the settings again; both settings had been moved
    // to choice 1 and have to be back at 0.
    m_menu.OpenPage("Preferences");
    EXPECT_EQ(m_menu.GetSettings()["_resolution"].current, 0) << "read by its preference, not its name";
    EXPECT_EQ(m_menu.GetSettings()["_sub"].current, 0);
}

// ---- Typing --------------------------------------------------------------------------

class MainMenuTypingTest : public MainMenuTest
{
protected:
    void SetUp() override
    {
        // The base connects the host and the painter, which the parsing and opening below rely on.
        MainMenuTest::SetUp();
        // The slots have to exist before the page is opened, because opening builds the rows from
        // them.
        m_host.MakeSlots(3);
        Parse("<page id='SaveGame'><entry event='savegame' left='0.1' top='0.9' width='0.2'>Speichern</entry></page>");
        // Opening MainPage first gives the history MainPage_left, MainPage, SaveGame_left,
        // SaveGame, which puts SaveGame at index 3, the texture Click hovers.
        m_menu.OpenPage("MainPage");
        m_menu.OpenPage("SaveGame");
    }

    /** Hovers the entry on the right-hand page "SaveGame" (texture 3) and releases the button. */
    void Click(const st_MenuEntry* entry, int button = 0)
    {
        ASSERT_NE(entry, nullptr);
        // LeftEdge turns the anchor into the left edge of the box, and half the width leads to its
        // middle: a row centred on 0.525 is hit at u = 0.525. The width is the one written back by
        // the last drawing, so the page must have been drawn before.
        const float u = cl_RttCanvas::LeftEdge(entry->item.x, entry->item.width, entry->item.alignment) + entry->item.width / 2;
        const float v = entry->item.y + entry->item.charHeight / 2;
        // Hovering comes first, since the release acts on the entry found under the pointer.
        m_menu.HoverAt(3, u, v);
        m_menu.MouseReleased(button);
    }

    // The row for a new save carries the index -1. It is looked up on every call, so the result
    // also fits after the list has been rebuilt.
    st_MenuEntry* NewSlotRow() { return EntryWithEvent("SaveGame", "selectgame:-1"); }
};

TEST_F(MainMenuTypingTest, TypedTextStopsAtThirtyThreeCharactersAnUmlautCountingOnce)
{
    Click(NewSlotRow());
    ASSERT_TRUE(m_menu.IsEditing());
    EXPECT_EQ(NewSlotRow()->item.text, "_");
    // The umlaut is written as its two UTF-8 bytes, so the test does not depend on the encoding of
    // the source file.
    m_menu.TypeText("M\xc3\xa4rkte");
    EXPECT_EQ(NewSlotRow()->item.text, "M\xc3\xa4rkte_");
    // Six characters are in already, so 27 of the 40 fit: 6 + 27 = 33. The rest are dropped, and
    // the cursor stays at the end.
    for (int i = 0; i < 40; ++i)
        m_menu.TypeText("x");
    EXPECT_EQ(NewSlotRow()->item.text, "M\xc3\xa4rkte" + std::string(27, 'x') + "_");
    m_menu.TypeText("yz");
    // In bytes: 7 for the first six characters, 27 for the x's and 1 for the cursor make 35.
    EXPECT_EQ(NewSlotRow()->item.text.size(), 35u) << "33 characters and the cursor, one of them two bytes";
}

TEST_F(MainMenuTypingTest, BackspaceRemovesACharacterButNeverTheCursor)
{
    Click(NewSlotRow());
    m_menu.TypeText("a\xc3\xbc");
    // One press removes both bytes of the umlaut; taking just one would leave a broken character
    // before the cursor.
    m_menu.KeyPressed(14);
    EXPECT_EQ(NewSlotRow()->item.text, "a_");
    // One character is left for two presses, so the second finds nothing but the cursor and must
    // leave it.
    m_menu.KeyPressed(14);
    m_menu.KeyPressed(14);
    EXPECT_EQ(NewSlotRow()->item.text, "_");
    // Another key code adds nothing; characters come in through TypeText.
    m_menu.KeyPressed(30);
    EXPECT_EQ(NewSlotRow()->item.text, "_");
}

TEST_F(MainMenuTypingTest, TheTypedNameIsSavedAndTheRowShowsItsOldText)
{
    Click(NewSlotRow());
    m_menu.TypeText("Markt");
    // Clicking another entry ends the typing before the save runs. The name is taken without its
    // cursor, and the row gets its old text back, since the double adds no slot.
    Click(EntryWithEvent("SaveGame", "savegame"));
    EXPECT_FALSE(m_menu.IsEditing());
    EXPECT_EQ(m_menu.GetPendingSaveName(), "Markt");
    EXPECT_EQ(m_host.calls.back(), "save -1 Markt");
    EXPECT_EQ(NewSlotRow()->item.text, "$_empty_slot$");
    EXPECT_EQ(m_menu.GetHistory().size(), 2u) << "saved, the previous page shows again";
}

TEST_F(MainMenuTypingTest, AnUntypedSaveIsNamedNewgameAndAnOldRowKeepsItsTitle)
{
    Click(NewSlotRow());
    // Nothing was typed, so the name falls back to "newgame" instead of being empty or just the
    // cursor.
    Click(EntryWithEvent("SaveGame", "savegame"));
    EXPECT_EQ(m_host.calls.back(), "save -1 newgame");

    // The save has closed the page, so it has to be opened again for the second half.
    m_menu.OpenPage("SaveGame");
    Click(EntryWithEvent("SaveGame", "selectgame:1"));
    EXPECT_FALSE(m_menu.IsEditing()) << "not selected: the click selects it";
    EXPECT_EQ(m_menu.GetSelectedSave(), 1);
    Click(EntryWithEvent("SaveGame", "savegame"));
    EXPECT_EQ(m_host.calls.back(), "save 1 slot1");
}

TEST_F(MainMenuTypingTest, AClickOnNothingPlaysOnlyTheFailSound)
{
    // Opening the pages in SetUp has already played sounds, which would hide the one expected
    // here.
    m_host.sounds.clear();
    const auto calls = m_host.calls;
    const auto history = m_menu.GetHistory();
    // The point is within the height of the save entry, 0.9 to 1.0, but to the right of it: nine
    // characters at the default height measure 0.45, so the entry ends at 0.1 + 0.45 = 0.55.
    m_menu.HoverAt(3, 0.99f, 0.99f);
    m_menu.MouseReleased(0);
    EXPECT_EQ(m_host.sounds, std::vector<std::string>{"common\\menue_klick_fail"});
    EXPECT_EQ(m_host.calls, calls);
    EXPECT_EQ(m_menu.GetHistory(), history);
}

TEST_F(MainMenuTypingTest, AWheelScrollEndsTheTypingBeforeTheListIsRebuilt)
{
    // Twelve slots and the empty row are more than the eight rows a page shows, so there is
    // something to scroll. The page is closed and opened again because its rows were built from
    // three slots.
    m_host.MakeSlots(12);
    m_menu.OpenPage("last");
    m_menu.OpenPage("SaveGame");
    Click(NewSlotRow());
    m_menu.TypeText("Gasse");
    m_menu.MouseMoved(0.5f, 0.5f, 120.0f);
    EXPECT_FALSE(m_menu.IsEditing());
    // Scrolling replaces the rows, so the pointer to the edited one has to be given up first;
    // otherwise the next character would be written to a row that no longer exists.
    EXPECT_EQ(m_menu.GetEditEntry(), nullptr);
    EXPECT_EQ(m_menu.GetPendingSaveName(), "Gasse");
    // Typed after the end of the editing, this must reach no row. The name itself is kept as the
    // pending one.
    m_menu.TypeText("x");
    for (const st_MenuEntry& entry : m_menu.GetPage("SaveGame"))
        EXPECT_EQ(entry.item.text.find("Gasse"), Ogre::String::npos) << entry.item.text;
    m_menu.MouseMoved(0.5f, 0.5f, -120.0f);
    EXPECT_EQ(m_menu.GetListOffset(), 1) << "wheel down runs offsetgamelist:1";
    m_menu.MouseMoved(0.5f, 0.5f, 120.0f);
    EXPECT_EQ(m_menu.GetListOffset(), 0);
}

// ---- History, hover and colours ------------------------------------------------------

TEST_F(MainMenuTest, TheHistoryKeepsTheLastTwoPagePairs)
{
    struct st_Step
    {
        const char* open;
        std::vector<std::string> history;
        bool forward;
    };
    // Every page enters together with its left-hand page. Opening one that is already in the
    // history adds nothing, and a third page pushes out the oldest pair. "last" drops the newest
    // pair and flips backwards, but a single pair stays and the flip counts as forward, as the
    // second step shows.
    const st_Step steps[] = {
        {"MainPage", {"MainPage_left", "MainPage"}, true},
        {"last", {"MainPage_left", "MainPage"}, true},
        {"Preferences", {"MainPage_left", "MainPage", "Preferences_left", "Preferences"}, true},
        {"Preferences", {"MainPage_left", "MainPage", "Preferences_left", "Preferences"}, true},
        {"MainPage", {"MainPage_left", "MainPage", "Preferences_left", "Preferences"}, true},
        {"NewGame", {"Preferences_left", "Preferences", "NewGame_left", "NewGame"}, true},
        {"last", {"Preferences_left", "Preferences"}, false},
    };
    for (const st_Step& step : steps)
    {
        // Cleared for every step, so the check below expects exactly one page sound per opening,
        // even where the history does not change.
        m_host.sounds.clear();
        m_menu.OpenPage(step.open);
        EXPECT_EQ(m_menu.GetHistory(), step.history) << step.open;
        EXPECT_EQ(m_menu.IsFlipForward(), step.forward) << step.open;
        EXPECT_EQ(m_host.sounds, std::vector<std::string>{"common\\blaettern\\01"}) << step.open;
    }
}

TEST_F(MainMenuTest, MainPageWithALocationLoadedIsTheIngamePage)
{
    // This has to be set before the opening, when the choice between the two pages is made; the
    // history then holds the page shown, not the one asked for.
    m_host.locationLoaded = true;
    m_menu.OpenPage("MainPage");
    EXPECT_EQ(m_menu.GetHistory(), (std::vector<std::string>{"MainPageIngame_left", "MainPageIngame"}));
}

TEST_F(MainMenuTest, TheHoverLightsTheLastEntryWithAnEventUnderThePoint)
{
    Parse("<page id='MainPage'>"
          "<entry left='0.1' top='0.1' event='a'>aaaa</entry>"       // 0.1 to 0.3 wide, 0.1 to 0.2 high
          "<entry left='0.2' top='0.1' event='b'>bbbb</entry>"       // overlaps the first from 0.2
          "<entry left='0.1' top='0.5'>no event</entry>"
          "<entry left='0.5' top='0.5' align='center' event='c'>cccc</entry></page>"); // 0.4 to 0.6
    // The entries give no width, so their boxes rest on what the painter measures when the page is
    // drawn: 0.5 * 0.1 * 4 = 0.2 for four characters.
    m_menu.OpenPage("MainPage");
    struct st_Case
    {
        int texture;
        float u, v;
        const char* lit; // the event of the lit entry, "" for none
    };
    // The texture number is an index into the history, so 1 is MainPage and 0 its left-hand page.
    // At u = 0.25 both a and b are hit, and the later entry wins.
    const st_Case cases[] = {
        {1, 0.15f, 0.15f, "a"}, {1, 0.25f, 0.15f, "b"}, {1, 0.2f, 0.15f, "a"}, // on a's edge: b's box is open
        {1, 0.15f, 0.55f, ""},  {1, 0.45f, 0.55f, "c"}, {1, 0.65f, 0.55f, ""},
        {0, 0.15f, 0.15f, ""},  // the left page is another page
        {-1, 0.15f, 0.15f, ""}, // the cover "_page1" or nothing
        {3, 0.15f, 0.15f, ""},  // past the history
    };
    for (const st_Case& c : cases)
    {
        m_menu.HoverAt(c.texture, c.u, c.v);
        // The events of all lit entries are joined, so two at once would read "ab" and fail.
        std::string lit;
        for (const st_MenuEntry& entry : m_menu.GetPage("MainPage"))
        {
            if (entry.highlighted)
                lit += entry.event;
        }
        EXPECT_EQ(lit, c.lit) << c.texture << " " << c.u << " " << c.v;
    }
    // The last case left nothing lit, so the hover that follows is a change and has to cause one
    // drawing.
    m_painter.pages = 0;
    m_menu.HoverAt(1, 0.45f, 0.55f);
    EXPECT_EQ(m_painter.pages, 1) << "a change redraws its page";
    EXPECT_FALSE(m_menu.HoverAt(1, 0.46f, 0.55f));
    EXPECT_EQ(m_painter.pages, 1) << "no change, no drawing";
}

TEST_F(MainMenuTest, APageIsDrawnInTheColourOfItsEntriesFirstState)
{
    Parse("<fontcolor>0.1 0.1 0.1</fontcolor><inactivefontcolor>0.2 0.2 0.2</inactivefontcolor>"
          "<highlightfontcolor>0.3 0.3 0.3</highlightfontcolor><selectedfontcolor>0.4 0.4 0.4</selectedfontcolor>"
          "<page id='p'><entry>n</entry><entry>i</entry><entry>h</entry><entry>s</entry><entry>ihs</entry>"
          "<entry>hs</entry><entry isImage='true'>img</entry></page>");
    MenuPage& page = m_menu.GetPage("p");
    for (st_MenuEntry& entry : page)
    {
        // The letters in an entry's text name its states, so "ihs" has all three. "img" contains
        // an i as well and is excluded by name, so the image stays in the normal state.
        const Ogre::String& name = entry.item.text;
        entry.inactive = name.find('i') != Ogre::String::npos && name != "img";
        entry.highlighted = name.find('h') != Ogre::String::npos;
        entry.selected = name.find('s') != Ogre::String::npos;
    }
    m_menu.DrawPage("p", "tex");
    // Inactive comes before highlighted, and highlighted before selected: "ihs" gets 0.2 and "hs"
    // gets 0.3. The four colours are greys, so comparing the red part is enough to tell them
    // apart.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.2f, 0.3f, 0.1f};
    ASSERT_EQ(m_painter.drawn.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_FLOAT_EQ(m_painter.drawn[i].colour.r, expected[i]) << m_painter.drawn[i].text;
        EXPECT_EQ(m_painter.drawn[i].texture, "tex");
    }
    EXPECT_TRUE(m_painter.drawn[6].image);
    // One character at the default height of 0.1: 0.5 * 0.1 * 1 = 0.05.
    EXPECT_FLOAT_EQ(page[0].item.width, 0.05f) << "the drawing measures the text";
}

TEST_F(MainMenuTest, TheFirstClickOpensTheMainPageAndStartsTheZoom)
{
    m_menu.Show("");
    EXPECT_TRUE(m_menu.GetHistory().empty());
    EXPECT_FLOAT_EQ(m_menu.GetZoomDuration(), 0.0f);
    // No page is open and nothing is hovered, yet this release opens MainPage instead of counting
    // as a failed click.
    m_menu.MouseReleased(0);
    EXPECT_EQ(m_menu.GetHistory(), (std::vector<std::string>{"MainPage_left", "MainPage"}));
    EXPECT_FLOAT_EQ(m_menu.GetZoomDuration(), 1.0f);
    m_menu.Update(0.5f);
    EXPECT_NEAR(m_menu.GetZoom(), 0.645f, 1e-5f);
    // The two steps add up to 1.1 and pass the duration of 1.0. The second one ends the zoom
    // without moving it on, so the value is still that of the first.
    m_menu.Update(0.6f);
    EXPECT_FLOAT_EQ(m_menu.GetZoomDuration(), 0.0f) << "past its length the zoom stops where it is";
    EXPECT_NEAR(m_menu.GetZoom(), 0.645f, 1e-5f);
}

TEST_F(MainMenuTest, ShowAndHideAlternateAndHideBringsTheMusicBack)
{
    // Set directly, so it does not show up in the list of played music. The menu has to ask for it
    // before starting its own piece, because the host remembers just the current one.
    m_host.currentMusic = "marktmusik";
    m_menu.Show("");
    m_menu.Show("MainPage");
    EXPECT_TRUE(m_menu.GetHistory().empty()) << "a second Show does nothing";
    EXPECT_EQ(m_host.music, std::vector<std::string>{"artefaktthema"});
    m_menu.Hide();
    // A second Hide must not start the music again, which would add a third entry to the list.
    m_menu.Hide();
    EXPECT_FALSE(m_menu.IsShown());
    EXPECT_EQ(m_host.music, (std::vector<std::string>{"artefaktthema", "marktmusik"}));
}
}
