#pragma once
/**
 * A trigger that pulses (activate, then deactivate script) on every
 * animation event it listens to, from a scene object's puppet or a patch
 * item named in its element. It binds to them once they appear in the
 * scene, and again after what it was bound to has been deleted.
 */
#include "graphics/Trigger.h"
#include "graphics/items/PatchAnimation.h"
#include "graphics/puppet/IPuppetAnimationEventListener.h"

#include <vector>

class cl_PatchItem;
class cl_Puppet;
class cl_SceneObject;

class cl_AnimationEventTrigger : public cl_ScriptTrigger,
                                 public IPuppetAnimationEventListener,
                                 public IPatchEventListener
{
public:
    cl_AnimationEventTrigger() = default;
    ~cl_AnimationEventTrigger() override;
    cl_AnimationEventTrigger(const cl_AnimationEventTrigger&) = delete;
    cl_AnimationEventTrigger& operator=(const cl_AnimationEventTrigger&) = delete;

    /** Binds to the scene object and the patch item while either is not bound yet. */
    void Update(float dt) override;
    bool FromXml(pugi::xml_node element) override;
    /** A subscribed event happened on the bound puppet. */
    void OnAnimationEvent(const Ogre::String& event) override { Pulse(); }
    /** A subscribed event happened on the bound patch item. */
    void OnPatchEvent(const Ogre::String& event) override { Pulse(); }

    const Ogre::String& GetSceneObjectName() const { return m_sceneObject; }
    const Ogre::String& GetPatchItemName() const { return m_patchItem; }
    const std::vector<Ogre::String>& GetEvents() const { return m_events; }
    cl_SceneObject* GetBoundSceneObject() const { return m_boundObject; }
    cl_PatchItem* GetBoundPatchItem() const { return m_boundPatchItem; }

private:
    void Subscribe(const Ogre::String& event);
    void Unbind();

    Ogre::String m_sceneObject;
    Ogre::String m_patchItem;
    std::vector<Ogre::String> m_events;
    cl_SceneObject* m_boundObject = nullptr;
    cl_Puppet* m_boundPuppet = nullptr; // the bound object's puppet, which carries the subscriptions
    cl_PatchItem* m_boundPatchItem = nullptr;
};
