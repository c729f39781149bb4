#pragma once
/**
 * A thing placed in a location (an item object or a character): its scene
 * node, its animation-origin node and whether it is active. Sequence
 * actions place and approach it through IStageObject. Placement comes with
 * the scene objects of the locations; this form has no node, so every
 * placement answers "no such object".
 */
#include "assets/sequences/IStageObject.h"

class cl_SceneObject : public IStageObject
{
public:
    cl_SceneObject() = default;
    cl_SceneObject(const cl_SceneObject&) = delete;
    cl_SceneObject& operator=(const cl_SceneObject&) = delete;
    virtual ~cl_SceneObject() = default;

    Ogre::SceneNode* GetSceneNode() const override { return nullptr; }
    void UpdateAttachment() override {}
    void SetActive(bool active) override { m_active = active; }
    /** Kept for its entities; this form has none to give them to. */
    void SetQueryFlags(Ogre::uint32 flags) override { m_queryFlags = flags; }
    Ogre::uint32 GetQueryFlags() const { return m_queryFlags; }
    bool IsActive() const { return m_active; }
    void SetLocation(Ogre::SceneNode* node) override {}
    bool SetLocation(const Ogre::String& locationName) override { return false; }
    void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation) override
    {
    }
    Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String& animationName) override
    {
        return nullptr;
    }

private:
    bool m_active = true;
    Ogre::uint32 m_queryFlags = 0xFFFFFFFF;
};
