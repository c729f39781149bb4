/*
 * Takes requested animations through waiting, playing and fading out, and reports the results to a
 * listener. A request made while inactive is only stored; OnUpdate then asks for activation, and
 * OnActivate leads to Begin. From there UpdateActive watches for loss of the channels, the sync
 * signal and the end of the clip, moving a queued animation up when the current one finishes.
 */
#include "graphics/puppet/SpecialAnimationControl.h"

#include "common/SyncManager.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetMainAnimation.h"

namespace
{
const int kPriority = 500;
const unsigned kChannels = 3;
} // namespace

void cl_SpecialAnimationControl::PlayAnimation(const Ogre::String& path)
{
    cl_PuppetMainAnimation* animation = GetAnimation(path);
    if (m_current)
    {
        m_queued = animation;
        if (m_active)
            m_current->SetStopAtCycleEnd(true);
    }
    else
    {
        m_queued = nullptr;
        m_current = animation;
        if (m_current && m_active)
            Begin();
    }
    // Reached with no current animation only when none was playing and the path gave none.
    if (!m_current)
        Notify(IPuppetControlListener::CODE_FAILED);
}

void cl_SpecialAnimationControl::StopAnimation()
{
    if (!m_current)
        return;
    // Only an active control has changed the tree; an inactive one has nothing to fade.
    if (m_active)
        SetAnimationWeight(m_current, 0.0f, -1.0f);
    ReleaseSyncToken();
    m_current = nullptr;
    Notify(IPuppetControlListener::CODE_INTERRUPTED);
}

void cl_SpecialAnimationControl::Reset()
{
    if (m_active && m_current)
        SetAnimationWeight(m_current, 0.0f, 0.0f);
    // Also a request still waiting for the body is dropped: it would otherwise
    // play when the puppet comes back, long after its action was ended.
    m_current = nullptr;
    m_queued = nullptr;
    cl_PuppetControl::Reset();
}

bool cl_SpecialAnimationControl::OnUpdate(float)
{
    if (!m_current)
        return false;
    if (!m_active)
    {
        // Asked again at each update until the control becomes active; returning true meanwhile
        // marks the request as pending.
        if (m_enabled)
            RequestActivation(kPriority, kChannels);
        return true;
    }
    UpdateActive();
    return m_current != nullptr;
}

void cl_SpecialAnimationControl::UpdateActive()
{
    if (m_deactivationRequested)
    {
        m_current = nullptr;
        ReleaseSyncToken();
        Notify(IPuppetControlListener::CODE_INTERRUPTED);
        return;
    }
    // Begin has signalled and left the start to this step, so it comes before the test for a
    // finished animation.
    if (m_syncReady)
    {
        Start();
        return;
    }
    if (!m_current->IsFinished())
        return;
    if (m_queued)
    {
        SetAnimationWeight(m_current, 0.0f, -1.0f);
        m_current = m_queued;
        m_queued = nullptr;
        Begin();
        return;
    }
    // An animation still waiting for its group has not been started, so its state must not be
    // reported as finished.
    if (IsWaitingForSync())
        return;
    SetAnimationWeight(m_current, 0.0f, -1.0f);
    // Cleared before the notification, so a PlayAnimation call from the listener finds no current
    // animation and does not queue behind the ended one.
    m_current = nullptr;
    Notify(IPuppetControlListener::CODE_FINISHED);
}

void cl_SpecialAnimationControl::Begin()
{
    cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    // Without a sync manager or a valid token, the animation starts at once.
    if (sync && sync->IsValid(m_syncToken) && !m_syncReady)
    {
        sync->Signal(m_syncToken);
        return;
    }
    Start();
}

void cl_SpecialAnimationControl::Start()
{
    Notify(IPuppetControlListener::CODE_STARTED);
    // Rewound before the weight rises, so a replayed clip fades in from its beginning.
    SetAnimationTime(m_current, 0.0f);
    SetAnimationWeight(m_current, 1.0f, -1.0f);
    ReleaseSyncToken();
}
