#pragma once
/**
 * The controls a scene item can carry: idle animations, auto actions and
 * auto animations per visual state, and the special control that plays the
 * item's one-off animations. This form reads which visual states each one
 * serves; the special control has no animation to play and answers every
 * request with "failed".
 */
#include "graphics/puppet/PuppetControl.h"

#include <map>

/** Reads "<tag>" children's "mode" (default "default") as the visual states served. */
class cl_ModeSetControl : public cl_PuppetControl
{
public:
    void GetSupportedVisualStates(std::set<Ogre::String>& names) const override;

protected:
    /** Empties the sets and reads every child of that tag into the set of its mode. */
    bool ReadModeSets(pugi::xml_node element, const char* tag, const char* type = nullptr);

    std::map<Ogre::String, std::set<Ogre::String>> m_pathsByState;
};

class cl_IdleAnimationControl : public cl_ModeSetControl
{
public:
    bool FromXml(pugi::xml_node element) override { return ReadModeSets(element, "idle"); }
};

class cl_AutoActionControl : public cl_ModeSetControl
{
public:
    bool FromXml(pugi::xml_node element) override;
    float GetTriggerTime() const { return m_triggerTime; }
    bool IsAuto() const { return m_auto; }

private:
    bool m_auto = true;
    float m_triggerTime = 15.0f;
};

class cl_AutoAnimationControl : public cl_PuppetControl
{
public:
    bool FromXml(pugi::xml_node element) override;
    void GetSupportedVisualStates(std::set<Ogre::String>& names) const override;

private:
    std::set<Ogre::String> m_states;
};

class cl_SpecialAnimationControl : public cl_PuppetControl
{
public:
    /** No animation can play yet: a waiting listener hears "failed". */
    virtual void PlayAnimation(const Ogre::String& path);
    virtual void StopAnimation();
    /** The listener waits for the next result. */
    void RequestReport() { SetListenerWaiting(true); }
    void WithdrawReport() { SetListenerWaiting(false); }
};
