/*
 * Turns the main menu's requests into calls on the application and on the game's singletons. The
 * singletons are looked up on each call rather than kept, because the application creates this
 * host before some of them, such as the scene manager and the sound. When one is absent, requests
 * do nothing and queries give false, an empty string or an empty list. The only state kept between
 * calls is the camera from before the book's, which SetCamera stores and RestoreCamera uses up.
 */
#include "app/MainMenuHost.h"

#include "app/VrelApp.h"
#include "app/services/Preferences.h"
#include "common/VreldataLoader.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Backdrop.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "minigames/MinigameManager.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreCamera.h>
#include <OgreViewport.h>

#include <algorithm>

namespace
{
/** The menu's click and page sounds play on the interface channel. */
constexpr int MENU_CHANNEL = 3;

// Null as long as there is no sound system, so callers test the result before they play or ask
// anything.
cl_SoundMixer* Mixer()
{
    const cl_Sound* sound = cl_Sound::GetSingletonPtr();
    return sound ? sound->GetMixer() : nullptr;
}
}

// Returns a borrowed pointer that belongs to the game components; callers must not delete it or
// keep it beyond them.
cl_SaveGameManager* cl_MainMenuHost::Saves()
{
    const cl_GameComponents* components = cl_GameComponents::GetSingletonPtr();
    return components ? components->GetSaveGameManager() : nullptr;
}

// ---- The application ------------------------------------------------------------------

void cl_MainMenuHost::SetAppState(int state)
{
    if (m_app)
        m_app->SetAppState(state);
}

void cl_MainMenuHost::RequestQuit()
{
    if (m_app)
        m_app->RequestQuit();
}

void cl_MainMenuHost::SetCamera(Ogre::Camera* camera)
{
    if (!m_app)
        return;
    m_app->SetCamera(camera);
    // Kept here as well: a chapter loaded behind the book shows its loading screen through the
    // application's memory of the camera before and clears it afterwards.
    m_cameraBefore = m_app->GetPreviousCamera();
}

// Works once for each stored camera: a second call without a SetCamera in between finds null and
// changes nothing.
void cl_MainMenuHost::RestoreCamera()
{
    // The member is emptied before the checks, so even a call that returns early leaves no old
    // camera behind.
    Ogre::Camera* before = m_cameraBefore;
    m_cameraBefore = nullptr;
    if (!m_app || !before)
        return;
    m_app->SetCamera(before);
    // Dropped after the switch, so whatever SetCamera remembered on the way does not stay behind
    // as a camera to go back to.
    m_app->SetPreviousCamera(nullptr);
    // A location loaded behind the book framed its camera without a window to take its shape
    // from: it frames it again now that it has one.
    const Ogre::Viewport* viewport = before->getViewport();
    // The height test avoids a division by zero. Both sizes are converted first, since 1920 / 1080
    // in whole numbers would give 1 instead of about 1.78.
    if (viewport && viewport->getActualHeight() > 0)
        before->setAspectRatio(Ogre::Real(viewport->getActualWidth()) / Ogre::Real(viewport->getActualHeight()));
    const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    const cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    cl_Backdrop* backdrop = scene ? scene->GetBackdrop() : nullptr;
    // Only the backdrop that owns the restored camera is framed again; if the current scene has a
    // different camera, it is left alone.
    if (backdrop && backdrop->GetCamera() == before)
        backdrop->UpdateCamera();
}

bool cl_MainMenuHost::IsLocationLoaded() const
{
    const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes && scenes->GetCurrentScene();
}

void cl_MainMenuHost::StopMinigame()
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    if (minigames && minigames->GetCurrentMinigame())
        minigames->StopMinigame();
}

// ---- Save games -----------------------------------------------------------------------

const std::vector<st_SaveGameEntry>& cl_MainMenuHost::GetSlots() const
{
    const cl_SaveGameManager* saves = Saves();
    // The result is a reference, so the empty case needs a list that outlives the call: the member
    // m_noSlots, not a temporary.
    return saves ? saves->GetSlots() : m_noSlots;
}

bool cl_MainMenuHost::SaveToSlot(int index, const Ogre::String& name)
{
    cl_SaveGameManager* saves = Saves();
    return saves && saves->SaveToSlot(index, name);
}

