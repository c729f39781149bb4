#pragma once
#include <OgrePrerequisites.h>

class cl_ItemAsset;

/** Told by the game components when the hovered item, the held item or the controlled character changes. */
class IGameComponentListener
{
public:
    virtual ~IGameComponentListener() = default;
    virtual void OnHoveredItemChanged(cl_ItemAsset* item) = 0;
    virtual void OnHeldItemChanged(cl_ItemAsset* item) = 0;
    virtual void OnCurrentCharacterChanged(const Ogre::String& characterId) = 0;
};
