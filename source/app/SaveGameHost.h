#pragma once
/**
 * The application's side of the save games: the save-game manager reaches
 * the application states, the scene manager, the HUD and the minigames
 * through it. The application owns one and hands it to the manager.
 */
#include "gamecomponents/ISaveGameHost.h"

class VrelApp;

class cl_SaveGameHost : public ISaveGameHost
{
public:
    /** Without an application (null) the application states read as none and do not change. */
    explicit cl_SaveGameHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_SaveGameHost() = default;

    int GetAppState() override;
    void SetAppState(int state) override;

    bool HasCurrentScene() override;
    void EnterScene(const Ogre::String& scene, const Ogre::String& backdrop, bool sendEvents) override;

    void ResetHud() override;
    bool IsMinigameRunning() override;

private:
    VrelApp* m_app;
};
