#pragma once
/**
 * The save games in the user folder's "savegames": the numbered slots and
 * the autosave that the main menu lists, the quicksave, writing a save (a
 * header and the whole game-state document), loading one (switching chapter
 * when needed), starting a chapter from its "gamestate.xml", the timed
 * autosave and the unlocked chapters. Owned by the game components; the
 * receiver "vrel" and the main menu call it.
 *
 * Every file is replaced atomically, so a save killed at any instant leaves
 * the previous save loadable. A load or chapter start asked for while a
 * command or a game-time tick runs (a chart calling "quickload") is checked
 * at once and carried out after that tick or command, so the chart, sequence
 * or action that asked is not deleted under its own feet.
 */
#include "common/GameTime.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

class ISaveGameHost;

/** One save-game file as the menus list it. */
struct st_SaveGameEntry
{
    Ogre::String file;
    Ogre::String name;
    Ogre::String chapter;
    Ogre::String section;
    /** When the save was written; a time of 0 means the entry holds no save (or a damaged file). */
    st_DateTime dateTime;
    int played = 0;
    int difficulty = 0;

    bool HoldsSave() const { return dateTime.time != 0; }
};

/** A chapter the player may start from the main menu's chapter list. */
struct st_ChapterRecord
{
    Ogre::String id;
    Ogre::String title;
    bool unlocked = false;
};

class cl_SaveGameManager : public IGameTimeListener
{
public:
    /** The version written into every save; a file without one is "1.00". */
    static const char* const VERSION;

    cl_SaveGameManager();
    virtual ~cl_SaveGameManager();

    /** The timed autosave (channel "gamecomponents"); first carries out a deferred load. */
    void Update(float dt) override;

    /**
     * Lists the save folder: every regular file ending in ".vsg" becomes an
     * entry (the quicksave file the quicksave entry); other names, folders
     * and left-over temporary files are ignored. Registers for game time.
     */
    virtual void Init();
    /** Writes the autosave while a chapter is loaded; its slot is replaced or appended. False when not written. */
    virtual bool AutosaveNow();
    /** Reads and checks the entry's file; false with the reason (row and column for XML errors). */
    virtual bool LoadFile(const st_SaveGameEntry& entry, pugi::xml_document& document, Ogre::String& reason);
    /** Writes the document to the entry's file atomically; false with the reason. */
    virtual bool SaveFile(const st_SaveGameEntry& entry, const pugi::xml_document& document, Ogre::String& reason);
    /** Gives the entry the first "savegame%i.vsg" from 0 up that nothing in the folder uses. */
    virtual void PrepareNewSlot(st_SaveGameEntry& entry);

    /** Fills the entry's header from the game and writes the save; false (entry unchanged) when not written. */
    bool WriteSave(st_SaveGameEntry& entry);
    /** A new save with the name into slot index, or a new numbered slot for -1; false when not written. */
    bool SaveToSlot(int index, const Ogre::String& name);
    /** False without a chapter or when not written. */
    bool SaveQuicksave();
    /**
     * Loads the entry's save. The file is read and checked first (root,
     * "gamestate", a chapter the chapter data knows); a failure is logged
     * and changes nothing. True when loaded, or checked and deferred.
     */
    bool LoadEntry(st_SaveGameEntry& entry);
    /** Installs the game state for the chapter (switching chapter when needed) and enters its scene. */
    bool ApplyGameState(const Ogre::String& chapterId, const pugi::xml_node& gamestate);
    bool HasAutosave() const { return m_autosave.HoldsSave(); }
    void LoadAutosave();

    /** The main menu's new game: "" starts "chapter1" at difficulty 0; the game time starts at 0. */
    void StartChapter(const Ogre::String& chapterId, int difficulty);
    /** Loads the chapter and its "gamestate.xml" and enters its start scene; false for an unknown chapter. */
    bool StartChapterInternal(int difficulty, const Ogre::String& chapterId);

    /** Sets the preference "unlocked_" + chapterId to "true" and saves the preferences. */
    void UnlockChapter(const Ogre::String& chapterId);
    /** The chapters unlocked one by one or all by "unlocked_all", in the chapter data's order. */
    void GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const;

    /** Fills the entry from the root "savegame" of a save file. */
    static void ReadHeader(st_SaveGameEntry& entry, const pugi::xml_node& root, const Ogre::String& file);

    void SetHost(ISaveGameHost* host) { m_host = host; }
    const std::vector<st_SaveGameEntry>& GetSlots() const { return m_slots; }
    st_SaveGameEntry& GetQuicksaveEntry() { return m_quicksave; }
    st_SaveGameEntry& GetAutosaveEntry() { return m_autosave; }
    int GetLastSaveTime() const { return m_lastSaveTime; }
    int GetAutosavePossibleSince() const { return m_autosavePossibleSince; }
    /** True while a load or chapter start waits for the running tick or command to end. */
    bool HasPendingRequest() const { return m_pending != nullptr; }

private:
    /** A load or chapter start that waits for the running tick or command to end. */
    struct st_PendingRequest
    {
        bool startChapter = false;
        // A load: the checked document and its header.
        pugi::xml_document document;
        st_SaveGameEntry header;
        // A chapter start, from a new game when the clock starts again.
        Ogre::String chapterId;
        int difficulty = 0;
        bool restartClock = false;
    };

    /** Empties the logger's history of lines: a save, a load or a chapter start begins it anew. */
    static void ClearLogHistory();

    /** Carries out a deferred load or chapter start; nothing while a command still runs. */
    void RunPendingRequest();
    Ogre::String SaveFolder() const;
    void SortSlots();
    bool IsAutosavePossible() const;
    /** True while a command or a game-time tick runs: a load now would delete the caller. */
    static bool IsInsideScriptOrTick();
    void LogLoadFailure(const Ogre::String& file, const Ogre::String& reason) const;
    bool ApplyLoadedSave(pugi::xml_document& document, const st_SaveGameEntry& header);
    void InstallChapterGameState();
    void StartChapterNow(int difficulty, const Ogre::String& chapterId);
    /** A new game: the game time starts at 0 and no earlier save holds the autosave back. */
    void RestartClock();
    static bool IsKnownChapter(const Ogre::String& chapterId);
    static Ogre::String CurrentChapterId();

    ISaveGameHost* m_host = nullptr;
    std::vector<st_SaveGameEntry> m_slots;
    st_SaveGameEntry m_autosave;
    st_SaveGameEntry m_quicksave;
    int m_lastSaveTime = -1;
    int m_autosavePossibleSince = -1;
    bool m_registered = false;
    std::unique_ptr<st_PendingRequest> m_pending;
};
