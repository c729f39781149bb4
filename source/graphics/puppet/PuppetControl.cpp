/*
 * Runs the on and off life cycle of a puppet control and reports it to a listener.
 * RequestActivation only hands a request to the puppet; the control becomes active when
 * GrantActivation is called and stays so until ConfirmDeactivaton or Reset. Listener events take
 * two routes: Tell reports activation and deactivation regardless of waiting, while Notify serves
 * a listener that is waiting for an outcome. Sync readiness is stored by UpdateSyncReady and read
 * later by IsWaitingForSync.
 */
#include "graphics/puppet/PuppetControl.h"

#include "common/Logger.h"
#include "common/SyncManager.h"
#include "common/XmlHelpers.h"
#include "graphics/SceneObject.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"

namespace
{
/** The puppet-control trace. */
const int kTraceLevel = LOG_PUPPETCONTROL | LOG_INFO;
} // namespace

cl_PuppetControl::~cl_PuppetControl()
{
    m_blendTime = 0.0f;
    // Virtual calls in a destructor no longer reach derived classes, and the qualified name makes
    // plain that this class's version runs.
    cl_PuppetControl::RestoreAnimations();
}

void cl_PuppetControl::WriteStatus(pugi::xml_node element) const
{
    XmlSetAttribute(element, "enabled", m_enabled ? "true" : "false");
    XmlSetAttribute(element, "active", m_active ? "true" : "false");
    if (m_listener && m_listenerWaiting)
        XmlSetAttribute(element, "callback", "requested");
}

void cl_PuppetControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling an active control only asks for its deactivation; m_active stays true until
    // ConfirmDeactivaton. Enabling it again before then withdraws the request.
    m_deactivationRequested = !enabled && m_active;
}

// Skips the confirmed route: OnDeactivate isn't called and no CODE_DEACTIVATED is sent. A waiting
// listener gets CODE_INTERRUPTED instead and already sees the control as inactive.
void cl_PuppetControl::Reset()
{
    m_enabled = true;
    m_active = false;
    m_deactivationRequested = false;
    Notify(IPuppetControlListener::CODE_INTERRUPTED);
    const float blendTime = m_blendTime;
    // The blend time is 0 just for this restore and gets its old value back afterwards.
    m_blendTime = 0.0f;
    RestoreAnimations();
    m_blendTime = blendTime;
}

void cl_PuppetControl::SaveState(pugi::xml_node element) const
{
    XmlSetAttribute(element, "enabled", m_enabled ? "true" : "false");
}

void cl_PuppetControl::LoadState(pugi::xml_node element)
{
    // Uses SetEnabled so that loading a disabled state into an active control also requests its
    // deactivation.
    SetEnabled(Ogre::String(XmlAttribute(element, "enabled")) == "true");
}

void cl_PuppetControl::GrantActivation(const st_ActivationRequest& request)
{
    VREL_LOG(kTraceLevel, "ON: '%s' of '%s'", GetName().c_str(),
             m_puppet ? m_puppet->GetName().c_str() : "unknown");
    // Set before OnActivate, so that CheckActive already passes for tree changes made there.
    m_active = true;
    m_deactivationRequested = false;
    OnActivate(request);
    Tell(IPuppetControlListener::CODE_ACTIVATED);
}

void cl_PuppetControl::ConfirmDeactivaton()
{
    VREL_LOG(kTraceLevel, "OFF: '%s' of '%s'", GetName().c_str(),
             m_puppet ? m_puppet->GetName().c_str() : "unknown");
    // Comes before m_active is cleared, so the restore still runs as an active control, while
    // OnDeactivate and the listener see an inactive one.
    RestoreAnimations();
    m_active = false;
    m_deactivationRequested = false;
    OnDeactivate();
    Tell(IPuppetControlListener::CODE_DEACTIVATED);
}

// Only logs and answers; the caller must leave the tree alone on false.
bool cl_PuppetControl::CheckActive() const
{
    if (m_active)
        return true;
    LOG_E("The inactive control '%s' tried to change the animation tree!", GetName().c_str());
    return false;
}

void cl_PuppetControl::NotifyFinished()
{
    Notify(IPuppetControlListener::CODE_FINISHED);
}

bool cl_PuppetControl::IsWaitingForSync() const
{
    const cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    // A missing manager or an invalid token means not waiting, so the control isn't held up by a
    // sync that can no longer happen.
    return sync && sync->IsValid(m_syncToken) && !m_syncReady;
}

void cl_PuppetControl::UpdateSyncReady()
{
    // Most controls hold no token: they skip the manager's lookups in every pass.
    if (m_syncToken.IsEmpty())
    {
        m_syncReady = false;
        return;
    }
    const cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    m_syncReady = sync && sync->IsValid(m_syncToken) && sync->IsReady(m_syncToken);
}

Ogre::String cl_PuppetControl::GetOwnerVisualState() const
{
    // An owner that was never given a visual state stands in "default", as SetVisualState("") would put it.
    const Ogre::String name = m_owner ? m_owner->GetVisualStateName() : Ogre::String();
    return name.empty() ? Ogre::String("default") : name;
}

Ogre::String cl_PuppetControl::GetName() const
{
    return m_puppet ? m_puppet->GetControlName(this) : Ogre::String("unknown");
}

// The text starts with a space so that it can be appended directly to a log message.
Ogre::String cl_PuppetControl::DescribeSource(pugi::xml_node element) const
{
    const Ogre::String owner = m_owner ? m_owner->GetAssetRef() : (m_puppet ? m_puppet->GetName() : "unknown");
    return " (item '" + owner + "', \"" + element.name() + "\" '" + XmlAttribute(element, "name") + "')";
}

void cl_PuppetControl::RequestActivation(int priority, unsigned mask)
{
    if (!m_puppet)
        return;
    st_ActivationRequest request;
    request.control = this;
    request.priority = priority;
    request.mask = mask;
    m_puppet->RequestActivation(request);
}

void cl_PuppetControl::Notify(int code)
{
    if (!m_listener || !m_listenerWaiting)
        return;
    // CODE_STARTED keeps the wait open; other codes end it, so after CODE_FINISHED a later
    // CODE_INTERRUPTED isn't delivered. The flag is cleared before the call, so a new wait begun
    // inside the event isn't wiped out.
    if (code != IPuppetControlListener::CODE_STARTED)
        m_listenerWaiting = false;
    m_listener->OnControlEvent(this, code);
}

void cl_PuppetControl::Tell(int code)
{
    if (m_listener)
        m_listener->OnControlEvent(this, code);
}

void cl_PuppetControl::ReleaseSyncToken()
{
    if (cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr())
        sync->ReleaseToken(m_syncToken);
    else
        m_syncToken.Clear();
}

float cl_PuppetControl::ReadFixedTime(pugi::xml_node element)
{
    const Ogre::String text = XmlAttribute(element, "fixedtime");
    // The words are checked before the numeric read; a missing attribute falls through to kPlayOn.
    if (text == "end" || text == "max")
        return kHoldLastFrame;
    return XmlAttributeFloat(element, "fixedtime", kPlayOn);
}

