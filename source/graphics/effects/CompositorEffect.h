#pragma once
/**
 * The "compositor" kind of scene effect: an Ogre compositor (the text of
 * "template") added at the end of the chain of the viewport that shows the
 * location camera (or of the window's viewport while that shows another
 * scene), enabled while the effect is active and the viewport shows a camera
 * of the location's scene manager. It starts inactive. A viewport that goes
 * takes the compositor with it; the effect then forgets both.
 */
#include "graphics/effects/BaseEffect.h"

#include <OgreViewport.h>

class cl_CompositorEffect : public cl_BaseEffect, public Ogre::Viewport::Listener
{
public:
    cl_CompositorEffect(Ogre::String kind, Ogre::String id);
    ~cl_CompositorEffect() override;

    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    void Unload() override;
    void OnActiveChanged(bool on) override;
    void viewportDestroyed(Ogre::Viewport* viewport) override;
    void viewportCameraChanged(Ogre::Viewport* viewport) override;

    Ogre::CompositorInstance* GetInstance() const { return m_instance; }
    Ogre::Viewport* GetViewport() const { return m_viewport; }

private:
    /** Enables the compositor while the effect is on and the viewport shows the location's scene. */
    void ApplyEnabled();

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::CompositorInstance* m_instance = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
    Ogre::String m_name;
};
