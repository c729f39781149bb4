/*
 * Decides from m_flags which event of an input fires the trigger. Starts go through MarkStarted,
 * which also lets Update begin counting the delay, and the end notifications call it themselves
 * when no start came before.
 */
#include "assets/sequences/TimelineActionTrigger.h"

#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

void cl_TimelineActionTrigger::MarkStarted()
{
    m_started = true;
    if ((m_flags & FLAG_ON_START) && !m_fired)
        Fire();
}

void cl_TimelineActionTrigger::OnStarted(cl_SeqAction* action)
{
    MarkStarted();
}

void cl_TimelineActionTrigger::OnDone(cl_SeqAction* action, bool success)
{
    if (!m_started)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_TimelineActionTrigger::OnDone",
                    "The ActionTrigger '%s' has been notified 'OnDone' before it has been "
                    "notified 'OnStarted'!",
                    m_id.c_str());
        MarkStarted();
    }
    // m_fired is tested after MarkStarted, which may just have fired: with the start and done
    // flags both set, an end without a start still fires once.
    if ((m_flags & FLAG_ON_DONE) && !m_fired)
        Fire();
}

void cl_TimelineActionTrigger::OnAborted(cl_SeqAction* action, bool success)
{
    if (!m_started)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_TimelineActionTrigger::OnAborted",
                    "The ActionTrigger '%s' has been notified 'OnAborted' before it has been "
                    "notified 'OnStarted'!",
                    m_id.c_str());
        MarkStarted();
    }
    if ((m_flags & FLAG_ON_ABORTED) && !m_fired)
        Fire();
}

void cl_TimelineActionTrigger::Update(float dt)
{
    // Time counts only between the first start and the firing. With a delay of 0.5 and steps of
    // 0.2, the sum goes 0.2, 0.4, 0.6 and the third update fires.
    if (!(m_flags & FLAG_DELAYED) || !m_started || m_fired)
        return;
    m_elapsed += dt;
    if (m_delay <= m_elapsed)
        Fire();
}

void cl_TimelineActionTrigger::Reset()
{
    cl_BaseActionTrigger::Reset();
    m_elapsed = 0.0f;
    m_started = false;
}

void cl_TimelineActionTrigger::WriteXml(pugi::xml_node& element) const
{
    cl_BaseActionTrigger::WriteXml(element);
    // The first matching flag decides the type name, so a combination is written as one name only.
    if (m_flags & FLAG_ON_START)
        seqxml::SetString(element, "type", "OnStart");
    else if (m_flags & FLAG_DELAYED)
    {
        seqxml::SetString(element, "type", "Delayed");
        seqxml::SetFloat(element, "delay", m_delay);
    }
    else if (m_flags & FLAG_ON_DONE)
        seqxml::SetString(element, "type", "OnDone");
    else
        seqxml::SetString(element, "type", "");
}
