#pragma once
/** "UnFocusAction": releases a character's focus and completes at once. */
#include "assets/sequences/SeqAction.h"

class cl_UnFocusSeqAction : public cl_SeqAction
{
public:
    explicit cl_UnFocusSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "UnFocusAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_character;
};
