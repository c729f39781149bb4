/*
 * Finds the nodes and the camera that effects attach to, and sets up and shuts down the render
 * targets they draw into. CreateRenderTexture makes a texture and passes it to AttachRenderCamera,
 * which can also be called again to give a kept texture another camera. CanRenderToTexture checks
 * the singletons that creation uses, so it belongs before it.
 */
#include "graphics/effects/EffectHelpers.h"

#include "common/Logger.h"
#include "common/SceneLookup.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

Ogre::SceneNode* FindEffectParent(Ogre::SceneManager* sceneManager, Ogre::String& name)
{
    if (Ogre::SceneNode* node = FindSceneNode(sceneManager, name))
        return node;
    LOG_E("SceneNode '%s' could not be found.", name.c_str());
    // Changes the caller's string as well, so it names the node really used; the error has to be
    // logged before this to show the missing name.
    name = "_game";
    return FindSceneNode(sceneManager, name);
}

Ogre::Plane SurfacePlane(const Ogre::SceneNode* node)
{
    // For an unrotated node at height 3 the normal is (0, 1, 0) and the plane is y = 3. Position
    // and orientation are relative to the parent node.
    return Ogre::Plane(node->getOrientation() * Ogre::Vector3::UNIT_Y, node->getPosition());
}

bool CanRenderToTexture(const Ogre::String& effectId)
{
    if (Ogre::Root::getSingletonPtr() && Ogre::Root::getSingleton().getRenderSystem() &&
        Ogre::TextureManager::getSingletonPtr())
        return true;
    LOG_E("Effect '%s' needs a render system for its textures; it stays empty.", effectId.c_str());
    return false;
}

Ogre::Camera* FindGameCamera(Ogre::SceneManager* sceneManager)
{
    // Asks hasCamera first because getCamera throws for an unknown name.
    return sceneManager && sceneManager->hasCamera(kLocationCameraName) ? sceneManager->getCamera(kLocationCameraName)
                                                                        : nullptr;
}

Ogre::TexturePtr CreateRenderTexture(const Ogre::String& name, unsigned width, unsigned height, Ogre::PixelFormat format,
                                     Ogre::Camera* camera, uint32_t visibilityMask,
                                     Ogre::RenderTargetListener* listener)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        name, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, width, height, 0, format, Ogre::TU_RENDERTARGET);
    AttachRenderCamera(texture, camera, visibilityMask, listener);
    return texture;
}

void AttachRenderCamera(const Ogre::TexturePtr& texture, Ogre::Camera* camera, uint32_t visibilityMask,
                        Ogre::RenderTargetListener* listener)
{
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    // Drops the viewport of an earlier attachment; adding a second one at the same Z-order would
    // throw.
    target->removeAllViewports();
    Ogre::Viewport* viewport = target->addViewport(camera);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
    viewport->setVisibilityMask(visibilityMask);
    viewport->setOverlaysEnabled(false);
    viewport->setSkiesEnabled(false);
    viewport->setShadowsEnabled(false);
    target->addListener(listener);
    target->setActive(true);
}

void ReleaseRenderTexture(const Ogre::TexturePtr& texture, Ogre::RenderTargetListener* listener)
{
    if (!texture)
        return;
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    target->removeAllViewports();
    target->removeListener(listener);
    // An inactive target is skipped when Ogre updates its render targets. The texture itself stays
    // and can be attached again.
    target->setActive(false);
}
