/*
 * Does no work of its own and completes in the call that starts it; the stub type and the
 * element's text are only carried from the constructor to WriteXml.
 */
#include "assets/sequences/actions/StubSeqAction.h"

#include "assets/sequences/SeqXml.h"

cl_StubSeqAction::cl_StubSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "stubtype", m_stubType);
    m_text = seqxml::ContentText(element);
}

void cl_StubSeqAction::Start()
{
    NotifyStarted();
    Done(true);
}

void cl_StubSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "stubtype", m_stubType);
    seqxml::SetContentText(element, m_text);
}
