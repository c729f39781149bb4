#include "assets/sequences/actions/FadePatchAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

float FadeAlpha(float start, float end, float elapsed, float fadeTime)
{
    if (elapsed >= fadeTime)
        return end;
    return start + (end - start) * elapsed / fadeTime;
}

cl_FadePatchAction::cl_FadePatchAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "patchname", m_patch);
    seqxml::ReadFloat(element, "startalpha", m_startAlpha);
    seqxml::ReadFloat(element, "endalpha", m_endAlpha);
    seqxml::ReadFloat(element, "fadetime", m_fadeTime);
}

bool cl_FadePatchAction::Apply(float alpha) const
{
    ISequenceStage* stage = GetStage();
    return stage && stage->SetPatchAlpha(m_patch, alpha);
}

void cl_FadePatchAction::Start()
{
    NotifyStarted();
    m_elapsed = 0.0f;
    m_running = Apply(m_startAlpha);
    if (m_running)
        return;
    VREL_LOG_AT(LOG_ERROR, "cl_FadePatchAction::Start", "unable to fade patch with name %s. Patch was not found!",
                m_patch.c_str());
    Done(true); // nothing to wait for
}

void cl_FadePatchAction::Update(float dt)
{
    if (!m_running)
        return;
    m_elapsed += dt;
    const bool present = Apply(FadeAlpha(m_startAlpha, m_endAlpha, m_elapsed, m_fadeTime));
    if (present && m_elapsed < m_fadeTime)
        return;
    m_running = false;
    Done(true);
}

void cl_FadePatchAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "patchname", m_patch);
    seqxml::SetFloat(element, "startalpha", m_startAlpha);
    seqxml::SetFloat(element, "endalpha", m_endAlpha);
    seqxml::SetFloat(element, "fadetime", m_fadeTime);
}
