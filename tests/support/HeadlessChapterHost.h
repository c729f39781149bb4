/*
 * Answers a chapter load's calls with stored values, no-ops or real singletons. Game-state and
 * spoken-text calls go on to cl_GameState and cl_PoolManager, so those singletons must exist
 * before such a call arrives. Loading and removing characters is left to two callbacks that a
 * fixture may set. The loading screen handed out is a member of the host, so the host has to
 * outlive its users.
 */
#pragma once
/**
 * The application's side of a chapter load without window, HUD, scenes or
 * characters: the game state and the spoken texts are the real ones. Given
 * the data folder and the script folder ("gamedata" and "trubdata").
 */
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/SpokentextPool.h"
#include "common/IChapterHost.h"
#include "common/IChapterLoadingScreen.h"

#include <OgreResourceGroupManager.h>

#include <functional>

class cl_SilentLoadingScreen : public IChapterLoadingScreen, public Ogre::ResourceGroupListener
{
public:
    void SetProgress(float) override {}
    void SetWindow(Ogre::RenderWindow*) override {}
    void SetDataShare(float) override {}
    void SetScriptGroupCount(int) override {}
    void SetLoadGroupCount(int) override {}
    void SetDataPhaseCount(int) override {}
    void OnStart() override {}
    void OnEnd() override {}
    /* The screen is its own listener and keeps the inherited callbacks, so resource events reach a
       valid object. */
    Ogre::ResourceGroupListener* GetResourceGroupListener() override { return this; }
    IDataLoadListener* GetDataLoadListener() override { return nullptr; }
};

class cl_HeadlessChapterHost : public IChapterHost
{
public:
    /* Both paths are handed back exactly as given, with no slash added; cl_HeadlessGame passes
       them with a trailing one. */
    cl_HeadlessChapterHost(const Ogre::String& dataPath, const Ogre::String& scriptPath)
        : m_dataPath(dataPath), m_scriptPath(scriptPath)
    {
    }
    virtual ~cl_HeadlessChapterHost() = default;

    Ogre::String GetDataPath() override { return m_dataPath; }
    Ogre::String GetScriptPath() override { return m_scriptPath; }
    /* Keys other than "language" give an empty string. */
    Ogre::String GetPreference(const Ogre::String& key) override { return key == "language" ? "de" : ""; }
    void HidePointer() override {}
    void ShowPointer() override {}
    void ClosePartyPanel() override {}
    Ogre::RenderWindow* GetRenderWindow() override { return nullptr; }
    /* Shifts the current camera into the previous slot: after SetCamera(A) and SetCamera(B) the
       previous one is A, and a second SetCamera(B) makes it B. Neither pointer is owned. */
    void SetCamera(Ogre::Camera* camera) override
    {
        m_previousCamera = m_camera;
        m_camera = camera;
    }
    Ogre::Camera* GetPreviousCamera() override { return m_previousCamera; }
    void ClearPreviousCamera() override { m_previousCamera = nullptr; }
    IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String&, Ogre::SceneManager*,
                                                      const Ogre::String&, const Ogre::String&) override
    {
        return &m_screen;
    }
    /* Must not delete: the pointer is the address of m_screen, which is reused for the next load. */
    void DestroyChapterLoadingScreen(IChapterLoadingScreen*) override {}
    void SetGameStateBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                              IDataLoadListener* listener) override
    {
        cl_GameState::GetSingletonPtr()->SetBasePath(chapterPath, commonPath, listener);
    }
    Ogre::String GetGameStateBasePath() override { return cl_GameState::GetSingletonPtr()->GetBasePath(); }
    Ogre::String GetGameStateCommonPath() override { return cl_GameState::GetSingletonPtr()->GetCommonPath(); }
    void ResetGameState() override { cl_GameState::GetSingletonPtr()->Reset(); }
    void LoadAllCharacters() override
    {
        /* Calling an empty std::function throws, so an unset callback is skipped. */
        if (m_loadCharacters)
            m_loadCharacters();
    }
    void RemoveAllCharacters() override
    {
        if (m_removeCharacters)
            m_removeCharacters();
    }
    /** What loads and removes the chapter's characters, when a test has a character manager. */
    std::function<void()> m_loadCharacters;
    /* Whatever the callbacks capture must be alive whenever they run. */
    std::function<void()> m_removeCharacters;
    void UnloadItems() override {}
    void UnloadCurrentScene() override {}
    void DestroyAllParticleTemplates() override {}
    void SetSpokenTextLeafId(const Ogre::String& id, const Ogre::String& leafId) override
    {
        cl_PoolManager::GetSingletonPtr()->GetSpokentextPool().SetLeafId(id, leafId);
    }

private:
    Ogre::String m_dataPath;
    Ogre::String m_scriptPath;
    cl_SilentLoadingScreen m_screen;
    Ogre::Camera* m_camera = nullptr;
    Ogre::Camera* m_previousCamera = nullptr;
};
