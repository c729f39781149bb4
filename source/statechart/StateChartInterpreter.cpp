/*
 * Runs one shared chart for many instances, each with its own active states, history and event
 * queue. Start and RestoreConfiguration enter states while holding events back; FinishStart then
 * lets the queue run. SendEvent queues an event, and RunQueue offers each one to the active
 * states, innermost first, until one takes a transition. Transitions without an event go through
 * the same TakeTransitions with an empty name. Limits on queued events, events per run and
 * eventless transitions end charts that would cycle forever.
 */
#include "statechart/StateChartInterpreter.h"

#include "common/Argument.h"
#include "common/Logger.h"
#include "statechart/BasicState.h"
#include "statechart/IDataBinding.h"
#include "statechart/IStateChartListener.h"
#include "statechart/StateChartTemplate.h"
#include "statechart/Transition.h"

#include <algorithm>
#include <cctype>

namespace
{
// The empty name stands for "no event"; only transitions without an event pattern match it.
const Ogre::String kNoEvent;
} // namespace

StateChartInterpreter::StateChartInterpreter(IDataBinding* binding, StateChartTemplate* chart)
    : m_binding(binding), m_chart(chart)
{
}

StateChartInterpreter::~StateChartInterpreter()
{
    // The interpreter owns the chart but not the binding or the listeners, which must outlive
    // their use here.
    delete m_chart;
}

void StateChartInterpreter::AddListener(IStateChartListener* listener)
{
    m_listeners.push_back(listener);
}

