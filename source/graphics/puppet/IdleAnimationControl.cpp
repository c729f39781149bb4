/*
 * Turns the idle descriptions into one weighted set per visual state and keeps an animation drawn
 * from the matching set running. While inactive but enabled, each update asks for the channels.
 * Once active, it compares the owner's visual state with the one last drawn for, and draws again
 * on a change or when the idle has ended. A failed draw sets m_noIdleAvailable, which holds back
 * further draws until the visual state changes or the control is activated anew.
 */
#include "graphics/puppet/IdleAnimationControl.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/FrequencyChoice.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetMainAnimation.h"

namespace
{
const int kPriority = 0;
const unsigned kChannels = 3;
} // namespace

bool cl_IdleAnimationControl::FromXml(pugi::xml_node element)
{
    m_sets.clear();
    m_idleVisualState.clear();
    if (!element)
        return false;
    for (pugi::xml_node idle = XmlFirstElement(element, "idle"); idle; idle = XmlNextElement(idle, "idle"))
    {
        st_IdleEntry& entry = m_sets[XmlAttribute(idle, "mode", "default")].entries[XmlAttribute(idle, "path")];
        entry.frequency = XmlAttributeInt(idle, "frequency", 1);
        entry.fixedTime = ReadFixedTime(idle);
        entry.repeatable = Ogre::String(XmlAttribute(idle, "repeatable")) != "false";
    }
    // Summed from the finished map, not while reading: a second "idle" with the same mode and path
    // overwrites the first. Frequencies 2 and then 3 for one path give a sum of 3, not 5.
    for (auto& set : m_sets)
    {
        set.second.frequencySum = 0;
        for (const auto& entry : set.second.entries)
            set.second.frequencySum += entry.second.frequency;
    }
    return true;
}

void cl_IdleAnimationControl::GetSupportedVisualStates(std::set<Ogre::String>& names) const
{
    for (const auto& set : m_sets)
        names.insert(set.first);
}

void cl_IdleAnimationControl::Reset()
{
    if (m_active && m_current)
        SetAnimationWeight(m_current, 0.0f, 0.0f);
    m_current = nullptr;
    cl_PuppetControl::Reset();
    m_idleVisualState.clear();
}

bool cl_IdleAnimationControl::OnUpdate(float)
{
    if (!m_active)
    {
        if (m_enabled)
            RequestActivation(kPriority, kChannels);
        return true;
    }
    if (m_deactivationRequested)
        return false;
    // A missing animation counts as ended, so after a failed draw only the flag stops a new
    // attempt, and a new log entry, in each update.
    const bool ended = !m_current || m_current->IsFinished();
    if ((ended && !m_noIdleAvailable) || GetOwnerVisualState() != m_idleVisualState)
        StartRandomIdleAnimation();
    return true;
}

void cl_IdleAnimationControl::OnActivate(const st_ActivationRequest&)
{
    m_noIdleAvailable = false;
    if (!m_current)
        StartRandomIdleAnimation();
}

const std::pair<const Ogre::String, cl_IdleAnimationControl::st_IdleEntry>*
cl_IdleAnimationControl::Choose(const st_IdleSet& set) const
{
    const int index = ChooseByFrequency(set.entries, set.frequencySum, DrawForChoice(),
                                        [](const auto& entry) { return entry.second.frequency; });
    if (index < 0)
        return nullptr;
    // The index counts in the map's key order, the order in which the entries were handed over.
    // The returned pointer refers into m_sets and holds until FromXml clears it.
    auto chosen = set.entries.begin();
    std::advance(chosen, index);
    return &*chosen;
}

void cl_IdleAnimationControl::StartRandomIdleAnimation()
{
    cl_PuppetMainAnimation* previous = m_current;
    if (m_current)
        SetAnimationWeight(m_current, 0.0f, -1.0f);
    // Stored before the lookup can fail; otherwise OnUpdate would see a changed state each time
    // and draw again despite the flag.
    m_idleVisualState = GetOwnerVisualState();
    // A state without idles is looked up, not added: it would show among the supported ones.
    const auto found = m_sets.find(m_idleVisualState);
    // A set whose frequencies are all 0 has nothing to draw from and is treated like a missing
    // one.
    if (found == m_sets.end() || found->second.entries.empty() || found->second.frequencySum <= 0)
    {
        LOG_E("No idle animations matching visual state '%s' exist! Character in T-Pose...", m_idleVisualState.c_str());
        m_noIdleAvailable = true;
        m_current = nullptr;
        return;
    }
    const auto* chosen = Choose(found->second);
    m_current = chosen ? GetAnimation(chosen->first) : nullptr;
    if (!m_current)
    {
        LOG_E("Choosing a random idle animation failed! Character in T-Pose...");
        m_noIdleAvailable = true;
        return;
    }
    // The draw may give the same idle again; then it is simply raised and rewound below.
    if (m_current != previous)
        RestoreAnimations();
    SetAnimationWeight(m_current, 1.0f, -1.0f);
    SetAnimationTime(m_current, 0.0f);
    // Comes after the rewind, because a fixed time replaces the 0 just set. A non-null m_current
    // implies that chosen is non-null too.
    SetRestingAnimation(m_current, ApplyFixedTime(m_current, chosen->second.fixedTime));
    Notify(IPuppetControlListener::CODE_STARTED);
    m_noIdleAvailable = false;
}

float cl_IdleAnimationControl::ApplyFixedTime(cl_PuppetMainAnimation* animation, float fixedTime)
{
    if (fixedTime == kHoldLastFrame)
    {
        const float length = animation->GetLength();
        SetAnimationTime(animation, length);
        SetAnimationSpeed(animation, 0.0f);
        return length;
    }
    if (fixedTime >= 0.0f)
    {
        SetAnimationTime(animation, fixedTime);
        SetAnimationSpeed(animation, 0.0f);
        return fixedTime;
    }
    // The same path may be held in one visual state and play in another, so the speed 0 of an
    // earlier hold has to be undone.
    SetAnimationSpeed(animation, 1.0f);
    return kPlayOn;
}
