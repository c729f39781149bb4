/*
 * Starts a curtain fade and waits as a listener for its end. m_curtain is the waiting state: Start
 * sets it, Leave clears it, and reports that arrive without it are ignored.
 */
#include "assets/sequences/actions/CurtainSeqAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCurtain.h"
#include "assets/sequences/SeqXml.h"

cl_CurtainSeqAction::cl_CurtainSeqAction(const pugi::xml_node& element, bool closing)
    : cl_SeqAction(element), m_closing(closing)
{
    if (element)
        seqxml::ReadFloat(element, "duration", m_duration);
}

void cl_CurtainSeqAction::Start()
{
    NotifyStarted();
    ISequenceStage* stage = GetStage();
    IStageCurtain* curtain = stage ? stage->GetCurtain() : nullptr;
    if (!curtain)
    {
        Done(true);
        return;
    }
    // Set before the fade starts, because a fade of no time reports inside the call and Complete
    // drops reports while m_curtain is null.
    m_curtain = curtain;
    curtain->AddListener(this);
    // A fade of no time reports inside this call.
    if (m_closing)
        curtain->FadeToBlack(m_duration);
    else
        curtain->FadeFromBlack(m_duration);
}

void cl_CurtainSeqAction::Leave()
{
    if (m_curtain)
        m_curtain->RemoveListener(this);
    m_curtain = nullptr;
}

void cl_CurtainSeqAction::Complete()
{
    if (!m_curtain)
        return; // not waiting: a report for another fade
    // Leaving comes before Done, so the action no longer listens while its completion is handled.
    Leave();
    if (!m_done)
        Done(true);
}

void cl_CurtainSeqAction::OnCurtainClosed()
{
    if (m_closing)
        Complete();
}

void cl_CurtainSeqAction::OnCurtainOpened()
{
    if (!m_closing)
        Complete();
}

void cl_CurtainSeqAction::Skip()
{
    // Kept in a local, as Leave clears the member. Leaving before EndFadeAt keeps the curtain's
    // report from reaching Complete, which would end a closing fade as done instead of aborted.
    IStageCurtain* curtain = m_curtain;
    if (!curtain || m_done)
        return;
    Leave();
    curtain->EndFadeAt(m_closing);
    if (m_closing)
        NotifyAborted();
    else
        Done(true);
}

void cl_CurtainSeqAction::Finish(bool aborted)
{
    Leave();
}

void cl_CurtainSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetFloat(element, "duration", m_duration);
}
