/*
 * Gathers distinct fired triggers until they match the sequence's count, then queues the action.
 */
#include "assets/sequences/LogicalAndSeqAction.h"

#include "assets/sequences/BaseActionTrigger.h"
#include "assets/sequences/SequenceAsset.h"

#include <algorithm>

void cl_LogicalAndSeqAction::OnTriggered(cl_BaseActionTrigger* trigger)
{
    if (!m_sequence)
        return;
    // A repeat leaves before the count is compared: with two triggers, A, A, B queues the action
    // once, at B.
    if (std::find(m_firedTriggers.begin(), m_firedTriggers.end(), trigger) != m_firedTriggers.end())
        return;
    m_firedTriggers.push_back(trigger);
    if (m_firedTriggers.size() == m_sequence->CountTriggersPointingAt(this))
        m_sequence->ActivateQueued(this);
}

void cl_LogicalAndSeqAction::Reset()
{
    cl_SeqAction::Reset();
    m_firedTriggers.clear();
}

void cl_LogicalAndSeqAction::Start()
{
    NotifyStarted();
    Done(true);
}
