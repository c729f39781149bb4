#pragma once
/**
 * "FadePatchAction": runs the alpha of a patch of the current scene from a
 * start to an end value over the fade time. The patch is looked up by name
 * in every step, so a patch that went away with its scene ends the fade.
 */
#include "assets/sequences/SeqAction.h"

class cl_FadePatchAction : public cl_SeqAction
{
public:
    explicit cl_FadePatchAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "FadePatchAction"; }
    void Start() override;
    void Update(float dt) override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;

private:
    bool Apply(float alpha) const;

    Ogre::String m_patch;
    float m_startAlpha = 1.0f;
    float m_endAlpha = 0.0f;
    float m_fadeTime = 1.0f;
    float m_elapsed = 0.0f;
    bool m_running = false;
};

/** The alpha after elapsed of fade seconds; the end alpha once the time is up. */
float FadeAlpha(float start, float end, float elapsed, float fadeTime);
