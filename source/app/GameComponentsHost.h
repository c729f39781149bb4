#pragma once
/**
 * The application's side of the game components: they reach the scene
 * manager with its curtain and navigation meshes, the HUD, the minigames
 * and the application states through it. The application owns one and
 * hands it to the game components.
 */
#include "gamecomponents/IGameComponentsHost.h"

class VrelApp;

class cl_GameComponentsHost : public IGameComponentsHost
{
public:
    /** Without an application (null) quitting and the main menu do nothing. */
    explicit cl_GameComponentsHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_GameComponentsHost() = default;

    bool IsSceneChangePending() override;
    bool WaitsForExitWalk() override;
    bool IsAvatarSwitchPending() override;
    bool IsInteractionBlocked() override;
    void RequestTargetScene() override;
    void FinishAvatarSwitch() override;
    void SwitchAvatar(const Ogre::String& characterId) override;
    bool HasCurrentScene() override;
    Ogre::String GetCurrentSceneName() override;
    cl_SceneAsset* GetCurrentSceneAsset() override;
    void SetActiveNavmesh(const Ogre::String& name) override;
    void SetSurfaceInBox(int surface, const Ogre::Vector3& centre, const Ogre::Vector3& halfSize) override;
    void ClearCurtain() override;

    void SetMouseOverText(const Ogre::String& text) override;
    int GetHighlightedDialogLine() override;
    bool IsPointerOverDialogPanel() override;

    void StartMinigame(const Ogre::String& name, cl_AssetLogic* owner) override;
    void StopMinigame() override;
    bool IsMinigameActive() override;

    void RequestQuit() override;
    void EnterMainMenu() override;

private:
    VrelApp* m_app;
};
