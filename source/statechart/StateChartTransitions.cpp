// Carrying out a transition: the states it exits (recording their history) and the states it
// enters, down to their default children and their ".Done" events.
#include "statechart/StateChartInterpreter.h"

#include "common/Argument.h"
#include "statechart/BasicState.h"
#include "statechart/IDataBinding.h"
#include "statechart/IStateChartListener.h"
#include "statechart/StateChartTemplate.h"
#include "statechart/Transition.h"

#include <algorithm>

namespace
{
const Ogre::String kNoEvent;
const char* const kDoneSuffix = ".Done";
} // namespace

// ---------------------------------------------------------------------------
// Executing a transition

BasicState* StateChartInterpreter::FindCommonAncestorOrSelf(const std::vector<BasicState*>& states,
                                                            BasicState* start)
{
    // Walks up from start, which may itself be the answer, to the first state that is or contains
    // all the given states. If A holds B and C, then {B, C} with start B rejects B, as it doesn't
    // contain C, and returns A. Null means that no single top-level state covers them.
    for (BasicState* candidate = start; candidate; candidate = candidate->GetParent())
    {
        bool coversAll = true;
        for (const BasicState* state : states)
        {
            if (state != candidate && !candidate->IsDescendant(state))
            {
                coversAll = false;
                break;
            }
        }
        if (coversAll)
            return candidate;
    }
    return nullptr;
}

