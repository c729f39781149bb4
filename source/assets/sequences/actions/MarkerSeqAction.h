#pragma once
/** A named place in a sequence that a go-to action jumps to; completes at once. */
#include "assets/sequences/SeqAction.h"

class cl_MarkerSeqAction : public cl_SeqAction
{
public:
    explicit cl_MarkerSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "MarkerAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

    const Ogre::String& GetMarkerName() const { return m_markerName; }

private:
    Ogre::String m_markerName;
};
