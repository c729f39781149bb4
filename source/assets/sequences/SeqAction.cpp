/*
 * Takes an action from trigger to result: OnTriggered merely queues it with the sequence, Activate
 * marks it and calls the virtual Start, and progress goes back through walks over the listeners.
 * Two flags hold the state, and Reset must clear them before the action can be activated again.
 */
#include "assets/sequences/SeqAction.h"

#include "assets/sequences/IActionListener.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/SeqLua.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequenceAsset.h"

cl_SeqAction::cl_SeqAction(const pugi::xml_node& element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "id", m_id);
    m_condition = seqxml::ChildText(element, "condition");
}

void cl_SeqAction::OnTriggered(cl_BaseActionTrigger* trigger)
{
    if (m_sequence)
        m_sequence->ActivateQueued(this);
}

void cl_SeqAction::Reset()
{
    m_done = false;
    m_activated = false;
}

bool cl_SeqAction::MayActivate()
{
    // The condition runs first, so its Lua code runs even when the action
    // refuses for another reason.
    if (!EvaluateCondition(m_condition))
        return false;
    if (m_activated)
        return false;
    // Without a sequence there is nothing that could have finished, so the action may run.
    return !(m_sequence && m_sequence->IsFinished());
}

bool cl_SeqAction::Activate()
{
    if (!MayActivate())
        return false;
    // Marked before the listeners are told, so that a listener which activates the action again
    // from OnActivated is refused.
    m_activated = true;
    m_done = false;
    NotifyActivated();
    Start();
    // True means that the action was started, not that it succeeded; Start may already have
    // reported its result.
    return true;
}

void cl_SeqAction::Skip()
{
    NotifyAborted();
}

void cl_SeqAction::WriteXml(pugi::xml_node& element) const
{
    seqxml::SetString(element, "id", m_id);
    seqxml::SetString(element, "type", GetTypeName());
    if (!m_condition.empty())
        seqxml::AppendTextChild(element, "condition", m_condition);
}

void cl_SeqAction::Start()
{
    NotifyStarted();
}

bool cl_SeqAction::EvaluateCondition(const Ogre::String& text)
{
    if (text.empty())
        return true;
    // Code that raises an error or does not compile counts as not holding, so the action stays
    // inactive.
    return seqlua::Test(seqlua::AsReturnChunk(text)) == seqlua::Outcome::HOLDS;
}

void cl_SeqAction::Detach()
{
    m_sequence = nullptr;
    m_listeners.clear();
}

// A listener's reaction may detach this action (a script replacing its own
// sequence empties the list); the walks below stop when that happens.

void cl_SeqAction::Done(bool success)
{
    // Set before the walk, so listeners that ask IsDone already see true.
    m_done = true;
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnDone(this, success);
}

void cl_SeqAction::NotifyAborted()
{
    m_done = true;
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnAborted(this, true);
}

void cl_SeqAction::NotifyStarted()
{
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnStarted(this);
}

void cl_SeqAction::NotifyActivated()
{
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnActivated(this);
}

ISequenceStage* cl_SeqAction::GetStage() const
{
    return m_sequence ? m_sequence->GetStage() : nullptr;
}

IStageCharacter* cl_SeqAction::ResolveCharacter(const Ogre::String& name) const
{
    ISequenceStage* stage = GetStage();
    // An action that has been detached has no stage, so callers must be ready for null.
    if (!stage)
        return nullptr;
    if (name.empty() || name == "avatar")
        return stage->GetCurrentCharacter();
    return stage->GetCharacter(name);
}
