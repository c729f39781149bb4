#pragma once
/**
 * The walk of an interaction sequence: walks the moving character to the
 * sequence's interaction target (an item object, a character, or the
 * target's location in the scene), unless the target is in the inventory.
 */
#include "assets/sequences/actions/BaseMoveToSeqAction.h"

class cl_MoveToInteractionTargetSeqAction : public cl_BaseMoveToSeqAction
{
public:
    explicit cl_MoveToInteractionTargetSeqAction(const pugi::xml_node& element)
        : cl_BaseMoveToSeqAction(element)
    {
    }

    Ogre::String GetTypeName() const override { return "MoveToInteractionTargetAction"; }
    void Start() override;

protected:
    void LogFailure(const char* function) const override;
};
