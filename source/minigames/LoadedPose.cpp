/*
 * Stores a node's first seen pose in its user bindings under one key and hands that same pose back
 * on later calls, moving the node only on request.
 */
#include "minigames/LoadedPose.h"

#include <OgreAny.h>
#include <OgreSceneNode.h>

namespace
{
const char* const KEY = "vrel_loaded_pose";
} // namespace

st_LoadedPose LoadedPose(Ogre::SceneNode* node, bool reset)
{
    Ogre::UserObjectBindings& bindings = node->getUserObjectBindings();
    const Ogre::Any& kept = bindings.getUserAny(KEY);
    st_LoadedPose pose;
    // The type test keeps any_cast from throwing on a foreign value under the key.
    if (kept.has_value() && kept.type() == typeid(st_LoadedPose))
        pose = Ogre::any_cast<st_LoadedPose>(kept);
    else
    {
        pose = {node->getPosition(), node->getOrientation()};
        bindings.setUserAny(KEY, Ogre::Any(pose));
    }
    if (reset)
    {
        node->setPosition(pose.position);
        node->setOrientation(pose.orientation);
    }
    return pose;
}
