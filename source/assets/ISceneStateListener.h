#pragma once
#include <OgrePrerequisites.h>

class TiXmlElement;

/**
 * The loaded scene's view of its scene asset: told at once of every placement
 * change in the scene's state, and around binding and saving.
 */
class ISceneStateListener
{
public:
    virtual void OnItemAdded(TiXmlElement* sceneObject) = 0;
    virtual void OnItemRemoved(TiXmlElement* removedCopy) = 0;
    virtual void OnCharacterAdded(TiXmlElement* puppet) = 0;
    virtual void OnCharacterRemoved(TiXmlElement* removedCopy) = 0;
    virtual void OnStateBound() = 0;
    virtual void OnStateUnbinding() = 0;
    virtual void OnStateSaving() = 0;
    virtual void OnItemMoved(const Ogre::String& itemId, const Ogre::String& oldLocation,
                                       const Ogre::String& newLocation) = 0;
    virtual void OnCharacterMoved(const Ogre::String& characterId,
                                            const Ogre::String& oldLocation,
                                            const Ogre::String& newLocation) = 0;

protected:
    ~ISceneStateListener() = default;
};
