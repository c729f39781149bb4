/*
 * Start has the object place the origin of the named animation, moves the object to the node it
 * gets back, and makes it active. The animation is not played here. The action completes at once,
 * also after a failure, which is logged.
 */
#include "assets/sequences/actions/PlaceAtAnimoAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_PlaceAtAnimoAction::cl_PlaceAtAnimoAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_objectId);
    seqxml::ReadString(element, "animationname", m_animationName);
}

void cl_PlaceAtAnimoAction::Start()
{
    NotifyStarted();
    ISequenceStage* stage = GetStage();
    IStageObject* object = stage ? stage->FindSceneObject(m_objectId) : nullptr;
    // Null when the stage, the object or the origin is missing, so a valid origin also means that
    // "object" is valid below.
    Ogre::SceneNode* origin = object ? object->PlaceAnimationOrigin(m_animationName) : nullptr;
    if (origin)
    {
        object->SetLocation(origin);
        object->SetActive(true);
    }
    else
        VREL_LOG_AT(LOG_ERROR, "cl_PlaceAtAnimoAction::Start",
                    "PlaceAtAnimoAction '%s' failed to place '%s' at '%s'!", m_id.c_str(),
                    m_objectId.c_str(), m_animationName.c_str());
    Done(true);
}

void cl_PlaceAtAnimoAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_objectId);
    seqxml::SetString(element, "animationname", m_animationName);
}