void StateChartInterpreter::ExecuteTransition(st_Instance& instance, IAction* content,
                                              BasicState* source,
                                              const std::vector<BasicState*>& targets,
                                              cl_Argument* eventData)
{
    // A transition whose targets are all unknown only runs its content.
    if (targets.empty())
    {
        RunAction(instance, content, eventData);
        return;
    }

    // Two steps: first the state that covers all targets, then the one that covers this state and
    // the source. It decides how much of the configuration is left.
    BasicState* const targetAncestor = FindCommonAncestorOrSelf(targets, targets.front());
    BasicState* const top =
        targetAncestor ? FindCommonAncestorOrSelf({source, targetAncestor}, source) : nullptr;
    if (top && (targets.size() > 1 || top != targets.front()))
    {
        // The common ancestor stays active, so it is neither exited nor has its own history
        // recorded. For a transition from A1 to its sibling A2 under A, only what is active below
        // A is left.
        ExitDescendants(instance, top);
    }
    else
    {
        // Either the single target is the source or one of its ancestors (left and entered
        // again), or source and targets lie under different top-level states.
        BasicState* const left = top ? top : LastActiveTopLevelState(instance);
        // Null when no top-level state is active; there is nothing to exit then.
        if (left)
        {
            // Has to come first: the record is read from the configuration, which the next two
            // calls empty.
            RecordHistory(instance, left);
            ExitDescendants(instance, left);
            ExitState(instance, left);
        }
    }

    // Runs between exit and entry, so the content comes after the exit actions of the old states
    // and before the entry actions of the new ones.
    RunAction(instance, content, eventData);

    for (BasicState* target : targets)
    {
        // Brings in inactive ancestors as well; DefaultEntry then fills the levels below the
        // target.
        EnterState(instance, target);
        DefaultEntry(instance, target);
        TakeTransitions(instance, target, kNoEvent, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Exiting

void StateChartInterpreter::ExitDescendants(st_Instance& instance, BasicState* state)
{
    const std::vector<BasicState*>& children = state->GetChildren();
    if (state->GetKind() == STATE_KIND_PARALLEL)
    {
        // The contents of all active regions are left before the first region itself is. In other
        // states each child is left completely, descendants first, before the next.
        for (BasicState* child : children)
        {
            if (!IsActive(instance, child))
                continue;
            RecordHistory(instance, child);
            ExitDescendants(instance, child);
        }
        for (BasicState* child : children)
            ExitState(instance, child);
        return;
    }
    for (BasicState* child : children)
    {
        if (!IsActive(instance, child))
            continue;
        RecordHistory(instance, child);
        ExitDescendants(instance, child);
        ExitState(instance, child);
    }
}

void StateChartInterpreter::ExitState(st_Instance& instance, BasicState* state)
{
    const auto at = std::find(instance.configuration.begin(), instance.configuration.end(), state);
    if (at == instance.configuration.end())
        return;
    // Removed before anyone is told, so listeners and the exit action find the configuration
    // without this state.
    instance.configuration.erase(at);
    // An index stays usable if a listener's call makes the vector grow, where an iterator might
    // not.
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnStateExited(state->GetId(), instance.id);
    RunAction(instance, state->GetOnExit(), nullptr);
    // Told last, after the exit action, and also while m_suppressActions holds that action back.
    if (m_binding)
        m_binding->OnStateLeft(state->GetId(), instance.id);
}

void StateChartInterpreter::RecordHistory(st_Instance& instance, BasicState* state)
{
    if (!IsActive(instance, state))
        return;
    const BasicState* shallow = nullptr;
    const BasicState* deep = nullptr;
    for (const BasicState* child : state->GetChildren())
    {
        if (!shallow && child->GetKind() == STATE_KIND_SHALLOW_HISTORY)
            shallow = child;
        else if (!deep && child->GetKind() == STATE_KIND_DEEP_HISTORY)
            deep = child;
    }
    // One record is made per exit, and a shallow history child takes precedence over a deep one.
    // If the state's active child is A and A's active child is A1, shallow history records A and
    // deep history records A1.
    const BasicState* const historyState = shallow ? shallow : deep;
    if (!historyState)
        return;

    std::vector<BasicState*> record;
    if (historyState == deep)
    {
        CollectActiveLeaves(instance, state, record);
    }
    else
    {
        for (BasicState* child : state->GetChildren())
        {
            if (IsActive(instance, child))
                record.push_back(child);
        }
    }
    // Replaces the record of an earlier exit.
    instance.history[historyState] = std::move(record);
}

void StateChartInterpreter::CollectActiveLeaves(const st_Instance& instance,
                                                const BasicState* state,
                                                std::vector<BasicState*>& out) const
{
    for (BasicState* child : state->GetChildren())
    {
        if (!IsActive(instance, child))
            continue;
        // An active compound state is only passed through, so one without an active child adds
        // nothing.
        if (child->IsCompound())
            CollectActiveLeaves(instance, child, out);
        else
            out.push_back(child);
    }
}

// ---------------------------------------------------------------------------
// Entering

void StateChartInterpreter::EnterState(st_Instance& instance, BasicState* state)
{
    BasicState* const parent = state->GetParent();
    // The recursion enters the outermost missing ancestor first, which keeps the configuration in
    // entry order.
    if (parent && !IsActive(instance, parent))
        EnterState(instance, parent);
    // Checked only after the parent was entered: a parallel parent enters all its children in
    // OnEnterState, so this state may have become active just now.
    if (IsActive(instance, state))
        return;
    // Has to precede OnEnterState, where IsInFinalState must already find a final state that is
    // being entered.
    instance.configuration.push_back(state);
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnStateEntered(state->GetId(), instance.id);
    OnEnterState(instance, state);
}

void StateChartInterpreter::OnEnterState(st_Instance& instance, BasicState* state)
{
    RunAction(instance, state->GetOnEntry(), nullptr);

    if (state->GetKind() == STATE_KIND_FINAL)
    {
        BasicState* const parent = state->GetParent();
        if (!parent)
        {
            Stop(instance);
            return;
        }
        Enqueue(instance, parent->GetId() + kDoneSuffix, nullptr);
        BasicState* const grandParent = parent->GetParent();
        // For a parallel state P with regions R1 and R2, a final child of R1 queues "R1.Done";
        // "P.Done" follows it only if R2 has also reached a final state.
        if (grandParent && grandParent->GetKind() == STATE_KIND_PARALLEL &&
            IsInFinalState(instance, grandParent))
            Enqueue(instance, grandParent->GetId() + kDoneSuffix, nullptr);
    }
    else if (state->GetKind() == STATE_KIND_PARALLEL)
    {
        // Enters just the regions; their default children follow in DefaultEntry.
        for (BasicState* child : state->GetChildren())
            EnterState(instance, child);
    }
}

bool StateChartInterpreter::IsInFinalState(const st_Instance& instance,
                                           const BasicState* state) const
{
    if (state->GetKind() == STATE_KIND_FINAL)
        return IsActive(instance, state);
    if (state->GetKind() == STATE_KIND_PARALLEL)
    {
        for (const BasicState* child : state->GetChildren())
        {
            if (!IsInFinalState(instance, child))
                return false;
        }
        return true;
    }
    // Only direct children count here; a final state deeper down doesn't finish this one.
    for (const BasicState* child : state->GetChildren())
    {
        if (child->GetKind() == STATE_KIND_FINAL && IsActive(instance, child))
            return true;
    }
    return false;
}

void StateChartInterpreter::DefaultEntry(st_Instance& instance, BasicState* state)
{
    const std::vector<BasicState*>& children = state->GetChildren();
    if (state->GetKind() == STATE_KIND_PARALLEL)
    {
        for (BasicState* child : children)
            DefaultEntry(instance, child);
        return;
    }
    BasicState* initial = nullptr;
    for (BasicState* child : children)
    {
        // An active child, for instance one entered for an earlier target of the same transition,
        // rules out the default. It may stand after the initial child, so the loop has to finish
        // before the initial child is used.
        if (IsActive(instance, child))
            return;
        if (!initial && child->GetKind() == STATE_KIND_INITIAL)
            initial = child;
    }
    // Without an initial child the state stays active with no active child.
    if (initial)
        TakeTransitions(instance, initial, kNoEvent, nullptr);
}

void StateChartInterpreter::RunAction(st_Instance& instance, IAction* content,
                                      cl_Argument* eventData)
{
    // Suppression covers only the actions; the configuration still changes and listeners are still
    // called.
    if (m_suppressActions || !content || !m_binding)
        return;
    m_binding->ExecuteAction(content, eventData, instance.id);
}
