#pragma once
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

/**
 * The loaded scene's view of its scene asset: told at once of every placement
 * change in the scene's state, and around binding and saving.
 */
class ISceneStateListener
{
public:
    virtual void OnItemAdded(pugi::xml_node sceneObject) = 0;
    virtual void OnItemRemoved(pugi::xml_node removedCopy) = 0;
    virtual void OnCharacterAdded(pugi::xml_node puppet) = 0;
    virtual void OnCharacterRemoved(pugi::xml_node removedCopy) = 0;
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
