/*
 * Carries out the parts of a visual state that act on the holder itself or run scripts. ReadEntry
 * stores names and values while the description is read, and Activate looks the named parts up
 * each time the state is applied, so no pointer to a slave, submesh or control is kept in between.
 * The slave, submesh and control activators share the ReadEntry of cl_NamedSwitchActivator and
 * differ in what they look up and switch.
 */
#include "graphics/items/PuppetStateActivators.h"

#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/SceneObject.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/PuppetControl.h"

#include <OgreSceneNode.h>

namespace
{
// Gives null for a null holder, for one that is no scene object, and for a scene object without a
// puppet. Callers treat these cases like a missing part.
cl_Puppet* PuppetOf(cl_VisualStateHolder* holder)
{
    cl_SceneObject* object = dynamic_cast<cl_SceneObject*>(holder);
    return object ? object->GetPuppet() : nullptr;
}
} // namespace

bool cl_NamedSwitchActivator::ReadEntry(pugi::xml_node entry)
{
    // An entry without "name" is refused and nothing is stored for it.
    if (!entry.attribute("name"))
        return false;
    // The comparison is exact: "1", "True" or a missing attribute all store the switch as off.
    m_entries.push_back({XmlAttribute(entry, "name"), Ogre::String(XmlAttribute(entry, m_flag)) == "true"});
    return true;
}

void cl_SlaveStateActivator::Activate(cl_VisualStateHolder* holder)
{
    cl_Puppet* puppet = PuppetOf(holder);
    for (const st_NamedSwitch& entry : m_entries)
    {
        // A missing puppet takes the same path as an unknown name. Entries handled before the
        // failing one keep their new visibility.
        Ogre::SceneNode* node = puppet ? puppet->GetSlaveObject(entry.name).node : nullptr;
        if (!node)
        {
            LOG_E("The SlaveObject with the id '%s' could not be found!", entry.name.c_str());
            return;
        }
        // The second argument passes the visibility on to the child nodes as well.
        node->setVisible(entry.on, true);
    }
}

void cl_MeshStateActivator::Activate(cl_VisualStateHolder* holder)
{
    cl_Puppet* puppet = PuppetOf(holder);
    for (const st_NamedSwitch& entry : m_entries)
    {
        Ogre::SceneNode* node = puppet ? puppet->GetSubMesh(entry.name).node : nullptr;
        if (!node)
        {
            LOG_E("The SubMesh with the id '%s' could not be found!", entry.name.c_str());
            return;
        }
        node->setVisible(entry.on, true);
    }
}

void cl_CtrlStateActivator::Activate(cl_VisualStateHolder* holder)
{
    // Controls belong to the controlled puppet, so this goes through the scene object instead of
    // PuppetOf. The object is kept for its asset reference in the error text.
    cl_SceneObject* object = dynamic_cast<cl_SceneObject*>(holder);
    cl_ControlledPuppet* puppet = object ? object->GetControlledPuppet() : nullptr;
    for (const st_NamedSwitch& entry : m_entries)
    {
        cl_PuppetControl* control = puppet ? puppet->GetControl(entry.name) : nullptr;
        if (!control)
        {
            LOG_E("The Ctrl with the id '%s' could not be found in '%s'!", entry.name.c_str(),
                  object ? object->GetAssetRef().c_str() : "");
            return;
        }
        control->SetEnabled(entry.on);
    }
}

bool cl_ScriptStateActivator::ReadEntry(pugi::xml_node entry)
{
    // The element's text is the script, so no attribute is needed and no entry is refused.
    m_scripts.push_back(XmlText(entry));
    return true;
}

void cl_ScriptStateActivator::Activate(cl_VisualStateHolder* holder)
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (!scripts)
        return;
    for (const Ogre::String& script : m_scripts)
        scripts->ExecuteString(script);
}

bool cl_EmoStateActivator::ReadEntry(pugi::xml_node entry)
{
    if (!entry.attribute("name"))
        return false;
    // A missing "strength" or "fade" is stored as 0.
    m_entries.push_back({XmlAttribute(entry, "name"), XmlAttributeFloat(entry, "strength", 0.0f),
                         XmlAttributeFloat(entry, "fade", 0.0f)});
    return true;
}

void cl_EmoStateActivator::Activate(cl_VisualStateHolder* holder)
{
    // The face control is reached through cl_Character, so any other kind of holder ends up with a
    // null face.
    cl_Character* character = dynamic_cast<cl_Character*>(holder);
    cl_FaceControl* face = character ? character->GetFaceControl() : nullptr;
    for (const st_Emotion& entry : m_entries)
    {
        if (!face)
        {
            LOG_E("The Emotion '%s' could not be set because no FaceCtrl was found!", entry.name.c_str());
            return;
        }
        face->ActivateEmotionTemporary(entry.name, cl_FaceControl::kUntilReplaced, entry.strength, entry.fade, 0.0f);
    }
}
