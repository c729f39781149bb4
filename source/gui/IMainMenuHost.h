#pragma once
/**
 * The main menu's way to what lies outside the user interface: the
 * application (its states, quitting, the viewport camera, the running
 * minigame), the save games, the preferences and the mixer. The application
 * implements it (cl_MainMenuHost); the menu's tests give a double.
 */
#include "gamecomponents/SaveGameManager.h"

#include <OgrePrerequisites.h>

#include <vector>

class IMainMenuHost
{
public:
    // ---- The application --------------------------------------------------------------
    virtual void SetAppState(int state) = 0;
    virtual void RequestQuit() = 0;
    /** Makes the camera the viewport camera; the application remembers the one before. */
    virtual void SetCamera(Ogre::Camera* camera) = 0;
    /** Makes the remembered camera the viewport camera again and forgets it. */
    virtual void RestoreCamera() = 0;
    /** True while a location is loaded (the scene manager has a current scene). */
    virtual bool IsLocationLoaded() const = 0;
    /** Stops the running minigame, as the minigame manager's stop does; nothing without one. */
    virtual void StopMinigame() = 0;

    // ---- Save games --------------------------------------------------------------------
    virtual const std::vector<st_SaveGameEntry>& GetSlots() const = 0;
    /** A save into slot index (-1: a new slot) under the name; false when not written. */
    virtual bool SaveToSlot(int index, const Ogre::String& name) = 0;
    /** Loads slot index of GetSlots(); false when nothing was loaded. */
    virtual bool LoadSlot(int index) = 0;
    virtual bool HasAutosave() const = 0;
    virtual void LoadAutosave() = 0;
    /** Stores the autosave while a chapter is loaded. */
    virtual void AutosaveNow() = 0;
    /** True when the chapter data knows the chapter ("" stands for "chapter1"). */
    virtual bool IsKnownChapter(const Ogre::String& chapterId) const = 0;
    virtual void StartChapter(const Ogre::String& chapterId, int difficulty) = 0;
    virtual void GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const = 0;
    /** The chapter's title and subtitle keys from the chapter data; false for an unknown chapter. */
    virtual bool GetChapterTitle(const Ogre::String& chapterId, Ogre::String& title,
                                 Ogre::String& subtitle) const = 0;

    // ---- Preferences -------------------------------------------------------------------
    virtual Ogre::String GetPreference(const Ogre::String& key) const = 0;
    /** Sets the preference; its listeners apply it at once. */
    virtual void SetPreference(const Ogre::String& key, const Ogre::String& value) = 0;
    /** Writes the preferences to their file. */
    virtual void SavePreferences() = 0;
    /** Reads the preferences file again, dropping unsaved changes. */
    virtual void ReloadPreferences() = 0;
    /** True when a preference changed since the last save or load. */
    virtual bool PreferencesChanged() const = 0;

    // ---- Sound -------------------------------------------------------------------------
    /** Plays the sound without a callback on the menu's channel 3 at volume 1. */
    virtual void PlaySound(const Ogre::String& soundId) = 0;
    /** Makes the id the music, fading the current music out over a second. */
    virtual void PlayMusic(const Ogre::String& soundId) = 0;
    /** The queued music id, else the current one; "" for none. */
    virtual Ogre::String GetMusic() const = 0;

protected:
    ~IMainMenuHost() = default;
};
