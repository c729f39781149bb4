#include "gamecomponents/SaveGameManager.h"

#include "app/services/Preferences.h"
#include "common/Logger.h"

cl_SaveGameManager::cl_SaveGameManager()
{
    m_quicksave.name = "Quicksave";
    m_autosave.name = "Autosave";
}

void cl_SaveGameManager::Init()
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    const Ogre::String folder = preferences ? preferences->GetUserPath("savegames") : "";
    m_quicksave.file = folder + "_system.vsg";
    m_quicksave.time = 0;
    m_autosave.file = folder + "_autosave.vsg";
    m_autosave.time = 0;
}

bool cl_SaveGameManager::LoadEntry(st_SaveGameEntry& entry)
{
    if (entry.time == 0)
        return false;
    LOG_W("Loading save games is not possible yet: '%s' stays unread.", entry.file.c_str());
    return false;
}

bool cl_SaveGameManager::SaveQuicksave()
{
    // No chapter can be loaded yet, and without a chapter there is nothing to save.
    return false;
}

void cl_SaveGameManager::AutosaveNow() {}

void cl_SaveGameManager::UnlockChapter(const Ogre::String& chapterId)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    if (!preferences)
        return;
    preferences->SetValue("unlocked_" + chapterId, "true");
    preferences->Save();
}
