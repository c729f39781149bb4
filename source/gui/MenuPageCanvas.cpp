/*
 * Paints one menu page at a time: BeginPage makes a canvas for the named texture and starts its
 * frame, the draw calls go to it, and EndPage closes and destroys it. BeginPage and the destructor
 * call EndPage too, so a page left open is closed first. Without a scene manager no canvas is made
 * and drawing does nothing.
 */
#include "gui/MenuPageCanvas.h"

#include "gui/RttCanvas.h"

#include <OgreRenderSystem.h>

cl_MenuPageCanvas::cl_MenuPageCanvas(Ogre::SceneManager* sceneManager) : m_sceneManager(sceneManager) {}

cl_MenuPageCanvas::~cl_MenuPageCanvas()
{
    EndPage();
}

void cl_MenuPageCanvas::BeginPage(const Ogre::String& textureName)
{
    EndPage();
    if (!m_sceneManager)
        return;
    m_canvas = std::make_unique<cl_RttCanvas>();
    m_canvas->Create(textureName, m_sceneManager);
    m_canvas->BeginFrame();
}

void cl_MenuPageCanvas::DrawText(st_RttDrawItem& item)
{
    if (m_canvas && m_canvas->GetRenderSystem())
        m_canvas->DrawText(item);
}

void cl_MenuPageCanvas::DrawImage(const st_RttDrawItem& item)
{
    if (m_canvas && m_canvas->GetRenderSystem())
        m_canvas->DrawImage(item);
}

void cl_MenuPageCanvas::EndPage()
{
    if (!m_canvas)
        return;
    if (Ogre::RenderSystem* renderer = m_canvas->GetRenderSystem())
    {
        // The frame must end while the canvas still holds its render system.
        renderer->_endFrame();
        m_canvas->ClearRenderSystem();
    }
    m_canvas->Destroy();
    m_canvas.reset();
}
