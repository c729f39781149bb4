#pragma once
/**
 * The game components' way up to what sits above them: the scene manager's
 * scene-change and avatar-switch state with its curtain and navigation
 * meshes, the HUD's pointer and dialog panel, the minigames and the
 * application. The application implements it and hands it to the game
 * components; without a host every question answers "nothing pending".
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class cl_AssetLogic;
class cl_SceneAsset;

class IGameComponentsHost
{
public:
    // cl_SceneManager
    virtual bool IsSceneChangePending() = 0;
    /** The pending scene change waits for the controlled character to walk out through an exit. */
    virtual bool WaitsForExitWalk() = 0;
    virtual bool IsAvatarSwitchPending() = 0;
    /** A script's block or a scene change running behind the closed curtain. */
    virtual bool IsInteractionBlocked() = 0;
    /** Requests the pending scene change's target at once. */
    virtual void RequestTargetScene() = 0;
    virtual void FinishAvatarSwitch() = 0;
    /** Performs the change of the controlled character; it calls SetCurrentCharacter itself. */
    virtual void SwitchAvatar(const Ogre::String& characterId) = 0;
    virtual bool HasCurrentScene() = 0;
    virtual Ogre::String GetCurrentSceneName() = 0;
    /** The asset of the current scene; null without one. */
    virtual cl_SceneAsset* GetCurrentSceneAsset() = 0;
    /** Makes the current scene's navmesh of that name active. */
    virtual void SetActiveNavmesh(const Ogre::String& name) = 0;
    /** Gives the triangles of the current scene's active navmesh in the box the surface id. */
    virtual void SetSurfaceInBox(int surface, const Ogre::Vector3& centre, const Ogre::Vector3& halfSize) = 0;
    /** Opens the curtain at once. */
    virtual void ClearCurtain() = 0;

    // cl_IngameMenu
    virtual void SetMouseOverText(const Ogre::String& text) = 0;
    /** The dialog panel's highlighted line, -1 for none. */
    virtual int GetHighlightedDialogLine() = 0;
    virtual bool IsPointerOverDialogPanel() = 0;

    // cl_MinigameManager
    virtual void StartMinigame(const Ogre::String& name, cl_AssetLogic* owner) = 0;
    virtual void StopMinigame() = 0;
    virtual bool IsMinigameActive() = 0;

    // VrelApp
    virtual void RequestQuit() = 0;
    /** Enters the main menu (the chapter is unloaded already). */
    virtual void EnterMainMenu() = 0;

protected:
    ~IGameComponentsHost() = default;
};
