// Where a character stands (its location overrides and the remembered
// place), its status element and its saved state.
#include "graphics/Character.h"

#include "assets/IActionInitiator.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SeqAction.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/IdleAnimationControl.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace
{
// Tested by SetLocation(name) only after no scene node of that name was found. A match changes
// which fallback place is tried first.
const char* const kInactivePositionPrefix = "positions_inactive_pc";

/**
 * The scene the character stands in: while a scene loads, the switch to it is still pending, and
 * a character placed there (a loaded save's player) belongs to it already.
 */
Ogre::String CurrentSceneName()
{
    // The name is empty without a scene manager or a current scene. StoreLocation then remembers
    // an empty scene, which RestoreLocation takes as nothing remembered.
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes && scenes->GetCurrentScene() ? scenes->GetLoadedSceneName() : Ogre::String();
}

Ogre::String FormatDouble(double value)
{
    // 17 significant digits bring any double back exactly when it is read again; 0.1 becomes
    // 0.10000000000000001. The longest such text has 24 characters, so 32 bytes hold it with its
    // terminator.
    char text[32];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// Reusing the child keeps one element per name when the parent already has it, so its attributes
// are overwritten and not repeated in a second element.
pugi::xml_node FindOrAppend(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

void WriteCaller(pugi::xml_node element, IActionInitiator* initiator)
{
    // Name and type come from two separate casts, so an initiator can have a name and still get
    // the type "unknown". A null initiator fails both casts and yields "unknown" twice.
    pugi::xml_node caller = XmlAppendElement(element, "caller");
    const ISyncedActionInitiator* named = dynamic_cast<ISyncedActionInitiator*>(initiator);
    XmlSetAttribute(caller, "name",
                    named ? const_cast<ISyncedActionInitiator*>(named)->GetInitiatorName() : Ogre::String("unknown"));
    const cl_SeqAction* action = dynamic_cast<cl_SeqAction*>(initiator);
    if (!action)
    {
        XmlSetAttribute(caller, "type", "unknown");
        return;
    }
    XmlSetAttribute(caller, "type", action->GetTypeName());
    if (cl_SequenceAsset* sequence = action->GetSequence())
        XmlSetAttribute(caller, "sequence", sequence->GetId());
}
} // namespace

// ---- Locations ----------------------------------------------------------------------------------

bool cl_Character::SetLocation(Ogre::SceneNode* node)
{
    m_applyAtStart = false;
    // This only warns; the move still takes place. RestoreLocation and the lookup by name end in
    // these overloads too, so they also clear m_applyAtStart and can log this.
    if (m_initiator || m_state > STATE_IDLE)
        LOG_W("External call to SetLocation while processing an action!");
    return cl_SceneObject::SetLocation(node);
}

void cl_Character::SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                               const Ogre::Quaternion& orientation)
{
    m_applyAtStart = false;
    if (m_initiator || m_state > STATE_IDLE)
        LOG_W("External call to SetLocation while processing an action!");
    cl_SceneObject::SetLocation(parent, position, orientation);
}

bool cl_Character::SetLocation(const Ogre::String& location)
{
    // A node that exists under this name decides the result alone: if placing the character there
    // fails, no fallback is tried.
    if (Ogre::SceneNode* node = FindSceneNode(GetSceneManager(), location))
        return SetLocation(node);
    cl_Scene* scene = CurrentScene();
    if (!scene)
    {
        LOG_W("Location '%s' could not be resolved! Nothing changed!", location.c_str());
        return false;
    }
    Ogre::SceneNode* off = scene->GetInteractionNode(GetAssetRef());
    // A missing "positions_inactive_pc2" goes to the interaction node before the remembered place.
    // A missing "door" tries the remembered place first and the interaction node after it. A name
    // shorter than the prefix never matches.
    if (off && location.compare(0, std::strlen(kInactivePositionPrefix), kInactivePositionPrefix) == 0 &&
        SetLocation(off))
        return true;
    if (RestoreLocation())
        return true;
    if (off && SetLocation(off))
        return true;
    // The scene root is the last resort, so with a scene present an unknown name still moves the
    // character and logs nothing here.
    return SetLocation(scene->GetSceneRoot());
}

void cl_Character::StoreLocation()
{
    const st_NodePlacement placement = GetPlacement();
    // The parent is kept by name, not by pointer, so the place can be written to a save and stays
    // usable after the node is destroyed and created again. No parent gives an empty name.
    m_storedParent = placement.parent ? placement.parent->getName() : Ogre::String();
    m_storedPosition = placement.position;
    m_storedOrientation = placement.orientation;
    m_storedScene = CurrentSceneName();
}

bool cl_Character::RestoreLocation()
{
    // The position is relative to a node of one scene, so it is applied only while that scene is
    // current. On false the character has not been moved and the remembered values are kept for a
    // later try.
    if (m_storedScene.empty() || CurrentSceneName() != m_storedScene)
        return false;
    Ogre::SceneNode* parent = FindSceneNode(GetSceneManager(), m_storedParent);
    if (!parent)
        return false;
    SetLocation(parent, m_storedPosition, m_storedOrientation);
    return true;
}

// ---- Status -------------------------------------------------------------------------------------

void cl_Character::WriteStatus(pugi::xml_node element)
{
    cl_SceneObject::WriteStatus(element);
    pugi::xml_node state = XmlAppendElement(element, "state");
    char number[16];
    // 16 bytes hold any 32-bit number with sign and terminator; the same buffer serves the focus
    // time below.
    std::snprintf(number, sizeof(number), "%d", m_state);
    XmlSetAttribute(state, "value", number);
    // Any state other than the three named here counts as "performing"; the exact number stays
    // readable in "value".
    const char* category = m_state == STATE_UNINITIALIZED ? "uninitialized"
                           : m_state == STATE_INACTIVE    ? "inactive"
                           : m_state == STATE_IDLE        ? "idle"
                                                          : "performing";
    XmlSetAttribute(state, "cat", category);
    // The action's initiator takes precedence; the focus initiator is reported only when there is
    // no other.
    if (m_initiator || m_focusInitiator)
        WriteCaller(element, m_initiator ? m_initiator : m_focusInitiator);
    if (m_focus && m_focus->HasTarget())
    {
        pugi::xml_node focus = XmlAppendElement(element, "focus");
        // A focus on an object is shown by its asset reference, a focus on a bare point by its
        // coordinates.
        XmlSetAttribute(focus, "target", m_focusTarget ? m_focusTarget->GetAssetRef()
                                                       : Ogre::StringConverter::toString(m_focus->GetTargetPoint()));
        XmlSetAttribute(focus, "locked", m_focusLocked ? "true" : "false");
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(m_focusTimer));
        XmlSetAttribute(focus, "time", number);
    }
}

