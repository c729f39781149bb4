/*
 * Keeps a tree of animation weights: values are loaded from XML or set by callers, faded over time
 * and handed to the animations as playing strengths. The three frame passes depend on their order.
 * PrepareSync empties the group sums and collects sync times, Update multiplies weights from
 * parent to child and fills the sums, and Advance passes scaled time down to animations that read
 * GetRelativeWeight. A group's sum is shared between nodes, so a share read before Update has
 * finished is computed from a partial total.
 */
#include "graphics/puppet/PuppetAnimWeight.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/PuppetSlaveAnimation.h"

#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdlib>

namespace
{
/** The attribute as a decimal number; false (value untouched) when it is missing or does not parse. */
bool ReadNumber(pugi::xml_node element, const char* name, float& value)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return false;
    const char* text = attribute.value();
    char* end = nullptr;
    // strtof stops at the first character it can't use, so "0.5s" gives 0.5. Only text with no
    // leading number, such as "abc", leaves end at the start and counts as unparsed.
    const float parsed = std::strtof(text, &end);
    if (end == text)
        return false;
    value = parsed;
    return true;
}
Ogre::String Where(const cl_Puppet* puppet, pugi::xml_node element)
{
    return puppet ? puppet->Where(element) : Ogre::String();
}
} // namespace

cl_PuppetAnimWeight::cl_PuppetAnimWeight() = default;

// Only stores the back pointer. GetOrCreateChild is what puts the new node into the parent's map,
// and that entry owns it.
cl_PuppetAnimWeight::cl_PuppetAnimWeight(cl_PuppetAnimWeight* parent, const Ogre::String& name)
    : m_parent(parent)
    , m_name(name)
{
}

// Defined here because the header only forward-declares the animation classes, and destroying
// their unique_ptrs needs the complete types.
cl_PuppetAnimWeight::~cl_PuppetAnimWeight() = default;

// Can run again on a loaded node: value and sync are overwritten, while children that the element
// doesn't mention stay as they are. Two "weight" children with the same name are read into one
// node, the later values winning.
bool cl_PuppetAnimWeight::FromXml(pugi::xml_node element, cl_Puppet* puppet)
{
    if (!element || Ogre::String(element.name()) != "weight")
    {
        LOG_E("Couldn't load weight from xml - weight node expected. %s", Where(puppet, element).c_str());
        return false;
    }
    float value = 0.0f;
    ReadNumber(element, "value", value);
    // Time 0 also cancels a fade that was still running. A missing or unreadable "value" gives
    // weight 0, because ReadNumber leaves the initial 0 in place.
    SetWeight(value, 0.0f);
    m_sync = Ogre::String(XmlAttribute(element, "sync")) == "true";
    const Ogre::String group = XmlAttribute(element, "normalization");
    if (!group.empty() && puppet)
        m_group = puppet->GetNormalizationGroup(group);
    for (pugi::xml_node animation : element.children("animation"))
    {
        ReadAnimation(animation, puppet);
        if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
            time->TickWhileLoading();
    }
    // Unlike the value, a missing "out" or "in" keeps the fade time the node already has.
    ReadNumber(element, "out", m_fadeOutTime);
    ReadNumber(element, "in", m_fadeInTime);
    for (pugi::xml_node weight : element.children("weight"))
    {
        cl_PuppetAnimWeight* child = GetOrCreateChild(XmlAttribute(weight, "name"));
        child->FromXml(weight, puppet);
        // Has to follow the child's FromXml, which sets the child's own flag from its attribute
        // and would overwrite an inherited true.
        if (m_sync)
            child->m_sync = true;
    }
    return true;
}

// Sends the element to a slave animation when "slave" is filled in, otherwise to the main
// animation. Both are reused if the node already has them, so a second element re-reads the same
// object. A failed read only logs, and the object stays in the node.
void cl_PuppetAnimWeight::ReadAnimation(pugi::xml_node element, cl_Puppet* puppet)
{
    const Ogre::String skeletonFile = XmlAttribute(element, "skeletonfile");
    // Done before the name check, so the skeleton file is linked even when the element is then
    // skipped for having no name.
    if (!skeletonFile.empty() && puppet)
        puppet->LinkSkeletonFile(skeletonFile);
    const Ogre::String name = XmlAttribute(element, "name");
    if (name.empty())
    {
        LOG_W("Skipped Animation because it's definition lacks required attribute 'name'! %s", Where(puppet, element).c_str());
        return;
    }
    const Ogre::String slave = XmlAttribute(element, "slave");
    // The puppet holds this element only while the animation is being read. Both ways out below
    // reset it to an empty node, and a new exit has to do the same.
    if (puppet)
        puppet->SetLoadingElement(element);
    if (!slave.empty())
    {
        cl_PuppetSlaveAnimation* animation = AddSlaveAnimation(slave, puppet);
        if (!animation || !animation->FromXml(element))
            LOG_W("Loading and adding animation '%s' of slaveobject '%s' failed! %s", name.c_str(), slave.c_str(),
                  Where(puppet, element).c_str());
        if (puppet)
            puppet->SetLoadingElement(pugi::xml_node());
        return;
    }
    cl_PuppetMainAnimation* animation = AddMainAnimation(puppet);
    if (!animation || !animation->FromXml(element))
        LOG_W("Adding MainAnimation '%s' failed! %s", name.c_str(), Where(puppet, element).c_str());
    if (puppet)
        puppet->SetLoadingElement(pugi::xml_node());
}

