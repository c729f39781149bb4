#pragma once
/**
 * A character built by hand as the character loader builds one: the demo
 * figure's puppet (figure_puppet.xml), then one control per child of a
 * description's "controls" element, made by its kind, registered under its
 * name, owned by and reporting to the character, reading its element.
 */
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/TurnControl.h"

#include <memory>
#include <string>

namespace demo
{
/** A new control of the element's kind, null for a kind the loader does not know. */
inline cl_PuppetControl* MakeControl(const std::string& kind)
{
    if (kind == "idlectrl")
        return new cl_IdleAnimationControl;
    if (kind == "movectrl")
        return new cl_MovementControl;
    if (kind == "turnctrl")
        return new cl_TurnControl;
    if (kind == "focusctrl")
        return new cl_FocusTargetControl;
    if (kind == "facectrl")
        return new cl_FaceControl;
    if (kind == "specialctrl")
        return new cl_SpecialAnimationControl;
    if (kind == "autoactionctrl")
        return new cl_AutoActionControl;
    if (kind == "autoanimctrl")
        return new cl_AutoAnimationControl;
    return nullptr;
}

/** The controls of the element, as the loader adds them. */
inline void AddControls(cl_Character& character, pugi::xml_node controls)
{
    cl_ControlledPuppet* puppet = character.GetControlledPuppet();
    for (pugi::xml_node element = XmlFirstElement(controls); element; element = XmlNextElement(element))
    {
        const std::string name = XmlAttribute(element, "name");
        cl_PuppetControl* control = MakeControl(element.name());
        if (!control || !puppet->AddControl(name, control))
        {
            delete control;
            continue;
        }
        character.RememberControl(control);
        control->SetListener(&character);
        control->SetOwner(&character);
        control->FromXml(element);
    }
}

/**
 * The figure as a character of the scene manager's Ogre scene, with the
 * controls of tests/graphics/data/figure_character.xml (or none), loaded
 * (state 1) and not yet placed or active.
 */
inline std::unique_ptr<cl_Character> MakeFigureCharacter(Ogre::SceneManager* sceneManager, const std::string& id,
                                                         bool withControls = true)
{
    auto character = std::make_unique<cl_Character>(sceneManager, id);
    pugi::xml_document puppet;
    if (LoadXmlFile(puppet, VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml"))
        character->GetPuppet()->FromXml(puppet.document_element());
    pugi::xml_document description;
    if (withControls && LoadXmlFile(description, VREL_SOURCE_DIR "/tests/graphics/data/figure_character.xml"))
        AddControls(*character, description.document_element().child("controls"));
    character->SetFocusPoint("head", "");
    character->MarkLoaded();
    return character;
}
} // namespace demo
