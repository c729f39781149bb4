/*
 * Binds a named clip to the entity's animation state and to the matching skeleton animation, then
 * turns each time step into events and root motion. SetAnimation must come first, because the
 * state and the root track it finds are what the later steps read. OnTimeAdvanced receives the
 * span just played, fires the events inside it, and hands the puppet the change of the root bone's
 * key since the stored previous key. Setting the time directly renews that stored key instead, so
 * the two paths share it but only playing moves the puppet.
 */
#include "graphics/puppet/PuppetMainAnimation.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreSkeletonInstance.h>

#include <cstdlib>

namespace
{
const Ogre::String kActivated = "activated";
const Ogre::String kDeactivated = "deactivated";
} // namespace

cl_PuppetMainAnimation::cl_PuppetMainAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node)
    : cl_PuppetAnimation(puppet, node)
{
}

bool cl_PuppetMainAnimation::FromXml(pugi::xml_node element)
{
    if (!cl_PuppetAnimation::FromXml(element))
        return false;
    for (pugi::xml_node event : element.children("event"))
    {
        const Ogre::String name = XmlText(event);
        if (name.empty())
            break;
        AddEvent(name, XmlAttributeFloat(event, "time"));
    }
    return true;
}

void cl_PuppetMainAnimation::SetAnimation(const Ogre::String& name)
{
    Ogre::Entity* entity = m_puppet ? m_puppet->GetFirstSubMeshEntity() : nullptr;
    Ogre::AnimationState* state = nullptr;
    // Ogre's getAnimationState throws on an unknown name, so existence is tested before the
    // lookup.
    if (entity && entity->getAllAnimationStates() && entity->hasAnimationState(name))
        state = entity->getAnimationState(name);
    if (!state)
    {
        LOG_W("Could not retrieve main animation '%s'! %s", name.c_str(),
              m_puppet ? m_puppet->Where(m_puppet->GetLoadingElement()).c_str() : "");
        // The three pointers are cleared together: GetRootKey uses m_skeletonAnimation unchecked
        // whenever m_rootTrack is set.
        m_state = nullptr;
        m_skeletonAnimation = nullptr;
        m_rootTrack = nullptr;
        return;
    }
    Ogre::SkeletonInstance* skeleton = m_puppet->GetSkeleton();
    m_skeletonAnimation = skeleton && skeleton->hasAnimation(name) ? skeleton->getAnimation(name) : nullptr;
    // Reads m_skeletonAnimation, so it has to follow that assignment.
    m_rootTrack = FindRootTrack();
    BindState(state);
}

Ogre::NodeAnimationTrack* cl_PuppetMainAnimation::FindRootTrack() const
{
    const int bone = m_puppet ? m_puppet->GetRootMotionBone() : -1;
    // The sign test must precede the cast, which would turn -1 into bone handle 65535.
    if (!m_skeletonAnimation || bone < 0 || !m_skeletonAnimation->hasNodeTrack(static_cast<unsigned short>(bone)))
        return nullptr;
    return m_skeletonAnimation->getNodeTrack(static_cast<unsigned short>(bone));
}

void cl_PuppetMainAnimation::SetTimePosition(float t)
{
    // The base moves the state first, since ResetRootMotion reads the time back from it. In the
    // other order the next step would apply the whole jump as motion.
    cl_PuppetAnimation::SetTimePosition(t);
    ResetRootMotion();
}

void cl_PuppetMainAnimation::OnTimeAdvanced(float from, float to)
{
    // At exactly 0.5 nothing fires, and events passed while the weight is too low are not made up
    // later. Root motion below runs at any weight.
    if (m_node->GetRelativeWeight() > 0.5f)
        FireTimedEvents(from, to);
    ApplyRootMotion();
}

void cl_PuppetMainAnimation::Activate()
{
    // Tested before the base call, so a repeated call while active fires nothing and listeners run
    // while m_active is still false.
    if (!m_active)
        FireEvent(kActivated);
    cl_PuppetAnimation::Activate();
}

void cl_PuppetMainAnimation::Deactivate()
{
    if (m_active)
        FireEvent(kDeactivated);
    cl_PuppetAnimation::Deactivate();
}

void cl_PuppetMainAnimation::FireEvent(const Ogre::String& event)
{
    m_listeners.Fire(event);
    if (m_puppet)
        m_puppet->FirePuppetEvent(event);
}

