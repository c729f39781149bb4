// The main menu's filled entries: the video-mode settings, the texts filled
// before each drawing, and the generated rows of the save, load and chapter lists.
#include "gui/MainMenu.h"

#include "common/Localizer.h"
#include "common/StringHelpers.h"
#include "gui/IMainMenuHost.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// On a match, rest receives what follows the prefix, so "current:_resolution" with prefix
// "current:" gives "_resolution". Without a match it keeps its old content. A text shorter than
// the prefix simply compares unequal.
bool StartsWith(const Ogre::String& text, const char* prefix, Ogre::String* rest = nullptr)
{
    const size_t length = std::char_traits<char>::length(prefix);
    if (text.compare(0, length, prefix) != 0)
        return false;
    if (rest)
        *rest = text.substr(length);
    return true;
}

// Negative values give the easy text, 0 the normal one and anything above the hard one. The value
// -1, with which StartNewGame refuses to start a chapter, therefore still has a text to show.
const char* ByDifficulty(int difficulty, const char* easy, const char* normal, const char* hard)
{
    return difficulty < 0 ? easy : difficulty == 0 ? normal : hard;
}

/** The arrow materials by key: normal and selected form. */
struct st_ArrowKey
{
    const char* key;
    const char* normal;
    const char* selected;
};

// FillDynamicEntries searches this table only after every other key has failed to match.
const st_ArrowKey c_Arrows[] = {
    {"mm_arrow_up", "mm_pfeil_rauf_normal", "mm_pfeil_rauf_selected"},
    {"mm_arrow_down", "mm_pfeil_runter_normal", "mm_pfeil_runter_selected"},
    {"mm_arrow_left", "mm_pfeil_links_normal", "mm_pfeil_links_selected"},
    {"mm_arrow_right", "mm_pfeil_rechts_normal", "mm_pfeil_rechts_selected"},
};

constexpr float ROW_X = 0.525f;
constexpr float ROW_TOP = 0.2f;
constexpr float ROW_STEP = 0.07f;
constexpr float ROW_CHAR_HEIGHT = 0.06f;
}

bool cl_MainMenu::ReadNumber(const Ogre::String& text, int& number)
{
    // A rest that reads as a non-zero integer, or is exactly "0": "abc" and "" read as nothing.
    number = std::atoi(text.c_str());
    return number != 0 || text == "0";
}

// ---------------------------------------------------------------------------------------------
// Video modes

void cl_MainMenu::FillVideoModes()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    Ogre::RenderSystem* renderSystem = root ? root->getRenderSystem() : nullptr;
    if (renderSystem)
        FillVideoModesFrom(renderSystem->getConfigOptions());
}

// Turns the render system's options into the settings "_resolution" and "_smooth". Each option
// that exists replaces the whole setting of that name; a missing option leaves the setting as it
// was.
void cl_MainMenu::FillVideoModesFrom(const Ogre::ConfigOptionMap& options)
{
    const auto modes = options.find("Video Mode");
    if (modes != options.end())
    {
        st_MenuSetting resolution;
        resolution.preference = "resolution";
        for (const Ogre::String& value : modes->second.possibleValues)
        {
            // "1024 x 768 @ 32-bit colour" is shown as "1024 x 768", while the full string stays
            // the choice's value, because that is what gets compared and written to the
            // preference. A value without " @ " is shown whole.
            const size_t at = value.find(" @ ");
            const Ogre::String display = at == Ogre::String::npos ? value : value.substr(0, at);
            if (at != Ogre::String::npos && value.compare(at + 3, 6, "16-bit") == 0)
                continue;
            // atoi skips the blanks of GL's padded "%4d x %4d".
            const size_t by = value.find(" x ");
            // Without " x " the position is npos and the whole value goes to atoi. A text that
            // does not begin with a number gives 0 and is dropped by the width test.
            const int width = std::atoi(value.substr(0, by).c_str());
            if (width < 1024)
                continue;
            // The index is taken before the push, so it is the place this value is about to get.
            // Skipped modes do not count: if 800 x 600 is skipped and 1024 x 768 follows, the
            // latter has index 0. When the current mode itself is skipped, current stays 0.
            if (value == modes->second.currentValue)
                resolution.current = int(resolution.choices.size());
            resolution.choices.push_back({display, value});
        }
        m_settings["_resolution"] = resolution;
    }
    const auto fsaa = options.find("FSAA");
    if (fsaa != options.end())
    {
        st_MenuSetting smooth;
        smooth.preference = "FSAA";
        for (const Ogre::String& value : fsaa->second.possibleValues)
        {
            // Only the first four levels become choices. If the current level comes later in the
            // list, current stays 0.
            if (smooth.choices.size() == 4)
                break;
            if (value == fsaa->second.currentValue)
                smooth.current = int(smooth.choices.size());
            // The value becomes part of a text token, for example "$FSAA_4$", and ReplaceTokens
            // supplies the text to show.
            smooth.choices.push_back({ReplaceTokens("$FSAA_" + value + "$"), value});
        }
        m_settings["_smooth"] = smooth;
    }
}

