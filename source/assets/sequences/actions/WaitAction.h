#pragma once
/**
 * Waits for its "duration", then until its text, a Lua expression, holds.
 * Skipping does not end a wait. A condition that raises counts as not
 * holding; its error is logged once per run.
 */
#include "assets/sequences/SeqAction.h"

class cl_WaitAction : public cl_SeqAction
{
public:
    explicit cl_WaitAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "WaitAction"; }
    void Reset() override;
    void Start() override;
    void Update(float dt) override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;

private:
    bool ConditionHolds();

    float m_duration = 0.0f;
    float m_remaining = 0.0f;
    Ogre::String m_waitCondition;
    Ogre::String m_chunk;
    bool m_errorLogged = false;
};
