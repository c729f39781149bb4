#pragma once
/**
 * The items each party character carries, kept in the game state's
 * "inventory" element. The sequence player asks whether a clicked item is
 * carried (then nobody walks to it). This form answers that question;
 * adding, removing, icon tags and the receiver "inventory" come later.
 */
#include <OgrePrerequisites.h>

class cl_Inventory
{
public:
    cl_Inventory() = default;
    virtual ~cl_Inventory() = default;

    /** Whether the character's inventory in the game state holds the item. */
    virtual bool HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const;
};
