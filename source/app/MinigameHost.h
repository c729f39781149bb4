#pragma once
/**
 * The application's side of the minigames: a full-screen minigame shows its
 * camera in the window through it and gives the kept one back. The
 * application owns one and hands it to the minigame manager.
 */
#include "minigames/IMinigameHost.h"

class VrelApp;

class cl_MinigameHost : public IMinigameHost
{
public:
    explicit cl_MinigameHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_MinigameHost() = default;

    void SetCamera(Ogre::Camera* camera) override;
    Ogre::Camera* GetCamera() override;
    Ogre::Camera* GetPreviousCamera() override;
    void ClearPreviousCamera() override;

private:
    VrelApp* m_app;
};
