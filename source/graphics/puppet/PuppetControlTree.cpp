// The tree operations of puppet controls: every change remembers the value
// from before the control's first change of it, and RestoreAnimations gives
// all of them back.
#include "graphics/puppet/PuppetControl.h"

#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/PuppetPose.h"

namespace
{
/** The node and every node below it. */
void SetSubtreeTime(cl_PuppetAnimWeight* node, float time)
{
    // The parent is set before its children; a node without children ends the recursion.
    node->SetTimePosition(time);
    for (const auto& child : node->GetChildren())
        SetSubtreeTime(child.second.get(), time);
}

cl_PuppetAnimWeight* NodeOf(cl_PuppetAnimation* animation)
{
    return animation ? animation->GetNode() : nullptr;
}
} // namespace

void cl_PuppetControl::RememberWeight(cl_PuppetAnimWeight* node)
{
    // The first change wins: a later call finds the entry and leaves it alone. During a fade the
    // target is kept rather than the passing value, so a node at 0.3 on its way to 1 is later
    // given back 1.
    if (!m_rememberedWeights.count(node))
        m_rememberedWeights[node] = node->IsFading() ? node->GetFadeTarget() : node->GetValue();
}

void cl_PuppetControl::SetAnimationWeight(cl_PuppetAnimation* animation, float value, float time)
{
    if (!CheckActive())
        return;
    cl_PuppetAnimWeight* node = NodeOf(animation);
    if (!node)
        return;
    // Must come before SetWeight, or the control's own value would be the one remembered.
    RememberWeight(node);
    node->SetWeight(value, time);
}

void cl_PuppetControl::SetWeightByPath(const Ogre::String& path, float value, float time)
{
    if (!CheckActive() || !m_puppet)
        return;
    cl_PuppetAnimWeight* node = m_puppet->ResolveAnimPath(path);
    if (!node)
        return;
    RememberWeight(node);
    node->SetWeight(value, time);
}

void cl_PuppetControl::SetPoseWeight(st_PuppetPose* pose, float value, float time)
{
    if (!CheckActive() || !pose)
        return;
    // Same rule as RememberWeight, with the pose's target as the value to give back.
    if (!m_rememberedPoses.count(pose))
        m_rememberedPoses[pose] = pose->GetTarget();
    pose->SetWeight(value, time);
}

bool cl_PuppetControl::SetAnimationSpeed(cl_PuppetAnimation* animation, float speed)
{
    if (!CheckActive())
        return false;
    cl_PuppetAnimWeight* node = NodeOf(animation);
    if (!node)
        return false;
    if (!m_rememberedSpeeds.count(node))
        m_rememberedSpeeds[node] = node->GetSpeed();
    // Speed is a switch here: 0.5 and 2 both set 1, while 0 stops the node.
    node->SetSpeed(speed != 0.0f ? 1.0f : 0.0f);
    return node->GetSpeed() == 1.0f;
}

void cl_PuppetControl::SetAnimationTime(cl_PuppetAnimation* animation, float time)
{
    if (!CheckActive())
        return;
    if (cl_PuppetAnimWeight* node = NodeOf(animation))
        SetSubtreeTime(node, time);
}

void cl_PuppetControl::SetTimeByPath(const Ogre::String& path, float time)
{
    if (!CheckActive() || !m_puppet)
        return;
    if (cl_PuppetAnimWeight* node = m_puppet->ResolveAnimPath(path))
        SetSubtreeTime(node, time);
}

cl_PuppetMainAnimation* cl_PuppetControl::GetAnimation(const Ogre::String& path) const
{
    cl_PuppetAnimWeight* node = m_puppet ? m_puppet->ResolveAnimPath(path) : nullptr;
    return node ? node->GetMainAnimation() : nullptr;
}

void cl_PuppetControl::SetRestingAnimation(cl_PuppetMainAnimation* animation, float time)
{
    // A null animation is passed on as a null node.
    if (m_puppet)
        m_puppet->SetRestingAnimation(NodeOf(animation), time);
}

void cl_PuppetControl::RestoreAnimations()
{
    // The blend time goes in as it is, so the default of -1 reaches SetWeight here, while the
    // poses below get 0 in that case.
    for (const auto& entry : m_rememberedWeights)
        entry.first->SetWeight(entry.second, m_blendTime);
    // Forgotten once given back: the next change by this control remembers afresh, and a second
    // RestoreAnimations finds nothing to undo.
    m_rememberedWeights.clear();
    for (const auto& entry : m_rememberedPoses)
        entry.first->SetWeight(entry.second, m_blendTime > 0.0f ? m_blendTime : 0.0f);
    m_rememberedPoses.clear();
    for (const auto& entry : m_rememberedSpeeds)
        entry.first->SetSpeed(entry.second != 0.0f ? 1.0f : 0.0f);
    m_rememberedSpeeds.clear();
}
