#pragma once
/**
 * Where a node of a location stood when the location was loaded: the
 * minigames that show their state by turning or moving scene nodes (the
 * table's discs and cylinder, the lock's rollers) set the node from it, so
 * a second start within one visit shows what the first showed instead of
 * turning the node once more. The first call on a node keeps its pose in
 * the node itself; a location loaded again has new nodes.
 */
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

struct st_LoadedPose
{
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
};

/** The node's pose from its first call on; the node back in it when reset is set. */
st_LoadedPose LoadedPose(Ogre::SceneNode* node, bool reset);