// The target is stored only when a fade is requested, so m_fadeTarget means something only while
// m_fading is true. An immediate set leaves the old target behind.
void cl_PuppetAnimWeight::SetWeight(float value, float time)
{
    if (time == 0.0f)
    {
        m_value = value;
        m_fading = false;
    }
    else
    {
        // Starting from the current value lets a new fade take over halfway through another
        // without a jump: interrupted at 0.4, it continues from 0.4.
        m_fadeStart = m_value;
        m_fadeTarget = value;
        m_fadeElapsed = 0.0f;
        if (time > 0.0f)
        {
            m_fadeDuration = time;
            m_fading = true;
        }
        else
        {
            // A fade time of 0 ends the fade at the next update.
            m_fadeDuration = m_value < value ? m_fadeInTime : m_fadeOutTime;
            m_fading = m_value != value;
        }
    }
    MarkWeightChanged();
}

// The flag reaches this node's own animations, not those of its children, and the base animation's
// Advance clears it again.
void cl_PuppetAnimWeight::MarkWeightChanged()
{
    if (m_mainAnimation)
        m_mainAnimation->SetWeightChanged(true);
    for (auto& slave : m_slaveAnimations)
        slave.second->SetWeightChanged(true);
}

void cl_PuppetAnimWeight::FinishFades()
{
    // A node that isn't fading is set to its own value, which changes nothing but still marks its
    // animations.
    SetWeight(m_fading ? m_fadeTarget : m_value, 0.0f);
    for (auto& child : m_children)
        child.second->FinishFades();
}

cl_PuppetMainAnimation* cl_PuppetAnimWeight::AddMainAnimation(cl_Puppet* puppet)
{
    if (m_mainAnimation)
    {
        LOG_W("An MainAnimation allready exists in the weight-node '%s'!", GetPath().c_str());
        return m_mainAnimation.get();
    }
    m_mainAnimation = std::make_unique<cl_PuppetMainAnimation>(puppet, this);
    return m_mainAnimation.get();
}

cl_PuppetSlaveAnimation* cl_PuppetAnimWeight::AddSlaveAnimation(const Ogre::String& slave, cl_Puppet* puppet)
{
    // operator[] inserts an empty pointer for an unknown slave, so a null here means the entry is
    // new and must be filled below.
    auto& animation = m_slaveAnimations[slave];
    if (animation)
    {
        LOG_W("An Animation for the slave '%s' allready exists in this weight-node!", slave.c_str());
        return animation.get();
    }
    animation = std::make_unique<cl_PuppetSlaveAnimation>(puppet, this, slave);
    return animation.get();
}

cl_PuppetSlaveAnimation* cl_PuppetAnimWeight::GetSlaveAnimation(const Ogre::String& slave) const
{
    const auto found = m_slaveAnimations.find(slave);
    return found != m_slaveAnimations.end() ? found->second.get() : nullptr;
}

// Walks the map from its start, so the cost grows with the index. Adding a child whose name sorts
// earlier shifts the later indices, so an index shouldn't be kept across tree changes.
cl_PuppetAnimWeight* cl_PuppetAnimWeight::GetChild(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        return nullptr;
    return std::next(m_children.begin(), index)->second.get();
}

cl_PuppetAnimWeight* cl_PuppetAnimWeight::FindChild(const Ogre::String& name) const
{
    const auto found = m_children.find(name);
    return found != m_children.end() ? found->second.get() : nullptr;
}

cl_PuppetAnimWeight* cl_PuppetAnimWeight::GetOrCreateChild(const Ogre::String& name)
{
    // Children sit behind unique_ptr, so pointers handed out earlier stay valid when the map gains
    // entries.
    auto& child = m_children[name];
    if (!child)
        child = std::make_unique<cl_PuppetAnimWeight>(this, name);
    return child.get();
}

Ogre::String cl_PuppetAnimWeight::GetPath() const
{
    if (!m_parent)
        return Ogre::String();
    return m_parent->GetPath() + "/" + m_name;
}

void cl_PuppetAnimWeight::SetTimePosition(float t)
{
    if (m_mainAnimation)
        m_mainAnimation->SetTimePosition(t);
    for (auto& slave : m_slaveAnimations)
        slave.second->SetTimePosition(t);
}

// Climbs only while the parent is synced, so one unsynced ancestor ends the group even if nodes
// above it are synced. The result is as recent as the last PrepareSync.
float cl_PuppetAnimWeight::GetSyncTime() const
{
    const cl_PuppetAnimWeight* node = this;
    while (node->m_parent && node->m_parent->m_sync)
        node = node->m_parent;
    return node->m_syncTime;
}

