/*
 * Fills the tables of visual states that the item controls report as supported. Controls built on
 * cl_ModeSetControl share ReadModeSets, which groups paths by mode, while the auto animation
 * control gathers bare state names from its groups. Reading replaces what an earlier description
 * left.
 */
#include "graphics/puppet/ItemControls.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/IPuppetControlListener.h"

void cl_ModeSetControl::GetSupportedVisualStates(std::set<Ogre::String>& names) const
{
    for (const auto& entry : m_pathsByState)
        names.insert(entry.first);
}

bool cl_ModeSetControl::ReadModeSets(pugi::xml_node element, const char* tag, const char* type)
{
    // Emptied before the element is tested, so a failed read leaves no old modes behind.
    m_pathsByState.clear();
    if (!element)
        return false;
    for (pugi::xml_node entry = XmlFirstElement(element, tag); entry; entry = XmlNextElement(entry, tag))
    {
        // With a null type every child of the tag is taken.
        if (type && Ogre::String(XmlAttribute(entry, "type")) != type)
            continue;
        m_pathsByState[XmlAttribute(entry, "mode", "default")].insert(XmlAttribute(entry, "path"));
    }
    return true;
}

bool cl_AutoActionControl::FromXml(pugi::xml_node element)
{
    // On failure the flag and the trigger time keep their former values.
    if (!ReadModeSets(element, "action", "animation"))
        return false;
    // Only the exact text "false" turns it off; "0" or "False" leaves it on.
    m_auto = Ogre::String(XmlAttribute(element, "auto")) != "false";
    m_triggerTime = XmlAttributeFloat(element, "triggertime", 15.0f);
    return true;
}

bool cl_AutoAnimationControl::FromXml(pugi::xml_node element)
{
    m_states.clear();
    // A null node has an empty name in pugixml, so it too ends here: true, with no states.
    if (Ogre::String(element.name()) != "autoanimctrl")
        return true;
    for (pugi::xml_node group = XmlFirstElement(element, "group"); group; group = XmlNextElement(group, "group"))
    {
        for (pugi::xml_node state = XmlFirstElement(group, "visualstate"); state;
             state = XmlNextElement(state, "visualstate"))
        {
            if (!state.attribute("name"))
            {
                LOG_W("Skipping visualstate missing mandatory argument!");
                continue;
            }
            m_states.insert(XmlAttribute(state, "name"));
        }
    }
    return true;
}

void cl_AutoAnimationControl::GetSupportedVisualStates(std::set<Ogre::String>& names) const
{
    names.insert(m_states.begin(), m_states.end());
}

void cl_SpecialAnimationControl::PlayAnimation(const Ogre::String& path)
{
    Notify(IPuppetControlListener::CODE_FAILED);
}

// Nothing to stop, since PlayAnimation starts nothing.
void cl_SpecialAnimationControl::StopAnimation()
{
}
