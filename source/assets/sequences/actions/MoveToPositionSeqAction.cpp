/*
 * The constructor turns the "exact" flags and the tolerance attributes into two numbers, and Start
 * passes these with the location name to the base class, which does the walk. Start only makes
 * sure that there is a stage with a current scene; otherwise it logs a failure and completes.
 */
#include "assets/sequences/actions/MoveToPositionSeqAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

namespace
{
// What "exactrot" and "exactpos" set to "false" allow.
constexpr float kLooseRotation = 360.0f;
constexpr float kLoosePosition = 50.0f;
} // namespace

cl_MoveToPositionSeqAction::cl_MoveToPositionSeqAction(const pugi::xml_node& element)
    : cl_BaseMoveToSeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "locationref", m_locationName);
    // The flag sets the starting value and "rottol" replaces it when present: "exactrot" false
    // alone gives 360, together with a "rottol" of 15 it gives 15. The position works the same way
    // with 50, so the flags must be read before the numbers.
    m_rotationTolerance = seqxml::IsFalse(element, "exactrot") ? kLooseRotation : 0.0f;
    seqxml::ReadFloat(element, "rottol", m_rotationTolerance);
    m_positionTolerance = seqxml::IsFalse(element, "exactpos") ? kLoosePosition : 0.0f;
    seqxml::ReadFloat(element, "postol", m_positionTolerance);
}

void cl_MoveToPositionSeqAction::LogFailure(const char* function) const
{
    VREL_LOG_AT(LOG_ERROR, FormatString("cl_MoveToPositionSeqAction::%s", function).c_str(),
                "MoveToPositionAction '%s' failed to make the avatar go to '%s'!", m_id.c_str(),
                m_locationName.c_str());
}

void cl_MoveToPositionSeqAction::Start()
{
    ISequenceStage* stage = GetStage();
    if (!stage || !stage->GetCurrentSceneAsset())
    {
        LogFailure("Start");
        Done(true);
        return;
    }
    MoveTo(m_locationName, m_positionTolerance, m_rotationTolerance);
}

void cl_MoveToPositionSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_BaseMoveToSeqAction::WriteXml(element);
    seqxml::SetString(element, "locationref", m_locationName);
    // The flags are already folded into these numbers: a loose position is saved as a "postol" of
    // 50, which takes precedence over "exactpos" when read back.
    seqxml::SetFloat(element, "rottol", m_rotationTolerance);
    seqxml::SetFloat(element, "postol", m_positionTolerance);
}