void cl_Character::SaveVisualStates(pugi::xml_node element)
{
    cl_VisualStateHolder::SaveVisualStates(element);
    std::set<Ogre::String> listed;
    // The names already in the element are collected first, so a state a control also supports is
    // not listed twice. With "a" present and "a" and "b" supported, only "b" is appended.
    for (pugi::xml_node vs = XmlFirstElement(element, "vs"); vs; vs = XmlNextElement(vs, "vs"))
        listed.insert(XmlAttribute(vs, "name"));
    std::set<Ogre::String> supported; // in name order
    for (cl_PuppetControl* control : std::initializer_list<cl_PuppetControl*>{m_idle, m_autoAction, m_autoAnimation})
    {
        if (control)
            control->GetSupportedVisualStates(supported);
    }
    for (const Ogre::String& name : supported)
    {
        // insert reports true in second only for a name that was not in the set yet.
        if (listed.insert(name).second)
            XmlSetAttribute(XmlAppendElement(element, "vs"), "name", name);
    }
}

// ---- Saved state --------------------------------------------------------------------------------

void cl_Character::SaveState(pugi::xml_node element)
{
    cl_SceneObject::SaveState(element);
    if (!element)
        return;
    // Only an active character refreshes the remembered place. An inactive one saves the place
    // remembered earlier, not where its node is now.
    if (IsActive())
        StoreLocation();
    XmlSetAttribute(element, "offset", Ogre::StringConverter::toString(m_storedPosition));
    XmlSetAttribute(element, "rotation", Ogre::StringConverter::toString(m_storedOrientation));
    XmlSetAttribute(element, "parent", m_storedParent);
    XmlSetAttribute(element, "scene", m_storedScene);
    Ogre::SceneNode* node = GetSceneNode();
    // While a scaling runs its target is saved, so a loaded character has the final size at once.
    // Otherwise the x axis stands for all three, as LoadState applies one factor to each axis;
    // without a node it is 1.
    const double scale = m_scaling ? m_scaleTarget : node ? node->getScale().x : 1.0;
    XmlSetAttribute(element, "scale", FormatDouble(scale));
    XmlSetAttribute(element, "customOP", m_customOP);
    // A distance of zero or less is replaced by the default, so the save holds a usable value.
    XmlSetAttribute(element, "exDist",
                    FormatDouble(m_examineDistance > 0.0f ? m_examineDistance : kDefaultExamineDistance));
    pugi::xml_node focus = FindOrAppend(element, "focus");
    XmlSetAttribute(focus, "bone", GetFocusBone());
    XmlSetAttribute(focus, "slave", GetFocusSlave());
    pugi::xml_node controls = FindOrAppend(element, "controls");
    cl_ControlledPuppet* puppet = GetControlledPuppet();
    if (!puppet)
        return;
    std::list<Ogre::String> names;
    puppet->GetControlNames(names);
    for (const Ogre::String& name : names)
    {
        // A name no element can carry would make the whole save unreadable.
        if (!IsXmlName(name))
        {
            LOG_E("The control '%s' of '%s' has a name no save can hold; its state is not saved.", name.c_str(),
                  GetAssetRef().c_str());
            continue;
        }
        // The control's name becomes the element's name, and LoadState finds the control again by
        // it.
        if (cl_PuppetControl* control = puppet->GetControl(name))
            control->SaveState(FindOrAppend(controls, name.c_str()));
    }
}

