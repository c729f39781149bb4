#include "graphics/puppet/ControlledPuppet.h"

#include "common/Logger.h"
#include "graphics/puppet/PuppetControl.h"

cl_ControlledPuppet::~cl_ControlledPuppet()
{
    DeleteControls();
}

void cl_ControlledPuppet::SetActive(bool active)
{
    const bool was = IsActive();
    cl_Puppet::SetActive(active);
    if (was != IsActive())
        ResetControls();
}

bool cl_ControlledPuppet::Unload()
{
    DeleteControls();
    return cl_Puppet::Unload();
}

bool cl_ControlledPuppet::AddControl(const Ogre::String& name, cl_PuppetControl* control)
{
    if (!control)
        return false;
    if (m_controls.count(name))
    {
        LOG_W("A PuppetControl with this name is allready registered!");
        return false;
    }
    m_controls[name] = control;
    control->SetPuppet(this);
    control->OnAttach(this);
    return true;
}

cl_PuppetControl* cl_ControlledPuppet::GetControl(const Ogre::String& name) const
{
    const auto found = m_controls.find(name);
    return found != m_controls.end() ? found->second : nullptr;
}

void cl_ControlledPuppet::GetControlNames(std::list<Ogre::String>& names) const
{
    for (const auto& entry : m_controls)
        names.push_back(entry.first);
}

Ogre::String cl_ControlledPuppet::GetControlName(const cl_PuppetControl* control) const
{
    for (const auto& entry : m_controls)
    {
        if (entry.second == control)
            return entry.first;
    }
    return "unknown";
}

void cl_ControlledPuppet::ResetControls()
{
    for (auto& entry : m_controls)
        entry.second->Reset();
}

void cl_ControlledPuppet::DeleteControls()
{
    // A control's destructor may reach back into the puppet: take the map first.
    std::map<Ogre::String, cl_PuppetControl*> controls;
    controls.swap(m_controls);
    for (auto& entry : controls)
        delete entry.second;
}
