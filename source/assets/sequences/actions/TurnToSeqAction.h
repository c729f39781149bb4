#pragma once
/**
 * "TurnToAction": turns a character on the spot towards the camera, a scene
 * object or a scene node, and completes when the character reports back.
 * A skip lets the turn finish; the end of the sequence stops it.
 */
#include "assets/sequences/NonInstantSeqAction.h"

class cl_TurnToSeqAction : public cl_NonInstantSeqAction
{
public:
    explicit cl_TurnToSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "TurnToAction"; }
    void Start() override;
    void Skip() override {}
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    /** Code 2 is logged; every code completes, once per run. */
    void OnDone(int code) override;

private:
    /** Logs that the "character" or the "target" (unresolved) could not be found, then completes. */
    void Fail(const char* unresolved);

    Ogre::String m_character;
    Ogre::String m_target;
    float m_turnTolerance = 0.0f;
};
