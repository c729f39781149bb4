#pragma once
#include <OgrePrerequisites.h>

/** Told by the inventory when items come and go, an icon tag changes or the whole inventory changed; the inventory bar listens. */
class IInventoryListener
{
public:
    /** current: the item went to (or left) the current character. */
    virtual void OnItemAdded(const Ogre::String& itemId, bool current) = 0;
    virtual void OnItemRemoved(const Ogre::String& itemId, bool current) = 0;
    virtual void OnItemIconTagChanged(const Ogre::String& itemId) = 0;
    virtual void OnInventoryChanged() = 0;

protected:
    ~IInventoryListener() = default;
};
