#pragma once
/**
 * The main menu's page painter on the page textures themselves: each page
 * starts transparent, and a text item is measured by an average glyph
 * width (half its character height), which the hover test uses. The glyphs
 * and images are not drawn into the texture by this painter.
 */
#include "gui/IMenuPagePainter.h"

#include <OgrePrerequisites.h>

#include <vector>

class cl_MenuPageCanvas : public IMenuPagePainter
{
public:
    explicit cl_MenuPageCanvas(Ogre::SceneManager* sceneManager) : m_sceneManager(sceneManager) {}
    virtual ~cl_MenuPageCanvas() = default;

    void BeginPage(const Ogre::String& textureName) override;
    void DrawText(st_RttDrawItem& item) override;
    void DrawImage(const st_RttDrawItem& item) override {}
    void EndPage() override {}

    /** The measured width of a text of that many characters at the character height. */
    static float MeasureText(const Ogre::String& text, float charHeight);

private:
    Ogre::SceneManager* m_sceneManager;
    std::vector<unsigned char> m_clear;
};
