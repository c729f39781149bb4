#pragma once
/**
 * The main menu's page painter: each page is drawn into its texture with a
 * render-to-texture canvas made for that page and destroyed right after.
 */
#include "gui/IMenuPagePainter.h"

#include <OgrePrerequisites.h>

#include <memory>

class cl_RttCanvas;

class cl_MenuPageCanvas : public IMenuPagePainter
{
public:
    explicit cl_MenuPageCanvas(Ogre::SceneManager* sceneManager);
    virtual ~cl_MenuPageCanvas();

    void BeginPage(const Ogre::String& textureName) override;
    void DrawText(st_RttDrawItem& item) override;
    void DrawImage(const st_RttDrawItem& item) override;
    void EndPage() override;

private:
    Ogre::SceneManager* m_sceneManager;
    std::unique_ptr<cl_RttCanvas> m_canvas;
};
