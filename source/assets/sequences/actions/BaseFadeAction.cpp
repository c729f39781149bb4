/*
 * Runs a linear alpha fade on a target that the derived class reaches through Apply. Start sets
 * the first value, and Apply's answer decides whether Update has a fade to carry on.
 */
#include "assets/sequences/actions/BaseFadeAction.h"

#include "assets/sequences/SeqXml.h"

cl_BaseFadeAction::cl_BaseFadeAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadFloat(element, "startalpha", m_startAlpha);
    seqxml::ReadFloat(element, "endalpha", m_endAlpha);
    seqxml::ReadFloat(element, "fadetime", m_fadeTime);
}

void cl_BaseFadeAction::Start()
{
    NotifyStarted();
    m_elapsed = 0.0f;
    m_running = Apply(m_startAlpha);
    if (m_running)
        return;
    LogMissing();
    Done(true); // nothing to wait for
}

void cl_BaseFadeAction::Update(float dt)
{
    if (!m_running)
        return;
    m_elapsed += dt;
    // From 1 to 0 over 2 seconds, 0.5 seconds in gives 1 + (0 - 1) * 0.5 / 2 = 0.75. Testing for
    // the end first makes the last value exact and keeps a fade time of 0 out of the division.
    const float alpha = m_elapsed >= m_fadeTime
                            ? m_endAlpha
                            : m_startAlpha + (m_endAlpha - m_startAlpha) * m_elapsed / m_fadeTime;
    if (Apply(alpha) && m_elapsed < m_fadeTime)
        return;
    m_running = false;
    Done(true);
}

void cl_BaseFadeAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    WriteTarget(element);
    seqxml::SetFloat(element, "startalpha", m_startAlpha);
    seqxml::SetFloat(element, "endalpha", m_endAlpha);
    seqxml::SetFloat(element, "fadetime", m_fadeTime);
}
