/*
 * Start finds the target character, picks the distance to keep from it, and leaves the walk itself
 * to the base class through ExamineLocation. The walk goes to the location the scene records under
 * the character's id, not to a position asked of the character. If anything needed for this is
 * missing, the action logs a failure and completes at once.
 */
#include "assets/sequences/actions/MoveToCharacterSeqAction.h"

#include "assets/SceneAsset.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

namespace
{
// How near a character is approached when it sets no examine distance.
constexpr float kDefaultExamineDistance = 280.0f;
} // namespace

cl_MoveToCharacterSeqAction::cl_MoveToCharacterSeqAction(const pugi::xml_node& element)
    : cl_BaseMoveToSeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "characterref", m_characterId);
}

void cl_MoveToCharacterSeqAction::LogFailure(const char* function) const
{
    VREL_LOG_AT(LOG_ERROR, FormatString("cl_MoveToCharacterSeqAction::%s", function).c_str(),
                "MoveToCharacterAction '%s' failed to make the avatar go to '%s'!", m_id.c_str(),
                m_characterId.c_str());
}

void cl_MoveToCharacterSeqAction::Start()
{
    ISequenceStage* stage = GetStage();
    cl_SceneAsset* scene = stage ? stage->GetCurrentSceneAsset() : nullptr;
    // The target stays null without a stage or a scene, so the one check below covers all three,
    // and "scene" can be used freely after it.
    IStageCharacter* target = scene ? ResolveCharacter(m_characterId) : nullptr;
    if (!target)
    {
        LogFailure("Start");
        Done(true);
        return;
    }
    // Zero or a negative distance counts as not set: 0 gives 280, while 150 stays 150.
    const float distance = target->GetExamineDistance() > 0.0f ? target->GetExamineDistance()
                                                               : kDefaultExamineDistance;
    ExamineLocation(scene->GetLocationOf(m_characterId), m_characterId, distance);
}

void cl_MoveToCharacterSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_BaseMoveToSeqAction::WriteXml(element);
    seqxml::SetString(element, "characterref", m_characterId);
}
