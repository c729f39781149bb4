#pragma once
/**
 * Plays one-off animations on request (sequences and commands through a
 * scene item or a character): one current and one queued, optionally begun
 * in step with other performers through the base's sync token. Asks with
 * priority 500 on channels 3. Made from "specialctrl" (no attributes).
 */
#include "graphics/puppet/PuppetControl.h"

class cl_SpecialAnimationControl : public cl_PuppetControl
{
public:
    /**
     * With a current animation the path's becomes the queued one (replacing
     * an earlier one) and an active current stops at its cycle's end; else
     * it becomes current and, when active, begins. A waiting listener hears
     * "failed" when no animation is current after this.
     */
    virtual void PlayAnimation(const Ogre::String& path);
    /** Fades the current animation out, releases the token; a waiting listener hears "interrupted". */
    virtual void StopAnimation();
    /** Drops the current and the queued animation (at once while active), then the base's reset. */
    void Reset() override;
    bool OnUpdate(float dt) override;
    void OnActivate(const st_ActivationRequest& request) override { Begin(); }

    /** The listener waits for the next result. */
    void RequestReport() { SetListenerWaiting(true); }
    void WithdrawReport() { SetListenerWaiting(false); }

    cl_PuppetMainAnimation* GetCurrentAnimation() const { return m_current; }
    cl_PuppetMainAnimation* GetQueuedAnimation() const { return m_queued; }

private:
    /** Signals the token and waits while the sync group is not ready; otherwise starts. */
    void Begin();
    /** "started", from time 0 at weight 1 (the node's own fade-in); the token is given back. */
    void Start();
    /** The step of an active control, in the order of its cases. */
    void UpdateActive();

    cl_PuppetMainAnimation* m_current = nullptr;
    cl_PuppetMainAnimation* m_queued = nullptr;
};
