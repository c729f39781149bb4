#pragma once
/**
 * The main animation of a weight node: a state of the puppet's skeleton,
 * shared by all its submeshes. It fires "activated" and "deactivated", its
 * timed events while its node dominates (relative weight above 0.5), and it
 * feeds the puppet's root motion from the track of the root-motion bone,
 * as the change of that bone's key since the last step.
 */
#include "graphics/puppet/AnimationEventListeners.h"
#include "graphics/puppet/PuppetAnimation.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <map>

class IPuppetAnimationEventListener;

class cl_PuppetMainAnimation : public cl_PuppetAnimation
{
public:
    using Events = std::multimap<Ogre::String, float>;

    cl_PuppetMainAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node);

    /** The base's, then every "event" child (text = name, "time"); reading stops at one without text. */
    bool FromXml(pugi::xml_node element) override;
    /** Also takes the root-motion reference at the new time, so a jump moves nothing. */
    void SetTimePosition(float t) override;
    /** The state of the puppet's first submesh entity; a warning when it has none of that name. */
    void SetAnimation(const Ogre::String& name) override;
    void OnTimeAdvanced(float from, float to) override;
    void Activate() override;
    void Deactivate() override;

    /** This animation's listeners for the name, then the puppet-wide ones. */
    void FireEvent(const Ogre::String& event);
    /** Every event with from ≤ time < to, in name order; the end of the clip counts at the step that reaches it. */
    void FireTimedEvents(float from, float to);
    void ResetRootMotion();
    void ApplyRootMotion();
    /**
     * The key of the root-motion bone's track at the time: false (identity
     * values) without root-motion bone, track or state.
     */
    bool GetRootKey(float time, Ogre::Vector3& translation, Ogre::Quaternion& rotation, Ogre::Vector3& scale) const;
    /** The first key frame of the root-motion bone's track: false without one. */
    bool GetFirstRootKey(Ogre::Vector3& translation, Ogre::Quaternion& rotation) const;

    void AddListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    void RemoveListener(const Ogre::String& event, IPuppetAnimationEventListener* listener);
    bool HasListener(const Ogre::String& event, const IPuppetAnimationEventListener* listener) const;
    void AddEvent(const Ogre::String& name, float time) { m_events.emplace(name, time); }
    const Events& GetEvents() const { return m_events; }
    void SetApplyRotation(bool apply) { m_applyRotation = apply; }
    void SetApplyScale(bool apply) { m_applyScale = apply; }
    void SetApplyTranslation(bool apply) { m_applyTranslation = apply; }
    bool GetApplyRotation() const { return m_applyRotation; }
    bool GetApplyScale() const { return m_applyScale; }
    bool GetApplyTranslation() const { return m_applyTranslation; }

private:
    /** The root-motion bone's track in the skeleton's animation of the state's name, null for none. */
    Ogre::NodeAnimationTrack* FindRootTrack() const;

    Ogre::Quaternion m_previousRotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 m_previousTranslation = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_previousScale = Ogre::Vector3::UNIT_SCALE;
    bool m_applyRotation = true;
    bool m_applyScale = true;
    bool m_applyTranslation = true;
    cl_AnimationEventListeners m_listeners;
    Events m_events;
    Ogre::Animation* m_skeletonAnimation = nullptr; // the skeleton's, found with the state
    Ogre::NodeAnimationTrack* m_rootTrack = nullptr;
};
