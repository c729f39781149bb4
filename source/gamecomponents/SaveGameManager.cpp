/*
 * Keeps the list of save files in memory and writes saves as XML: a short header followed by a
 * copy of the live game-state document. Init scans the folder and gives the quicksave and autosave
 * entries their paths, so it has to run before either can be written. SaveToSlot, SaveQuicksave
 * and AutosaveNow all go through WriteSave, which builds the document and passes it to SaveFile. A
 * successful write sets m_lastSaveTime, which Update compares with the game time to time the next
 * autosave. The autosave is held twice, as m_autosave and as a slot, and both copies have to stay
 * alike.
 */
#include "gamecomponents/SaveGameManager.h"

#include "app/services/Preferences.h"
#include "assets/GameState.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/ISaveGameHost.h"
#include "gamecomponents/VideoPlayer.h"
#include "platform/AtomicFile.h"

#include <OgreStringConverter.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

const char* const cl_SaveGameManager::VERSION = "1.03";

namespace
{
// Both names end in ".vsg", so the folder scan finds these files like any numbered slot; Init
// tells them apart by path.
const char* const kQuicksaveFile = "_system.vsg";
const char* const kAutosaveFile = "_autosave.vsg";
/** Seconds during which saving must have been possible before an autosave. */
const int kAutosaveSettleSeconds = 4;
/** Autosave intervals below this switch the autosave off. */
const int kAutosaveMinimumInterval = 10;

/** The text of the first element of that name that has text; "" when none has. */
Ogre::String FirstText(const pugi::xml_node& parent, const char* name)
{
    // An element without text is passed over, so an empty "name" followed by one holding "A" gives
    // "A". Only the first child of each element is looked at.
    for (pugi::xml_node child = XmlFirstElement(parent, name); child; child = XmlNextElement(child, name))
    {
        const pugi::xml_node text = child.first_child();
        if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
            return text.value();
    }
    return "";
}

/** A decimal integer of the whole text; false for anything else. */
bool ParseInteger(const Ogre::String& text, long long& out)
{
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // "12" passes; "12a" stops at the 'a', "abc" does not move end at all, and a number too large
    // for long long sets errno. On failure out keeps its value, which lets callers preset a
    // default.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return false;
    out = value;
    return true;
}

void AppendText(pugi::xml_node parent, const char* name, const Ogre::String& text)
{
    XmlAppendText(XmlAppendElement(parent, name), text);
}

/** Text of nothing but blanks would read back as layout: it goes into CDATA. */
void KeepBlankTexts(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child;)
    {
        // The sibling is fetched first because child may be removed below, and a removed node no
        // longer leads to the next one.
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata &&
            std::string(child.value()).find_first_not_of(" \t\n\r") == std::string::npos)
        {
            // The CDATA node goes in before the old text, so it keeps the place among its
            // siblings, and it takes over the value before the old node is removed.
            node.insert_child_before(pugi::node_cdata, child).set_value(child.value());
            node.remove_child(child);
        }
        else if (child.type() == pugi::node_element)
            KeepBlankTexts(child);
        child = next;
    }
}

/** Copies the game state into a save's document. */
bool AppendGameState(pugi::xml_node parent, const pugi::xml_node& gamestate)
{
    if (!gamestate)
        return false;
    // The blanks are rewritten in the copy only; the running game's own document stays as it is.
    KeepBlankTexts(parent.append_copy(gamestate));
    return true;
}

int GameSeconds()
{
    cl_GameTime* time = cl_GameTime::GetSingletonPtr();
    return time ? static_cast<int>(time->GetTime()) : 0;
}

/** The regular files ending in ".vsg" directly in the folder (not below it), sorted by name. */
void ListSaveFiles(const Ogre::String& folder, std::vector<Ogre::String>& out)
{
    namespace fs = boost::filesystem;
    // With the error_code overloads a missing or unreadable folder gives a short or empty list
    // instead of an exception.
    boost::system::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const Ogre::String name = it->path().filename().string();
        boost::system::error_code entryError;
        // The size test keeps size() - 4 from wrapping below zero and asks for at least one
        // character before the ending: "a.vsg" passes, ".vsg" does not.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vsg") == 0 &&
            fs::is_regular_file(it->path(), entryError))
            out.push_back(folder + name);
    }
    // A directory is read in no particular order; sorting by name makes the result repeatable, and
    // the stable sort in SortSlots keeps it for saves of equal time.
    std::sort(out.begin(), out.end());
}

