#pragma once
/** Walks the moving character to another character ("characterref") at that one's location in the scene, to its examine distance or 280. */
#include "assets/sequences/actions/BaseMoveToSeqAction.h"

class cl_MoveToCharacterSeqAction : public cl_BaseMoveToSeqAction
{
public:
    explicit cl_MoveToCharacterSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "MoveToCharacterAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

protected:
    void LogFailure(const char* function) const override;

private:
    Ogre::String m_characterId;
};
