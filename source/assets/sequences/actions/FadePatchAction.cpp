/*
 * Supplies the patch side of the fade, passing each alpha to the stage by patch name, while the
 * base class keeps the time.
 */
#include "assets/sequences/actions/FadePatchAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_FadePatchAction::cl_FadePatchAction(const pugi::xml_node& element) : cl_BaseFadeAction(element)
{
    if (element)
        seqxml::ReadString(element, "patchname", m_patch);
}

bool cl_FadePatchAction::Apply(float alpha) const
{
    ISequenceStage* stage = GetStage();
    // Having no stage counts as a missing patch: at the start it is logged, later it just ends the
    // fade.
    return stage && stage->SetPatchAlpha(m_patch, alpha);
}

void cl_FadePatchAction::LogMissing() const
{
    VREL_LOG_AT(LOG_ERROR, "cl_FadePatchAction::Start", "unable to fade patch with name %s. Patch was not found!",
                m_patch.c_str());
}

void cl_FadePatchAction::WriteTarget(pugi::xml_node& element) const
{
    seqxml::SetString(element, "patchname", m_patch);
}