// Equal strings match even when the file does not exist yet. Otherwise the file system decides,
// which catches two spellings of one path; if it cannot tell, the error_code overload answers
// false.
bool SameFile(const Ogre::String& a, const Ogre::String& b)
{
    boost::system::error_code error;
    return a == b || boost::filesystem::equivalent(a, b, error);
}
} // namespace

cl_SaveGameManager::cl_SaveGameManager()
{
    m_quicksave.name = "Quicksave";
    m_autosave.name = "Autosave";
}

cl_SaveGameManager::~cl_SaveGameManager()
{
    // Only a registration made by Init is undone, and the clock is looked up again because it may
    // be gone by now.
    if (m_registered)
    {
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
            time->RemoveListener(this);
    }
}

Ogre::String cl_SaveGameManager::SaveFolder() const
{
    // File names are appended to this path without a separator, so it has to end in one.
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetUserPath("savegames") : "";
}

Ogre::String cl_SaveGameManager::CurrentChapterId()
{
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    return loader ? loader->GetCurrentChapterId() : "";
}

bool cl_SaveGameManager::IsKnownChapter(const Ogre::String& chapterId)
{
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    // Without chapter data no chapter counts as known, and an empty id is refused before the
    // lookup.
    if (!loader || chapterId.empty())
        return false;
    std::vector<Ogre::String> ids;
    loader->GetChapterIds(ids);
    return std::find(ids.begin(), ids.end(), chapterId) != ids.end();
}

// ---------------------------------------------------------------------------------------------
// The list of saves

void cl_SaveGameManager::Init()
{
    // Init may run again: slots and both special entries start from nothing, so the header of a
    // file deleted meanwhile does not linger.
    m_slots.clear();
    const Ogre::String folder = SaveFolder();
    m_quicksave = st_SaveGameEntry();
    m_quicksave.name = "Quicksave";
    m_quicksave.file = folder + kQuicksaveFile;
    m_autosave = st_SaveGameEntry();
    m_autosave.name = "Autosave";
    m_autosave.file = folder + kAutosaveFile;

    // A save killed while it wrote leaves its temporary file; one of this run may be in the making.
    if (!folder.empty())
    {
        const int removed = Platform::RemoveLeftoverTemporaryFiles(folder, ".vsg", Platform::ProgramStartTime());
        if (removed > 0)
            LOG_I("Removed %i temporary files of interrupted saves from '%s'.", removed, folder.c_str());
    }

    std::vector<Ogre::String> files;
    ListSaveFiles(folder, files);
    for (const Ogre::String& file : files)
    {
        st_SaveGameEntry entry;
        pugi::xml_document document;
        Ogre::String reason;
        entry.file = file;
        // A damaged file still gets its entry, with the path set and the header left at its
        // defaults, so the menu can show it but HoldsSave tells it apart.
        if (LoadFile(entry, document, reason))
            ReadHeader(entry, XmlFirstElement(document), file);
        else
            LOG_W("Save game '%s' is damaged: %s", file.c_str(), reason.c_str());

        // The quicksave is kept out of the slots, while the autosave below is both a slot and
        // m_autosave.
        if (SameFile(file, m_quicksave.file))
        {
            m_quicksave = entry;
            continue;
        }
        m_slots.push_back(entry);
        if (SameFile(file, m_autosave.file))
            m_autosave = entry;
    }
    SortSlots();

    // The flag keeps a second Init from adding the listener twice. If there was no clock the first
    // time, a later Init tries again.
    if (!m_registered)
    {
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        {
            time->AddListener(this, "gamecomponents", 0);
            m_registered = true;
        }
    }
}

void cl_SaveGameManager::SortSlots()
{
    // Newest first. Saves with times 100, 300 and 200 come out as 300, 200, 100, and equal times
    // keep the order they had.
    std::stable_sort(m_slots.begin(), m_slots.end(), [](const st_SaveGameEntry& a, const st_SaveGameEntry& b) {
        return a.dateTime.time > b.dateTime.time;
    });
}

