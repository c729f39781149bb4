#pragma once
/**
 * A puppet with named controls that it owns. Every scene object makes one;
 * the item and character loaders add the controls from their descriptions.
 */
#include "graphics/puppet/Puppet.h"

#include <list>
#include <map>

class cl_PuppetControl;

class cl_ControlledPuppet : public cl_Puppet
{
public:
    explicit cl_ControlledPuppet(Ogre::SceneManager* sceneManager) : cl_Puppet(sceneManager) {}
    ~cl_ControlledPuppet() override;

    /** Resets the controls when the activity changed. */
    void SetActive(bool active) override;
    bool Unload() override;

    /** Takes the control under a new name; a name in use gives a warning and false (the caller keeps it). */
    bool AddControl(const Ogre::String& name, cl_PuppetControl* control);
    cl_PuppetControl* GetControl(const Ogre::String& name) const;
    /** Appends the control names in name order. */
    void GetControlNames(std::list<Ogre::String>& names) const;
    /** "unknown" for a control that is not registered here. */
    Ogre::String GetControlName(const cl_PuppetControl* control) const;
    void ResetControls();
    void DeleteControls();

private:
    std::map<Ogre::String, cl_PuppetControl*> m_controls;
};
