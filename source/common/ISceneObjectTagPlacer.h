#pragma once
/**
 * Places a scene node at a bone or tag point of a scene object's puppet. The
 * scene and character subsystems implement it and hand it to the controller
 * manager, so that tag controllers can follow characters and items without
 * this layer knowing them.
 */
#include <OgrePrerequisites.h>

class ISceneObjectTagPlacer
{
public:
    /**
     * Finds the scene object (an empty id or "avatar" is the current
     * character) and places node at the bone of its puppet, or at the tag
     * point of its slave object when slaveName is not empty. False when no
     * such scene object exists.
     */
    virtual bool PlaceAtTagPoint(const Ogre::String& sceneObjectId, const Ogre::String& slaveName,
                                 const Ogre::String& boneName, Ogre::SceneNode* node) = 0;

protected:
    ~ISceneObjectTagPlacer() = default;
};