void cl_SaveGameManager::ReadHeader(st_SaveGameEntry& entry, const pugi::xml_node& root, const Ogre::String& file)
{
    entry.file = file;
    entry.name = FirstText(root, "name");
    entry.chapter = FirstText(root, "chapter");
    entry.section = FirstText(root, "section");

    // Older builds wrote the low 32 bits; a 64-bit read gives the same value for those.
    long long seconds = 0;
    cl_GameTime* time = cl_GameTime::GetSingletonPtr();
    // Without a readable time the present one is used, so the entry still counts as holding a
    // save, because 0 would mean that it holds none.
    if (!ParseInteger(FirstText(root, "datetime"), seconds))
        seconds = static_cast<long long>(std::time(nullptr));
    entry.dateTime = st_DateTime();
    if (time)
        time->ConvertTime(seconds, entry.dateTime);
    // Set after the conversion, so the number from the file stands even when there is no clock to
    // break it down into a date.
    entry.dateTime.time = seconds;

    long long played = 0;
    entry.played = ParseInteger(FirstText(root, "played"), played) ? static_cast<int>(played) : 0;

    entry.difficulty = 0;
    pugi::xml_node node = XmlFirstElement(root, "gamestate");
    // The header has no difficulty element of its own: the value is dug out of the copied game
    // state, step by step along gamestate/databinding/_globals/difficulty. Anything but an integer
    // there leaves 0.
    for (const char* name : {"databinding", "_globals", "difficulty"})
        node = XmlFirstElement(node, name);
    long long difficulty = 0;
    if (ParseInteger(XmlText(node), difficulty))
        entry.difficulty = static_cast<int>(difficulty);
}

