/*
 * Start has no effect on the stage: it reports the start and completes in the same call, and the
 * action otherwise just carries its marker name.
 */
#include "assets/sequences/actions/MarkerSeqAction.h"

#include "assets/sequences/SeqXml.h"

cl_MarkerSeqAction::cl_MarkerSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "marker", m_markerName);
}

void cl_MarkerSeqAction::Start()
{
    NotifyStarted();
    Done(true);
}

void cl_MarkerSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "marker", m_markerName);
}
