#pragma once
/**
 * Continues its sequence at a marker ("targetmarker"; "random_N" draws one
 * of the markers "0" to N - 1), then completes.
 */
#include "assets/sequences/SeqAction.h"

class cl_GoToSeqAction : public cl_SeqAction
{
public:
    explicit cl_GoToSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "GoToAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_targetMarker;
};
