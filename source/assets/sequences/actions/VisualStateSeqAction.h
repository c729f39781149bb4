#pragma once
/**
 * "VisualStateAction": switches the visual state of an item or character:
 * the one stored with its asset, its scene object's and its patch item's.
 * Completes at once.
 */
#include "assets/sequences/SeqAction.h"

class cl_VisualStateSeqAction : public cl_SeqAction
{
public:
    explicit cl_VisualStateSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "VisualStateAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_assetId;
    Ogre::String m_state;
};
