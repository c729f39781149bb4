// The main menu's behaviour: clicks, the event strings of the entries, new
// games, loading and saving, the settings, and typing a save name.
#include "gui/MainMenu.h"

#include "gui/IMainMenuHost.h"

namespace
{
constexpr int KEY_BACKSPACE = 14;
constexpr int STATE_INGAME = 3;
constexpr int STATE_DIFFICULTY = 7;

// Writes rest only on a match, so the branches of HandleEvent can share one variable.
bool StartsWith(const Ogre::String& text, const char* prefix, Ogre::String& rest)
{
    const size_t length = std::char_traits<char>::length(prefix);
    if (text.compare(0, length, prefix) != 0)
        return false;
    rest = text.substr(length);
    return true;
}

/** The number of UTF-8 characters of the text: bytes that do not continue a character. */
size_t CountCharacters(const Ogre::String& text)
{
    size_t count = 0;
    // Continuation bytes have the bit pattern 10xxxxxx. "Aß_" is the four bytes 41 C3 9F 5F; 9F is
    // not counted, which gives 3.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

/** The byte where the character before the last one begins (the cursor is the last one). */
size_t StartOfCharacterBeforeCursor(const Ogre::String& text)
{
    // Needs at least one character before the cursor, otherwise the index would wrap below 0;
    // KeyPressed checks this first. In "Aß_" it starts at 3, steps over the continuation byte at 2
    // and stops at 1, where "ß" begins.
    size_t at = text.size() - 1;
    do
        --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    return at;
}
}

// ---------------------------------------------------------------------------------------------
// Clicks

st_MenuEntry* cl_MainMenu::ClickedEntry()
{
    for (const Ogre::String& name : m_history)
    {
        for (st_MenuEntry& entry : GetPage(name))
        {
            if (entry.highlighted && !entry.inactive)
                return &entry;
        }
    }
    return nullptr;
}

void cl_MainMenu::MouseReleased(int button)
{
    // Typing ends before the click is evaluated, so a click on the save entry finds the typed name
    // in m_pendingSaveName already.
    EndEdit();
    // With no page open, a click only opens the main page and restarts the zoom; no entry is
    // looked up.
    if (m_history.empty())
    {
        OpenPage("MainPage");
        m_zoomDuration = 1.0f;
        m_zoomElapsed = 0.0f;
        return;
    }
    st_MenuEntry* entry = ClickedEntry();
    if (!entry)
    {
        if (m_host)
            m_host->PlaySound("common\\menue_klick_fail");
        return;
    }
    if (entry->editable)
    {
        // The first click on a save row selects it and takes its caption as the pending name. A
        // second click, on the row now selected, starts typing with an empty name.
        if (entry->selected)
            BeginEdit(*entry, "");
        else
            m_pendingSaveName = entry->item.text;
    }
    if (m_host)
        m_host->PlaySound("common\\menue_klick_ok");
    // The event may rebuild the page the entry lives in.
    const Ogre::String event = entry->event;
    // Button 1 steps a setting backwards and every other button forwards. Only "change:" events
    // use this flag.
    HandleEvent(event, button == 1);
}

void cl_MainMenu::HandleEvent(const Ogre::String& event, bool backwards)
{
    Ogre::String rest;
    int number = 0;
    if (event == "quitgame")
    {
        if (m_host)
        {
            // The autosave comes before the request to quit, while the game is still running.
            m_host->AutosaveNow();
            m_host->RequestQuit();
        }
    }
    else if (StartsWith(event, "difficulty:", rest))
        ChangeDifficulty(rest);
    else if (event == "startgame")
        StartNewGame(m_selectedChapter);
    else if (event == "newgame")
        StartNewGame("chapter1");
    else if (StartsWith(event, "newgame:", rest))
        StartNewGame(rest);
    else if (event == "resumegame")
    {
        if (m_host)
            m_host->SetAppState(STATE_INGAME);
    }
    else if (event == "back")
        GoBack();
    else if (StartsWith(event, "selectchapter:", rest))
    {
        m_selectedChapter = rest;
        Redraw();
    }
    else if (StartsWith(event, "selectgame:", rest))
    {
        // A rest that is not a number keeps the former selection.
        if (ReadNumber(rest, number))
            m_selectedSave = number;
        Redraw();
    }
    else if (StartsWith(event, "offsetgamelist:", rest))
    {
        // The sum may leave the valid range; ListedSlots clamps it during the first fill, so the
        // second starts from the corrected offset. Both lists share m_listOffset and are therefore
        // rebuilt together.
        if (ReadNumber(rest, number))
            m_listOffset += number;
        FillSaveList();
        FillLoadList();
        Redraw();
    }
    else if (event == "loadgame")
        LoadGame(m_selectedSave);
    else if (event == "autoload")
    {
        // Without an autosave there is no game to enter: the menu stays.
        if (m_host && m_host->HasAutosave())
        {
            Hide();
            m_host->LoadAutosave();
        }
    }
    else if (event == "savegame")
        SaveGame(m_selectedSave);
    else if (StartsWith(event, "page:", rest))
        OpenPage(rest);
    else if (event == "saveconfig")
    {
        if (m_host)
            m_host->SavePreferences();
        OpenPage("last");
    }
    else if (event == "exitconfig")
    {
        if (m_host)
            m_host->ReloadPreferences();
        OpenPage("last");
    }
    else if (StartsWith(event, "change:", rest))
        CycleSetting(rest, backwards);
}

// Steps through the choices in a ring and hands the new value to the host at once. Of three
// choices, forwards from 2 gives 3 and wraps to 0; backwards from 0 gives -1 and wraps to 2. An
// unknown setting or one without choices is ignored, which also keeps the index below valid.
void cl_MainMenu::CycleSetting(const Ogre::String& name, bool backwards)
{
    const auto found = m_settings.find(name);
    if (found == m_settings.end())
        return;
    st_MenuSetting& setting = found->second;
    const int count = int(setting.choices.size());
    if (count == 0)
        return;
    setting.current += backwards ? -1 : 1;
    if (setting.current >= count)
        setting.current = 0;
    else if (setting.current < 0)
        setting.current = count - 1;
    if (m_host)
        m_host->SetPreference(setting.preference, setting.choices[setting.current].value);
    Redraw();
}

// Any text other than "next" steps down. The value alternates between 0 and 1; from -1, "next"
// gives 0, while a step down gives -2 and wraps to 1. So -1 cannot come back through this method.
void cl_MainMenu::ChangeDifficulty(const Ogre::String& text)
{
    m_difficulty += text == "next" ? 1 : -1;
    if (m_difficulty > 1)
        m_difficulty = 0;
    else if (m_difficulty < 0)
        m_difficulty = 1;
    Redraw();
}

void cl_MainMenu::StartNewGame(const Ogre::String& chapterId)
{
    if (!m_host)
        return;
    // With no difficulty chosen, the difficulty state is entered instead. The chapter id is not
    // kept here, so this call starts nothing later on.
    if (m_difficulty == -1)
    {
        m_host->SetAppState(STATE_DIFFICULTY);
        return;
    }
    // A chapter that the data does not know starts nothing: the menu stays.
    if (!m_host->IsKnownChapter(chapterId))
        return;
    m_host->SetAppState(STATE_INGAME);
    m_host->StopMinigame();
    m_host->StartChapter(chapterId, m_difficulty);
}

// The row for an empty slot has the number -1, which is refused here, whereas SaveGame passes it
// on to the host.
void cl_MainMenu::LoadGame(int slot)
{
    // Leaving for the game without a game to load would show no location at all.
    if (!m_host || slot < 0 || slot >= int(m_host->GetSlots().size()))
        return;
    m_host->SetAppState(STATE_INGAME);
    m_host->StopMinigame();
    m_host->LoadSlot(slot);
}

void cl_MainMenu::SaveGame(int slot)
{
    // The name is empty when typing ended without a character; the save is then called "newgame".
    const Ogre::String name = m_pendingSaveName.empty() ? Ogre::String("newgame") : m_pendingSaveName;
    if (m_host)
        m_host->SaveToSlot(slot, name);
    OpenPage("last");
}

void cl_MainMenu::GoBack()
{
    OpenPage("last");
}

// ---------------------------------------------------------------------------------------------
// Page preparation and redrawing

void cl_MainMenu::ReadSettingsFromPreferences()
{
    // The key is the setting's preference (a name such as "_resolution" is no preference); a
    // setting without one is read by its name.
    if (!m_host)
        return;
    for (auto& named : m_settings)
    {
        st_MenuSetting& setting = named.second;
        const Ogre::String value =
            m_host->GetPreference(setting.preference.empty() ? named.first : setting.preference);
        // An empty answer keeps the current choice, and so does a value that matches none of the
        // choices.
        if (value.empty())
            continue;
        for (size_t i = 0; i < setting.choices.size(); ++i)
        {
            if (setting.choices[i].value == value)
                setting.current = int(i);
        }
    }
}

// Resets the page's state before filling it, because the fillers start at m_listOffset. Saving
// begins on the empty slot (-1), so no existing save is preselected; loading begins on the first
// save (0), which SelectedSlot and LoadGame check against the real number of slots.
void cl_MainMenu::PreparePage(const Ogre::String& name)
{
    if (name == "Preferences")
        ReadSettingsFromPreferences();
    else if (name == "SaveGame")
    {
        m_selectedSave = -1;
        m_listOffset = 0;
        FillSaveList();
    }
    else if (name == "LoadGame")
    {
        m_selectedSave = 0;
        m_listOffset = 0;
        FillLoadList();
    }
    else if (name == "NewGame")
        FillChapterList();
}

// Draws every page of the history again, each into the texture that belongs to its position there.
void cl_MainMenu::Redraw()
{
    for (size_t i = 0; i < m_history.size(); ++i)
        DrawPage(m_history[i], PageTextureName(int(i)));
}

// ---------------------------------------------------------------------------------------------
// Typing a save name

void cl_MainMenu::BeginEdit(st_MenuEntry& entry, const Ogre::String& text)
{
    // A second start is ignored, otherwise the backup would be overwritten with the text being
    // typed.
    if (m_editing)
        return;
    m_editBackup = entry.item.text;
    // Points into the page's vector, so EndEdit must run before rows are added or removed;
    // RestartList sees to that.
    m_editEntry = &entry;
    // The trailing "_" is the cursor. TypeText inserts before it, KeyPressed deletes before it and
    // EndEdit cuts it off, so it must remain the last byte throughout.
    entry.item.text = text + "_";
    m_editing = true;
}

void cl_MainMenu::TypeText(const Ogre::String& text)
{
    if (m_editing && m_editEntry)
    {
        // Character by character, so that a longer text stops at the limit too.
        Ogre::String& edited = m_editEntry->item.text;
        // The cursor is counted too, so a name holds at most EDIT_LIMIT - 1 characters.
        size_t count = CountCharacters(edited);
        for (size_t at = 0; at < text.size() && count < size_t(EDIT_LIMIT); ++count)
        {
            size_t end = at + 1;
            // Takes in all continuation bytes, so a character such as "ß" (C3 9F) is inserted
            // whole or not at all.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            edited.insert(edited.size() - 1, text, at, end - at);
            at = end;
        }
    }
    Redraw();
}

void cl_MainMenu::KeyPressed(int keyCode)
{
    if (!m_editing || !m_editEntry)
        return;
    Ogre::String& edited = m_editEntry->item.text;
    // More than one character means there is something besides the cursor to delete.
    if (keyCode == KEY_BACKSPACE && CountCharacters(edited) > 1)
    {
        const size_t from = StartOfCharacterBeforeCursor(edited);
        // Removes the bytes between the found start and the cursor: "Aß_" has 4 bytes and from is
        // 1, so 4 - 1 - 1 = 2 bytes go and "A_" remains.
        edited.erase(from, edited.size() - 1 - from);
    }
    Redraw();
}

// Moves the typed name without its cursor into m_pendingSaveName, where SaveGame picks it up, and
// gives the row its former caption back. The row therefore shows the new name only after the list
// has been filled from the changed slots. Does nothing when no typing is under way.
void cl_MainMenu::EndEdit()
{
    if (!m_editing)
        return;
    if (m_editEntry)
    {
        Ogre::String& edited = m_editEntry->item.text;
        m_pendingSaveName = edited.substr(0, edited.size() - 1);
        edited = m_editBackup;
    }
    m_editing = false;
    m_editEntry = nullptr;
    Redraw();
}
