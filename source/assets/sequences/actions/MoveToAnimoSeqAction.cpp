/*
 * Start hands the walk to the character with an initiator for this run, and the character's report
 * comes back through OnDone, which completes the action. Finish stops what the character still
 * does for this run. Failures at either end go through LogFailure, which puts the calling method's
 * name into the log entry.
 */
#include "assets/sequences/actions/MoveToAnimoSeqAction.h"

#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/actions/BaseMoveToSeqAction.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

cl_MoveToAnimoSeqAction::cl_MoveToAnimoSeqAction(const pugi::xml_node& element)
    : cl_NonInstantSeqAction(element)
{
    m_interruptible = true;
    if (!element)
        return;
    seqxml::ReadString(element, "animationname", m_animationName);
    seqxml::ReadString(element, "movingchar", m_movingCharacter);
    // The test is for false, so the match stays exact unless the attribute explicitly turns it
    // off.
    m_exactMatch = !seqxml::IsFalse(element, "exactMatch");
}

void cl_MoveToAnimoSeqAction::LogFailure(const char* function) const
{
    VREL_LOG_AT(LOG_ERROR, FormatString("cl_MoveToAnimoSeqAction::%s", function).c_str(),
                "MoveToAnimo '%s' failed to move to origin of '%s'!", m_id.c_str(),
                m_animationName.c_str());
}

void cl_MoveToAnimoSeqAction::Start()
{
    if (IStageCharacter* character = ResolveCharacter(m_movingCharacter))
    {
        character->MoveToAnimOrigin(m_exactMatch, RunInitiator(), m_animationName);
        return;
    }
    LogFailure("Start");
    // Without a character nobody will report back, so the action has to complete here.
    Done(true);
}

void cl_MoveToAnimoSeqAction::OnDone(int code)
{
    // A failed walk is logged but completes like any other, so the sequence can go on.
    if (code == DONE_FAILED)
        LogFailure("OnDone");
    Done(true);
}

void cl_MoveToAnimoSeqAction::Finish(bool aborted)
{
    ReleaseSyncToken();
    // Done on a normal end as well as on an abort; "aborted" makes no difference here.
    StopRunOn(ResolveCharacter(m_movingCharacter));
}

void cl_MoveToAnimoSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_NonInstantSeqAction::WriteXml(element);
    WriteMovingCharacter(element, "movingchar", m_movingCharacter);
    // Removed first, so that an empty name leaves no old attribute behind in the element.
    seqxml::Remove(element, "animationname");
    if (!m_animationName.empty())
        seqxml::SetString(element, "animationname", m_animationName);
    seqxml::SetBool(element, "exactMatch", m_exactMatch);
}
