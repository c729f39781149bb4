#pragma once
/** "EyeSweepAction": sets how far a character's eyes wander while focusing; completes at once. */
#include "assets/sequences/SeqAction.h"

class cl_EyeSweepAction : public cl_SeqAction
{
public:
    explicit cl_EyeSweepAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "EyeSweepAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_character = "avatar";
    float m_angle = 0.0f;
};
