/*
 * Start resolves the item's object and hands its node and examine distance to the base class,
 * which does the walk. If the object can't be found, the action logs a failure and completes
 * without walking.
 */
#include "assets/sequences/actions/MoveToSeqAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

cl_MoveToSeqAction::cl_MoveToSeqAction(const pugi::xml_node& element)
    : cl_BaseMoveToSeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "itemref", m_itemId);
}

void cl_MoveToSeqAction::LogFailure(const char* function) const
{
    VREL_LOG_AT(LOG_ERROR, FormatString("cl_MoveToSeqAction::%s", function).c_str(),
                "MoveToAction '%s' failed to make the avatar go to '%s'!", m_id.c_str(),
                m_itemId.c_str());
}

void cl_MoveToSeqAction::Start()
{
    ISequenceStage* stage = GetStage();
    // Null for a missing stage, a missing scene or an unknown item alike, so one check handles
    // them all.
    IStageObject* item =
        stage && stage->GetCurrentSceneAsset() ? stage->GetItemObject(m_itemId) : nullptr;
    if (!item)
    {
        LogFailure("Start");
        Done(true);
        return;
    }
    const int distance = item->GetItemExamineDistance();
    // Has to come before GetSceneNode, so that the walk aims at the node the item hangs on after
    // the update.
    item->UpdateAttachment();
    Examine(m_itemId, item->GetSceneNode(), static_cast<float>(distance));
}

void cl_MoveToSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_BaseMoveToSeqAction::WriteXml(element);
    seqxml::SetString(element, "itemref", m_itemId);
}
