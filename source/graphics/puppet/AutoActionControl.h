#pragma once
/**
 * Plays one random action animation of the owner's visual state after the
 * owner has stood still for the trigger time (a character scratching its
 * head), or at once when asked to (Trigger, the character's idle glance).
 * Asks with priority 500 on channels 3, above the idle and auto-animation
 * controls. Characters switch "auto" off while they speak. Made from
 * "autoactionctrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <map>

class cl_AutoActionControl : public cl_PuppetControl
{
public:
    struct st_ActionEntry
    {
        int frequency = 1;
        bool repeatable = true;
    };
    struct st_ActionSet
    {
        std::map<Ogre::String, st_ActionEntry> entries; // by weight-node path
        int frequencySum = 0;
    };

    /** "auto", "triggertime" and every "action" of type "animation"; false without an element. */
    bool FromXml(pugi::xml_node element) override;
    /** Drops the current action at once, then the base's reset. */
    void Reset() override;
    bool OnUpdate(float dt) override;
    /** The timer restarts from 0. */
    void OnDeactivate() override;
    void OnActivate(const st_ActivationRequest& request) override;
    void GetSupportedVisualStates(std::set<Ogre::String>& names) const override;

    /** Gives the earlier changes back and starts an action drawn from the visual state's set. */
    void StartAction();
    /**
     * The timer's run-out on demand: while inactive, triggers an action when
     * the visual state's set has a frequency sum other than 0 (timer 0).
     * True when one was triggered.
     */
    bool Trigger();

    bool IsAuto() const { return m_auto; }
    void SetAuto(bool automatic) { m_auto = automatic; }
    float GetTriggerTime() const { return m_triggerTime; }
    float GetTimer() const { return m_timer; }
    void SetTimer(float seconds) { m_timer = seconds; }
    bool IsTriggered() const { return m_triggered; }
    cl_PuppetMainAnimation* GetCurrentAnimation() const { return m_current; }

private:
    /** The timer's end: timer 0, triggered when the visual state has actions to draw. */
    void RunOut();

    std::map<Ogre::String, st_ActionSet> m_sets;
    cl_PuppetMainAnimation* m_current = nullptr;
    float m_triggerTime = 15.0f;
    float m_timer = 0.0f;
    bool m_auto = true;
    bool m_triggered = false;
};
