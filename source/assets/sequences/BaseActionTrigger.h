#pragma once
/**
 * An edge of a sequence's graph: listens to its input actions and, when the
 * event it waits for happens, fires by calling OnTriggered on each of its
 * outputs. The sequence loader and the interaction-sequence builder create
 * triggers; the sequence owns them and resets them when it starts.
 */
#include "assets/sequences/IActionListener.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <vector>

class IActionTriggerListener;

class cl_BaseActionTrigger : public IActionListener
{
public:
    cl_BaseActionTrigger() = default;
    cl_BaseActionTrigger(const cl_BaseActionTrigger&) = delete;
    cl_BaseActionTrigger& operator=(const cl_BaseActionTrigger&) = delete;
    virtual ~cl_BaseActionTrigger() = default;

    void OnActivated(cl_SeqAction* action) override {}
    void OnStarted(cl_SeqAction* action) override {}
    void OnDone(cl_SeqAction* action, bool success) override {}
    void OnAborted(cl_SeqAction* action, bool success) override {}

    /** Called every frame by the sequence while it runs. */
    virtual void Update(float dt) {}
    virtual void Reset() { m_fired = false; }
    /** True while the trigger still waits for something that will come; holds the sequence open. */
    virtual bool IsPending() const { return false; }
    /** Writes the inputs and outputs by id; the trigger's own id is not written. */
    virtual void WriteXml(pugi::xml_node& element) const;

    /** Appends the action to the inputs and the trigger to the action's listeners. */
    void AddInput(cl_SeqAction* action);
    void AddOutput(IActionTriggerListener* output) { m_outputs.push_back(output); }
    /** Forgets every input and output (their actions are being deleted). */
    void Detach();

    Ogre::String GetId() const { return m_id; }
    void SetId(const Ogre::String& id) { m_id = id; }
    bool HasFired() const { return m_fired; }
    const std::vector<IActionTriggerListener*>& GetOutputs() const { return m_outputs; }
    const std::vector<cl_SeqAction*>& GetInputs() const { return m_inputs; }

protected:
    /** Sets fired and calls OnTriggered on every output in order. */
    void Fire();

    Ogre::String m_id;
    bool m_fired = false;
    std::vector<IActionTriggerListener*> m_outputs;
    std::vector<cl_SeqAction*> m_inputs;
};
