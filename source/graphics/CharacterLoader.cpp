/*
 * Turns one character description element into calls on a live character. Load hands each child
 * element to its own reader, and a reader that gets a missing node leaves the character as it is,
 * so a partial description changes just what it names. Reload and Extend are wrappers around Load
 * that finish by applying the current visual state name again, because the states behind that name
 * may have changed. Controls are looked up on the puppet by name, which may be shared with another
 * character, so reading them can take a control over from its former listener.
 */
#include "graphics/CharacterLoader.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/StepSound.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/PuppetEventTrigger.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/TurnControl.h"

#include <cmath>
#include <cstdlib>

namespace
{
/** Where a description element comes from, for the loader's messages. */
Ogre::String Where(const cl_Character* character, const pugi::xml_node& element)
{
    return " (character '" + character->GetAssetRef() + "', element '" + element.name() + "')";
}

/** A new control of the element's kind; null for a kind no character has. */
cl_PuppetControl* CreateControl(const Ogre::String& kind)
{
    // The kind is the element's tag name, compared with case. The caller owns the new control
    // until a puppet accepts it.
    if (kind == "idlectrl")
        return new cl_IdleAnimationControl();
    if (kind == "movectrl")
        return new cl_MovementControl();
    if (kind == "turnctrl")
        return new cl_TurnControl();
    if (kind == "focusctrl")
        return new cl_FocusTargetControl();
    if (kind == "facectrl")
        return new cl_FaceControl();
    if (kind == "specialctrl")
        return new cl_SpecialAnimationControl();
    if (kind == "autoactionctrl")
        return new cl_AutoActionControl();
    if (kind == "autoanimctrl")
        return new cl_AutoAnimationControl();
    return nullptr;
}

/**
 * The character keeps the control in its slot for the kind and hears it,
 * also when it found the control on a puppet it shares; a listener it takes
 * over from hears that it was replaced.
 */
void Listen(cl_PuppetControl* control, cl_Character* character)
{
    // Remembered before the early return below, so the slot is filled even when this character was
    // already the listener, as on a reload.
    character->RememberControl(control);
    IPuppetControlListener* listener = character;
    IPuppetControlListener* previous = control->GetListener();
    if (previous == listener)
        return;
    // The new listener is in place and the waiting mark of the old one cleared before the old one
    // is told, so during that call the control already belongs to its new listener.
    control->SetListener(listener);
    control->SetListenerWaiting(false);
    if (previous)
        previous->OnControlEvent(control, IPuppetControlListener::CODE_LISTENER_REPLACED);
}
} // namespace

bool cl_CharacterLoader::Load(pugi::xml_node element, cl_Character* character)
{
    if (!element || !character)
        return false;
    ReadControls(element.child("controls"), character);
    ReadDistances(element, character);
    ReadStepSound(element.child("stepsound"), character);
    ReadBlobShadow(element.child("blobshadow"), character);
    character->MarkLoaded();
    if (const pugi::xml_node states = element.child("visualstates"))
        cl_VisualStateHolder::LoadVisualStatesFromXml(states, character);
    if (const pugi::xml_node trigger = element.child("trigger"))
    {
        if (cl_PuppetEventTrigger* events = character->GetEventTrigger())
            events->FromXml(trigger);
    }
    ReadFocusPoint(element, character);
    return true;
}

void cl_CharacterLoader::Reload(pugi::xml_node element, cl_Character* character)
{
    if (!element || !character)
    {
        LOG_E("Reloading Character failed!");
        return;
    }
    // Read again on top of the old states, every state element would run twice.
    if (element.child("visualstates"))
        character->ClearVisualStates();
    Load(element, character);
    // Load may have replaced the states, so the name the character still carries is applied again
    // from the new ones.
    character->SetVisualState(character->GetVisualStateName());
}

void cl_CharacterLoader::Extend(cl_Character* character, pugi::xml_node element)
{
    if (!element || !character)
    {
        LOG_E("Extending Character failed!");
        return;
    }
    // The puppet is extended before Load, so controls and focus point are read against the puppet
    // with its additions.
    if (const pugi::xml_node puppet = element.child("puppet"))
    {
        if (character->GetPuppet())
            character->GetPuppet()->FromXml(puppet);
    }
    Load(element, character);
    character->SetVisualState(character->GetVisualStateName());
}

void cl_CharacterLoader::ReadControls(pugi::xml_node controls, cl_Character* character)
{
    cl_ControlledPuppet* puppet = character->GetControlledPuppet();
    if (!controls || !puppet)
        return;
    for (pugi::xml_node element = XmlFirstElement(controls); element; element = XmlNextElement(element))
    {
        const Ogre::String name = XmlAttribute(element, "name");
        // The name decides, not the kind: an element with a known name configures the control
        // already there, even if its tag asks for another kind. CreateControl is asked just for
        // names the puppet lacks.
        cl_PuppetControl* control = puppet->GetControl(name);
        if (!control)
        {
            control = CreateControl(element.name());
            if (!control)
            {
                LOG_E("A control type was unknown and couldn't be added!%s", Where(character, element).c_str());
                continue;
            }
            // The puppet takes the control over on success alone; after a refusal it is still ours
            // to delete.
            if (!puppet->AddControl(name, control))
            {
                delete control;
                continue;
            }
            // Set for new controls only. A borrower that finds a control on a shared puppet
            // becomes its listener, while the owner stays the character that made it.
            control->SetOwner(character);
        }
        // Listening starts before the settings are read, so an event raised by FromXml reaches
        // this character and not the previous listener.
        Listen(control, character);
        control->FromXml(element);
    }
}

