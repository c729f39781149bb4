/*
 * Passes the chapter loader's requests on to the application object and to the singletons that do
 * the work, keeping no state but the application reference. Each singleton is looked up anew at
 * every call, so the loader also works while one of them does not exist: commands are then dropped
 * and queries return an empty string. Window and camera calls go straight to the application,
 * which has to outlive this object.
 */
#include "app/ChapterHost.h"

#include "app/VrelApp.h"
#include "app/services/Preferences.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/SpokentextPool.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/PartyGui.h"
#include "minigames/MinigameManager.h"

Ogre::String cl_ChapterHost::GetDataPath()
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    // An empty string can mean either that there are no preferences or that the stored path is
    // empty; the caller cannot tell the two apart.
    return preferences ? preferences->GetDataPath() : "";
}

Ogre::String cl_ChapterHost::GetScriptPath()
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetScriptPath() : "";
}

Ogre::String cl_ChapterHost::GetPreference(const Ogre::String& key)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetValue(key) : "";
}

void cl_ChapterHost::HidePointer()
{
    // The HUD is looked up through the GUI system and may be null, in which case the pointer stays
    // as it is.
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->HidePointer();
}

void cl_ChapterHost::ShowPointer()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ShowPointer();
}

void cl_ChapterHost::ClosePartyPanel()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->GetPartyGui()->HideContainer();
}

Ogre::RenderWindow* cl_ChapterHost::GetRenderWindow()
{
    return m_app.GetWindow();
}

void cl_ChapterHost::SetCamera(Ogre::Camera* camera)
{
    m_app.SetCamera(camera);
}

Ogre::Camera* cl_ChapterHost::GetPreviousCamera()
{
    return m_app.GetPreviousCamera();
}

void cl_ChapterHost::ClearPreviousCamera()
{
    // Only makes the application forget the camera; nothing is destroyed here. Worth calling
    // before that camera goes, so that GetPreviousCamera does not return a dangling pointer.
    m_app.SetPreviousCamera(nullptr);
}

IChapterLoadingScreen* cl_ChapterHost::CreateChapterLoadingScreen(const Ogre::String& title,
                                                                  Ogre::SceneManager* sceneManager,
                                                                  const Ogre::String& subtitle,
                                                                  const Ogre::String& illustration)
{
    // The caller gets a raw pointer and has to give it back to DestroyChapterLoadingScreen, or the
    // screen leaks.
    return new cl_ChapterLoadingScreen(title, sceneManager, subtitle, illustration);
}

void cl_ChapterHost::DestroyChapterLoadingScreen(IChapterLoadingScreen* screen)
{
    // The unchecked cast is valid only for screens made by CreateChapterLoadingScreen; any other
    // implementation of the interface would be undefined behaviour. Null is harmless.
    delete static_cast<cl_ChapterLoadingScreen*>(screen);
}

void cl_ChapterHost::SetGameStateBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                                          IDataLoadListener* loadListener)
{
    // Without a game state the paths are not kept for later: a state created afterwards does not
    // learn them from this call.
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->SetBasePath(chapterPath, commonPath, loadListener);
}

Ogre::String cl_ChapterHost::GetGameStateBasePath()
{
    const cl_GameState* state = cl_GameState::GetSingletonPtr();
    return state ? state->GetBasePath() : Ogre::String();
}

Ogre::String cl_ChapterHost::GetGameStateCommonPath()
{
    const cl_GameState* state = cl_GameState::GetSingletonPtr();
    return state ? state->GetCommonPath() : Ogre::String();
}

void cl_ChapterHost::ResetGameState()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->Reset();
}

void cl_ChapterHost::LoadAllCharacters()
{
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->LoadAllCharacters();
}

void cl_ChapterHost::RemoveAllCharacters()
{
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->RemoveAllCharacters();
}

void cl_ChapterHost::UnloadItems()
{
    if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
        items->UnloadItems();
}

void cl_ChapterHost::UnloadCurrentScene()
{
    // A minigame may hold the scene or its owner's asset, both of which go with the chapter; the
    // application's splash holds neither (the chapter loads behind the start splash).
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    // The minigame has to stop before the scene is unloaded below, while what it may hold still
    // exists. With no minigame manager the scene is unloaded all the same.
    if (minigames && !m_app.ShowsSplash())
        minigames->StopMinigame();
    if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
        scenes->UnloadCurrentScene();
}

void cl_ChapterHost::DestroyAllParticleTemplates()
{
    if (cl_ParticleSystemManager* particles = cl_ParticleSystemManager::GetSingletonPtr())
        particles->DestroyAllTemplates();
}

void cl_ChapterHost::SetSpokenTextLeafId(const Ogre::String& spokenTextId, const Ogre::String& leafId)
{
    // An id set while there is no pool manager is lost, so the pools must exist before the loader
    // gets here.
    if (cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr())
        pools->GetSpokentextPool().SetLeafId(spokenTextId, leafId);
}
