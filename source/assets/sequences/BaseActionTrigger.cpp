#include "assets/sequences/BaseActionTrigger.h"

#include "assets/sequences/IActionTriggerListener.h"
#include "assets/sequences/SeqAction.h"
#include "assets/sequences/SeqXml.h"

void cl_BaseActionTrigger::AddInput(cl_SeqAction* action)
{
    if (!action)
        return;
    m_inputs.push_back(action);
    action->AddListener(this);
}

void cl_BaseActionTrigger::Detach()
{
    m_inputs.clear();
    m_outputs.clear();
}

void cl_BaseActionTrigger::Fire()
{
    m_fired = true;
    // An output's activation may reach this trigger again (a go-to, a
    // condition); the list itself does not change while the sequence runs.
    for (size_t i = 0; i < m_outputs.size(); ++i)
        m_outputs[i]->OnTriggered(this);
}

void cl_BaseActionTrigger::WriteXml(pugi::xml_node& element) const
{
    for (const cl_SeqAction* input : m_inputs)
    {
        pugi::xml_node child = element.append_child("input");
        seqxml::SetString(child, "actionid", input->GetId());
    }
    for (const IActionTriggerListener* output : m_outputs)
    {
        pugi::xml_node child = element.append_child("output");
        seqxml::SetString(child, "listenerid", output->GetId());
    }
}
