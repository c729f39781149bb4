/*
 * Gives a performer a small initiator object for the run in place of the action itself, and passes
 * its reports on only while that object is the action's current one. Objects whose performer has
 * reported serve later runs; those still held when the action is destroyed move to a static list
 * and are freed on their last report. Around the run, Prepare takes the sync token and Finish
 * gives it back.
 */
#include "assets/sequences/NonInstantSeqAction.h"

#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

/** Stands for one run of an action towards a performer. */
class cl_NonInstantSeqAction::cl_RunInitiator : public ISyncedActionInitiator
{
public:
    explicit cl_RunInitiator(cl_NonInstantSeqAction* action) : m_action(action) {}

    void OnDone(int code) override
    {
        // Cleared before the action hears the report: if its OnDone asks for an initiator again,
        // RunInitiator sets the flag anew, and clearing it afterwards would undo that.
        m_held = false;
        if (cl_NonInstantSeqAction* action = Current())
            action->OnDone(code);
        else if (!m_action)
            FreeOrphan(this); // the last use of this object
    }
    // With the action still alive this merely makes the object reusable; an orphan has no further
    // use and is deleted.
    void OnLetGo() override
    {
        m_held = false;
        if (!m_action)
            FreeOrphan(this);
    }
    void OnActionStarted() override
    {
        if (cl_NonInstantSeqAction* action = Current())
            action->OnActionStarted();
    }
    // Leaves m_held set, because a time-out is not the performer's own report and one may still
    // follow.
    void TimeOut(float seconds) override
    {
        if (cl_NonInstantSeqAction* action = Current())
            action->TimeOut(seconds);
    }
    // An orphan has no action to ask, so it answers with a token of two -1 values.
    SyncToken GetSyncToken() override { return m_action ? m_action->GetSyncToken() : SyncToken(-1, -1); }
    Ogre::String GetInitiatorName() override { return m_action ? m_action->GetInitiatorName() : "unknown"; }

    /** Handed out and not yet reported back. */
    bool m_held = false;
    /** Null once the action is gone. */
    cl_NonInstantSeqAction* m_action;

    /** Initiators that performers still held when their action went, until the performer reports or lets go. */
    static std::vector<std::unique_ptr<cl_RunInitiator>>& Orphans()
    {
        static std::vector<std::unique_ptr<cl_RunInitiator>> orphans;
        return orphans;
    }

private:
    cl_NonInstantSeqAction* Current() const
    {
        // Example: run 1 hands out A and is reset, then run 2 gets B because A is still held. A
        // late report through A finds B here and is dropped.
        return m_action && m_action->m_runInitiator == this ? m_action : nullptr;
    }
    /** Deletes the orphan: nothing may touch it afterwards. */
    static void FreeOrphan(cl_RunInitiator* orphan)
    {
        std::vector<std::unique_ptr<cl_RunInitiator>>& orphans = Orphans();
        for (auto it = orphans.begin(); it != orphans.end(); ++it)
        {
            if (it->get() == orphan)
            {
                // Ownership moves to a local first, so the object dies on return, after the list
                // has already been put in order.
                std::unique_ptr<cl_RunInitiator> doomed = std::move(*it);
                orphans.erase(it);
                return;
            }
        }
    }
};

cl_NonInstantSeqAction::cl_NonInstantSeqAction(const pugi::xml_node& element)
    : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "syncgroup", m_syncGroup);
}

cl_NonInstantSeqAction::~cl_NonInstantSeqAction()
{
    for (std::unique_ptr<cl_RunInitiator>& initiator : m_runInitiators)
    {
        // Initiators nobody holds are destroyed with the vector; a held one must outlive the
        // action, since its performer still has the pointer.
        if (!initiator->m_held)
            continue;
        initiator->m_action = nullptr;
        cl_RunInitiator::Orphans().push_back(std::move(initiator));
    }
}

size_t cl_NonInstantSeqAction::CountOrphanedInitiators()
{
    return cl_RunInitiator::Orphans().size();
}

void cl_NonInstantSeqAction::Reset()
{
    cl_SeqAction::Reset();
    // Only the link is cut. The object keeps its m_held flag, so it is not handed out again while
    // a performer has it.
    m_runInitiator = nullptr;
}

ISyncedActionInitiator* cl_NonInstantSeqAction::RunInitiator()
{
    if (!m_runInitiator)
    {
        for (const std::unique_ptr<cl_RunInitiator>& initiator : m_runInitiators)
        {
            // A held object may still report, and reusing it would make that old report count for
            // the new run.
            if (!initiator->m_held)
            {
                m_runInitiator = initiator.get();
                break;
            }
        }
        if (!m_runInitiator)
        {
            m_runInitiators.push_back(std::make_unique<cl_RunInitiator>(this));
            // The raw pointer stays valid when the vector grows, because the vector moves the
            // unique_ptrs and not the objects.
            m_runInitiator = m_runInitiators.back().get();
        }
    }
    m_runInitiator->m_held = true;
    return m_runInitiator;
}

ISyncedActionInitiator* cl_NonInstantSeqAction::HandedInitiator() const
{
    return m_runInitiator;
}

void cl_NonInstantSeqAction::RunInitiatorDropped()
{
    if (m_runInitiator)
        m_runInitiator->m_held = false;
}

void cl_NonInstantSeqAction::StopRunOn(IStageCharacter* character)
{
    // Cleared first, so the character goes idle without calling the action back.
    if (!character || !m_runInitiator || character->GetCurrentInitiator() != m_runInitiator)
        return;
    character->SetCurrentInitiator(nullptr);
    character->ActionDone(IActionInitiator::DONE_ABORTED);
    // No report will come for this run, so the flag is cleared here; otherwise the object would
    // count as held and become an orphan with the action.
    RunInitiatorDropped();
}

void cl_NonInstantSeqAction::Prepare()
{
    if (m_syncGroup.empty())
        return;
    if (cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr())
    {
        ReleaseSyncToken(); // a token left from an earlier run goes back first
        m_syncToken = sync->GetToken(m_syncGroup);
    }
}

void cl_NonInstantSeqAction::Finish(bool aborted)
{
    ReleaseSyncToken();
}

void cl_NonInstantSeqAction::ReleaseSyncToken()
{
    cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    if (sync && !m_syncToken.IsEmpty())
        sync->ReleaseToken(m_syncToken);
    // Cleared even when there is no manager to give it back to, so the action does not keep an old
    // token.
    m_syncToken.Clear();
}

void cl_NonInstantSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    if (!m_syncGroup.empty())
        seqxml::SetString(element, "syncgroup", m_syncGroup);
}

void cl_NonInstantSeqAction::TimeOut(float seconds)
{
    const Ogre::String type = GetTypeName();
    // Zero means that no duration is known, and the message then leaves it out.
    if (seconds != 0.0f)
        VREL_LOG_AT(LOG_WARNING, "cl_NonInstantSeqAction::TimeOut",
                    "The '%s' Action with the Id '%s' suffered a TimeOut after %f seconds.",
                    type.c_str(), m_id.c_str(), static_cast<double>(seconds));
    else
        VREL_LOG_AT(LOG_WARNING, "cl_NonInstantSeqAction::TimeOut",
                    "The '%s' Action with the Id '%s' suffered a TimeOut.", type.c_str(),
                    m_id.c_str());
    OnDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}
