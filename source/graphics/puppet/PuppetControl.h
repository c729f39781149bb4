#pragma once
/**
 * A behaviour of a controlled puppet (idling, scripted animations, ...),
 * owned by the puppet it was added to. The loaders of items and characters
 * create controls from their "controls" element; visual states enable and
 * disable them by name. This form keeps the flags and the listener; the
 * activation protocol comes with the characters.
 */
#include "common/SyncToken.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <set>

class cl_ControlledPuppet;
class cl_SceneObject;
class IPuppetControlListener;

class cl_PuppetControl
{
public:
    cl_PuppetControl() = default;
    virtual ~cl_PuppetControl() = default;
    cl_PuppetControl(const cl_PuppetControl&) = delete;
    cl_PuppetControl& operator=(const cl_PuppetControl&) = delete;

    /** Attributes "enabled" and "active", and "callback"="requested" while a listener waits. */
    virtual void WriteStatus(pugi::xml_node element) const;
    virtual bool FromXml(pugi::xml_node element) { return true; }
    virtual void SetEnabled(bool enabled);
    /** Ends the task: a waiting listener hears "interrupted". */
    virtual void Reset();
    virtual void SaveState(pugi::xml_node element) const;
    virtual void LoadState(pugi::xml_node element);
    virtual void OnAttach(cl_ControlledPuppet* puppet) {}
    /** The visual states this control has entries for. */
    virtual void GetSupportedVisualStates(std::set<Ogre::String>& names) const {}

    bool IsEnabled() const { return m_enabled; }
    bool IsActive() const { return m_active; }
    void SetPuppet(cl_ControlledPuppet* puppet) { m_puppet = puppet; }
    cl_ControlledPuppet* GetPuppet() const { return m_puppet; }
    void SetListener(IPuppetControlListener* listener) { m_listener = listener; }
    IPuppetControlListener* GetListener() const { return m_listener; }
    void SetListenerWaiting(bool waiting) { m_listenerWaiting = waiting; }
    bool IsListenerWaiting() const { return m_listenerWaiting; }
    void SetOwner(cl_SceneObject* owner) { m_owner = owner; }
    cl_SceneObject* GetOwner() const { return m_owner; }
    SyncToken& GetSyncToken() { return m_syncToken; }
    /** The owner's visual state; "default" without an owner. */
    Ogre::String GetOwnerVisualState() const;

protected:
    /** Tells a waiting listener the code; codes other than "started" end the wait. */
    void Notify(int code);

    SyncToken m_syncToken;
    bool m_active = false;
    bool m_deactivationRequested = false;
    bool m_listenerWaiting = false;
    bool m_enabled = true;
    cl_ControlledPuppet* m_puppet = nullptr;
    IPuppetControlListener* m_listener = nullptr;
    cl_SceneObject* m_owner = nullptr;
};
