#pragma once
/**
 * Keeps the window from clearing the location's viewport while an opaque screen (the main
 * menu) covers every pixel of it. The application sets the state; a compositor chain on the
 * viewport turns clearing back on whenever it recompiles, so the state is applied again just
 * before each update of the viewport.
 */
#include <OgreRenderTargetListener.h>

namespace Ogre
{
class Viewport;
}

class cl_ViewportCover : public Ogre::RenderTargetListener
{
public:
    /** Covered: the viewport is drawn without clearing. Uncovered: cleared again (colour and depth),
     *  and a compositor chain on it decides anew at its next compile. */
    void SetCovered(Ogre::Viewport* viewport, bool covered);

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

private:
    Ogre::Viewport* m_viewport = nullptr;
    bool m_covered = false;
};
