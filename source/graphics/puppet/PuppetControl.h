#pragma once
/**
 * A behaviour of a controlled puppet (walking, idling, scripted animations,
 * ...), owned by the puppet it was added to. A control asks its puppet for
 * activation; once granted it changes the weight tree only through the
 * operations here, which remember each node's value before the first change
 * and give all of them back when the control leaves. The owner (a scene item
 * or a character) hears how the task goes through IPuppetControlListener.
 */
#include "common/SyncToken.h"
#include "graphics/puppet/ActivationRequest.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <set>

class cl_ControlledPuppet;
class cl_PuppetAnimWeight;
class cl_PuppetAnimation;
class cl_PuppetMainAnimation;
class cl_SceneObject;
class IPuppetControlListener;
struct st_PuppetPose;

class cl_PuppetControl
{
public:
    /** Fixed times of the animation lists: play on, or hold the clip's last frame. */
    static constexpr float kPlayOn = -1.0f;
    static constexpr float kHoldLastFrame = -2.0f;

    cl_PuppetControl() = default;
    /** Gives every remembered value back at once. */
    virtual ~cl_PuppetControl();
    cl_PuppetControl(const cl_PuppetControl&) = delete;
    cl_PuppetControl& operator=(const cl_PuppetControl&) = delete;

    /** Attributes "enabled" and "active", and "callback"="requested" while a listener waits. */
    virtual void WriteStatus(pugi::xml_node element) const;
    virtual bool FromXml(pugi::xml_node element) { return true; }
    /** Disabling an active control asks it to give up; enabling cancels that. */
    virtual void SetEnabled(bool enabled);
    /** Enabled and inactive at once; a waiting listener hears "interrupted"; every change given back at once. */
    virtual void Reset();
    virtual void SaveState(pugi::xml_node element) const;
    /** Enabled exactly when "enabled" is "true". */
    virtual void LoadState(pugi::xml_node element);
    /** Gives the remembered weights (over the blend time), poses and speeds back and forgets them. */
    virtual void RestoreAnimations();
    virtual void OnAttach(cl_ControlledPuppet* puppet) {}
    /** The control's step; false makes an active control leave. The base answers whether it may stay. */
    virtual bool OnUpdate(float dt) { return !m_deactivationRequested; }
    virtual void OnDeactivate() {}
    virtual void OnActivate(const st_ActivationRequest& request) {}
    virtual void OnActivationRefused(const st_ActivationRequest& request) {}
    /** The visual states this control has entries for. */
    virtual void GetSupportedVisualStates(std::set<Ogre::String>& names) const {}

    /** Called by the puppet: the trace "ON", active, OnActivate, then "activated" to any listener. */
    void GrantActivation(const st_ActivationRequest& request);
    /** Called by the puppet: the trace "OFF", the changes given back, inactive, OnDeactivate, "deactivated". */
    void ConfirmDeactivaton();
    /** True while active; otherwise an error naming the control, and false. */
    bool CheckActive() const;

    // The tree operations: each checks that the control is active and does
    // nothing for a null animation, pose or unresolved path.
    void SetAnimationWeight(cl_PuppetAnimation* animation, float value, float time);
    void SetWeightByPath(const Ogre::String& path, float value, float time);
    void SetPoseWeight(st_PuppetPose* pose, float value, float time);
    /** The node's speed becomes 1 for any speed other than 0; true when it is 1 now. */
    bool SetAnimationSpeed(cl_PuppetAnimation* animation, float speed);
    /** The node and every node below it; time positions are not remembered. */
    void SetAnimationTime(cl_PuppetAnimation* animation, float time);
    void SetTimeByPath(const Ogre::String& path, float time);
    /** The main animation at the path; no activity check. */
    cl_PuppetMainAnimation* GetAnimation(const Ogre::String& path) const;
    /** Hands the puppet its resting animation (time -1 plays it on). No activity check. */
    void SetRestingAnimation(cl_PuppetMainAnimation* animation, float time);

    /** A waiting listener hears "finished". */
    void NotifyFinished();
    /** The token is valid and its group not ready yet. */
    bool IsWaitingForSync() const;
    /** Recomputed by the puppet in every pass: the token is valid and its group ready. */
    void UpdateSyncReady();
    bool IsSyncReady() const { return m_syncReady; }

    bool IsEnabled() const { return m_enabled; }
    bool IsActive() const { return m_active; }
    bool IsDeactivationRequested() const { return m_deactivationRequested; }
    /** Set by the puppet when a higher request wants the channels, cleared on refusal. */
    void SetDeactivationRequested(bool requested) { m_deactivationRequested = requested; }
    void SetPuppet(cl_ControlledPuppet* puppet) { m_puppet = puppet; }
    cl_ControlledPuppet* GetPuppet() const { return m_puppet; }
    void SetListener(IPuppetControlListener* listener) { m_listener = listener; }
    IPuppetControlListener* GetListener() const { return m_listener; }
    void SetListenerWaiting(bool waiting) { m_listenerWaiting = waiting; }
    bool IsListenerWaiting() const { return m_listenerWaiting; }
    void SetOwner(cl_SceneObject* owner) { m_owner = owner; }
    cl_SceneObject* GetOwner() const { return m_owner; }
    SyncToken& GetSyncToken() { return m_syncToken; }
    void SetBlendTime(float seconds) { m_blendTime = seconds; }
    float GetBlendTime() const { return m_blendTime; }
    /** The owner's visual state; "default" without an owner. */
    Ogre::String GetOwnerVisualState() const;
    /** The name the puppet knows the control by; "unknown" without a puppet. */
    Ogre::String GetName() const;
    /** Where a description element comes from, for warnings: " (item 'x', "kind" 'name')". */
    Ogre::String DescribeSource(pugi::xml_node element) const;
    /** "fixedtime": "end" and "max" hold the last frame (-2), a number holds that time, anything else plays (-1). */
    static float ReadFixedTime(pugi::xml_node element);

protected:
    /** Asks the puppet (when there is one) for the channels. */
    void RequestActivation(int priority, unsigned mask);
    /** Tells a waiting listener the code; codes other than "started" end the wait. */
    void Notify(int code);
    /** Tells a set listener the code, waiting or not. */
    void Tell(int code);
    /** Gives the token back to its group when there is a sync manager. */
    void ReleaseSyncToken();

    float m_blendTime = -1.0f;
    std::map<cl_PuppetAnimWeight*, float> m_rememberedSpeeds;
    std::map<cl_PuppetAnimWeight*, float> m_rememberedWeights;
    std::map<st_PuppetPose*, float> m_rememberedPoses;
    SyncToken m_syncToken;
    bool m_syncReady = false;
    bool m_active = false;
    bool m_deactivationRequested = false;
    bool m_listenerWaiting = false;
    bool m_enabled = true;
    cl_ControlledPuppet* m_puppet = nullptr;
    IPuppetControlListener* m_listener = nullptr;
    cl_SceneObject* m_owner = nullptr;

private:
    void RememberWeight(cl_PuppetAnimWeight* node);
};
