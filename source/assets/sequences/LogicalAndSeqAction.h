#pragma once
/**
 * Joins branches: runs once every distinct trigger that points at it has
 * fired since the sequence started, then completes at once with success.
 */
#include "assets/sequences/SeqAction.h"

class cl_LogicalAndSeqAction : public cl_SeqAction
{
public:
    explicit cl_LogicalAndSeqAction(const pugi::xml_node& element) : cl_SeqAction(element) {}

    /** A trigger that names this action twice, or fires again, counts once. */
    void OnTriggered(cl_BaseActionTrigger* trigger) override;
    void Reset() override;
    Ogre::String GetTypeName() const override { return "LogicalAndAction"; }
    void Start() override;

private:
    std::vector<const cl_BaseActionTrigger*> m_firedTriggers;
};
