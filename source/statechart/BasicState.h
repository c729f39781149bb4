#pragma once
/**
 * One state of a loaded state chart with its children, transitions and
 * onentry/onexit content. Built by the SCXML loader, walked by the
 * interpreter; the interpreter keeps every run-time fact itself, so a state
 * never changes once its chart is loaded.
 */
#include <OgrePrerequisites.h>

#include <cstdint>
#include <vector>

class IAction;
class Transition;

enum StateKind : int32_t
{
    STATE_KIND_STATE = 0,
    STATE_KIND_PARALLEL = 1,
    STATE_KIND_FINAL = 2,
    STATE_KIND_DEEP_HISTORY = 3,
    STATE_KIND_SHALLOW_HISTORY = 4,
    STATE_KIND_INITIAL = 5,
};

class BasicState
{
public:
    BasicState(const Ogre::String& id, int32_t kind) : m_id(id), m_kind(kind) {}
    BasicState(const BasicState&) = delete;
    BasicState& operator=(const BasicState&) = delete;
    /** Deletes the transitions, then the children, then the onentry and onexit content. */
    virtual ~BasicState();

    /** Appends the child (owned) and makes this state its parent. */
    void AddChild(BasicState* child);
    /** Appends the transition (owned). */
    void AddTransition(Transition* transition);
    /** Take ownership; a previous action is deleted. */
    void SetOnEntry(IAction* action);
    void SetOnExit(IAction* action);

    /** The first state in pre-order (this state, then each child's subtree) with exactly this id. */
    BasicState* FindById(const Ogre::String& id);
    /** True when state lies strictly below this state. */
    bool IsDescendant(const BasicState* state) const;

    /** Compound: has a child, or is neither a plain state nor a final state. */
    bool IsCompound() const
    {
        return !m_children.empty() || (m_kind != STATE_KIND_STATE && m_kind != STATE_KIND_FINAL);
    }
    bool IsAtomic() const { return !IsCompound(); }
    bool IsHistory() const
    {
        return m_kind == STATE_KIND_DEEP_HISTORY || m_kind == STATE_KIND_SHALLOW_HISTORY;
    }

    const std::vector<BasicState*>& GetChildren() const { return m_children; }
    const std::vector<Transition*>& GetTransitions() const { return m_transitions; }
    IAction* GetOnEntry() const { return m_onEntry; }
    IAction* GetOnExit() const { return m_onExit; }
    const Ogre::String& GetId() const { return m_id; }
    /** Null for the chart's top-level states. */
    BasicState* GetParent() const { return m_parent; }
    int32_t GetKind() const { return m_kind; }

private:
    friend class StateChartTemplate;

    std::vector<BasicState*> m_children;
    std::vector<Transition*> m_transitions;
    IAction* m_onEntry = nullptr;
    IAction* m_onExit = nullptr;
    const Ogre::String m_id;
    BasicState* m_parent = nullptr;
    const int32_t m_kind;
};
