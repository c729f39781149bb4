#pragma once
/**
 * The application's side of the chapter-data loader: the loader reaches the
 * preferences, the window and camera, the HUD, the chapter loading screen,
 * the game state and the scene, item and character managers through it.
 * The application owns one and hands it to the loader.
 */
#include "common/IChapterHost.h"

class VrelApp;

class cl_ChapterHost : public IChapterHost
{
public:
    explicit cl_ChapterHost(VrelApp& app) : m_app(app) {}
    virtual ~cl_ChapterHost() = default;

    Ogre::String GetDataPath() override;
    Ogre::String GetScriptPath() override;
    Ogre::String GetPreference(const Ogre::String& key) override;

    void HidePointer() override;
    void ShowPointer() override;
    void ClosePartyPanel() override;

    Ogre::RenderWindow* GetRenderWindow() override;
    void SetCamera(Ogre::Camera* camera) override;
    Ogre::Camera* GetPreviousCamera() override;
    void ClearPreviousCamera() override;

    IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String& title, Ogre::SceneManager* sceneManager,
                                                      const Ogre::String& subtitle,
                                                      const Ogre::String& illustration) override;
    void DestroyChapterLoadingScreen(IChapterLoadingScreen* screen) override;

    void SetGameStateBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                              IDataLoadListener* loadListener) override;
    Ogre::String GetGameStateBasePath() override;
    Ogre::String GetGameStateCommonPath() override;
    void ResetGameState() override;

    void LoadAllCharacters() override;
    void RemoveAllCharacters() override;
    void UnloadItems() override;
    void UnloadCurrentScene() override;
    void DestroyAllParticleTemplates() override;

    void SetSpokenTextLeafId(const Ogre::String& spokenTextId, const Ogre::String& leafId) override;

private:
    VrelApp& m_app;
};
