#pragma once
/**
 * "FocusAction": makes a character look at a target (the camera, a scene
 * object, a location of the scene or a scene node), its body turning along
 * when asked, and completes when the character reports the focus reached or
 * dropped. The focus stays after the action; an aborted sequence releases it.
 */
#include "assets/sequences/NonInstantSeqAction.h"

class cl_FocusSeqAction : public cl_NonInstantSeqAction
{
public:
    explicit cl_FocusSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "FocusAction"; }
    void Start() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    /** Completes on every code, once per run: a report after a skip changes nothing. */
    void OnDone(int code) override;

private:
    Ogre::String m_character;
    Ogre::String m_target;
    bool m_turn = false;
    float m_turnTolerance = 0.0f;
    float m_sweepAngle = 0.0f;
};
