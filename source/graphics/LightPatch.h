#pragma once
/**
 * A patch that lightens (mode 0: adds colour times alpha) or darkens (mode
 * 1: blends over with its alpha) what lies behind it, such as a lamp's glow
 * on the backdrop picture. Created by the backdrop for "lightpatch".
 */
#include "graphics/Patch.h"

#include <OgreColourValue.h>

class cl_LightPatch : public cl_Patch
{
public:
    enum en_Mode
    {
        MODE_LIGHTEN = 0,
        MODE_DARKEN = 1,
    };

    cl_LightPatch(cl_Backdrop* backdrop, float width, float height);

    void UpdateMaterial() override;
    void SetColour(const Ogre::ColourValue& colour);
    const Ogre::ColourValue& GetColour() const { return m_colour; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; m_materialStale = true; }

private:
    int m_mode = MODE_LIGHTEN;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
};
