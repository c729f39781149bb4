#pragma once
#include <OgrePrerequisites.h>

class cl_Character;
class IStageCharacter;

/**
 * Finds a loaded character by id (exactly, no speaker names) for the game
 * components, which keep the controlled character, and the dialogues; the
 * character manager of the scenes implements it.
 */
class ICharacterDirectory
{
public:
    virtual cl_Character* FindCharacter(const Ogre::String& id) = 0;
    /** The same character as holders and dialogues handle it. */
    virtual IStageCharacter* FindStageCharacter(const Ogre::String& id) = 0;

protected:
    ~ICharacterDirectory() = default;
};
