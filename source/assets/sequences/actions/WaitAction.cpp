/*
 * Waits until its time has run out and its optional Lua condition holds. The condition is not
 * tested before the time is up, and from then on once per update until it holds.
 */
#include "assets/sequences/actions/WaitAction.h"

#include "assets/sequences/SeqLua.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_WaitAction::cl_WaitAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadFloat(element, "duration", m_duration);
    m_waitCondition = seqxml::ContentText(element);
    if (!m_waitCondition.empty())
        m_chunk = seqlua::AsReturnChunk(m_waitCondition);
}

void cl_WaitAction::Reset()
{
    cl_SeqAction::Reset();
    // Lets each run of the action log a script error once more.
    m_errorLogged = false;
}

bool cl_WaitAction::ConditionHolds()
{
    if (m_chunk.empty())
        return true;
    Ogre::String error;
    const seqlua::Outcome outcome = seqlua::Test(m_chunk, &error);
    // A condition that raises an error counts as not holding, so the wait goes on; only the first
    // error is logged, not one per update.
    if (outcome == seqlua::Outcome::RAISED && !m_errorLogged)
    {
        m_errorLogged = true;
        VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::ExecuteString", "%s", error.c_str());
    }
    return outcome == seqlua::Outcome::HOLDS;
}

void cl_WaitAction::Start()
{
    NotifyStarted();
    m_remaining = m_duration;
    if (m_remaining <= 0.0f && ConditionHolds())
        Done(true);
}

void cl_WaitAction::Update(float dt)
{
    if (m_done)
        return;
    // With a duration of 1 s and updates of 0.4 s this leaves 0.6, 0.2 and -0.2, so the third
    // update is the first to test the condition.
    m_remaining -= dt;
    if (m_remaining <= 0.0f && ConditionHolds())
        Done(true);
}

void cl_WaitAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetFloat(element, "duration", m_duration);
    if (!m_waitCondition.empty())
        seqxml::SetContentText(element, m_waitCondition);
}
