/*
 * Runs a set of actions joined by triggers, from Start through repeated Update calls to the normal
 * end or to Abort. Activations go through m_queue, OnActivated puts the action into m_running, and
 * CheckDone drops finished actions and ends the sequence once nothing is running, queued or
 * pending. Actions, scripts and the observer are called from inside these walks and may replace
 * the content. Each walk that calls out therefore compares m_contentGeneration with a copy taken
 * beforehand and stops when it differs.
 */
#include "assets/sequences/SequenceAsset.h"

#include "assets/AssetLogic.h"
#include "assets/sequences/BaseActionTrigger.h"
#include "assets/sequences/ISequenceObserver.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqAction.h"
#include "assets/sequences/actions/MarkerSeqAction.h"
#include "common/Random15.h"

#include <algorithm>
#include <cstdlib>

cl_SequenceAsset::~cl_SequenceAsset()
{
    Clear();
}

void cl_SequenceAsset::Clear()
{
    std::vector<cl_SeqAction*> actions;
    std::vector<cl_BaseActionTrigger*> triggers;
    // The members are emptied before the first delete, so the sequence holds no pointer to a
    // deleted object.
    DetachContent(actions, triggers);
    for (cl_BaseActionTrigger* trigger : triggers)
        delete trigger;
    for (cl_SeqAction* action : actions)
        delete action;
}

void cl_SequenceAsset::DetachContent(std::vector<cl_SeqAction*>& actions,
                                     std::vector<cl_BaseActionTrigger*>& triggers)
{
    // Tells loops further up the stack that their indexes and pointers no longer belong to the
    // current content.
    ++m_contentGeneration;
    for (cl_BaseActionTrigger* trigger : m_triggers)
    {
        trigger->Detach();
        triggers.push_back(trigger);
    }
    for (cl_SeqAction* action : m_actions)
    {
        action->Detach();
        actions.push_back(action);
    }
    m_triggers.clear();
    m_actions.clear();
    m_running.clear();
    m_queue.clear();
}

void cl_SequenceAsset::AddAction(cl_SeqAction* action)
{
    if (!action)
        return;
    // Being a listener is how the sequence gets OnActivated, and so how the action reaches
    // m_running.
    action->AddListener(this);
    m_actions.push_back(action);
    action->SetSequence(this);
}

void cl_SequenceAsset::AddTrigger(cl_BaseActionTrigger* trigger)
{
    if (trigger)
        m_triggers.push_back(trigger);
}

cl_SeqAction* cl_SequenceAsset::FindAction(const Ogre::String& id) const
{
    for (cl_SeqAction* action : m_actions)
    {
        if (action->GetId() == id)
            return action;
    }
    return nullptr;
}

cl_SeqAction* cl_SequenceAsset::GetStartAction() const
{
    // A start id that names no action is treated like an empty one: the first action is used.
    if (cl_SeqAction* named = m_startId.empty() ? nullptr : FindAction(m_startId))
        return named;
    return m_actions.empty() ? nullptr : m_actions.front();
}

size_t cl_SequenceAsset::CountTriggersPointingAt(const cl_SeqAction* action) const
{
    size_t count = 0;
    for (const cl_BaseActionTrigger* trigger : m_triggers)
    {
        const auto& outputs = trigger->GetOutputs();
        if (std::find(outputs.begin(), outputs.end(), action) != outputs.end())
            ++count;
    }
    return count;
}

void cl_SequenceAsset::Reset()
{
    for (cl_SeqAction* action : m_actions)
        action->Reset();
    for (cl_BaseActionTrigger* trigger : m_triggers)
        trigger->Reset();
    // m_queue is left alone, because an ActivateQueued loop further up the stack may still have to
    // pop its front entry. m_avatarLocked also survives, which keeps a restart from raising the
    // busy count twice.
    m_running.clear();
    m_finished = false;
    m_started = false;
    m_abortRequested = false;
}

void cl_SequenceAsset::Start()
{
    Reset();
    m_started = true;
    if (m_avatarLock && m_stage && !m_avatarLocked)
    {
        if (IStageCharacter* avatar = m_stage->GetCurrentCharacter())
        {
            avatar->SetBusyCount(avatar->GetBusyCount() + 1);
            avatar->SetIdleTimer(0.0f);
            m_avatarLocked = true;
        }
    }
    const unsigned generation = m_contentGeneration;
    for (size_t i = 0; i < m_actions.size() && generation == m_contentGeneration; ++i)
        m_actions[i]->Prepare();
    // GetStartAction would now pick from the new content, which this call has not prepared.
    if (generation != m_contentGeneration)
        return;
    if (cl_SeqAction* first = GetStartAction())
        ActivateQueued(first);
}

void cl_SequenceAsset::ReleaseAvatar()
{
    if (!m_avatarLocked)
        return;
    // Cleared before the character is touched, so that a second call, say from Abort after the
    // normal end, changes nothing.
    m_avatarLocked = false;
    if (IStageCharacter* avatar = m_stage ? m_stage->GetCurrentCharacter() : nullptr)
    {
        avatar->SetIdleTimer(0.0f);
        avatar->SetBusyCount(avatar->GetBusyCount() - 1);
    }
}

