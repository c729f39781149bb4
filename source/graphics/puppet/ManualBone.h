#pragma once
/**
 * One bone the focus control moves by hand: named in the description, found
 * on the puppet's skeleton (or a slave object's), held under manual control
 * while attached. Animations no longer move it on this puppet only: every
 * animation state of the entity gets a blend-mask entry of 0 for the bone
 * (also states that appear later), and releasing gives 1 back and resets the
 * bone. The skeleton resource, shared with other puppets, is never touched.
 */
#include "graphics/puppet/FocusTargetControl.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

class cl_FocusTargetControl::cl_ManualBone
{
public:
    cl_ManualBone(const Ogre::String& boneName, const Ogre::String& slaveName)
        : m_boneName(boneName), m_slaveName(slaveName)
    {
    }
    /** Releases the bone it holds. */
    ~cl_ManualBone();
    cl_ManualBone(const cl_ManualBone&) = delete;
    cl_ManualBone& operator=(const cl_ManualBone&) = delete;

    /**
     * Lets go of a held bone, then finds the named bone and its parent on the
     * entity's skeleton and takes the named one (or, with holdParent, the
     * parent) under manual control. False, holding nothing, when the entity
     * has no skeleton or it lacks the bone or its parent.
     */
    bool Attach(Ogre::Entity* entity, bool holdParent);
    /** Resets the held bone, gives it back to animation (mask entries 1) and forgets the bones. */
    void Release();
    /** Masks the states that appeared since the last call (linked animations); cheap when none did. */
    void MaskNewStates();

    bool IsAttached() const { return m_held != nullptr; }
    const Ogre::String& GetBoneName() const { return m_boneName; }
    const Ogre::String& GetSlaveName() const { return m_slaveName; }
    /** The named bone; null while detached. */
    Ogre::Bone* GetBone() const { return m_bone; }
    Ogre::Bone* GetParentBone() const { return m_parent; }
    /** The bone under manual control: the parent for a head, the bone itself for an eye. */
    Ogre::Bone* GetHeldBone() const { return m_held; }
    Ogre::Entity* GetEntity() const { return m_entity; }
    /** The held bone's orientation when it was taken. */
    const Ogre::Quaternion& GetInitialOrientation() const { return m_initialOrientation; }

    /**
     * The bone's pose in the world: the entity's scene nodes, then the bones
     * from the root down, each from its own transform. Computed afresh, so a
     * bone just turned (or a node just moved) counts at once, before Ogre
     * updates its cached derived transforms.
     */
    st_BonePose GetWorldPose(const Ogre::Node* bone) const;

private:
    void SetMask(float weight);

    Ogre::String m_boneName;
    Ogre::String m_slaveName;
    Ogre::Entity* m_entity = nullptr;
    Ogre::Bone* m_bone = nullptr;
    Ogre::Bone* m_parent = nullptr;
    Ogre::Bone* m_held = nullptr;
    Ogre::Quaternion m_initialOrientation = Ogre::Quaternion::IDENTITY;
    size_t m_maskedStates = 0; // how many states of the entity carry the mask
};
