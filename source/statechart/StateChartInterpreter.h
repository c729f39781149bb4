#pragma once
/**
 * Runs instances of one state chart, each with its own configuration, event
 * queue and history, processing events one at a time to completion (deepest
 * active state first, at most one transition per event). Every asset logic
 * owns one and runs one instance; conditions and content go to the binding.
 */
#include <OgrePrerequisites.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

class BasicState;
class cl_Argument;
class IAction;
class IDataBinding;
class IStateChartListener;
class StateChartTemplate;
class Transition;

class StateChartInterpreter
{
public:
    using StateIdList = std::vector<Ogre::String>;
    using HistoryIdMap = std::map<Ogre::String, StateIdList>;

    /**
     * Eventless transitions (initial and history steps included) that one event
     * sent, with the events it raises, may fire.
     */
    static constexpr int kMaxEventlessSteps = 1000;
    /** Events one instance may process before the sender's call returns. */
    static constexpr int kMaxEventsPerRun = 10000;
    /** Events one instance may hold waiting; further ones are dropped. */
    static constexpr int kMaxQueuedEvents = 10000;

    /** Takes ownership of the chart; the binding stays the caller's. */
    StateChartInterpreter(IDataBinding* binding, StateChartTemplate* chart);
    StateChartInterpreter(const StateChartInterpreter&) = delete;
    StateChartInterpreter& operator=(const StateChartInterpreter&) = delete;
    /** Deletes the chart and every instance without exiting states or telling listeners. */
    virtual ~StateChartInterpreter();

    void AddListener(IStateChartListener* listener);
    void RemoveListener(IStateChartListener* listener);

    /** Enters the chart's initial configuration (nothing without "initialstate"). */
    void Start(const Ogre::String& instanceId);
    /** Re-enters a saved configuration instead of Start; unknown ids are skipped. */
    void RestoreConfiguration(const StateIdList& stateIds, const Ogre::String& instanceId,
                              const HistoryIdMap& history);
    /** Queues a copy of the data; an idle instance processes the event at once. */
    void SendEvent(const Ogre::String& eventName, const cl_Argument* eventData,
                   const Ogre::String& instanceId);
    bool IsStateActive(const Ogre::String& stateId, const Ogre::String& instanceId);
    /** Exits the active states; no history is recorded for the top-level state. */
    void StopInstance(const Ogre::String& instanceId);
    /** Forgets the instance's configuration, queue and history records. */
    void RemoveInstance(const Ogre::String& instanceId);
    /** Appends the ids to save: the active atomic states, top-level state by top-level state. */
    void GetActiveStates(StateIdList& out, const Ogre::String& instanceId);
    /** The history records to save, by history state id. */
    void GetHistory(HistoryIdMap& out, const Ogre::String& instanceId);

    StateChartTemplate* GetChart() const { return m_chart; }

    /** Case-insensitive event pattern match: "*" any run, "?" one character. */
    static bool MatchEventName(const Ogre::String& pattern, const Ogre::String& name);
    static Ogre::String ToLowerEventName(const Ogre::String& name);

    /** The asset logic also runs its trigger conditions and scripts through it. */
    IDataBinding* m_binding;

private:
    struct st_QueuedEvent
    {
        Ogre::String name;
        Ogre::String lowerName;
        // The queue's own copy: the sender may release its data before the event's turn.
        std::unique_ptr<cl_Argument> data;
    };

    struct st_Instance
    {
        Ogre::String id;
        std::vector<BasicState*> configuration; // in entry order
        std::deque<st_QueuedEvent> queue;       // the front is the event being processed
        std::map<const BasicState*, std::vector<BasicState*>> history;
        int eventlessSteps = 0;
        bool stepStopped = false; // set when the eventless guard cut the current step
        bool dropLogged = false;  // a full queue was reported in the current step
        const BasicState* acting = nullptr; // the source of the transition that runs now
        // Set while Start or a restore enters states: the events their final states
        // raise wait until the configuration is complete, then run as one run.
        bool starting = false;
        bool removed = false;
    };
    using InstancePtr = std::shared_ptr<st_Instance>;

    InstancePtr GetInstance(const Ogre::String& instanceId);
    static void BeginStep(st_Instance& instance);
    void Enqueue(st_Instance& instance, const Ogre::String& eventName,
                 const cl_Argument* eventData);
    void RunQueue(st_Instance& instance);
    /** The state whose transition runs, else the deepest active one; for messages. */
    static Ogre::String ActingStateId(const st_Instance& instance);

    bool ProcessEvent(st_Instance& instance, BasicState* state, const st_QueuedEvent& event);
    bool TakeTransitions(st_Instance& instance, BasicState* state, const Ogre::String& lowerEvent,
                         cl_Argument* eventData);
    bool TransitionApplies(st_Instance& instance, const Transition& transition,
                           const Ogre::String& lowerEvent, cl_Argument* eventData);
    bool PassEventlessGuard(st_Instance& instance, const BasicState* state);
    void ExecuteTransition(st_Instance& instance, IAction* content, BasicState* source,
                           const std::vector<BasicState*>& targets, cl_Argument* eventData);

    void ExitDescendants(st_Instance& instance, BasicState* state);
    void ExitState(st_Instance& instance, BasicState* state);
    void RecordHistory(st_Instance& instance, BasicState* state);
    void CollectActiveLeaves(const st_Instance& instance, const BasicState* state,
                             std::vector<BasicState*>& out) const;

    void EnterState(st_Instance& instance, BasicState* state);
    void OnEnterState(st_Instance& instance, BasicState* state);
    bool IsInFinalState(const st_Instance& instance, const BasicState* state) const;
    void DefaultEntry(st_Instance& instance, BasicState* state);
    void RunAction(st_Instance& instance, IAction* content, cl_Argument* eventData);
    /** Ends a Start or restore: the events it raised are processed now. */
    void FinishStart(st_Instance& instance);

    void Stop(st_Instance& instance);
    BasicState* LastActiveTopLevelState(const st_Instance& instance) const;
    static bool IsActive(const st_Instance& instance, const BasicState* state);
    static BasicState* FindCommonAncestorOrSelf(const std::vector<BasicState*>& states,
                                                BasicState* start);
    static bool MatchLowerEventName(const Ogre::String& lowerPattern,
                                    const Ogre::String& lowerName);

    bool m_suppressActions = false;
    StateChartTemplate* const m_chart;
    std::map<Ogre::String, InstancePtr> m_instances;
    std::vector<IStateChartListener*> m_listeners;
    Ogre::String m_lastInstanceId;
    InstancePtr m_lastInstance;
};