void cl_PuppetMainAnimation::FireTimedEvents(float from, float to)
{
    // An empty or backward span, such as 1.9 to 0.1, fires nothing.
    if (m_events.empty() || !(from < to))
        return;
    // The step that reaches the clip's end takes the events at the end too: no later step starts there.
    const bool reachesEnd = m_state && to >= m_state->getLength();
    for (const auto& event : m_events)
    {
        // An event at 0.5 is skipped by the step 0.4 to 0.5 and fired by 0.5 to 0.6, so adjoining
        // steps fire it once. In a clip of length 2.0, the step 1.9 to 2.0 also takes an event at
        // 2.0.
        if (from <= event.second && (event.second < to || (reachesEnd && event.second <= to)))
            FireEvent(event.first);
    }
}

bool cl_PuppetMainAnimation::GetRootKey(float time, Ogre::Vector3& translation, Ogre::Quaternion& rotation,
                                        Ogre::Vector3& scale) const
{
    // Set before the test because ResetRootMotion ignores the result and relies on identity values
    // after a failure.
    translation = Ogre::Vector3::ZERO;
    rotation = Ogre::Quaternion::IDENTITY;
    scale = Ogre::Vector3::UNIT_SCALE;
    if (!m_state || !m_rootTrack)
        return false;
    // A key frame without a parent track, used only to receive the interpolated values.
    Ogre::TransformKeyFrame key(nullptr, 0.0f);
    m_rootTrack->getInterpolatedKeyFrame(m_skeletonAnimation->_getTimeIndex(time), &key);
    translation = key.getTranslate();
    rotation = key.getRotation();
    scale = key.getScale();
    return true;
}

bool cl_PuppetMainAnimation::GetFirstRootKey(Ogre::Vector3& translation, Ogre::Quaternion& rotation) const
{
    // On false the outputs stay untouched, unlike those of GetRootKey.
    if (!m_rootTrack || m_rootTrack->getNumKeyFrames() == 0)
        return false;
    const Ogre::TransformKeyFrame* key = m_rootTrack->getNodeKeyFrame(0);
    translation = key->getTranslate();
    rotation = key->getRotation();
    return true;
}

void cl_PuppetMainAnimation::ResetRootMotion()
{
    GetRootKey(m_state ? m_state->getTimePosition() : 0.0f, m_previousTranslation, m_previousRotation,
               m_previousScale);
}

void cl_PuppetMainAnimation::ApplyRootMotion()
{
    Ogre::Vector3 translation;
    Ogre::Quaternion rotation;
    Ogre::Vector3 scale;
    if (!GetRootKey(m_state ? m_state->getTimePosition() : 0.0f, translation, rotation, scale))
    {
        m_previousTranslation = Ogre::Vector3::ZERO;
        m_previousRotation = Ogre::Quaternion::IDENTITY;
        m_previousScale = Ogre::Vector3::UNIT_SCALE;
        return;
    }
    // A key was found, so m_state is set, and m_puppet too: FindRootTrack gives no track without a
    // puppet.
    const float weight = m_state->getWeight();
    // Key rotations are unit quaternions: their inverse is the conjugate.
    const Ogre::Quaternion back = m_previousRotation.UnitInverse();
    // The travel is expressed in the frame of the previous key. With that key turned 90° about Y,
    // a move of (1, 0, 0) becomes (0, 0, 1), and at weight 0.5 the puppet gets (0, 0, 0.5).
    if (m_applyTranslation)
        m_puppet->AddRootTranslation(weight * (back * (translation - m_previousTranslation)));
    // Stored even when translation is not applied, so switching it on later does not release the
    // travel built up meanwhile. Rotation and scale follow the same rule.
    m_previousTranslation = translation;
    if (m_applyRotation)
    {
        // The turn that leads from the previous key to this one: from 30° to 40° about one axis it
        // is 10°, and weight 0.5 slerps it to 5° from identity.
        const Ogre::Quaternion turn = back * rotation;
        m_puppet->AddRootRotation(weight == 1.0f ? turn
                                                 : Ogre::Quaternion::Slerp(weight, Ogre::Quaternion::IDENTITY, turn, true));
    }
    m_previousRotation = rotation;
    // Scale is passed on as a difference, not a factor: from 1.0 to 1.2 at weight 0.5 adds 0.1.
    if (m_applyScale)
        m_puppet->AddRootScale(weight * (scale - m_previousScale));
    m_previousScale = scale;
}

void cl_PuppetMainAnimation::AddListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    m_listeners.Add(event, listener);
}

void cl_PuppetMainAnimation::RemoveListener(const Ogre::String& event, IPuppetAnimationEventListener* listener)
{
    m_listeners.Remove(event, listener);
}

bool cl_PuppetMainAnimation::HasListener(const Ogre::String& event,
                                         const IPuppetAnimationEventListener* listener) const
{
    return m_listeners.Contains(event, listener);
}
