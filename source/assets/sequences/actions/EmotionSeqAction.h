#pragma once
/**
 * "EmotionAction": puts an emotion on a character's face, for a while
 * ("temp") or until changed, and completes at once.
 */
#include "assets/sequences/SeqAction.h"

class cl_EmotionSeqAction : public cl_SeqAction
{
public:
    explicit cl_EmotionSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "EmotionAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_character;
    Ogre::String m_emotion;
    float m_strength = 1.0f;
    float m_fadeIn = 0.5f;
    bool m_temporary = false;
    float m_fadeOut = 0.5f;
    float m_duration = 0.0f;
};
