#pragma once
/**
 * A transition of a loaded state chart: event pattern, Lua condition, targets
 * and content. Plain data built by the loader and walked by the interpreter;
 * it never changes once the chart is loaded.
 */
#include <OgrePrerequisites.h>

#include <vector>

class BasicState;
class IAction;

class Transition
{
public:
    Transition() = default;
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;
    virtual ~Transition();

    /** The targets in the order written; not owned. */
    const std::vector<BasicState*>& GetTargets() const { return m_targets; }
    void SetTargets(const std::vector<BasicState*>& targets) { m_targets = targets; }

    const Ogre::String& GetEvent() const { return m_event; }
    /** The pattern in lower case: event names compare without regard to case. */
    const Ogre::String& GetLowerEvent() const { return m_lowerEvent; }
    void SetEvent(const Ogre::String& event);

    const Ogre::String& GetCond() const { return m_cond; }
    void SetCond(const Ogre::String& cond) { m_cond = cond; }

    IAction* GetAction() const { return m_action; }
    /** Takes ownership; a previous action is deleted. */
    void SetAction(IAction* action);

private:
    std::vector<BasicState*> m_targets;
    Ogre::String m_event;
    Ogre::String m_lowerEvent;
    Ogre::String m_cond;
    IAction* m_action = nullptr;
};
