#pragma once
/**
 * Keeps a scene item or a character alive while nothing else drives it: it
 * plays idle animations, drawn by frequency from the set of the owner's
 * visual state, one after the other, and switches set as soon as the visual
 * state changes. It asks with the lowest priority (0, channels 3), so any
 * other control on those channels takes over. Made from "idlectrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <map>

class cl_IdleAnimationControl : public cl_PuppetControl
{
public:
    struct st_IdleEntry
    {
        float fixedTime = kPlayOn;
        int frequency = 1;
        bool repeatable = true;
    };
    struct st_IdleSet
    {
        std::map<Ogre::String, st_IdleEntry> entries; // by weight-node path
        int frequencySum = 0;
    };

    /** Reads every "idle" child into the set of its "mode"; false without an element. */
    bool FromXml(pugi::xml_node element) override;
    /** Drops the current idle at once, then the base's reset. */
    void Reset() override;
    void OnAttach(cl_ControlledPuppet* puppet) override { m_current = nullptr; }
    bool OnUpdate(float dt) override;
    void OnDeactivate() override { m_current = nullptr; }
    void OnActivate(const st_ActivationRequest& request) override;
    void GetSupportedVisualStates(std::set<Ogre::String>& names) const override;

    /** Fades the current idle out and starts one drawn from the visual state's set. */
    void StartRandomIdleAnimation();

    const std::map<Ogre::String, st_IdleSet>& GetIdleSets() const { return m_sets; }
    cl_PuppetMainAnimation* GetCurrentAnimation() const { return m_current; }
    bool IsNoIdleAvailable() const { return m_noIdleAvailable; }

private:
    /** The path drawn from the set; null when no entry is chosen. */
    const std::pair<const Ogre::String, st_IdleEntry>* Choose(const st_IdleSet& set) const;
    /** Holds or plays the chosen idle as its entry says; the value the resting animation keeps. */
    float ApplyFixedTime(cl_PuppetMainAnimation* animation, float fixedTime);

    Ogre::String m_idleVisualState;
    std::map<Ogre::String, st_IdleSet> m_sets;
    cl_PuppetMainAnimation* m_current = nullptr;
    bool m_noIdleAvailable = false;
};
