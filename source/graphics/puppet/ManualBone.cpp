/*
 * Takes one bone of a skeleton instance away from animation and gives it back. Attach puts the
 * bone under manual control and masks it in the entity's animation states; MaskNewStates has to be
 * called again later to catch added states, and Release undoes both. World poses are built
 * separately, by chaining local transforms through st_BonePose::Then.
 */
#include "graphics/puppet/ManualBone.h"

#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

namespace
{
const Ogre::AnimationStateSet* StatesOf(const Ogre::Entity* entity)
{
    return entity ? entity->getAllAnimationStates() : nullptr;
}

// Inline forms of Ogre's products: the bone chains run them a dozen times a pass.
inline Ogre::Quaternion Multiply(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    // The order counts: the product turns by b first, then by a.
    return Ogre::Quaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x);
}

// Expects a unit quaternion. A quarter turn about z (w = z = 0.707) takes (1,0,0) to (1,0,0) +
// (0,1,0) + (-1,0,0) = (0,1,0).
inline Ogre::Vector3 Rotate(const Ogre::Quaternion& q, const Ogre::Vector3& v)
{
    const Ogre::Vector3 axis(q.x, q.y, q.z);
    const Ogre::Vector3 uv = axis.crossProduct(v);
    const Ogre::Vector3 uuv = axis.crossProduct(uv);
    return v + uv * (2.0f * q.w) + uuv * 2.0f;
}
} // namespace

cl_FocusTargetControl::cl_ManualBone::~cl_ManualBone()
{
    // Release reaches into the entity and its skeleton, so a bone still held needs its entity
    // alive here.
    Release();
}

bool cl_FocusTargetControl::cl_ManualBone::Attach(Ogre::Entity* entity, bool holdParent)
{
    Release();
    if (!entity || !entity->hasSkeleton() || m_boneName.empty())
        return false;
    Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
    // Asked first because Ogre's getBone throws for an unknown name.
    if (!skeleton->hasBone(m_boneName))
        return false;
    Ogre::Bone* bone = skeleton->getBone(m_boneName);
    Ogre::Bone* parent = static_cast<Ogre::Bone*>(bone->getParent());
    if (!parent)
        return false;
    // Members are set only after all checks have passed, so a failed Attach leaves the object
    // detached.
    m_entity = entity;
    m_bone = bone;
    m_parent = parent;
    m_held = holdParent ? parent : bone;
    m_held->setManuallyControlled(true);
    // The orientation Ogre's reset returns the bone to, not the one it has in the running pose.
    m_initialOrientation = m_held->getInitialOrientation();
    m_maskedStates = 0;
    MaskNewStates();
    return true;
}

void cl_FocusTargetControl::cl_ManualBone::Release()
{
    if (!m_held)
        return;
    m_held->reset();
    m_held->setManuallyControlled(false);
    // Needs m_entity and m_held, so it must run before they are cleared.
    SetMask(1.0f);
    m_entity = nullptr;
    m_bone = nullptr;
    m_parent = nullptr;
    m_held = nullptr;
    m_maskedStates = 0;
}

void cl_FocusTargetControl::cl_ManualBone::MaskNewStates()
{
    const Ogre::AnimationStateSet* states = StatesOf(m_entity);
    if (!m_held || !states || states->getAnimationStates().size() == m_maskedStates)
        return;
    // Linking a skeleton file adds states: they get the mask too. Setting an
    // entry twice does no harm, so every state is visited.
    SetMask(0.0f);
    m_maskedStates = states->getAnimationStates().size();
}

void cl_FocusTargetControl::cl_ManualBone::SetMask(float weight)
{
    const Ogre::AnimationStateSet* states = StatesOf(m_entity);
    if (!states || !m_held)
        return;
    const size_t bones = m_entity->getSkeleton()->getNumBones();
    const unsigned short handle = m_held->getHandle();
    for (const auto& entry : states->getAnimationStates())
    {
        Ogre::AnimationState* state = entry.second;
        // A state without a mask moves all bones at full weight. Giving back 1 therefore needs no
        // mask, while hiding the bone needs one that starts at 1 for the others.
        if (!state->hasBlendMask())
        {
            if (weight == 1.0f)
                continue;
            state->createBlendMask(bones, 1.0f);
        }
        state->setBlendMaskEntry(handle, weight);
    }
}

cl_FocusTargetControl::st_BonePose cl_FocusTargetControl::st_BonePose::Then(const Ogre::Node* child) const
{
    st_BonePose pose;
    // Scale, then turn, then shift. With scale 2, a quarter turn about z and position (5,0,0), a
    // child at (1,0,0) goes to (2,0,0), (0,2,0) and finally (5,2,0).
    pose.position = Rotate(orientation, scale * child->getPosition()) + position;
    pose.orientation = Multiply(orientation, child->getOrientation());
    pose.scale = scale * child->getScale();
    return pose;
}

cl_FocusTargetControl::st_BonePose cl_FocusTargetControl::cl_ManualBone::GetWorldPose(const Ogre::Node* bone) const
{
    // The chain from the top: scene nodes above the entity, then the bones.
    const Ogre::Node* chain[32];
    int count = 0;
    for (const Ogre::Node* node = bone; node && count < 32; node = node->getParent())
        chain[count++] = node;
    // Without an entity or a scene node the pose stays relative to the skeleton.
    const Ogre::SceneNode* sceneNode = m_entity ? m_entity->getParentSceneNode() : nullptr;
    const Ogre::Node* nodes[32];
    int nodeCount = 0;
    for (const Ogre::Node* node = sceneNode; node && nodeCount < 32; node = node->getParent())
        nodes[nodeCount++] = node;
    st_BonePose pose;
    // Both lists were filled from the bottom up, so they are emptied from the end to apply parents
    // before children.
    while (nodeCount > 0)
        pose = pose.Then(nodes[--nodeCount]);
    while (count > 0)
        pose = pose.Then(chain[--count]);
    return pose;
}
