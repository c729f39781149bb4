#pragma once
/** Walks the moving character to a named location ("locationref", "op" the interaction node) within a position and a rotation tolerance. */
#include "assets/sequences/actions/BaseMoveToSeqAction.h"

class cl_MoveToPositionSeqAction : public cl_BaseMoveToSeqAction
{
public:
    explicit cl_MoveToPositionSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "MoveToPositionAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

protected:
    void LogFailure(const char* function) const override;

private:
    Ogre::String m_locationName;
    float m_rotationTolerance = 0.0f;
    float m_positionTolerance = 0.0f;
};
