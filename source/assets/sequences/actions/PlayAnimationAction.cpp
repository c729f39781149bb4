/*
 * Start finds a performer, or falls back to a patch animation of the stage, and hands it an
 * initiator for this run. The performer's reports come back through OnActionStarted and OnDone.
 * The flags for waiting, started and skip requested tie these calls together, as a skip can arrive
 * before the animation has begun and a report after the action is done. A skip is therefore
 * recorded first and carried out once the start has been reported.
 */
#include "assets/sequences/actions/PlayAnimationAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

#include <OgreStringConverter.h>

#include <sstream>

namespace
{
// Reads three numbers separated by spaces. Fewer than three give the zero vector as a whole: "1 2"
// yields (0, 0, 0), not (1, 2, 0).
Ogre::Vector3 ParseVector(const Ogre::String& text)
{
    std::istringstream stream(text);
    Ogre::Vector3 vector = Ogre::Vector3::ZERO;
    stream >> vector.x >> vector.y >> vector.z;
    return stream.fail() ? Ogre::Vector3::ZERO : vector;
}
} // namespace

cl_PlayAnimationAction::cl_PlayAnimationAction(const pugi::xml_node& element)
    : cl_NonInstantSeqAction(element)
{
    if (!element)
        return;
    m_skippable = seqxml::IsTrue(element, "skip");
    seqxml::ReadString(element, "animationname", m_animation);
    // "item" wins over "character"; with neither, the target remains "avatar".
    if (seqxml::ReadString(element, "item", m_target))
        m_targetKind = TARGET_ITEM;
    else
        seqxml::ReadString(element, "character", m_target);
    seqxml::ReadString(element, "parent", m_parent);
    if (pugi::xml_node offset = element.child("offset"))
        m_offset = ParseVector(offset.text().get());
    if (pugi::xml_node rotation = element.child("rotation"))
    {
        float degrees = 0.0f;
        seqxml::ReadFloat(rotation, "angle", degrees);
        Ogre::Vector3 axis = ParseVector(rotation.text().get());
        // A zero axis has no direction to turn about, so the rotation then stays the identity
        // whatever the angle.
        if (axis != Ogre::Vector3::ZERO)
            m_rotation.FromAngleAxis(Ogre::Degree(degrees), axis.normalisedCopy());
    }
}

void cl_PlayAnimationAction::Reset()
{
    cl_NonInstantSeqAction::Reset();
    m_waiting = false;
}

IStageObject* cl_PlayAnimationAction::FindPerformer() const
{
    ISequenceStage* stage = GetStage();
    if (!stage)
        return nullptr;
    if (IStageObject* object = stage->FindSceneObject(m_target))
        return object;
    return stage->LoadItemObject(m_target);
}

void cl_PlayAnimationAction::Start()
{
    // Clears what an earlier run left behind; a skip requested before this point is dropped as
    // well.
    m_started = false;
    m_skipRequested = false;
    m_waiting = false;
    ISequenceStage* stage = GetStage();
    if (!m_animation.empty() && stage)
    {
        if (IStageObject* object = FindPerformer())
        {
            // Set before the performer is called, because a report made from within that call
            // would otherwise be ignored.
            m_waiting = true;
            if (m_parent.empty())
                object->PerformAnimation(m_animation, RunInitiator());
            else
                object->PlayAnimation(m_animation, m_parent, m_offset, m_rotation, RunInitiator());
            return;
        }
        // No object was found, so the stage may still play it as a patch animation; the flag is
        // set ahead for the same reason and taken back if the stage refuses.
        m_waiting = true;
        if (stage->PlayPatchAnimation(m_target, m_animation, RunInitiator()))
            return;
        m_waiting = false;
    }
    VREL_LOG_AT(LOG_ERROR, "cl_PlayAnimationAction::Start", "PlayAnimationAction '%s' failed to make '%s' play '%s'!",
                m_id.c_str(), m_target.c_str(), m_animation.c_str());
    Done(true);
}

