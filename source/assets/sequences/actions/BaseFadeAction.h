#pragma once
/**
 * The common part of the patch and object fades: runs an alpha from
 * "startalpha" to "endalpha" over "fadetime" seconds, handing each value to
 * the target, which is found by name in every step. A target that is
 * missing at the start is logged and the action completes at once; one
 * that goes away while fading ends the fade at the next update.
 */
#include "assets/sequences/SeqAction.h"

class cl_BaseFadeAction : public cl_SeqAction
{
public:
    explicit cl_BaseFadeAction(const pugi::xml_node& element);

    void Start() override;
    void Update(float dt) override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;

protected:
    /** Sets the target's alpha; false when the target is not there. */
    virtual bool Apply(float alpha) const = 0;
    /** The error line for a target missing at the start. */
    virtual void LogMissing() const = 0;
    /** Writes the target's attributes, between the base and the alphas. */
    virtual void WriteTarget(pugi::xml_node& element) const = 0;

private:
    float m_startAlpha = 1.0f;
    float m_endAlpha = 0.0f;
    float m_fadeTime = 1.0f;
    float m_elapsed = 0.0f;
    bool m_running = false;
};
