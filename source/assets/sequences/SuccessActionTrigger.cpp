/*
 * Turns each outcome of an input into a firing or its withdrawal, with m_fired as the state that
 * keeps either from happening twice in a row.
 */
#include "assets/sequences/SuccessActionTrigger.h"

#include "assets/sequences/IActionTriggerListener.h"
#include "assets/sequences/SeqXml.h"

void cl_SuccessActionTrigger::OnOutcome(bool success)
{
    if (success == m_onSuccess)
    {
        if (!m_fired)
            Fire();
    }
    else
        TakeBack();
}

void cl_SuccessActionTrigger::TakeBack()
{
    if (!m_fired)
        return;
    // Cleared before the loop, so the trigger already counts as unfired while its outputs are
    // being told.
    m_fired = false;
    for (size_t i = 0; i < m_outputs.size(); ++i)
        m_outputs[i]->OnUntriggered(this);
}

void cl_SuccessActionTrigger::WriteXml(pugi::xml_node& element) const
{
    cl_BaseActionTrigger::WriteXml(element);
    seqxml::SetString(element, "type", m_onSuccess ? "OnSuccess" : "OnFailed");
}
