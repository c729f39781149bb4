#include "common/ControllerManager.h"

#include "common/Controller.h"
#include "common/LightController.h"
#include "common/Logger.h"
#include "common/SceneObjectTagController.h"
#include "common/ScriptController.h"

#include <OgreSceneManager.h>
#include <tinyxml.h>

namespace
{
Ogre::String AttributeText(TiXmlElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? Ogre::String(text) : Ogre::String();
}

// Unloading the scene finds its controllers by name only: a nameless one
// would outlive its scene.
void SkipNameless(TiXmlElement* element)
{
    LOG_E("A '%s' controller without a name is skipped (row %i).", element->Value(),
          element->Row());
}
} // namespace

cl_ControllerManager::~cl_ControllerManager()
{
    while (!m_controllers.empty())
    {
        cl_Controller* controller = m_controllers.begin()->second;
        delete controller; // takes itself out of the map
        EraseEntries(controller);
    }
}

void cl_ControllerManager::LoadControllers(Ogre::SceneManager* sceneManager, TiXmlElement* element)
{
    if (!element)
        return;
    for (TiXmlElement* child = element->FirstChildElement("light"); child;
         child = child->NextSiblingElement("light"))
        LoadLight(sceneManager, child);
    for (TiXmlElement* child = element->FirstChildElement("sceneobjecttag"); child;
         child = child->NextSiblingElement("sceneobjecttag"))
        LoadSceneObjectTag(sceneManager, child);
    for (TiXmlElement* child = element->FirstChildElement("script"); child;
         child = child->NextSiblingElement("script"))
        LoadScript(child);
}

void cl_ControllerManager::LoadLight(Ogre::SceneManager* sceneManager, TiXmlElement* element)
{
    const Ogre::String name = AttributeText(element, "name");
    if (name.empty())
        return SkipNameless(element);
    // A light controller without its light would only ever do nothing.
    if (!sceneManager || !sceneManager->hasLight(name))
    {
        LOG_E("Light controller '%s' not created: the scene has no light of that name.",
              name.c_str());
        return;
    }
    cl_LightController* controller = new cl_LightController(sceneManager->getLight(name));
    TiXmlElement* intensity = element->FirstChildElement("intensity");
    const Ogre::String source = intensity ? AttributeText(intensity, "src") : Ogre::String();
    if (!source.empty())
        controller->SetSource(source);
    AddController(name, controller);
}

void cl_ControllerManager::LoadSceneObjectTag(Ogre::SceneManager* sceneManager,
                                              TiXmlElement* element)
{
    const Ogre::String name = AttributeText(element, "name");
    if (name.empty())
        return SkipNameless(element);
    const Ogre::String nodeName = AttributeText(element, "scenenode");
    // Ogre throws for an unknown node name; ask first.
    if (!sceneManager || !sceneManager->hasSceneNode(nodeName))
    {
        LOG_E("Scene-object tag controller '%s' not created: the scene has no scene node '%s'.",
              name.c_str(), nodeName.c_str());
        return;
    }
    AddController(name, new cl_SceneObjectTagController(
                            AttributeText(element, "sceneobject"), AttributeText(element, "slave"),
                            AttributeText(element, "bone"), sceneManager->getSceneNode(nodeName)));
}

void cl_ControllerManager::LoadScript(TiXmlElement* element)
{
    if (AttributeText(element, "name").empty())
        return SkipNameless(element);
    TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first ? first->ToText() : nullptr;
    AddController(AttributeText(element, "name"),
                  new cl_ScriptController(text ? Ogre::String(text->Value()) : Ogre::String()));
}

void cl_ControllerManager::RemoveControllers(TiXmlElement* element)
{
    if (!element)
        return;
    for (TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const Ogre::String name = AttributeText(child, "name");
        if (name.empty())
            continue;
        const auto it = m_controllers.find(name);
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
        if (it->second == controller)
            return true;
        LOG_E("Controller with the name '%s' does allready exist!", name.c_str());
        // Kept alive it would go on running every frame with no owner.
        delete controller;
        return false;
    }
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
    if (controller->m_manager == this)
        controller->m_manager = nullptr;
}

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
