#pragma once
/**
 * Puts an item or a character ("objref") at a named location
 * ("poshelper"), at the current character ("avatar"), or nowhere ("" or
 * "void"), then completes.
 */
#include "assets/sequences/SeqAction.h"

class IStageObject;

class cl_PlaceAction : public cl_SeqAction
{
public:
    explicit cl_PlaceAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "PlaceAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    void PlaceCharacter(IStageObject& character);

    Ogre::String m_objectId;
    Ogre::String m_positionHelper;
};