void cl_PlayAnimationAction::OnActionStarted()
{
    // Drops a start report that comes when nothing is awaited or after the action is done.
    if (!m_waiting || m_done)
        return;
    VREL_LOG_AT(LOG_INFO, "cl_PlayAnimationAction::OnActionStarted", "Animation %s started", m_animation.c_str());
    NotifyStarted();
    m_started = true;
    ApplyPendingSkip();
}

void cl_PlayAnimationAction::ApplyPendingSkip()
{
    // Called both from Skip and from OnActionStarted, so whichever comes last carries the skip
    // out. If the skip comes first, this returns at the missing start and aborts on the second
    // call.
    if (!m_skippable || !m_skipRequested || !m_started || m_done)
        return;
    // Aborted first, so that the performer's report of the abort finds the action done.
    NotifyAborted();
    // The performer is looked up again instead of being kept from Start. A patch animation has
    // none and is stopped through the stage, with the initiator handed out for this run.
    if (IStageObject* object = FindPerformer())
        object->AbortAnimation();
    else if (ISequenceStage* stage = GetStage())
        stage->StopPatchAnimation(m_target, HandedInitiator());
}

void cl_PlayAnimationAction::Skip()
{
    m_skipRequested = true;
    ApplyPendingSkip();
}

void cl_PlayAnimationAction::OnDone(int code)
{
    if (!m_waiting)
        return;
    // Cleared before the check for done, so a report after a skip still ends the waiting, and a
    // second report goes no further than the test above.
    m_waiting = false;
    if (m_done)
        return;
    if (!m_skipRequested && code == DONE_FAILED)
        VREL_LOG_AT(LOG_ERROR, "cl_PlayAnimationAction::OnDone", "PlayAnimationAction '%s' failed to make '%s' play '%s'!",
                    m_id.c_str(), m_target.c_str(), m_animation.c_str());
    else if (!m_skipRequested && code == DONE_ABORTED_WHILE_PROCESSING)
        VREL_LOG_AT(LOG_ERROR, "cl_PlayAnimationAction::OnDone", "Canceled '%s' playing '%s'!", m_target.c_str(),
                    m_animation.c_str());
    Done(true);
}

void cl_PlayAnimationAction::Finish(bool aborted)
{
    ReleaseSyncToken();
    // Item and patch animations run on; a character's own animation stops with the sequence.
    StopRunOn(ResolveCharacter(m_target));
}

void cl_PlayAnimationAction::WriteXml(pugi::xml_node& element) const
{
    cl_NonInstantSeqAction::WriteXml(element);
    // The saved type follows the kind of target, so an action read as "PlayAnimationAction" is
    // written back as one of the two specific types. It is set after the base class has written
    // its part, so this value is the one that remains.
    if (m_targetKind == TARGET_ITEM)
    {
        seqxml::SetString(element, "type", "PlayItemAnimationAction");
        seqxml::SetString(element, "item", m_target);
    }
    else
    {
        m_targetKind = TARGET_CHARACTER;
        seqxml::SetString(element, "type", "PlayCharacterAnimationAction");
        seqxml::SetString(element, "character", m_target);
    }
    seqxml::SetBool(element, "skip", m_skippable);
    seqxml::SetString(element, "animationname", m_animation);
    if (!m_parent.empty())
        seqxml::SetString(element, "parent", m_parent);
    // Ogre writes a vector as numbers separated by spaces, which is the form ParseVector reads. A
    // zero offset is left out, as it is the default.
    if (m_offset != Ogre::Vector3::ZERO)
        seqxml::AppendTextChild(element, "offset", Ogre::StringConverter::toString(m_offset));
    if (m_rotation != Ogre::Quaternion::IDENTITY)
    {
        Ogre::Degree angle;
        Ogre::Vector3 axis;
        // Saved as axis and angle in degrees, matching what the constructor reads; the quaternion
        // itself is not written.
        m_rotation.ToAngleAxis(angle, axis);
        seqxml::AppendTextChild(element, "rotation", Ogre::StringConverter::toString(axis));
        pugi::xml_node rotation = element.child("rotation");
        seqxml::SetString(rotation, "angle", Ogre::StringConverter::toString(angle.valueDegrees(), 6));
    }
}
