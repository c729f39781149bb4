#pragma once
/**
 * The step at which a click reaches the item: sends the sequence's caller
 * type (the interaction mode, or "used_by") to the interaction target's
 * chart, with the held item's id as data (nil without one), then completes.
 */
#include "assets/sequences/SeqAction.h"

class cl_AutoInteractionSeqAction : public cl_SeqAction
{
public:
    explicit cl_AutoInteractionSeqAction(const pugi::xml_node& element) : cl_SeqAction(element) {}

    Ogre::String GetTypeName() const override { return "AutoInteractionAction"; }
    void Start() override;
};
