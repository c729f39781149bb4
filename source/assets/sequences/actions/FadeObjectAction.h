#pragma once
/**
 * "FadeObjectAction": fades one texture unit of a pass of a sub-entity of a
 * scene object's slave mesh; the object is found by "object".
 */
#include "assets/sequences/actions/BaseFadeAction.h"

class cl_FadeObjectAction : public cl_BaseFadeAction
{
public:
    explicit cl_FadeObjectAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "FadeObjectAction"; }

protected:
    bool Apply(float alpha) const override;
    void LogMissing() const override;
    void WriteTarget(pugi::xml_node& element) const override;

private:
    Ogre::String m_object;
    Ogre::String m_slave;
    int m_subEntity = 0;
    int m_pass = 0;
    int m_textureUnit = 0;
};
