#include "graphics/puppet/PuppetControl.h"

#include "common/XmlHelpers.h"
#include "graphics/SceneObject.h"
#include "graphics/puppet/IPuppetControlListener.h"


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
    m_deactivationRequested = !enabled && m_active;
}

void cl_PuppetControl::Reset()
{
    m_deactivationRequested = false;
    m_active = false;
    Notify(IPuppetControlListener::CODE_INTERRUPTED);
}

void cl_PuppetControl::SaveState(pugi::xml_node element) const
{
    XmlSetAttribute(element, "enabled", m_enabled ? "true" : "false");
}

void cl_PuppetControl::LoadState(pugi::xml_node element)
{
    SetEnabled(Ogre::String(XmlAttribute(element, "enabled")) == "true");
}

Ogre::String cl_PuppetControl::GetOwnerVisualState() const
{
    return m_owner ? m_owner->GetVisualStateName() : Ogre::String("default");
}

void cl_PuppetControl::Notify(int code)
{
    if (!m_listener || !m_listenerWaiting)
        return;
    if (code != IPuppetControlListener::CODE_STARTED)
        m_listenerWaiting = false;
    m_listener->OnControlEvent(this, code);
}
