/*
 * Holds the covered state and applies it twice: at once when it is set, and again before an update
 * if clearing has been turned back on.
 */
#include "app/ViewportCover.h"

#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>
#include <OgreViewport.h>

void cl_ViewportCover::SetCovered(Ogre::Viewport* viewport, bool covered)
{
    m_viewport = viewport;
    // Without a viewport the state is never covered, so the listener below has nothing to enforce.
    m_covered = covered && viewport;
    if (!viewport)
        return;
    viewport->setClearEveryFrame(!m_covered, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    if (m_covered)
        return;
    // An enabled compositor renders the scene itself and wants the viewport uncleared.
    Ogre::CompositorManager* compositors = Ogre::CompositorManager::getSingletonPtr();
    // Marking the chain dirty makes it compile again and choose the clearing itself.
    if (compositors && compositors->hasCompositorChain(viewport))
        compositors->getCompositorChain(viewport)->_markDirty();
}

void cl_ViewportCover::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    if (m_covered && event.source == m_viewport && event.source->getClearEveryFrame())
        event.source->setClearEveryFrame(false);
}