void cl_SaveGameManager::PrepareNewSlot(st_SaveGameEntry& entry)
{
    namespace fs = boost::filesystem;
    const Ogre::String folder = SaveFolder();
    // Gaps are filled first: with savegame0 and savegame2 present the entry gets savegame1.
    for (int number = 0; number < std::numeric_limits<int>::max(); ++number)
    {
        const Ogre::String candidate = folder + "savegame" + Ogre::StringConverter::toString(number) + ".vsg";
        boost::system::error_code error;
        // Anything of that name counts, a folder too: the save could not be renamed onto it.
        if (fs::symlink_status(candidate, error).type() == fs::file_not_found)
        {
            entry.file = candidate;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

bool cl_SaveGameManager::SaveFile(const st_SaveGameEntry& entry, const pugi::xml_document& document,
                                  Ogre::String& reason)
{
    if (entry.file.empty())
    {
        reason = "the entry has no file";
        return false;
    }
    // Checked before anything is written, so a refused document leaves the earlier file in place.
    if (XmlDepth(document) > kXmlDepthLimit)
    {
        reason = "the game state is nested too deep";
        return false;
    }
    return Platform::WriteFileAtomically(entry.file, XmlToString(document, false), reason);
}

bool cl_SaveGameManager::WriteSave(st_SaveGameEntry& entry)
{
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    if (!gameState || !gameState->GetDocument())
    {
        LOG_E("Save game '%s' cannot be written: no game state is loaded.", entry.file.c_str());
        return false;
    }

    // The new header goes into a copy, and entry receives it only once the file is written. After
    // a failure the menus still show what is really on disk.
    st_SaveGameEntry written = entry;
    written.chapter = CurrentChapterId();
    // Two sources: the chapter id comes from the chapter loader, the section from what the game
    // state reports as its current chapter.
    written.section = gameState->GetCurrentChapter();
    written.played = GameSeconds();
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    written.difficulty = scripts ? scripts->GetDifficulty() : 0;
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->GetDateTime(written.dateTime);
    else
        written.dateTime.time = static_cast<int64_t>(std::time(nullptr));

    pugi::xml_document document;
    document.prepend_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    pugi::xml_node root = XmlAppendElement(document, "savegame");
    AppendText(root, "name", written.name);
    AppendText(root, "chapter", written.chapter);
    AppendText(root, "section", written.section);
    AppendText(root, "datetime", Ogre::StringConverter::toString(written.dateTime.time));
    AppendText(root, "played", Ogre::StringConverter::toString(written.played));

    // Has to come before the copy below: whatever this call changes in the document afterwards
    // would be absent from the file.
    gameState->NotifySaving();
    if (!AppendGameState(root, gameState->GetDocument()))
    {
        LOG_E("Save game '%s' cannot be written: the game state does not print as XML.", written.file.c_str());
        return false;
    }
    root.append_attribute("version").set_value(VERSION);

    Ogre::String reason;
    if (!SaveFile(written, document, reason))
    {
        LOG_E("Save game '%s' cannot be written: %s", written.file.c_str(), reason.c_str());
        return false;
    }
    entry = written;
    // Every kind of save sets this, so a manual save or quicksave also puts off the next timed
    // autosave.
    m_lastSaveTime = written.played;
    ClearLogHistory();
    return true;
}

bool cl_SaveGameManager::SaveToSlot(int index, const Ogre::String& name)
{
    st_SaveGameEntry entry;
    entry.name = name;
    // With three slots, -1 asks for a new file, 0 to 2 overwrite a slot but give it the new name,
    // and 3 is refused.
    const bool isNew = index < 0;
    if (isNew)
        PrepareNewSlot(entry);
    else if (index < static_cast<int>(m_slots.size()))
        entry.file = m_slots[index].file;
    else
    {
        LOG_E("There is no save slot %i.", index);
        return false;
    }
    if (!WriteSave(entry))
        return false;
    if (isNew)
        m_slots.push_back(entry);
    else
        m_slots[index] = entry;
    // A player can overwrite the autosave's slot by hand; m_autosave then has to follow, or it
    // would keep describing the replaced save.
    if (SameFile(entry.file, m_autosave.file))
        m_autosave = entry;
    // Sorting moves the entries, so a slot index taken before this call may now point at another
    // save.
    SortSlots();
    return true;
}

bool cl_SaveGameManager::SaveQuicksave()
{
    // An empty id means that no chapter is loaded, so there is nothing to save.
    if (CurrentChapterId().empty())
        return false;
    return WriteSave(m_quicksave);
}

bool cl_SaveGameManager::AutosaveNow()
{
    if (CurrentChapterId().empty())
        return false;
    if (!WriteSave(m_autosave))
        return false;
    // The slot is found by its file, not by a remembered index, because each sort may move it.
    const auto slot = std::find_if(m_slots.begin(), m_slots.end(), [this](const st_SaveGameEntry& entry) {
        return SameFile(entry.file, m_autosave.file);
    });
    if (slot != m_slots.end())
        *slot = m_autosave;
    else
        m_slots.push_back(m_autosave);
    SortSlots();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The timed autosave

bool cl_SaveGameManager::IsAutosavePossible() const
{
    // Without a host set through SetHost the timed autosave never runs. The scene and minigame are
    // asked about first, then whether interaction is allowed and no video or dialog is running.
    if (!m_host || m_host->GetAppState() != ISaveGameHost::APP_STATE_INGAME || !m_host->HasCurrentScene() ||
        m_host->IsMinigameRunning())
        return false;
    const cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game && game->IsInteractionAllowed() && !game->GetVideoPlayer()->IsPlaying() &&
           !game->GetDialogSystem()->IsActive();
}

void cl_SaveGameManager::Update(float dt)
{
    // Comes before the early returns below, so a waiting load is carried out even when the
    // autosave is switched off.
    RunPendingRequest();

    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    if (!preferences)
        return;
    long long interval = 0;
    // The preference holds seconds as text: "10" is accepted, while "9", an empty value or a word
    // switches the autosave off.
    if (!ParseInteger(preferences->GetValue("autosave"), interval) || interval < kAutosaveMinimumInterval)
        return;

    // With an interval of 60, the last save at 100 and saving possible since 158, second 161 is
    // past the interval but only 3 seconds settled; at 162 both conditions hold and the autosave
    // is written. Any moment in which saving is impossible resets the settling time to -1.
    const int now = GameSeconds();
    if (!IsAutosavePossible())
        m_autosavePossibleSince = -1;
    else if (m_autosavePossibleSince < 0)
        m_autosavePossibleSince = now;

    // Possible since second 0 counts: a game starts at 0.
    if (now - m_lastSaveTime > interval && m_autosavePossibleSince >= 0 &&
        now - m_autosavePossibleSince >= kAutosaveSettleSeconds)
        AutosaveNow();
}


// ---------------------------------------------------------------------------------------------
// Unlocked chapters

void cl_SaveGameManager::UnlockChapter(const Ogre::String& chapterId)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    if (!preferences)
        return;
    preferences->SetValue("unlocked_" + chapterId, "true");
    preferences->Save();
}

void cl_SaveGameManager::GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const
{
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    const cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    if (!loader || !preferences)
        return;
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    // One "unlocked_all" set to "true" overrides the separate keys. Only that exact text counts,
    // here and for each chapter.
    const bool all = preferences->GetValue("unlocked_all") == "true";
    std::vector<Ogre::String> ids;
    loader->GetChapterIds(ids);
    for (const Ogre::String& id : ids)
    {
        // The key has to be built the same way as in UnlockChapter, which writes it.
        if (!all && preferences->GetValue("unlocked_" + id) != "true")
            continue;
        const Ogre::String& title = loader->GetChapter(id).title;
        // Records are added to whatever out already holds. Without a localizer the raw title from
        // the chapter data is used.
        out.push_back({id, localizer ? localizer->GetText(title) : title, true});
    }
}
