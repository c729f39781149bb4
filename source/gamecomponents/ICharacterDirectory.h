#pragma once
#include <OgrePrerequisites.h>

class cl_Character;

/**
 * Finds a loaded character by id for the game components, which keep the
 * controlled character; the character manager of the scenes implements it.
 */
class ICharacterDirectory
{
public:
    virtual cl_Character* FindCharacter(const Ogre::String& id) = 0;

protected:
    ~ICharacterDirectory() = default;
};
