/*
 * Fills a scene item from its "item" element, both for a new item and for a live one. Load checks
 * the element and creates the item; LoadFromXml then applies the flags, puppet, controls, examine
 * distance, visual states, trigger and focus point. ReadControls adds new controls to the puppet,
 * while the item keeps a typed pointer to each kind for its own use. The puppet deletes the
 * controls when the item is destroyed, so the item's pointers do not own them.
 */
#include "graphics/items/SceneItemLoader.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/PuppetEventTrigger.h"

#include <cstdlib>

namespace
{
/** The control, kept in the item's field of its kind. */
template <typename T>
cl_PuppetControl* Kept(T* control, void (cl_SceneItem::*keep)(T*), cl_SceneItem* item)
{
    (item->*keep)(control);
    // Returning the base type lets every branch of CreateControl share one return type, while the
    // setter still receives the exact type.
    return control;
}

/** A new control of the element's kind, kept in the item's field of that kind; null for an unknown kind. */
cl_PuppetControl* CreateControl(const Ogre::String& kind, cl_SceneItem* item)
{
    if (kind == "idlectrl")
        return Kept(new cl_IdleAnimationControl(), &cl_SceneItem::SetIdleControl, item);
    if (kind == "specialctrl")
        return Kept(new cl_SpecialAnimationControl(), &cl_SceneItem::SetSpecialControl, item);
    if (kind == "autoactionctrl")
        return Kept(new cl_AutoActionControl(), &cl_SceneItem::SetAutoActionControl, item);
    if (kind == "autoanimctrl")
        return Kept(new cl_AutoAnimationControl(), &cl_SceneItem::SetAutoAnimationControl, item);
    return nullptr;
}

void ReadControls(pugi::xml_node controls, cl_SceneItem* item)
{
    cl_ControlledPuppet* puppet = item->GetControlledPuppet();
    // A missing "controls" element leaves the controls the puppet already has as they are.
    if (!controls || !puppet)
        return;
    for (pugi::xml_node element = XmlFirstElement(controls); element; element = XmlNextElement(element))
    {
        const Ogre::String name = XmlAttribute(element, "name");
        // The lookup goes by name alone. The element's kind matters only when the puppet has no
        // control of that name; otherwise the existing control just reads the element again.
        cl_PuppetControl* control = puppet->GetControl(name);
        if (!control)
        {
            control = CreateControl(element.name(), item);
            if (!control)
            {
                // An unknown kind costs only its own element; the loop goes on with the next one.
                LOG_E("A control type was unknown and couldn't be added!");
                continue;
            }
            if (!puppet->AddControl(name, control))
            {
                delete control;
                continue;
            }
            // Both links are set before FromXml, so the control already knows its item while it
            // reads its settings.
            control->SetListener(item);
            control->SetOwner(item);
        }
        control->FromXml(element);
    }
}
} // namespace

cl_SceneItem* cl_SceneItemLoader::Load(Ogre::SceneManager* sceneManager, pugi::xml_node element)
{
    if (!element || Ogre::String(element.name()) != "item" || !element.attribute("assetref"))
    {
        LOG_E("Couldn't load sceneitem from xml - item node including 'assetref' expected.");
        return nullptr;
    }
    if (!sceneManager)
        return nullptr;
    cl_SceneItem* item = new cl_SceneItem(XmlAttribute(element, "assetref"), sceneManager);
    LoadFromXml(element, item, false);
    return item;
}

bool cl_SceneItemLoader::LoadFromXml(pugi::xml_node element, cl_SceneItem* item, bool reload)
{
    // Only "true" has an effect. A reloaded element without it leaves an item that is already
    // persistent unchanged, whereas "pickable" below is set anew each time.
    if (Ogre::String(XmlAttribute(element, "persistent")) == "true")
        item->SetPersistent(true);
    const pugi::xml_node puppet = element.child("puppet");
    // A live item keeps the puppet it has; on reload only the parts below are applied again.
    if (puppet && !reload && item->GetPuppet())
        item->GetPuppet()->FromXml(puppet);
    item->SetQueryFlags(Ogre::String(XmlAttribute(element, "pickable")) == "true" ? 1 : 0);
    ReadControls(element.child("controls"), item);
    // The text is read as a number and cut to a whole one: "12.7" gives 12, and text that is no
    // number gives 0. Without the element the item keeps its distance, which is -1 on a new item.
    if (const pugi::xml_node distance = element.child("examinedistance"))
        item->SetExamineDistance(static_cast<int>(std::strtod(XmlText(distance), nullptr)));
    if (const pugi::xml_node states = element.child("visualstates"))
    {
        // Read again on top of the old states, every element would run twice.
        if (reload)
            item->ClearVisualStates();
        cl_VisualStateHolder::LoadVisualStatesFromXml(states, item);
    }
    if (const pugi::xml_node trigger = element.child("trigger"))
        item->GetEventTrigger()->FromXml(trigger);
    const pugi::xml_node focus = element.child("focustarget");
    // The item's own focus target wins if it names a bone, and it may also name a slave. An empty
    // "bone" falls through to the puppet's description.
    if (focus && *XmlAttribute(focus, "bone"))
    {
        item->SetFocusPoint(XmlAttribute(focus, "bone"), XmlAttribute(focus, "slave"));
        return true;
    }
    // Looking for a child of an empty node gives another empty node, so this chain needs no checks
    // in between. If neither place names a bone, the focus point is left alone.
    const pugi::xml_node puppetFocus = puppet.child("focustarget").child("bone");
    if (puppetFocus)
        item->SetFocusPoint(XmlText(puppetFocus), "");
    return true;
}
