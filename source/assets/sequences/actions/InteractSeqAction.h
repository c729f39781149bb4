#pragma once
/**
 * Sends a named interaction ("interactionmode") to an item ("itemref"),
 * with a held item's id ("handitemref") as data or nil, then completes.
 */
#include "assets/sequences/SeqAction.h"

class cl_InteractSeqAction : public cl_SeqAction
{
public:
    explicit cl_InteractSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "InteractAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_itemId;
    Ogre::String m_heldItemId;
    Ogre::String m_mode;
};
