#pragma once
/**
 * The chapter-data loader's way up to the managers above the core services
 * (preferences, window and camera, HUD, loading screen, game state, scenes, items,
 * characters, spoken texts). The application implements it and hands it to the
 * loader; each operation is one call of the named manager, or nothing without it.
 */
#include <OgrePrerequisites.h>

class IChapterLoadingScreen;
class IDataLoadListener;

class IChapterHost
{
public:
    // cl_Preferences
    virtual Ogre::String GetDataPath() = 0;
    virtual Ogre::String GetScriptPath() = 0;
    virtual Ogre::String GetPreference(const Ogre::String& key) = 0;

    // cl_IngameMenu
    virtual void HidePointer() = 0;
    virtual void ShowPointer() = 0;
    /** Closes the party panel when it is open (flag cleared, element hidden). */
    virtual void ClosePartyPanel() = 0;

    // VrelApp
    virtual Ogre::RenderWindow* GetRenderWindow() = 0;
    /** VrelApp::SetCamera: shows the camera and keeps the one shown before as the previous camera. */
    virtual void SetCamera(Ogre::Camera* camera) = 0;
    virtual Ogre::Camera* GetPreviousCamera() = 0;
    virtual void ClearPreviousCamera() = 0;

    // cl_ChapterLoadingScreen (title key, scene manager to draw in, translated subtitle, illustration)
    virtual IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String& title,
                                                              Ogre::SceneManager* sceneManager,
                                                              const Ogre::String& subtitle,
                                                              const Ogre::String& illustration) = 0;
    virtual void DestroyChapterLoadingScreen(IChapterLoadingScreen* screen) = 0;

    // cl_GameState (SetBasePath reloads the asset pools when the path changes)
    virtual void SetGameStateBasePath(const Ogre::String& chapterPath,
                                      const Ogre::String& commonPath,
                                      IDataLoadListener* loadListener) = 0;
    /** The chapter and common paths the pools were last loaded from; empty when none. */
    virtual Ogre::String GetGameStateBasePath() = 0;
    virtual Ogre::String GetGameStateCommonPath() = 0;
    virtual void ResetGameState() = 0;

    // cl_CharacterManager, cl_ItemManager, cl_SceneManager with cl_SceneLoader, the particle kit
    virtual void LoadAllCharacters() = 0;
    virtual void RemoveAllCharacters() = 0;
    virtual void UnloadItems() = 0;
    /** Unloads the current scene when there is one; the scene manager then has none and an empty name. */
    virtual void UnloadCurrentScene() = 0;
    virtual void DestroyAllParticleTemplates() = 0;

    // cl_SpokentextPool
    virtual void SetSpokenTextLeafId(const Ogre::String& spokenTextId,
                                     const Ogre::String& leafId) = 0;

protected:
    ~IChapterHost() = default;
};
