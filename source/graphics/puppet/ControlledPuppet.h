#pragma once
/**
 * A puppet with named controls that it owns and that share its body: a
 * control asks for activation with a priority and a channel mask, and the
 * puppet grants it only while no active control holds one of those channels.
 * A higher priority makes the overlapping holders give up; they leave and the
 * request is granted within the same frame. Every scene object makes one; the
 * item and character loaders add the controls from their descriptions.
 */
#include "graphics/puppet/ActivationRequest.h"
#include "graphics/puppet/Puppet.h"

#include <list>
#include <map>
#include <vector>

class cl_PuppetControl;

class cl_ControlledPuppet : public cl_Puppet
{
public:
    explicit cl_ControlledPuppet(Ogre::SceneManager* sceneManager);
    ~cl_ControlledPuppet() override;

    /**
     * The frame: two zero-time control passes, then twice the requests and a
     * control pass (zero time, then dt), then the puppet's own update. Stops
     * after any pass that left the puppet inactive.
     */
    void Update(float dt) override;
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

    /** Drops the control's earlier queued requests and queues this one. */
    void RequestActivation(const st_ActivationRequest& request);
    /**
     * Grants or refuses, highest priority first (equal ones in queue order),
     * the requests queued before the call; later ones wait for the next pass.
     */
    void ProcessRequests();
    void ProcessRequest(const st_ActivationRequest& request);
    /** Every control's update in name order; a control that answers false while active leaves. */
    void UpdateControls(float dt);
    /** Resets every control, then empties the active list and the queue. */
    void ResetControls();
    void DeleteControls();
    void RemoveActive(const cl_PuppetControl* control);

    const std::vector<st_ActivationRequest>& GetRequestQueue() const { return m_queue; }
    const std::vector<st_ActivationRequest>& GetActiveList() const { return m_activeList; }

private:
    std::map<Ogre::String, cl_PuppetControl*> m_controls;
    // Short vectors with room for every control: a frame without new requests allocates nothing.
    std::vector<st_ActivationRequest> m_queue;
    std::vector<st_ActivationRequest> m_activeList;
};