void cl_Character::LoadState(pugi::xml_node element)
{
    // Runs before the element is checked, so loading from a null element still resets the
    // character.
    Reset();
    cl_SceneObject::LoadState(element);
    if (!element)
        return;
    // A missing offset becomes zero and a missing rotation the identity.
    m_storedPosition = Ogre::StringConverter::parseVector3(XmlAttribute(element, "offset"), Ogre::Vector3::ZERO);
    m_storedOrientation =
        Ogre::StringConverter::parseQuaternion(XmlAttribute(element, "rotation"), Ogre::Quaternion::IDENTITY);
    m_storedParent = XmlAttribute(element, "parent");
    m_storedScene = XmlAttribute(element, "scene");
    // Needs the four remembered fields set above. If the saved scene is not the current one
    // nothing moves, and the fields stay for a later RestoreLocation.
    RestoreLocation();
    m_customOP = XmlAttribute(element, "customOP");
    m_examineDistance = XmlAttributeFloat(element, "exDist", kDefaultExamineDistance);
    pugi::xml_node focus = element.child("focus");
    // Both attributes must be present, though either may be empty; otherwise the focus point is
    // left as it is.
    if (focus.attribute("slave") && focus.attribute("bone"))
        SetFocusPoint(XmlAttribute(focus, "bone"), XmlAttribute(focus, "slave"));
    // Without the attribute the node keeps its scale; it is not set back to 1.
    if (element.attribute("scale"))
    {
        const float scale = XmlAttributeFloat(element, "scale", 1.0f);
        if (Ogre::SceneNode* node = GetSceneNode())
            node->setScale(scale, scale, scale);
    }
    cl_ControlledPuppet* puppet = GetControlledPuppet();
    for (pugi::xml_node child = XmlFirstElement(element.child("controls")); child; child = XmlNextElement(child))
    {
        // Without a puppet each saved control ends in the error below. A control that is not found
        // loses only its own state; the loop goes on with the next.
        cl_PuppetControl* control = puppet ? puppet->GetControl(child.name()) : nullptr;
        if (control)
            control->LoadState(child);
        else
            LOG_E("Control '%s' not found in.", child.name());
    }
}
