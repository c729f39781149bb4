/*
 * Builds controllers from a scene's XML, keeps them in one map by name and deletes them again. The
 * loaders check the element, create the object and hand it to AddController, which either becomes
 * its owner or deletes it. Deletion runs through the controller's destructor, which calls back
 * into RemoveController, so map entries disappear while a delete is under way. That path relies on
 * m_manager and the map changing together.
 */
#include "common/ControllerManager.h"

#include "common/Controller.h"
#include "common/LightController.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/SceneObjectTagController.h"
#include "common/ScriptController.h"
#include "common/XmlHelpers.h"

#include <OgreSceneManager.h>

namespace
{
// Unloading the scene finds its controllers by name only: a nameless one
// would outlive its scene.
void SkipNameless(const pugi::xml_node& element)
{
    LOG_E("A '%s' controller without a name is skipped (row %i).", element.name(),
          XmlRow(element));
}
} // namespace

cl_ControllerManager::~cl_ControllerManager()
{
    while (!m_controllers.empty())
    {
        // The pointer is copied out first because the delete erases the entry it is read from.
        cl_Controller* controller = m_controllers.begin()->second;
        delete controller; // takes itself out of the map
        EraseEntries(controller);
    }
}

void cl_ControllerManager::LoadControllers(Ogre::SceneManager* sceneManager, const pugi::xml_node& element)
{
    // All three kinds share one map, so this order settles name clashes: once a light controller
    // is stored as "lamp", a script named "lamp" is refused and deleted.
    for (pugi::xml_node child = XmlFirstElement(element, "light"); child;
         child = XmlNextElement(child, "light"))
        LoadLight(sceneManager, child);
    for (pugi::xml_node child = XmlFirstElement(element, "sceneobjecttag"); child;
         child = XmlNextElement(child, "sceneobjecttag"))
        LoadSceneObjectTag(sceneManager, child);
    for (pugi::xml_node child = XmlFirstElement(element, "script"); child;
         child = XmlNextElement(child, "script"))
        LoadScript(child);
}

void cl_ControllerManager::LoadLight(Ogre::SceneManager* sceneManager, const pugi::xml_node& element)
{
    // One name serves twice: it finds the light in the scene and becomes the controller's key in
    // the map.
    const Ogre::String name = XmlAttribute(element, "name");
    if (name.empty())
        return SkipNameless(element);
    // A light controller without its light would only ever do nothing.
    Ogre::Light* light = FindLight(sceneManager, name);
    if (!light)
    {
        LOG_E("Light controller '%s' not created: the scene has no light of that name.",
              name.c_str());
        return;
    }
    cl_LightController* controller = new cl_LightController(light);
    const Ogre::String source = XmlAttribute(XmlFirstElement(element, "intensity"), "src");
    if (!source.empty())
        controller->SetSource(source);
    // Comes last because a name clash makes AddController delete the controller, which must not be
    // touched afterwards.
    AddController(name, controller);
}

void cl_ControllerManager::LoadSceneObjectTag(Ogre::SceneManager* sceneManager,
                                              const pugi::xml_node& element)
{
    const Ogre::String name = XmlAttribute(element, "name");
    if (name.empty())
        return SkipNameless(element);
    const Ogre::String nodeName = XmlAttribute(element, "scenenode");
    Ogre::SceneNode* node = FindSceneNode(sceneManager, nodeName);
    if (!node)
    {
        LOG_E("Scene-object tag controller '%s' not created: the scene has no scene node '%s'.",
              name.c_str(), nodeName.c_str());
        return;
    }
    AddController(name, new cl_SceneObjectTagController(
                            XmlAttribute(element, "sceneobject"), XmlAttribute(element, "slave"),
                            XmlAttribute(element, "bone"), node));
}

void cl_ControllerManager::LoadScript(const pugi::xml_node& element)
{
    if (!*XmlAttribute(element, "name"))
        return SkipNameless(element);
    // Only text that comes first is the script, as written before any child element.
    const pugi::xml_node first = element.first_child();
    // An element without children yields a null node, whose type is neither of these, so its
    // controller gets an empty script.
    const bool isText = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
    AddController(XmlAttribute(element, "name"),
                  new cl_ScriptController(isText ? first.value() : ""));
}

void cl_ControllerManager::RemoveControllers(const pugi::xml_node& element)
{
    for (pugi::xml_node child = XmlFirstElement(element); child; child = XmlNextElement(child))
    {
        const Ogre::String name = XmlAttribute(child, "name");
        if (name.empty())
            continue;
        const auto it = m_controllers.find(name);
        // A name without an entry is passed over, for instance when its light was not found at
        // load time.
        if (it != m_controllers.end())
            delete it->second; // takes itself out of the map
    }
}

bool cl_ControllerManager::AddController(const Ogre::String& name, cl_Controller* controller)
{
    if (!controller)
    {
        LOG_E("Controller with the name '%s' cant be added. Pointer is NULL!", name.c_str());
        return false;
    }
    const auto it = m_controllers.find(name);
    if (it != m_controllers.end())
    {
        // Adding the same pair again changes nothing; without this check the stored controller
        // would be deleted as a duplicate of itself.
        if (it->second == controller)
            return true;
        LOG_E("Controller with the name '%s' does allready exist!", name.c_str());
        // Kept alive it would go on running every frame with no owner.
        delete controller;
        return false;
    }
    // The old manager drops its entries while m_manager still names it; otherwise both maps would
    // hold, and later delete, the same object.
    if (controller->m_manager && controller->m_manager != this)
        controller->m_manager->RemoveController(controller);
    controller->m_manager = this;
    m_controllers.emplace(name, controller);
    return true;
}

void cl_ControllerManager::RemoveController(cl_Controller* controller)
{
    if (!controller)
    {
        LOG_E("Controller-Pointer can't be removed, because it is NULL.");
        return;
    }
    EraseEntries(controller);
    // With the back pointer cleared, the controller's destructor no longer calls back here, and
    // whoever removed it has to delete it.
    if (controller->m_manager == this)
        controller->m_manager = nullptr;
}

// Walks the whole map because one controller may be stored under several names: held as "a" and
// "b", it loses both entries.
void cl_ControllerManager::EraseEntries(cl_Controller* controller)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end();)
    {
        if (it->second == controller)
            it = m_controllers.erase(it);
        else
            ++it;
    }
}

cl_Controller* cl_ControllerManager::GetController(const Ogre::String& name) const
{
    const auto it = m_controllers.find(name);
    return it == m_controllers.end() ? nullptr : it->second;
}
