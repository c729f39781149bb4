#pragma once
/**
 * An animation of a weight node (`cl_PuppetAnimWeight`): an Ogre animation
 * state that plays while the node's relative weight is above 0, with that
 * weight. It loops by itself (the state's own looping stays off), so the
 * step that reaches or wraps the end is seen by the kinds: the main animation
 * fires its timed events and moves the puppet from there, the slave
 * animation shows and places its prop.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_Puppet;
class cl_PuppetAnimWeight;

class cl_PuppetAnimation
{
public:
    cl_PuppetAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node);
    virtual ~cl_PuppetAnimation() = default;
    cl_PuppetAnimation(const cl_PuppetAnimation&) = delete;
    cl_PuppetAnimation& operator=(const cl_PuppetAnimation&) = delete;

    /** "name" (required: false without it) binds the state; "loop" exactly "true" loops. */
    virtual bool FromXml(pugi::xml_node element);
    /** With a state: "name", "duration", "looping" when looping, "time" when active. */
    virtual void WriteStatus(pugi::xml_node element) const;
    /** Activates (weight above 0) or deactivates the state and moves it by dt. */
    virtual void Advance(float dt);
    virtual void SetTimePosition(float t);
    virtual void SetLoop(bool loop) { m_loop = loop; }
    virtual void SetAnimation(const Ogre::String& name) = 0;
    /** The state moved from one time to another within one cycle (from ≤ t < to). */
    virtual void OnTimeAdvanced(float from, float to) {}
    /** Enables the state; a node under a synced parent joins at the group's phase. */
    virtual void Activate();
    virtual void Deactivate();
    /** Moves a looping state; the step that reaches the end runs up to the end, then wraps once. */
    virtual void AdvanceLooping(float dt);

    /** The state's length; -1 without state. */
    float GetLength() const;
    /** Time position over length; -1 without state. */
    float GetRelativeTime() const;
    /** -1 without state. */
    float GetTimePosition() const;
    /** The controls' end test: the node is off or fades to 0, or a one-off state has reached its end. */
    bool IsFinished() const;

    Ogre::AnimationState* GetState() const { return m_state; }
    cl_PuppetAnimWeight* GetNode() const { return m_node; }
    cl_Puppet* GetPuppet() const { return m_puppet; }
    bool IsLooping() const { return m_loop; }
    bool IsActive() const { return m_active; }
    bool HasWrapped() const { return m_wrapped; }
    bool IsStopAtCycleEnd() const { return m_stopAtCycleEnd; }
    void SetStopAtCycleEnd(bool stop) { m_stopAtCycleEnd = stop; }
    bool HasWeightChanged() const { return m_weightChanged; }
    void SetWeightChanged(bool changed) { m_weightChanged = changed; }

protected:
    /** Binds the state (null for none): time 0 through SetTimePosition, the state's looping off. */
    void BindState(Ogre::AnimationState* state);
    /** Adds dt to a one-off state (it stops at its end) and reports the step. */
    void AdvanceOnce(float dt);

    cl_Puppet* m_puppet = nullptr;
    cl_PuppetAnimWeight* m_node = nullptr;
    Ogre::AnimationState* m_state = nullptr;
    bool m_wrapped = false;
    bool m_loop = false;
    bool m_active = false;
    bool m_stopAtCycleEnd = false;
    bool m_weightChanged = true;
};