// ---------------------------------------------------------------------------------------------
// Dynamic entries

const st_SaveGameEntry* cl_MainMenu::SelectedSlot() const
{
    // A selection past the slot list (the load page with no save at all) reads as an empty slot.
    if (!m_host || m_selectedSave < 0 || m_selectedSave >= int(m_host->GetSlots().size()))
        return nullptr;
    return &m_host->GetSlots()[m_selectedSave];
}

// Fills one of the "sg_" texts from the selected save. With no slot selected, as after choosing
// the row "selectgame:-1", each of these texts is emptied, so nothing of an earlier selection
// remains.
void cl_MainMenu::FillSlotEntry(st_MenuEntry& entry, const Ogre::String& key)
{
    const st_SaveGameEntry* slot = SelectedSlot();
    Ogre::String& text = entry.item.text;
    if (!slot)
    {
        text.clear();
        return;
    }
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    if (key == "sg_chapter_title")
    {
        Ogre::String title, subtitle;
        if (m_host->GetChapterTitle(slot->chapter, title, subtitle))
            text = GetText(title) + " - " + GetText(subtitle);
        else
            text.clear();
    }
    else if (key == "sg_title")
        text = slot->name;
    else if (key == "sg_illu")
        text = "chapter_illu_" + slot->chapter;
    else if (key == "sg_datetime")
        text = slot->dateTime.time == 0 || !localizer ? Ogre::String() : localizer->FormatDateTime(slot->dateTime);
    else if (key == "sg_played")
        text = localizer ? localizer->FormatDuration(slot->played) : Ogre::String();
    else if (key == "sg_difficulty")
        text = GetText(slot->difficulty == 1 ? "_difficulty_hard" : "_difficulty_normal");
}

// Refreshes an entry in two independent steps: the text from its dynamicKey, then the selected
// flag from its event. A key that matches nothing leaves the text alone. Generated rows rely on
// this, since their key is their own caption, and so does a name being typed, which would
// otherwise be lost at each redraw.
void cl_MainMenu::FillDynamicEntries(st_MenuEntry& entry)
{
    const Ogre::String& key = entry.dynamicKey;
    Ogre::String& text = entry.item.text;
    Ogre::String rest;
    if (StartsWith(key, "difficulty"))
        text = GetText(ByDifficulty(m_difficulty, "_difficulty_easy", "_difficulty_normal", "_difficulty_hard"));
    else if (StartsWith(key, "desc_ln1_difficulty"))
        text = GetText(ByDifficulty(m_difficulty, "_difficulty_easy_desc_ln1", "_difficulty_normal_desc_ln1",
                                    "_difficulty_hard_desc_ln1"));
    else if (StartsWith(key, "desc_ln2_difficulty"))
        text = GetText(ByDifficulty(m_difficulty, "_difficulty_easy_desc_ln2", "_difficulty_normal_desc_ln2",
                                    "_difficulty_hard_desc_ln2"));
    else if (StartsWith(key, "current:", &rest))
    {
        // For "current:_resolution" this finds the setting "_resolution" and shows the display
        // text of its current choice. An unknown setting, or an index outside the choices, leaves
        // the text unchanged.
        const auto setting = m_settings.find(rest);
        if (setting != m_settings.end() && setting->second.current >= 0 &&
            setting->second.current < int(setting->second.choices.size()))
            text = setting->second.choices[setting->second.current].display;
    }
    else if (key == "sg_chapter_title" || key == "sg_title" || key == "sg_illu" || key == "sg_datetime" ||
             key == "sg_played" || key == "sg_difficulty")
        FillSlotEntry(entry, key);
    else if (key == "sg_quickload")
    {
        // ClickedEntry passes over inactive entries, so this flag also decides whether the click
        // has any effect. It is worked out anew at each call, because the host's answer may change
        // while the menu is open.
        entry.inactive = !m_host || !m_host->HasAutosave();
        text = ReplaceTokens("$_resume_game$");
    }
    else if (key == "pref_save")
    {
        entry.inactive = !m_host || !m_host->PreferencesChanged();
        text = ReplaceTokens("$_save_preferences$");
    }
    else if (key == "sg_load_game")
    {
        entry.inactive = !m_host || m_host->GetSlots().empty();
        text = ReplaceTokens("$_load_game$");
    }
    else
    {
        for (const st_ArrowKey& arrow : c_Arrows)
        {
            if (key == arrow.key)
            {
                // For arrows the text is a material name, and highlighting swaps it.
                text = entry.highlighted ? arrow.selected : arrow.normal;
                break;
            }
        }
    }

    // The flag follows m_selectedChapter and m_selectedSave, so event handlers only change those
    // and redraw. With m_selectedSave at -1, the row "selectgame:-1" is the selected one.
    int number = 0;
    if (StartsWith(entry.event, "selectchapter:", &rest))
        entry.selected = rest == m_selectedChapter;
    else if (StartsWith(entry.event, "selectgame:", &rest) && ReadNumber(rest, number))
        entry.selected = number == m_selectedSave;
}