bool cl_MainMenuHost::LoadSlot(int index)
{
    cl_SaveGameManager* saves = Saves();
    // The index is checked against the list as it is now, so one taken from an older, longer list
    // gives false instead of reading past the end. With 3 slots, 0 to 2 pass.
    if (!saves || index < 0 || index >= int(saves->GetSlots().size()))
        return false;
    // The entry is copied: a load re-reads the slot list.
    st_SaveGameEntry entry = saves->GetSlots()[index];
    return saves->LoadEntry(entry);
}

bool cl_MainMenuHost::HasAutosave() const
{
    const cl_SaveGameManager* saves = Saves();
    return saves && saves->HasAutosave();
}

void cl_MainMenuHost::LoadAutosave()
{
    if (cl_SaveGameManager* saves = Saves())
        saves->LoadAutosave();
}

// Without a current chapter there is nothing to save, so an empty chapter id skips the autosave.
void cl_MainMenuHost::AutosaveNow()
{
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    cl_SaveGameManager* saves = Saves();
    if (saves && loader && !loader->GetCurrentChapterId().empty())
        saves->AutosaveNow();
}

bool cl_MainMenuHost::IsKnownChapter(const Ogre::String& chapterId) const
{
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    if (!loader)
        return false;
    std::vector<Ogre::String> ids;
    loader->GetChapterIds(ids);
    // An empty id stands for the first chapter, so it counts as known exactly when "chapter1" is
    // in the loader's list.
    const Ogre::String id = chapterId.empty() ? Ogre::String("chapter1") : chapterId;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void cl_MainMenuHost::StartChapter(const Ogre::String& chapterId, int difficulty)
{
    if (cl_SaveGameManager* saves = Saves())
        saves->StartChapter(chapterId, difficulty);
}

void cl_MainMenuHost::GetUnlockedChapters(std::vector<st_ChapterRecord>& out) const
{
    if (const cl_SaveGameManager* saves = Saves())
        saves->GetUnlockedChapters(out);
}

// On false, title and subtitle keep what the caller put in them.
bool cl_MainMenuHost::GetChapterTitle(const Ogre::String& chapterId, Ogre::String& title,
                                      Ogre::String& subtitle) const
{
    if (!IsKnownChapter(chapterId))
        return false;
    // The loader needs no null test here: IsKnownChapter has already returned false if there is
    // none.
    const ChapterInfo& chapter = cl_VreldataLoader::GetSingletonPtr()->GetChapter(chapterId);
    title = chapter.title;
    subtitle = chapter.subtitle;
    return true;
}

// ---- Preferences ----------------------------------------------------------------------

Ogre::String cl_MainMenuHost::GetPreference(const Ogre::String& key) const
{
    const cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    // An empty key is never looked up and reads as an empty value; SetPreference ignores such a
    // key as well.
    return preferences && !key.empty() ? preferences->GetValue(key) : Ogre::String();
}

void cl_MainMenuHost::SetPreference(const Ogre::String& key, const Ogre::String& value)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    if (preferences && !key.empty())
        preferences->SetValue(key, value);
}

void cl_MainMenuHost::SavePreferences()
{
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        preferences->Save();
}

void cl_MainMenuHost::ReloadPreferences()
{
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        preferences->Load("");
}

bool cl_MainMenuHost::PreferencesChanged() const
{
    const cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences && preferences->IsChanged();
}

// ---- Sound ----------------------------------------------------------------------------

void cl_MainMenuHost::PlaySound(const Ogre::String& soundId)
{
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlaySound(soundId, nullptr, MENU_CHANNEL, 1.0f);
}

void cl_MainMenuHost::PlayMusic(const Ogre::String& soundId)
{
    if (cl_SoundMixer* mixer = Mixer())
        mixer->PlayMusic(soundId, 1.0f, true, false);
}

Ogre::String cl_MainMenuHost::GetMusic() const
{
    const cl_SoundMixer* mixer = Mixer();
    if (!mixer)
        return "";
    // Queued music wins over the current piece, so a caller that compares or remembers the music
    // sees what was asked for last, even before it starts.
    return mixer->GetQueuedMusic().empty() ? mixer->GetMusic() : mixer->GetQueuedMusic();
}