float cl_PuppetAnimWeight::GetMaxFadeOutTime() const
{
    // A fade to 0 lasting 0.5 with 0.2 elapsed counts as 0.3. Fades towards other targets count as
    // 0.
    float longest = m_fading && m_fadeTarget == 0.0f ? m_fadeDuration - m_fadeElapsed : 0.0f;
    for (const auto& child : m_children)
        longest = std::max(longest, child.second->GetMaxFadeOutTime());
    return longest;
}

void cl_PuppetAnimWeight::PrepareSync()
{
    m_syncTime = -1.0f;
    // Groups are summed per tree: this tree's groups start again from 0, the other trees' keep their sums.
    if (m_group)
        m_group->sum = 0.0f;
    // Activity was decided by an earlier Advance, so an animation about to start doesn't affect
    // the time it will join at.
    if (m_sync && m_mainAnimation && m_mainAnimation->IsActive())
        m_syncTime = m_mainAnimation->GetTimePosition();
    for (auto& entry : m_children)
    {
        cl_PuppetAnimWeight& child = *entry.second;
        child.PrepareSync();
        // Children are finished first, so their times can be folded in here: 0.8 and 0.3 give 0.3.
        // The -1 test keeps "none" from winning as the smallest. An unsynced child always reports
        // -1 and so hides its whole subtree.
        if (m_sync && child.m_syncTime != -1.0f && (m_syncTime == -1.0f || child.m_syncTime < m_syncTime))
            m_syncTime = child.m_syncTime;
    }
}

void cl_PuppetAnimWeight::Update(float dt)
{
    if (m_fading)
    {
        m_fadeElapsed += dt;
        // Also catches a duration of 0, which would otherwise be a division by zero below. In
        // between, a fade from 0.2 to 1 lasting 0.4 stands at 0.2 + 0.8 × 0.25 = 0.4 after 0.1.
        if (m_fadeDuration <= m_fadeElapsed)
            SetWeight(m_fadeTarget, 0.0f);
        else
            m_value = m_fadeStart + (m_fadeTarget - m_fadeStart) * (m_fadeElapsed / m_fadeDuration);
    }
    // Must be settled before the children update, since they multiply by it: a value of 0.5 under
    // a parent at 0.8 gives 0.4.
    if (!m_parent)
        m_effectiveWeight = m_value;
    else
        m_effectiveWeight = m_value == 0.0f ? 0.0f : m_value * m_parent->m_effectiveWeight;
    for (auto& child : m_children)
        child.second->Update(dt);
    if (m_effectiveWeight != 0.0f && m_group)
        m_group->sum += m_effectiveWeight;
}

float cl_PuppetAnimWeight::GetRelativeWeight() const
{
    if (!m_group)
        return m_effectiveWeight;
    // Members at 0.6 and 0.2 get 0.75 and 0.25, so the shares add up to 1. A sum of 0 gives 0
    // rather than a division by zero.
    return m_group->sum != 0.0f ? m_effectiveWeight / m_group->sum : 0.0f;
}

void cl_PuppetAnimWeight::Advance(float dt)
{
    // Speeds multiply down the tree: with dt 0.1, a parent at speed 2 and a child at 0.5, the
    // child's animations move by 0.1.
    const float step = m_speed * dt;
    for (auto& child : m_children)
        child.second->Advance(step);
    if (m_mainAnimation)
        m_mainAnimation->Advance(step);
    for (auto& slave : m_slaveAnimations)
        slave.second->Advance(step);
}

void cl_PuppetAnimWeight::WriteStatus(pugi::xml_node element) const
{
    // Only leaves write a value; an inner node is described by its children.
    if (m_children.empty())
        XmlSetAttribute(element, "value", Ogre::StringConverter::toString(GetRelativeWeight()));
    if (m_mainAnimation)
        m_mainAnimation->WriteStatus(XmlAppendElement(element, "mainanim"));
    for (const auto& slave : m_slaveAnimations)
    {
        pugi::xml_node child = XmlAppendElement(element, "slaveanim");
        slave.second->WriteStatus(child);
        XmlSetAttribute(child, "slave", slave.first);
    }
    for (const auto& entry : m_children)
    {
        // Update passes a weight of 0 on to all descendants, so the whole branch is left out.
        if (entry.second->GetRelativeWeight() == 0.0f)
            continue;
        pugi::xml_node child = XmlAppendElement(element, "weight");
        XmlSetAttribute(child, "name", entry.first);
        entry.second->WriteStatus(child);
    }
}

void cl_PuppetAnimWeight::WriteAnimList(const Ogre::String& path, pugi::xml_node element) const
{
    if (m_mainAnimation)
        XmlSetAttribute(XmlAppendElement(element, "anim"), "name", path);
    for (const auto& entry : m_children)
        entry.second->WriteAnimList(path + "/" + entry.first, element);
}
