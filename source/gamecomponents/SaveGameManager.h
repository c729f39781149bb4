#pragma once
/**
 * The save games in the user folder's "savegames": the slots, the
 * quicksave and the autosave, and the unlocked chapters. The set-up scans
 * the folder and unlocks the first chapter; the receiver "vrel" loads and
 * writes the quick and auto saves. This form keeps the empty entries and
 * the unlocking; writing and reading saves comes with the game state.
 */
#include <OgrePrerequisites.h>

#include <cstdint>

/** One save-game file as the menus list it; time 0 means the entry holds no save. */
struct st_SaveGameEntry
{
    Ogre::String file;
    Ogre::String name;
    int64_t time = 0;
};

class cl_SaveGameManager
{
public:
    cl_SaveGameManager();
    virtual ~cl_SaveGameManager() = default;

    /** Sets the quicksave and autosave file paths in the save folder and clears their times. */
    virtual void Init();
    /** Loads the save of the entry; false when it holds none. */
    virtual bool LoadEntry(st_SaveGameEntry& entry);
    /** False while no chapter is loaded. */
    virtual bool SaveQuicksave();
    /** Writes the autosave while a chapter is loaded. */
    virtual void AutosaveNow();

    /** Sets the preference "unlocked_" + chapterId to "true" and saves the preferences. */
    void UnlockChapter(const Ogre::String& chapterId);

    st_SaveGameEntry& GetQuicksaveEntry() { return m_quicksave; }
    st_SaveGameEntry& GetAutosaveEntry() { return m_autosave; }

private:
    st_SaveGameEntry m_quicksave;
    st_SaveGameEntry m_autosave;
};
