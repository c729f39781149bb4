/*
 * Start takes the target from the owning sequence and picks one of three ways to walk there: by
 * its item object, by another scene object with the same id, or by its location in the scene. The
 * base class does the walk. A missing target or one in the inventory ends the action with a
 * warning, a missing scene with an error.
 */
#include "assets/sequences/actions/MoveToInteractionTargetSeqAction.h"

#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SequenceAsset.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

void cl_MoveToInteractionTargetSeqAction::LogFailure(const char* function) const
{
    VREL_LOG_AT(LOG_ERROR,
                FormatString("cl_MoveToInteractionTargetSeqAction::%s", function).c_str(),
                "MoveToInteractionTargetAction failed to positon the avatar!");
}

void cl_MoveToInteractionTargetSeqAction::Start()
{
    const cl_ItemAsset* target = m_sequence ? m_sequence->GetInteractionTarget() : nullptr;
    if (!target)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_MoveToInteractionTargetSeqAction::Start",
                    "MoveToInteractionTargetAction does nothing because no InteractionTarget is "
                    "set!");
        // No walk will begin, so the start is reported here, ahead of the completion.
        NotifyStarted();
        Done(true);
        return;
    }
    ISequenceStage* stage = GetStage();
    const Ogre::String& id = target->GetId();
    // Checked before the scene lookups, so an item being carried is not walked to even if the
    // scene has an object or a location for it.
    if (stage && stage->IsInCurrentInventory(id))
    {
        VREL_LOG_AT(LOG_WARNING, "cl_MoveToInteractionTargetSeqAction::Start",
                    "MoveToInteractionTargetAction does nothing because the InteractionTarget "
                    "is in the inventory!");
        NotifyStarted();
        Done(true);
        return;
    }
    cl_SceneAsset* scene = stage ? stage->GetCurrentSceneAsset() : nullptr;
    if (!scene)
    {
        LogFailure("Start");
        Done(true);
        return;
    }
    IStageObject* sceneObject = stage->FindSceneObject(id);
    // The item object wins over the scene object, since it brings its own examine distance; the
    // other two branches pass -1 in that place.
    if (IStageObject* item = stage->GetItemObject(id))
    {
        // The attachment is updated before the node is read, so Examine gets the node as it is
        // after the update.
        item->UpdateAttachment();
        Examine(id, item->GetSceneNode(), static_cast<float>(item->GetItemExamineDistance()));
    }
    else if (sceneObject)
    {
        sceneObject->UpdateAttachment();
        Examine(id, sceneObject->GetSceneNode(), -1.0f);
    }
    else
        ExamineLocation(scene->GetLocationOf(id), id, -1.0f);
}
