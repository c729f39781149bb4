#pragma once
/**
 * Sits on the light shaft's depth texture: before each render it hands the
 * light's position and texture-view-projection to the shaft material, gives
 * every entity's "LSD" technique the light constants (or an empty one, so
 * that the entity stays out of the depth texture) and hides the shafts; after
 * the render it shows them again. Owned by the light shaft.
 */
#include <OgreRenderTargetListener.h>

class cl_LightShaft;

class LightDepthMapRttListener : public Ogre::RenderTargetListener
{
public:
    LightDepthMapRttListener(Ogre::SceneManager* sceneManager, cl_LightShaft* shaft)
        : m_sceneManager(sceneManager), m_shaft(shaft)
    {
    }
    ~LightDepthMapRttListener() override = default;

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

private:
    void PrepareMaterial(const Ogre::MaterialPtr& material, const Ogre::Vector3& lightPosition) const;

    Ogre::SceneManager* m_sceneManager;
    cl_LightShaft* m_shaft;
};