// ---------------------------------------------------------------------------------------------
// Generated rows

void cl_MainMenu::AppendRow(MenuPage& page, int row, const Ogre::String& text, const Ogre::String& event,
                            bool editable)
{
    st_MenuEntry entry;
    entry.item.text = text;
    entry.item.x = ROW_X;
    entry.item.y = ROW_TOP + ROW_STEP * float(row);
    entry.item.alignment = 1;
    entry.item.charHeight = ROW_CHAR_HEIGHT;
    // A key that is not empty gets the row refreshed before drawing, which is how its selected
    // flag is kept up to date.
    entry.dynamicKey = text;
    entry.event = event;
    entry.editable = editable;
    entry.generated = true;
    page.push_back(entry);
}

// Removes the rows of the last fill and keeps the entries that came from the description, so a
// list can be refilled any number of times without doubling.
MenuPage& cl_MainMenu::RestartList(const Ogre::String& pageId)
{
    // The rows are rebuilt under a typed name: the typing ends first, so no row is left edited.
    EndEdit();
    MenuPage& page = GetPage(pageId);
    page.erase(std::remove_if(page.begin(), page.end(), [](const st_MenuEntry& entry) { return entry.generated; }),
               page.end());
    return page;
}

const std::vector<st_SaveGameEntry>& cl_MainMenu::ListedSlots()
{
    // Static, so that the returned reference stays valid when there is no host.
    static const std::vector<st_SaveGameEntry> none;
    const std::vector<st_SaveGameEntry>& slots = m_host ? m_host->GetSlots() : none;
    // Keeps the offset between 0 and the last slot: with 3 slots, 7 becomes 2 and -1 becomes 0.
    // With no slots the inner minimum is -1, which the outer maximum lifts to 0.
    m_listOffset = std::max(std::min(m_listOffset, int(slots.size()) - 1), 0);
    return slots;
}

void cl_MainMenu::FillSaveList()
{
    MenuPage& page = RestartList("SaveGame");
    const std::vector<st_SaveGameEntry>& slots = ListedSlots();
    const int count = int(slots.size());
    int rows = 0;
    // Position 0 is the row for a new save, so slot g - 1 stands at position g and the loop runs
    // to count inclusive. With 2 slots and offset 0 the events are "selectgame:-1", "selectgame:0"
    // and "selectgame:1", as far as m_slotsPerPage allows.
    for (int g = m_listOffset; g <= count && rows < m_slotsPerPage; ++g, ++rows)
    {
        if (g == 0)
            AppendRow(page, rows, ReplaceTokens("$_empty_slot$"), "selectgame:-1", true);
        else
            AppendRow(page, rows, slots[g - 1].name, "selectgame:" + std::to_string(g - 1), true);
    }
}

void cl_MainMenu::FillLoadList()
{
    MenuPage& page = RestartList("LoadGame");
    const std::vector<st_SaveGameEntry>& slots = ListedSlots();
    const int count = int(slots.size());
    int rows = 0;
    // There is no row for an empty slot here, so position and slot index are the same. The rows
    // are not editable, so a click on one never starts typing.
    for (int h = m_listOffset; h < count && rows < m_slotsPerPage; ++h, ++rows)
        AppendRow(page, rows, slots[h].name, "selectgame:" + std::to_string(h), false);
}

// Lists all unlocked chapters without paging; m_listOffset plays no part. Without a host the old
// rows are removed and none are added.
void cl_MainMenu::FillChapterList()
{
    MenuPage& page = RestartList("NewGame");
    std::vector<st_ChapterRecord> chapters;
    if (m_host)
        m_host->GetUnlockedChapters(chapters);
    for (size_t i = 0; i < chapters.size(); ++i)
        AppendRow(page, int(i), chapters[i].title, "selectchapter:" + chapters[i].id, false);
}
