#pragma once
/** Stands for an action that is not built yet: completes at once, keeps its type and text for writing back. */
#include "assets/sequences/SeqAction.h"

class cl_StubSeqAction : public cl_SeqAction
{
public:
    explicit cl_StubSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "StubAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_stubType;
    Ogre::String m_text;
};
