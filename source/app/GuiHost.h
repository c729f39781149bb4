#pragma once
/**
 * The application's side of the user interface: the GUI system, the HUD and
 * the main menu reach the cursors, the application states, quitting and the
 * viewport's camera through it.
 * The application owns one and hands it to the GUI system.
 */
#include "gui/IGuiHost.h"

class VrelApp;

class cl_GuiHost : public IGuiHost
{
public:
    /** Without an application (null) every call does nothing and reads give 0 or null. */
    explicit cl_GuiHost(VrelApp* app) : m_app(app) {}
    virtual ~cl_GuiHost() = default;

    void GetCursor(const Ogre::String& name) override;
    void SetSmallCursor(bool small) override;
    void ParkCursor() override;
    void RestoreCursor() override;
    void SetAppState(int state) override;
    int GetAppState() const override;
    void RequestQuit() override;
    void SetCamera(Ogre::Camera* camera) override;
    Ogre::Camera* GetPreviousCamera() const override;
    void ClearPreviousCamera() override;

private:
    VrelApp* m_app;
};
