#pragma once
/**
 * "FadeObjectAction": runs the alpha of one texture unit of a scene
 * object's slave mesh from a start to an end value over the fade time. The
 * object is looked up by name in every step, so one that went away with
 * its scene ends the fade.
 */
#include "assets/sequences/SeqAction.h"

class IStageObject;

class cl_FadeObjectAction : public cl_SeqAction
{
public:
    explicit cl_FadeObjectAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "FadeObjectAction"; }
    void Start() override;
    void Update(float dt) override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;

private:
    bool Apply(float alpha) const;

    Ogre::String m_object;
    Ogre::String m_slave;
    int m_subEntity = 0;
    int m_pass = 0;
    int m_textureUnit = 0;
    float m_startAlpha = 1.0f;
    float m_endAlpha = 0.0f;
    float m_fadeTime = 1.0f;
    float m_elapsed = 0.0f;
    bool m_running = false;
};