void cl_CharacterLoader::ReadDistances(pugi::xml_node element, cl_Character* character)
{
    if (const pugi::xml_node height = element.child("height"))
    {
        // Text without a number gives 0. strtod also accepts "inf" and "nan", which the next line
        // turns into 0.
        const float value = static_cast<float>(std::strtod(XmlText(height), nullptr));
        character->SetHeight(std::isfinite(value) ? value : 0.0f);
    }
    // The present values serve as defaults, so an element with just "position" changes the
    // distance to a point and keeps the one to a node.
    if (const pugi::xml_node distances = element.child("minwalkdist"))
        character->SetMinWalkDistances(
            XmlAttributeFloat(distances, "morphtarget", character->GetMinWalkDistanceToNode()),
            XmlAttributeFloat(distances, "position", character->GetMinWalkDistanceToPoint()));
}

void cl_CharacterLoader::ReadStepSound(pugi::xml_node element, cl_Character* character)
{
    if (!element)
        return;
    // The old step sound is dropped before the new one is built. The new one starts empty, so
    // sounds and events the element does not repeat are gone.
    character->SetStepSound(nullptr);
    cl_StepSound* steps = new cl_StepSound(character);
    // A sound without a "type" is set for type 0.
    for (pugi::xml_node sound = XmlFirstElement(element, "surfacesound"); sound;
         sound = XmlNextElement(sound, "surfacesound"))
        steps->SetSound(XmlAttributeInt(sound, "type", 0), XmlText(sound));
    for (pugi::xml_node event = XmlFirstElement(element, "event"); event; event = XmlNextElement(event, "event"))
        steps->Subscribe(XmlText(event));
    character->SetStepSound(steps);
}

void cl_CharacterLoader::ReadBlobShadow(pugi::xml_node element, cl_Character* character)
{
    if (!element)
        return;
    character->SetBlobShadow(nullptr);
    cl_BlobShadow* shadow = new cl_BlobShadow(character, character->GetSceneManager());
    for (pugi::xml_node item = XmlFirstElement(element, "element"); item; item = XmlNextElement(item, "element"))
    {
        const int width = XmlAttributeInt(item, "width", 10);
        const int height = XmlAttributeInt(item, "height", 10);
        const int index = shadow->AddElement(width, height, XmlAttribute(item, "bone"));
        if (item.attribute("texture"))
            shadow->SetTexture(index, XmlAttribute(item, "texture"));
        // Without "doubledist" the geometric mean of the sides is used: 40 by 10 gives the root of
        // 400, so 20. The lower bound keeps a negative product, from one negative side, from
        // giving NaN.
        const float base = std::sqrt(std::fmax(0.0f, static_cast<float>(width) * static_cast<float>(height)));
        shadow->SetDoubleDistance(index, item.attribute("doubledist") ? XmlAttributeFloat(item, "doubledist", 10.0f)
                                                                       : base);
        shadow->SetDefaultDistance(index, XmlAttributeFloat(item, "defaultdist", 0.0f));
        shadow->SetRotation(index, XmlAttributeFloat(item, "rotation", 0.0f));
        // Without an "offset" child this is an empty node, which has no attributes, so x, y and z
        // take their default of 0.
        const pugi::xml_node offset = item.child("offset");
        shadow->SetOffset(index, Ogre::Vector3(XmlAttributeFloat(offset, "x", 0.0f), XmlAttributeFloat(offset, "y", 0.0f),
                                               XmlAttributeFloat(offset, "z", 0.0f)));
    }
    character->SetBlobShadow(shadow);
}

void cl_CharacterLoader::ReadFocusPoint(pugi::xml_node element, cl_Character* character)
{
    // Three sources are tried in order and the first that names a bone wins: the character's own
    // "focustarget", the one inside its "puppet", then the owner of an external puppet. With none
    // of them the present focus point stays. A "focustarget" with an empty "bone" counts as
    // absent.
    const pugi::xml_node focus = element.child("focustarget");
    if (focus && *XmlAttribute(focus, "bone"))
    {
        character->SetFocusPoint(XmlAttribute(focus, "bone"), XmlAttribute(focus, "slave"));
        character->UpdateFocusNode();
        return;
    }
    const pugi::xml_node puppet = element.child("puppet");
    if (const pugi::xml_node bone = puppet.child("focustarget").child("bone"))
    {
        character->SetFocusPoint(XmlText(bone), "");
        character->UpdateFocusNode();
        return;
    }
    const Ogre::String external = XmlAttribute(puppet, "external");
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    // This looks the owner up without loading it. For a new character MakeCharacter has loaded the
    // owner beforehand, so its bone and slave can be copied here.
    const cl_Character* owner = external.empty() || !characters ? nullptr : characters->FindCharacter(external);
    if (owner)
    {
        character->SetFocusPoint(owner->GetFocusBone(), owner->GetFocusSlave());
        character->UpdateFocusNode();
    }
}