void cl_SequenceAsset::ActivateQueued(cl_SeqAction* action)
{
    // The front entry stays queued while its Activate runs. If A's activation queues B, the nested
    // call sees two entries and returns; the outer loop then pops A and activates B. Activations
    // so run one after another instead of nesting, and CheckDone cannot end the sequence in the
    // middle of one.
    m_queue.push_back(action);
    if (m_queue.size() > 1)
        return; // an activation further up the stack reaches the new entry
    const unsigned generation = m_contentGeneration;
    while (!m_queue.empty())
    {
        m_queue.front()->Activate();
        if (generation != m_contentGeneration)
            return; // the content was replaced meanwhile; its queue is gone
        m_queue.pop_front();
    }
}

void cl_SequenceAsset::OnActivated(cl_SeqAction* action)
{
    m_running.push_back(action);
    // The first action that is not interruptible ends the interaction phase. The flag drops before
    // the observer is called, so it is told once until the flag is set again.
    if (m_interaction && !action->IsInterruptible())
    {
        m_interaction = false;
        if (m_observer)
            m_observer->OnSequenceNotified(this);
    }
}

void cl_SequenceAsset::Update(float dt)
{
    if (!m_started || m_finished)
        return;
    CheckDone();
    if (m_finished)
        return;
    const unsigned generation = m_contentGeneration;
    std::vector<cl_SeqAction*> running;
    // The loop needs its own copy because an Update may change m_running; actions activated
    // meanwhile wait for the next tick. Swapping borrows the old buffer's memory, and a nested
    // Update would find m_updateCopy empty and use a buffer of its own.
    running.swap(m_updateCopy);
    running.assign(m_running.begin(), m_running.end());
    for (size_t i = 0; i < running.size() && generation == m_contentGeneration; ++i)
        running[i]->Update(dt);
    for (size_t i = 0; i < m_triggers.size() && generation == m_contentGeneration; ++i)
        m_triggers[i]->Update(dt);
    // Emptied before it goes back, so that m_updateCopy keeps no action pointers between ticks.
    running.clear();
    m_updateCopy.swap(running);
    CheckDone();
}

void cl_SequenceAsset::CheckDone()
{
    if (m_finished || !m_started)
        return;
    m_running.erase(std::remove_if(m_running.begin(), m_running.end(),
                                   [](const cl_SeqAction* action) { return action->IsDone(); }),
                    m_running.end());
    // A queued activation, or a pending trigger below, can still start an action, so an empty
    // m_running alone is not the end.
    if (!m_running.empty() || !m_queue.empty())
        return;
    for (const cl_BaseActionTrigger* trigger : m_triggers)
    {
        if (trigger->IsPending())
            return;
    }
    // Set before anything is called, so that a CheckDone reached from the event or from Finish
    // returns at once and the end is reported once.
    m_finished = true;
    ReleaseAvatar();
    // Taken before the event, since the script's answer to it may replace the content; the Finish
    // calls are then left out.
    const unsigned generation = m_contentGeneration;
    if (m_callerLogic)
    {
        cl_Argument id;
        id.SetString(GetId());
        m_callerLogic->SendEvent("sequence.Done", &id);
    }
    for (size_t i = 0; i < m_actions.size() && generation == m_contentGeneration; ++i)
        m_actions[i]->Finish(false);
    if (m_observer)
        m_observer->OnSequenceDone(this);
}

void cl_SequenceAsset::Abort()
{
    ReleaseAvatar();
    const unsigned generation = m_contentGeneration;
    for (size_t i = 0; i < m_actions.size() && generation == m_contentGeneration; ++i)
        m_actions[i]->Finish(true);
    m_finished = true;
    if (m_callerLogic && m_callerLogic->HasChart())
        m_callerLogic->SendEvent("sequence.Abort", nullptr);
}

void cl_SequenceAsset::SkipRunningActions()
{
    const unsigned generation = m_contentGeneration;
    // A copy, because skipping one action may start others and change m_running. Actions started
    // that way are not skipped by this call.
    const std::vector<cl_SeqAction*> running = m_running;
    for (size_t i = 0; i < running.size() && generation == m_contentGeneration; ++i)
        running[i]->Skip();
    CheckDone();
}

Ogre::String cl_SequenceAsset::ResolveMarkerName(const Ogre::String& markerName)
{
    // This tests the prefix alone: "randomizer" also matches, its count text "zer" reads as 0, and
    // the result is "0".
    if (markerName.compare(0, 6, "random") != 0)
        return markerName;
    // "random" and one separator are dropped; what follows is the count.
    // Exactly "random", or "random" and a separator alone, mean two.
    const Ogre::String count = markerName.size() > 7 ? markerName.substr(7) : Ogre::String();
    const long long n = count.empty() ? 2 : atoi(count.c_str());
    const long long r = cl_Random15::Shared().Next();
    // With "random_3" and r = 20000, 60000 / 32768 gives "1". With a count of -3 the rounding goes
    // down to "-2". The product is formed in 64 bits, so a large count does not overflow.
    long long drawn = r * n;
    // floor(r * n / 32768), also for a negative count
    drawn = drawn >= 0 ? drawn / 32768 : -((-drawn + 32767) / 32768);
    return std::to_string(drawn);
}

void cl_SequenceAsset::GoTo(const Ogre::String& markerName)
{
    // Resolved once before the search, so that all markers are compared with the same draw. A name
    // without a marker leaves the sequence as it is.
    const Ogre::String name = ResolveMarkerName(markerName);
    for (cl_SeqAction* action : m_actions)
    {
        const cl_MarkerSeqAction* marker = dynamic_cast<const cl_MarkerSeqAction*>(action);
        if (marker && marker->GetMarkerName() == name)
        {
            // The activation may change m_actions, so the loop must be left afterwards without
            // another step.
            ActivateQueued(action);
            CheckDone();
            return;
        }
    }
}
