#pragma once
/** Walks the moving character to an item ("itemref") of the current scene, to its examine distance. */
#include "assets/sequences/actions/BaseMoveToSeqAction.h"

class cl_MoveToSeqAction : public cl_BaseMoveToSeqAction
{
public:
    explicit cl_MoveToSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "MoveToAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

protected:
    void LogFailure(const char* function) const override;

private:
    Ogre::String m_itemId;
};
