#pragma once
/**
 * A running sequence: the asset that scripts a cut-scene or an
 * interaction, a set of actions joined by triggers. The sequence player
 * starts it on a channel and ticks it; it keeps the running actions and
 * the activation queue, decides when it is done, holds the current
 * character while it runs when asked to, and tells the chart that started
 * it "sequence.Done" or "sequence.Abort". Its content comes from the
 * sequence pool, which reads it from XML or builds it for a click.
 */
#include "assets/Asset.h"
#include "assets/sequences/IActionListener.h"

#include <deque>
#include <vector>

class cl_AssetLogic;
class cl_BaseActionTrigger;
class cl_ItemAsset;
class cl_SeqAction;
class ISequenceObserver;
class ISequenceStage;

class cl_SequenceAsset : public cl_Asset, public IActionListener
{
public:
    cl_SequenceAsset() = default;
    ~cl_SequenceAsset() override;

    Ogre::String GetTypeName() const override { return "sequence"; }

    /** Appends the running action. */
    void OnActivated(cl_SeqAction* action) override;
    void OnStarted(cl_SeqAction* action) override {}
    void OnDone(cl_SeqAction* action, bool success) override {}
    void OnAborted(cl_SeqAction* action, bool success) override {}

    /** Deletes every trigger and action. */
    void Clear();
    /**
     * Hands every trigger and action over, detached from the sequence and
     * from each other, and empties the sequence: a performer or a script
     * may still hold them, so their owner deletes them later.
     */
    void DetachContent(std::vector<cl_SeqAction*>& actions,
                       std::vector<cl_BaseActionTrigger*>& triggers);
    /** Takes the action; null is ignored. */
    void AddAction(cl_SeqAction* action);
    /** Takes the trigger; null is ignored. */
    void AddTrigger(cl_BaseActionTrigger* trigger);
    /** The first action with that id. */
    cl_SeqAction* FindAction(const Ogre::String& id) const;
    /** The action named by the start id, else the first action; null when empty. */
    cl_SeqAction* GetStartAction() const;
    /** How many triggers name the action among their outputs (each counted once). */
    size_t CountTriggersPointingAt(const cl_SeqAction* action) const;

    void Reset();
    void Start();
    void Abort();
    void SkipRunningActions();
    void Update(float dt);
    void CheckDone();
    /** Queues the action; works the queue off unless an activation is already in progress. */
    void ActivateQueued(cl_SeqAction* action);
    /** Queues the first marker of that name; "random" names draw a numbered marker. */
    void GoTo(const Ogre::String& markerName);
    /** The marker name GoTo looks for: "random..." draws "0" to N - 1, anything else stays. */
    static Ogre::String ResolveMarkerName(const Ogre::String& markerName);

    bool IsRunning() const { return m_started && !m_finished; }
    bool IsFinished() const { return m_finished; }
    bool IsStarted() const { return m_started; }

    const std::vector<cl_SeqAction*>& GetActions() const { return m_actions; }
    const std::vector<cl_BaseActionTrigger*>& GetTriggers() const { return m_triggers; }
    const std::vector<cl_SeqAction*>& GetRunningActions() const { return m_running; }

    void SetCallerLogic(cl_AssetLogic* logic) { m_callerLogic = logic; }
    cl_AssetLogic* GetCallerLogic() const { return m_callerLogic; }
    void SetCallerType(const Ogre::String& type) { m_callerType = type; }
    Ogre::String GetCallerType() const { return m_callerType; }
    void SetInteractionTarget(cl_ItemAsset* item) { m_interactionTarget = item; }
    cl_ItemAsset* GetInteractionTarget() const { return m_interactionTarget; }
    void SetInteractionItem(cl_ItemAsset* item) { m_interactionItem = item; }
    cl_ItemAsset* GetInteractionItem() const { return m_interactionItem; }
    void SetInteractionFlag(bool interaction) { m_interaction = interaction; }
    bool GetInteractionFlag() const { return m_interaction; }
    void SetAbortRequested(bool requested) { m_abortRequested = requested; }
    bool IsAbortRequested() const { return m_abortRequested; }
    void SetStartId(const Ogre::String& id) { m_startId = id; }
    const Ogre::String& GetStartId() const { return m_startId; }
    void SetAvatarLock(bool lock) { m_avatarLock = lock; }
    bool GetAvatarLock() const { return m_avatarLock; }
    bool IsAvatarLocked() const { return m_avatarLocked; }

    /** The world the actions act on; null leaves them without characters or scenes. */
    void SetStage(ISequenceStage* stage) { m_stage = stage; }
    ISequenceStage* GetStage() const { return m_stage; }
    /** The player that runs the sequence; told when it finishes. */
    void SetObserver(ISequenceObserver* observer) { m_observer = observer; }
    ISequenceObserver* GetObserver() const { return m_observer; }

private:
    void ReleaseAvatar();

    std::vector<cl_BaseActionTrigger*> m_triggers;
    std::vector<cl_SeqAction*> m_actions;
    std::vector<cl_SeqAction*> m_running;
    std::deque<cl_SeqAction*> m_queue;
    /** Reused by Update for its copy of the running actions. */
    std::vector<cl_SeqAction*> m_updateCopy;
    cl_AssetLogic* m_callerLogic = nullptr;
    Ogre::String m_callerType;
    cl_ItemAsset* m_interactionTarget = nullptr;
    cl_ItemAsset* m_interactionItem = nullptr;
    bool m_finished = false;
    bool m_started = false;
    bool m_interaction = false;
    bool m_abortRequested = false;
    Ogre::String m_startId;
    bool m_avatarLock = false;
    bool m_avatarLocked = false;
    ISequenceStage* m_stage = nullptr;
    ISequenceObserver* m_observer = nullptr;
    /** Counts the times the content was replaced; walks over it stop when it changes. */
    unsigned m_contentGeneration = 0;
};
