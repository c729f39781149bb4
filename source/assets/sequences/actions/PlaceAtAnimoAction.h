#pragma once
/** Puts a scene object ("charref") at the start point of one of its animations ("animationname"), then completes. */
#include "assets/sequences/SeqAction.h"

class cl_PlaceAtAnimoAction : public cl_SeqAction
{
public:
    explicit cl_PlaceAtAnimoAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "PlaceAtAnimoAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_objectId;
    Ogre::String m_animationName;
};
