#pragma once
/**
 * Overlay elements place and size themselves by the viewport that overlays
 * were last drawn into; the game has drawn one by the time anything draws
 * elements by hand (the canvas, the loading screens). For tests that start
 * fresh: one frame of a window viewport through a scene manager that has the
 * overlay system as its render-queue listener.
 */
#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

inline void DrawOneOverlayFrame(Ogre::RenderWindow* window, Ogre::SceneManager* sceneManager)
{
    Ogre::Camera* camera = sceneManager->createCamera("overlay-frame-camera");
    Ogre::Viewport* viewport = window->addViewport(camera, 100);
    window->update();
    window->removeViewport(viewport->getZOrder());
    sceneManager->destroyCamera(camera);
}
