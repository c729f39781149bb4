#pragma once
/**
 * Small numeric helpers: the orthographic projection used by flat overlays
 * and render-to-texture cameras, and a bounded half-normal random value.
 */
#include <OgreMatrix4.h>

Ogre::Matrix4 MakeOrthoMatrix(float left, float right, float bottom, float top, float nearPlane,
                              float farPlane);

/** A half-normal random value, cut at limit and mapped to [0, scale]. */
float RandomGaussian(float scale, float limit);