void StateChartInterpreter::RemoveListener(IStateChartListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

// ---------------------------------------------------------------------------
// Instances

StateChartInterpreter::InstancePtr StateChartInterpreter::GetInstance(const Ogre::String& instanceId)
{
    // Shortcut for repeated calls on the same instance. RemoveInstance has to reset it, or a
    // removed instance would be returned here.
    if (m_lastInstance && m_lastInstanceId == instanceId)
        return m_lastInstance;
    // Creates the instance on first use, so mere questions such as IsStateActive leave an empty
    // instance behind for an unknown id.
    InstancePtr& slot = m_instances[instanceId];
    if (!slot)
    {
        slot = std::make_shared<st_Instance>();
        slot->id = instanceId;
    }
    m_lastInstanceId = instanceId;
    m_lastInstance = slot;
    return slot;
}

// Gives the instance a fresh budget of eventless transitions and allows one new message about
// dropped events.
void StateChartInterpreter::BeginStep(st_Instance& instance)
{
    instance.eventlessSteps = 0;
    instance.stepStopped = false;
    instance.dropLogged = false;
    instance.acting = nullptr;
}

void StateChartInterpreter::Start(const Ogre::String& instanceId)
{
    const InstancePtr instance = GetInstance(instanceId);
    BeginStep(*instance);
    // While this is set Enqueue only stores events, so an event sent during entry waits until the
    // start is complete.
    instance->starting = true;
    for (BasicState* state : m_chart->GetRoot()->GetChildren())
    {
        // Only the first initial child is used. A chart without one enters nothing and goes
        // straight to the waiting events.
        if (state->GetKind() != STATE_KIND_INITIAL)
            continue;
        EnterState(*instance, state);
        DefaultEntry(*instance, state);
        TakeTransitions(*instance, state, kNoEvent, nullptr);
        break;
    }
    FinishStart(*instance);
}

void StateChartInterpreter::RestoreConfiguration(const StateIdList& stateIds,
                                                 const Ogre::String& instanceId,
                                                 const HistoryIdMap& history)
{
    BasicState* const root = m_chart->GetRoot();
    // The root and the top-level initial pseudo-state have empty ids: never restore them.
    const auto find = [root](const Ogre::String& id) -> BasicState* {
        return id.empty() ? nullptr : root->FindById(id);
    };

    std::vector<BasicState*> states;
    // Ids the chart no longer knows are skipped, and the rest are still restored.
    for (const Ogre::String& id : stateIds)
    {
        if (BasicState* state = find(id))
            states.push_back(state);
    }
    std::map<const BasicState*, std::vector<BasicState*>> records;
    for (const auto& saved : history)
    {
        const BasicState* const historyState = find(saved.first);
        if (!historyState)
            continue;
        // This creates the record even if none of its ids can be found. TakeTransitions treats an
        // empty record like a missing one and uses the history state's own transitions.
        std::vector<BasicState*>& record = records[historyState];
        for (const Ogre::String& id : saved.second)
        {
            if (BasicState* state = find(id))
                record.push_back(state);
        }
    }

    const InstancePtr instance = GetInstance(instanceId);
    BeginStep(*instance);
    instance->starting = true;
    // Must be in place before the first state is entered, because the transitions taken below may
    // already replay a history record.
    instance->history = std::move(records);
    for (BasicState* state : states)
    {
        // Set around EnterState only: DefaultEntry and the eventless transitions that follow run
        // with actions allowed.
        m_suppressActions = true;
        EnterState(*instance, state);
        m_suppressActions = false;
        DefaultEntry(*instance, state);
        TakeTransitions(*instance, state, kNoEvent, nullptr);
    }
    FinishStart(*instance);
}

void StateChartInterpreter::SendEvent(const Ogre::String& eventName, const cl_Argument* eventData,
                                      const Ogre::String& instanceId)
{
    // The shared pointer keeps the instance alive until the run is over, even if a script calls
    // RemoveInstance on it meanwhile.
    const InstancePtr instance = GetInstance(instanceId);
    Enqueue(*instance, eventName, eventData);
}

void StateChartInterpreter::Enqueue(st_Instance& instance, const Ogre::String& eventName,
                                    const cl_Argument* eventData)
{
    // The eventless and per-run guards bound the work, not the queue: a
    // cycle that sends on every step would fill memory without this bound.
    if (instance.queue.size() >= static_cast<size_t>(kMaxQueuedEvents))
    {
        if (!instance.dropLogged)
        {
            LOG_E("State chart '%s' of '%s': more than %d events wait; '%s' and any further events of this "
                  "step are dropped, in the state '%s'.",
                  m_chart->GetName().c_str(), instance.id.c_str(), kMaxQueuedEvents, eventName.c_str(),
                  ActingStateId(instance).c_str());
            instance.dropLogged = true;
        }
        return;
    }
    st_QueuedEvent entry;
    entry.name = eventName;
    // Lowered once here, since the name is compared with many transitions.
    entry.lowerName = ToLowerEventName(eventName);
    // The event may wait long after the sender has returned, so it takes its own copy of the data.
    if (eventData)
        entry.data.reset(new cl_Argument(*eventData));
    instance.queue.push_back(std::move(entry));
    // RunQueue removes an event only after processing it. A size of 1 therefore means that no run
    // is active and this call must start one; an event sent from inside a run finds a size of at
    // least 2 and is just appended. This keeps runs from nesting.
    if (instance.queue.size() == 1 && !instance.starting)
        RunQueue(instance);
}

void StateChartInterpreter::FinishStart(st_Instance& instance)
{
    // Cleared before the run, so that later events start their own run again.
    instance.starting = false;
    if (!instance.queue.empty())
        RunQueue(instance);
}

Ogre::String StateChartInterpreter::ActingStateId(const st_Instance& instance)
{
    // The top-level initial pseudo-state has no id: the state it entered is named instead.
    if (instance.acting && !instance.acting->GetId().empty())
        return instance.acting->GetId();
    // Falls back to the last state in the configuration, or to an empty name when nothing is
    // active.
    return instance.configuration.empty() ? Ogre::String() : instance.configuration.back()->GetId();
}

void StateChartInterpreter::RunQueue(st_Instance& instance)
{
    // Whoever started this run holds the instance alive, also when a script removes it.
    const std::vector<BasicState*>& topLevel = m_chart->GetRoot()->GetChildren();
    // One budget of eventless transitions for the whole run: a fresh budget for each
    // event would let a cycle that raises events (through a final state) run a
    // million steps per event sent.
    BeginStep(instance);
    int processed = 0;
    while (!instance.queue.empty() && !instance.removed)
    {
        // Once the guard cut the run no transition can be taken: the rest would only be walked.
        if (instance.stepStopped)
        {
            instance.queue.clear();
            break;
        }
        // The event that goes over the limit is not processed. It is still in the queue, so the
        // logged number includes it.
        if (++processed > kMaxEventsPerRun)
        {
            LOG_E("State chart '%s' of '%s' dropped %d events: more than %d events in one run, "
                  "the last was '%s'.",
                  m_chart->GetName().c_str(), instance.id.c_str(),
                  static_cast<int>(instance.queue.size()), kMaxEventsPerRun,
                  instance.queue.front().name.c_str());
            instance.queue.clear();
            break;
        }
        // The event stays at the front while it is processed: the reference needs it, and so does
        // Enqueue, which tells a running queue by its size.
        const st_QueuedEvent& event = instance.queue.front();
        for (BasicState* state : topLevel)
        {
            // The first top-level state in which a transition is taken uses up the event; the
            // others never see it.
            if (ProcessEvent(instance, state, event))
                break;
        }
        instance.queue.pop_front();
    }
}

bool StateChartInterpreter::IsStateActive(const Ogre::String& stateId,
                                          const Ogre::String& instanceId)
{
    const InstancePtr instance = GetInstance(instanceId);
    for (const BasicState* state : instance->configuration)
    {
        // Ids are compared exactly, upper and lower case included, unlike event names.
        if (state->GetId() == stateId)
            return true;
    }
    return false;
}

void StateChartInterpreter::StopInstance(const Ogre::String& instanceId)
{
    const InstancePtr instance = GetInstance(instanceId);
    Stop(*instance);
}

void StateChartInterpreter::Stop(st_Instance& instance)
{
    if (BasicState* const top = LastActiveTopLevelState(instance))
    {
        // Inner states are left before the one that contains them, so exit content runs from the
        // inside out.
        ExitDescendants(instance, top);
        ExitState(instance, top);
    }
}

void StateChartInterpreter::RemoveInstance(const Ogre::String& instanceId)
{
    const auto found = m_instances.find(instanceId);
    if (found == m_instances.end())
        return;
    // A run in progress may still hold this instance; the flag makes RunQueue stop after the
    // current event. No state is exited here, so exit content runs only if StopInstance was called
    // first.
    found->second->removed = true;
    m_instances.erase(found);
    if (m_lastInstance && m_lastInstanceId == instanceId)
    {
        m_lastInstanceId.clear();
        m_lastInstance.reset();
    }
}

void StateChartInterpreter::GetActiveStates(StateIdList& out, const Ogre::String& instanceId)
{
    const InstancePtr instance = GetInstance(instanceId);
    std::vector<BasicState*> leaves;
    for (BasicState* state : m_chart->GetRoot()->GetChildren())
    {
        if (!IsActive(*instance, state))
            continue;
        // Only the innermost active states are reported, since their parents follow from the
        // chart. The ids are appended; out is not cleared.
        if (state->IsCompound())
            CollectActiveLeaves(*instance, state, leaves);
        else
            leaves.push_back(state);
    }
    for (const BasicState* leaf : leaves)
        out.push_back(leaf->GetId());
}

void StateChartInterpreter::GetHistory(HistoryIdMap& out, const Ogre::String& instanceId)
{
    const InstancePtr instance = GetInstance(instanceId);
    for (const auto& record : instance->history)
    {
        // Replaces the list of this history state and leaves other entries of out as they are.
        StateIdList& ids = out[record.first->GetId()];
        ids.clear();
        for (const BasicState* state : record.second)
            ids.push_back(state->GetId());
    }
}

// ---------------------------------------------------------------------------
// Choosing transitions

bool StateChartInterpreter::ProcessEvent(st_Instance& instance, BasicState* state,
                                         const st_QueuedEvent& event)
{
    if (!IsActive(instance, state))
        return false;
    // Children come before the state itself, so an inner transition overrides an outer one: with B
    // active inside A and both reacting to "go", only B's is taken. Inactive branches were cut off
    // above. The first success ends the search, also among the regions of a parallel state.
    for (BasicState* child : state->GetChildren())
    {
        if (ProcessEvent(instance, child, event))
            return true;
    }
    return TakeTransitions(instance, state, event.lowerName, event.data.get());
}

bool StateChartInterpreter::TakeTransitions(st_Instance& instance, BasicState* state,
                                            const Ogre::String& lowerEvent,
                                            cl_Argument* eventData)
{
    if (instance.stepStopped)
        return false;
    if (state->IsHistory())
    {
        const auto record = instance.history.find(state);
        // A history state with a record returns to the recorded states and ignores its own
        // transitions. Those serve as the default when nothing has been recorded yet.
        if (record != instance.history.end() && !record->second.empty())
        {
            if (lowerEvent.empty() && !PassEventlessGuard(instance, state))
                return false;
            // A copy: leaving states during the replay rewrites the records.
            const std::vector<BasicState*> targets = record->second;
            ExecuteTransition(instance, nullptr, state, targets, nullptr);
            return true;
        }
    }
    // Transitions are tried in the order they were added, and the first that applies wins; the
    // conditions of later ones are not evaluated.
    for (const Transition* transition : state->GetTransitions())
    {
        if (!TransitionApplies(instance, *transition, lowerEvent, eventData))
            continue;
        if (lowerEvent.empty() && !PassEventlessGuard(instance, state))
            return false;
        // Set before the transition runs, so that a message about events dropped meanwhile can
        // name the state that caused them.
        instance.acting = state;
        ExecuteTransition(instance, transition->GetAction(), state, transition->GetTargets(),
                          eventData);
        return true;
    }
    return false;
}

// Lets exactly kMaxEventlessSteps transitions through; the next one is logged and sets
// stepStopped. From then on TakeTransitions refuses everything and RunQueue drops the waiting
// events, until BeginStep clears the flag.
bool StateChartInterpreter::PassEventlessGuard(st_Instance& instance, const BasicState* state)
{
    if (instance.eventlessSteps < kMaxEventlessSteps)
    {
        ++instance.eventlessSteps;
        return true;
    }
    LOG_E("State chart '%s' of '%s': more than %d eventless transitions in one step, stopped at "
          "the state '%s'.",
          m_chart->GetName().c_str(), instance.id.c_str(), kMaxEventlessSteps,
          state->GetId().c_str());
    instance.stepStopped = true;
    return false;
}

bool StateChartInterpreter::TransitionApplies(st_Instance& instance, const Transition& transition,
                                              const Ogre::String& lowerEvent,
                                              cl_Argument* eventData)
{
    // The name is checked first because it is cheap; the condition may run a script, which must
    // happen only for matching events.
    if (!MatchLowerEventName(transition.GetLowerEvent(), lowerEvent))
        return false;
    // Without a binding a condition cannot be evaluated and counts as fulfilled.
    if (transition.GetCond().empty() || !m_binding)
        return true;
    return m_binding->EvaluateCondition(transition.GetCond(), eventData, instance.id);
}

Ogre::String StateChartInterpreter::ToLowerEventName(const Ogre::String& name)
{
    Ogre::String lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool StateChartInterpreter::MatchEventName(const Ogre::String& pattern, const Ogre::String& name)
{
    // Lowers both names on each call. TransitionApplies uses the variant below with names lowered
    // in advance.
    return MatchLowerEventName(ToLowerEventName(pattern), ToLowerEventName(name));
}

bool StateChartInterpreter::MatchLowerEventName(const Ogre::String& pattern,
                                                const Ogre::String& name)
{
    // A transition without an event matches everything, named events included. The reverse does
    // not hold: any pattern with text, even "*", fails on the empty name, so it is never taken as
    // an eventless transition.
    if (pattern.empty())
        return true;
    if (name.empty())
        return false;
    if (pattern == name)
        return true;

    // Wildcards: '*' takes any run (empty included), '?' one character; on a
    // mismatch the last '*' takes one more character.
    size_t p = 0, n = 0;
    size_t starAt = Ogre::String::npos, resumeAt = 0;
    while (n < name.size())
    {
        // The last test keeps a '*' in the pattern a wildcard even where the name itself contains
        // a '*' at that position.
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]) && pattern[p] != '*')
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            starAt = p++;
            resumeAt = n;
        }
        else if (starAt != Ogre::String::npos)
        {
            // Example: "a*c" against "abcc". The star first takes nothing, then "b"; the first "c"
            // matches but leaves a "c" over, so the star takes "bc" and the last "c" completes the
            // match. Only the latest star is ever extended.
            p = starAt + 1;
            n = ++resumeAt;
        }
        else
            return false;
    }
    // Stars left at the end may stand for nothing, so "door*" matches "door".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// ---------------------------------------------------------------------------
// Helpers

BasicState* StateChartInterpreter::LastActiveTopLevelState(const st_Instance& instance) const
{
    const std::vector<BasicState*>& topLevel = m_chart->GetRoot()->GetChildren();
    // Searches from the back, so with several active top-level states the one added last is found;
    // null when none is active.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)
    {
        if (IsActive(instance, *it))
            return *it;
    }
    return nullptr;
}

bool StateChartInterpreter::IsActive(const st_Instance& instance, const BasicState* state)
{
    // Compares pointers, not ids, so states with equal or empty ids are still told apart.
    return std::find(instance.configuration.begin(), instance.configuration.end(), state) !=
           instance.configuration.end();
}
