#pragma once
/**
 * What the effects share: the parent node they hang under (with the scene's
 * root "_game" standing in for a missing one), the surface plane of that
 * node, the game camera they follow, and render-texture set-up.
 */
#include <OgrePixelFormat.h>
#include <OgrePlane.h>
#include <OgrePrerequisites.h>

#include <cstdint>

/** The name of the camera a location is shown through. */
const char* const kLocationCameraName = "LocationCam";

/**
 * The node the text names; else an error "SceneNode '%s' could not be found."
 * and "_game" (name becomes "_game"). Null only when "_game" is missing too.
 */
Ogre::SceneNode* FindEffectParent(Ogre::SceneManager* sceneManager, Ogre::String& name);
/** Through the node's own position, normal = its orientation applied to +Y. */
Ogre::Plane SurfacePlane(const Ogre::SceneNode* node);
/** Whether render textures can be made (a render system runs); logs an error for the effect when not. */
bool CanRenderToTexture(const Ogre::String& effectId);
/** The camera the location is shown through, or null. */
Ogre::Camera* FindGameCamera(Ogre::SceneManager* sceneManager);
/**
 * A render-target texture with one full-size viewport for the camera, cleared
 * every frame, without overlays, skies and shadows, drawing only objects
 * with the mask's visibility bits; the listener is added to its target.
 */
Ogre::TexturePtr CreateRenderTexture(const Ogre::String& name, unsigned width, unsigned height, Ogre::PixelFormat format,
                                     Ogre::Camera* camera, uint32_t visibilityMask,
                                     Ogre::RenderTargetListener* listener);
/** Gives an existing render texture that one viewport and the listener. */
void AttachRenderCamera(const Ogre::TexturePtr& texture, Ogre::Camera* camera, uint32_t visibilityMask,
                        Ogre::RenderTargetListener* listener);
/** Removes the viewports and the listener and switches the target off. */
void ReleaseRenderTexture(const Ogre::TexturePtr& texture, Ogre::RenderTargetListener* listener);
