/*
 * Waits, then plays one randomly drawn animation for the owner's visual state. While inactive,
 * OnUpdate runs the timer; RunOut turns its end into m_triggered, and OnUpdate then asks for
 * activation. OnActivate clears the trigger and lets StartAction draw and start the animation, and
 * OnUpdate returns false once that has finished or deactivation is requested.
 */
#include "graphics/puppet/AutoActionControl.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/FrequencyChoice.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetMainAnimation.h"

namespace
{
const int kPriority = 500;
const unsigned kChannels = 3;
} // namespace

bool cl_AutoActionControl::FromXml(pugi::xml_node element)
{
    m_sets.clear();
    if (!element)
        return false;
    m_auto = Ogre::String(XmlAttribute(element, "auto")) != "false";
    m_triggerTime = XmlAttributeFloat(element, "triggertime", 15.0f);
    for (pugi::xml_node action = XmlFirstElement(element, "action"); action; action = XmlNextElement(action, "action"))
    {
        if (Ogre::String(XmlAttribute(action, "type")) != "animation")
            continue;
        st_ActionEntry& entry = m_sets[XmlAttribute(action, "mode", "default")].entries[XmlAttribute(action, "path")];
        entry.frequency = XmlAttributeInt(action, "frequency", 1);
        entry.repeatable = Ogre::String(XmlAttribute(action, "repeatable")) != "false";
    }
    // Summed only after reading, because a path repeated within a mode overwrites its earlier
    // entry: frequencies 2 and then 5 for one path give a sum of 5, not 7.
    for (auto& set : m_sets)
    {
        set.second.frequencySum = 0;
        for (const auto& entry : set.second.entries)
            set.second.frequencySum += entry.second.frequency;
    }
    return true;
}

void cl_AutoActionControl::GetSupportedVisualStates(std::set<Ogre::String>& names) const
{
    for (const auto& set : m_sets)
        names.insert(set.first);
}

void cl_AutoActionControl::Reset()
{
    if (m_active && m_current)
        SetAnimationWeight(m_current, 0.0f, 0.0f);
    m_current = nullptr;
    cl_PuppetControl::Reset();
    m_triggered = false;
}

bool cl_AutoActionControl::OnUpdate(float dt)
{
    if (m_active)
    {
        if (m_deactivationRequested)
            return false;
        return m_current && !m_current->IsFinished();
    }
    // The request is repeated on each update until OnActivate clears the trigger. A disabled
    // control keeps its trigger but does not ask, and the timer stands still meanwhile.
    if (m_triggered)
    {
        if (m_enabled)
            RequestActivation(kPriority, kChannels);
    }
    else if (m_auto)
    {
        m_timer += dt;
        if (m_timer > m_triggerTime)
            RunOut();
    }
    return true;
}

void cl_AutoActionControl::RunOut()
{
    // Set back even when there is nothing to draw, so a visual state without actions costs another
    // full trigger time before the next try.
    m_timer = 0.0f;
    m_triggered = false;
    const auto found = m_sets.find(GetOwnerVisualState());
    m_triggered = found != m_sets.end() && found->second.frequencySum != 0;
}

bool cl_AutoActionControl::Trigger()
{
    if (m_active)
        return false;
    // Works with "auto" off too, since OnUpdate looks at m_triggered before m_auto.
    RunOut();
    return m_triggered;
}

void cl_AutoActionControl::OnDeactivate()
{
    m_timer = 0.0f;
    m_triggered = false;
    m_current = nullptr;
}

void cl_AutoActionControl::OnActivate(const st_ActivationRequest&)
{
    m_triggered = false;
    StartAction();
}

void cl_AutoActionControl::StartAction()
{
    // Looked up again because the owner's visual state may have changed between the trigger and
    // the activation.
    const auto found = m_sets.find(GetOwnerVisualState());
    if (found == m_sets.end() || found->second.entries.empty())
        return;
    RestoreAnimations();
    const st_ActionSet& set = found->second;
    // The index is a position in the map's path order, hence the advance from begin() below; a
    // negative one leaves m_current null.
    const int index = ChooseByFrequency(set.entries, set.frequencySum, DrawForChoice(),
                                        [](const auto& entry) { return entry.second.frequency; });
    m_current = nullptr;
    if (index >= 0)
    {
        auto chosen = set.entries.begin();
        std::advance(chosen, index);
        m_current = GetAnimation(chosen->first);
    }
    // "Started" only once an animation really starts: a failed draw leaves at the next update.
    if (!m_current)
    {
        LOG_E("Choosing a random action failed!");
        return;
    }
    Notify(IPuppetControlListener::CODE_STARTED);
    SetAnimationWeight(m_current, 1.0f, -1.0f);
    if (m_active)
        SetAnimationTime(m_current, 0.0f);
}
