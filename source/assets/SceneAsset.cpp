#include "assets/SceneAsset.h"

#include "assets/GameState.h"
#include "assets/ISceneStateListener.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

void cl_SceneAsset::AddListener(ISceneStateListener* listener)
{
    m_listeners.push_back(listener);
}

void cl_SceneAsset::RemoveListener(ISceneStateListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

void cl_SceneAsset::BindGameState(cl_GameState& gameState)
{
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateUnbinding();
    m_stateElement = gameState.GetSceneState(GetId());
    cl_Asset::BindGameState(gameState);
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateBound();
}

void cl_SceneAsset::SaveLogicState(cl_GameState& gameState)
{
    cl_Asset::SaveLogicState(gameState);
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateSaving();
}

TiXmlElement* cl_SceneAsset::FindChild(const char* name, const char* idAttribute,
                                       const Ogre::String& id) const
{
    if (!m_stateElement)
        return nullptr;
    for (TiXmlElement* child = m_stateElement->FirstChildElement(name); child;
         child = child->NextSiblingElement(name))
    {
        const char* value = child->Attribute(idAttribute);
        if (value && id == value)
            return child;
    }
    return nullptr;
}

void cl_SceneAsset::CollectChildren(const char* name, std::list<TiXmlElement*>& out) const
{
    if (!m_stateElement)
        return;
    for (TiXmlElement* child = m_stateElement->FirstChildElement(name); child;
         child = child->NextSiblingElement(name))
        out.push_back(child);
}

void cl_SceneAsset::GetSceneObjectNodes(std::list<TiXmlElement*>& out) const
{
    CollectChildren("sceneobject", out);
}

void cl_SceneAsset::GetPuppetNodes(std::list<TiXmlElement*>& out) const
{
    CollectChildren("puppet", out);
}

void cl_SceneAsset::GetAtmoObjectNodes(std::list<TiXmlElement*>& out) const
{
    CollectChildren("atmoobject", out);
}

TiXmlElement* cl_SceneAsset::AddAtmoObject(const Ogre::String& itemId)
{
    if (!m_stateElement)
        return nullptr;
    if (TiXmlElement* existing = FindChild("atmoobject", "itemref", itemId))
        return existing;
    TiXmlElement element("atmoobject");
    element.SetAttribute("itemref", itemId.c_str());
    return m_stateElement->InsertEndChild(element)->ToElement();
}

void cl_SceneAsset::ClearAtmoObjects()
{
    if (!m_stateElement)
        return;
    while (TiXmlElement* child = m_stateElement->FirstChildElement("atmoobject"))
        m_stateElement->RemoveChild(child);
}

void cl_SceneAsset::SetItemLocation(const Ogre::String& itemId, const Ogre::String& location)
{
    if (!m_stateElement)
        return;
    if (TiXmlElement* object = FindChild("sceneobject", "itemref", itemId))
    {
        const char* old = object->Attribute("locationref");
        const Ogre::String oldLocation = old ? old : "";
        object->SetAttribute("locationref", location.c_str());
        for (ISceneStateListener* listener : Listeners())
            listener->OnItemMoved(itemId, oldLocation, location);
        return;
    }
    TiXmlElement element("sceneobject");
    element.SetAttribute("itemref", itemId.c_str());
    element.SetAttribute("locationref", location.c_str());
    TiXmlElement* added = m_stateElement->InsertEndChild(element)->ToElement();
    for (ISceneStateListener* listener : Listeners())
        listener->OnItemAdded(added);
}

void cl_SceneAsset::SetCharacterLocation(const Ogre::String& characterId,
                                         const Ogre::String& location, bool notify)
{
    if (!m_stateElement)
        return;
    if (TiXmlElement* puppet = FindChild("puppet", "characterref", characterId))
    {
        const char* old = puppet->Attribute("locationref");
        const Ogre::String oldLocation = old ? old : "";
        puppet->SetAttribute("locationref", location.c_str());
        if (notify)
        {
            for (ISceneStateListener* listener : Listeners())
                listener->OnCharacterMoved(characterId, oldLocation, location);
        }
        return;
    }
    TiXmlElement element("puppet");
    element.SetAttribute("characterref", characterId.c_str());
    element.SetAttribute("locationref", location.c_str());
    TiXmlElement* added = m_stateElement->InsertEndChild(element)->ToElement();
    for (ISceneStateListener* listener : Listeners())
        listener->OnCharacterAdded(added);
}

Ogre::String cl_SceneAsset::GetLocationOf(const Ogre::String& id) const
{
    const TiXmlElement* found = FindChild("sceneobject", "itemref", id);
    if (!found)
        found = FindChild("puppet", "characterref", id);
    const char* location = found ? found->Attribute("locationref") : nullptr;
    return location ? location : "";
}

void cl_SceneAsset::RemoveItem(const Ogre::String& itemId)
{
    TiXmlElement* object = FindChild("sceneobject", "itemref", itemId);
    if (!object)
        return;
    std::unique_ptr<TiXmlNode> copy(object->Clone());
    m_stateElement->RemoveChild(object);
    for (ISceneStateListener* listener : Listeners())
        listener->OnItemRemoved(copy->ToElement());
}

void cl_SceneAsset::RemoveCharacter(const Ogre::String& characterId, bool notify)
{
    TiXmlElement* puppet = FindChild("puppet", "characterref", characterId);
    if (!puppet)
        return;
    std::unique_ptr<TiXmlNode> copy(puppet->Clone());
    m_stateElement->RemoveChild(puppet);
    if (!notify)
        return;
    for (ISceneStateListener* listener : Listeners())
        listener->OnCharacterRemoved(copy->ToElement());
}

void cl_SceneAsset::SetNavmeshRef(const Ogre::String& name)
{
    if (!m_stateElement)
        return;
    TiXmlElement* navmesh = m_stateElement->FirstChildElement("navmesh");
    if (!navmesh)
    {
        TiXmlElement element("navmesh");
        navmesh = m_stateElement->InsertEndChild(element)->ToElement();
    }
    navmesh->SetAttribute("navmeshref", name.c_str());
}

Ogre::String cl_SceneAsset::GetNavmeshRef() const
{
    const TiXmlElement* navmesh = m_stateElement ? m_stateElement->FirstChildElement("navmesh") : nullptr;
    const char* value = navmesh ? navmesh->Attribute("navmeshref") : nullptr;
    return value ? value : "";
}
