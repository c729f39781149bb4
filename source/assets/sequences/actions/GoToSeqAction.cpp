/*
 * Start passes the stored marker to the owning sequence and then completes, so the jump is
 * requested before the action reports itself done.
 */
#include "assets/sequences/actions/GoToSeqAction.h"

#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequenceAsset.h"

cl_GoToSeqAction::cl_GoToSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "targetmarker", m_targetMarker);
}

void cl_GoToSeqAction::Start()
{
    NotifyStarted();
    if (m_sequence)
        m_sequence->GoTo(m_targetMarker);
    // Reached without a sequence too: the jump is then left out.
    Done(true);
}

void cl_GoToSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "targetmarker", m_targetMarker);
}
