#pragma once
/**
 * The application's side of the movies: the video player switches the
 * window's camera, the curtain overlay and the HUD through it. The
 * application owns one and hands it to the video player.
 */
#include "gamecomponents/IVideoScreenHost.h"

class VrelApp;

class cl_VideoScreenHost : public IVideoScreenHost
{
public:
    explicit cl_VideoScreenHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_VideoScreenHost() = default;

    void SetVideoCamera(Ogre::Camera* camera) override;
    void RestoreCamera() override;
    void SetCurtainShown(bool shown) override;
    bool IsHudShown() const override;
    void SetHudShown(bool shown) override;
    void ClearWaitPointer() override;

private:
    VrelApp* m_app;
};
