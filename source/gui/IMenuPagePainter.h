#pragma once
/**
 * Draws the main menu's pages into their textures: one page at a time, its
 * items in order, later ones over earlier ones. A text item gets its
 * measured width and height written back, which the hover test uses. The
 * menu draws through the render-to-texture canvas; its tests record.
 */
#include <OgrePrerequisites.h>

struct st_RttDrawItem;

class IMenuPagePainter
{
public:
    /** Starts drawing into the texture; what it showed before is cleared. */
    virtual void BeginPage(const Ogre::String& textureName) = 0;
    virtual void DrawText(st_RttDrawItem& item) = 0;
    virtual void DrawImage(const st_RttDrawItem& item) = 0;
    virtual void EndPage() = 0;

protected:
    ~IMenuPagePainter() = default;
};
