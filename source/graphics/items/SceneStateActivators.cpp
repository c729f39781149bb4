/*
 * Applies visual states to things in the location instead of to the holder, which is why no
 * Activate here uses its holder argument. Effects, triggers and lights take their entries from
 * cl_NamedSwitchActivator::ReadEntry and are looked up by name on each activation. Patches have a
 * reader of their own, because an animated patch also needs a time, mode and delay, and part of
 * that is worked out from the patch itself while reading.
 */
#include "graphics/items/SceneStateActivators.h"

#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/BaseEffect.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "graphics/Trigger.h"
#include "graphics/TriggerManager.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <cstdlib>

namespace
{
/** "max" gives the full length; otherwise a number (0 when it is none). */
float TimeOrMax(const char* text, float max, float scale)
{
    // "max" returns the length as it is, without the scale. Any other text is multiplied: "3" with
    // a scale of 0.25 gives 0.75.
    if (Ogre::String(text) == "max")
        return max;
    return static_cast<float>(std::strtod(text, nullptr)) * scale;
}
} // namespace

void cl_EffectStateActivator::Activate(cl_VisualStateHolder* holder)
{
    cl_EffectManager* effects = cl_EffectManager::GetSingletonPtr();
    for (const st_NamedSwitch& entry : m_entries)
    {
        // A missing effect manager counts as a missing effect. Effects switched by earlier entries
        // stay switched when a later one fails.
        cl_BaseEffect* effect = effects ? effects->GetEffect(entry.name) : nullptr;
        if (!effect)
        {
            LOG_E("The Effect with the id '%s' could not be found!", entry.name.c_str());
            return;
        }
        effect->SetActive(entry.on);
    }
}

void cl_TriggerStateActivator::Activate(cl_VisualStateHolder* holder)
{
    cl_TriggerManager* triggers = cl_TriggerManager::GetSingletonPtr();
    for (const st_NamedSwitch& entry : m_entries)
    {
        // As with effects, a missing manager is reported through the first entry, and an empty
        // list reports nothing.
        cl_Trigger* trigger = triggers ? triggers->GetTrigger(entry.name) : nullptr;
        if (!trigger)
        {
            LOG_E("The Trigger with the id '%s' could not be found!", entry.name.c_str());
            return;
        }
        trigger->SetEnabled(entry.on);
    }
}

void cl_LightStateActivator::Activate(cl_VisualStateHolder* holder)
{
    // The lights are searched in the Ogre scene manager that the item manager holds.
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    Ogre::SceneManager* sceneManager = items ? items->GetSceneManager() : nullptr;
    for (const st_NamedSwitch& entry : m_entries)
    {
        // There is no return in the error branch, so the remaining lights are still switched.
        if (Ogre::Light* light = FindLight(sceneManager, entry.name))
            light->setVisible(entry.on);
        else
            LOG_E("Light '%s' could not be found.", entry.name.c_str());
    }
}

bool cl_PatchStateActivator::ReadEntry(pugi::xml_node entry)
{
    if (!entry.attribute("name"))
        return false;
    st_Entry read;
    read.name = XmlAttribute(entry, "name");
    read.visible = Ogre::String(XmlAttribute(entry, "visible")) == "true";
    // The animation attributes are read only if the name belongs to an animated patch in the
    // current scene at this moment. Otherwise the entry keeps its defaults, among them a time
    // position of -1, and just the name and visibility come from the element.
    if (cl_AnimatedPatch* patch = dynamic_cast<cl_AnimatedPatch*>(cl_SceneManager::FindCurrentPatch(read.name)))
    {
        // "time" takes precedence over "frame", and with neither the position is 0. A frame number
        // is scaled by the length of one frame: with a duration of 2 and 8 frames, frame 3 gives 3
        // * 0.25 = 0.75. The lower bound of 1 avoids a division by zero for a patch without
        // frames.
        const float duration = patch->GetDuration();
        if (entry.attribute("time"))
            read.timePosition = TimeOrMax(XmlAttribute(entry, "time"), duration, 1.0f);
        else if (entry.attribute("frame"))
            read.timePosition = TimeOrMax(XmlAttribute(entry, "frame"), duration,
                                          duration / static_cast<float>(std::max(1, patch->GetFrameCount())));
        else
            read.timePosition = 0.0f;
        read.animated = Ogre::String(XmlAttribute(entry, "animated")) == "true";
        const Ogre::String mode = XmlAttribute(entry, "mode");
        // "bounce" gives 2 and "none" gives 0; any other text, or no attribute, gives 1, which is
        // also the default of st_Entry.
        read.mode = mode == "bounce" ? 2 : mode == "none" ? 0 : 1;
        read.delay = XmlAttributeFloat(entry, "delay", 0.0f);
    }
    m_entries.push_back(read);
    return true;
}

void cl_PatchStateActivator::Activate(cl_VisualStateHolder* holder)
{
    for (const st_Entry& entry : m_entries)
    {
        // The patch is looked up again by name, as no pointer is kept from ReadEntry and the
        // current scene may have changed since.
        cl_Patch* patch = cl_SceneManager::FindCurrentPatch(entry.name);
        if (!patch)
        {
            LOG_E("Patch with the id '%s' could not be found!", entry.name.c_str());
            return;
        }
        // A hidden patch needs no animation settings, so the entry ends here and the next one
        // follows.
        if (!entry.visible)
        {
            patch->Hide();
            continue;
        }
        patch->Show();
        // For a patch that is not animated, showing it is all there is to do.
        if (cl_AnimatedPatch* animated = dynamic_cast<cl_AnimatedPatch*>(patch))
        {
            animated->SetMode(entry.mode);
            animated->Update(0);
            animated->SetDelay(entry.delay);
            animated->ResetPause();
            animated->SetPlaying(entry.animated);
            // A negative position means that none was worked out while reading, so the patch keeps
            // the one it has. A position of 0 is a real value and is set.
            if (entry.timePosition >= 0)
                animated->SetTimePosition(entry.timePosition);
        }
    }
}
