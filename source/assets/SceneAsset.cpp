/*
 * Keeps a scene's placements directly as child elements of its state element in the game-state
 * document, so a change is part of that document at once. Each operation searches these children
 * by an id attribute, edits or adds an element and, for items and characters, then tells the
 * listeners. Binding to a game state swaps the element underneath, framed by an unbinding and a
 * bound call. Atmo objects and the navmesh change without any listener call.
 */
#include "assets/SceneAsset.h"

#include "assets/GameState.h"
#include "assets/ISceneStateListener.h"
#include "common/XmlHelpers.h"

#include <algorithm>
#include <memory>

// The listener is not owned and duplicates are not filtered: one added twice is told twice, until
// RemoveListener takes out all its entries at once.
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
    // Listeners are told before m_stateElement is replaced, so they can still reach the old state
    // through GetStateElement. OnStateBound comes last, when both the element and the base class
    // belong to the new game state.
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateUnbinding();
    m_stateElement = gameState.GetSceneState(GetId());
    cl_Asset::BindGameState(gameState);
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateBound();
}

void cl_SceneAsset::SaveLogicState(cl_GameState& gameState)
{
    // The base class saves first, so listeners run when the logic's part is done.
    cl_Asset::SaveLogicState(gameState);
    for (ISceneStateListener* listener : Listeners())
        listener->OnStateSaving();
}

// Returns the first match in document order, or an empty node that tests as false. Children
// without the id attribute are skipped, so an empty id matches only an attribute that is present
// and empty.
pugi::xml_node cl_SceneAsset::FindChild(const char* name, const char* idAttribute,
                                       const Ogre::String& id) const
{
    for (pugi::xml_node child = XmlFirstElement(m_stateElement, name); child;
         child = XmlNextElement(child, name))
    {
        const char* value = XmlAttribute(child, idAttribute, nullptr);
        if (value && id == value)
            return child;
    }
    return pugi::xml_node();
}

// Appends to the list without clearing it. The nodes are handles into the live state, not copies:
// editing one edits the document, and removing the element makes the handle invalid.
void cl_SceneAsset::CollectChildren(const char* name, std::list<pugi::xml_node>& out) const
{
    if (!m_stateElement)
        return;
    for (pugi::xml_node child = XmlFirstElement(m_stateElement, name); child;
         child = XmlNextElement(child, name))
        out.push_back(child);
}

void cl_SceneAsset::GetSceneObjectNodes(std::list<pugi::xml_node>& out) const
{
    CollectChildren("sceneobject", out);
}

void cl_SceneAsset::GetPuppetNodes(std::list<pugi::xml_node>& out) const
{
    CollectChildren("puppet", out);
}

void cl_SceneAsset::GetAtmoObjectNodes(std::list<pugi::xml_node>& out) const
{
    CollectChildren("atmoobject", out);
}

pugi::xml_node cl_SceneAsset::AddAtmoObject(const Ogre::String& itemId)
{
    if (!m_stateElement)
        return pugi::xml_node();
    // An item has at most one atmo object from here: a repeated call returns the existing element
    // instead of adding another.
    if (pugi::xml_node existing = FindChild("atmoobject", "itemref", itemId))
        return existing;
    pugi::xml_node element = XmlAppendElement(m_stateElement, "atmoobject");
    element.append_attribute("itemref").set_value(itemId.c_str());
    return element;
}

void cl_SceneAsset::ClearAtmoObjects()
{
    if (!m_stateElement)
        return;
    // Fetches the first element anew each time, because a removed node can no longer be used to
    // step to its sibling.
    while (pugi::xml_node child = XmlFirstElement(m_stateElement, "atmoobject"))
        m_stateElement.remove_child(child);
}

// Moves the item when it already has an element and adds one otherwise, with a different listener
// call for each. Setting the same location again is still reported as a move, with old and new
// alike.
void cl_SceneAsset::SetItemLocation(const Ogre::String& itemId, const Ogre::String& location)
{
    if (!m_stateElement)
        return;
    if (pugi::xml_node object = FindChild("sceneobject", "itemref", itemId))
    {
        const char* old = XmlAttribute(object, "locationref", nullptr);
        // The old value is copied before the attribute is overwritten, since the pointer refers to
        // text held by the document.
        const Ogre::String oldLocation = old ? old : "";
        XmlSetAttribute(object, "locationref", location);
        for (ISceneStateListener* listener : Listeners())
            listener->OnItemMoved(itemId, oldLocation, location);
        return;
    }
    pugi::xml_node added = XmlAppendElement(m_stateElement, "sceneobject");
    added.append_attribute("itemref").set_value(itemId.c_str());
    added.append_attribute("locationref").set_value(location.c_str());
    // Told only after both attributes are set, so listeners read a complete element.
    for (ISceneStateListener* listener : Listeners())
        listener->OnItemAdded(added);
}

// Works like SetItemLocation, but notify governs only the move of a character already present; a
// newly added one is announced whatever its value.
void cl_SceneAsset::SetCharacterLocation(const Ogre::String& characterId,
                                         const Ogre::String& location, bool notify)
{
    if (!m_stateElement)
        return;
    if (pugi::xml_node puppet = FindChild("puppet", "characterref", characterId))
    {
        const char* old = XmlAttribute(puppet, "locationref", nullptr);
        const Ogre::String oldLocation = old ? old : "";
        XmlSetAttribute(puppet, "locationref", location);
        if (notify)
        {
            for (ISceneStateListener* listener : Listeners())
                listener->OnCharacterMoved(characterId, oldLocation, location);
        }
        return;
    }
    pugi::xml_node added = XmlAppendElement(m_stateElement, "puppet");
    added.append_attribute("characterref").set_value(characterId.c_str());
    added.append_attribute("locationref").set_value(location.c_str());
    for (ISceneStateListener* listener : Listeners())
        listener->OnCharacterAdded(added);
}

Ogre::String cl_SceneAsset::GetLocationOf(const Ogre::String& id) const
{
    // Items come before characters: if both use the same id, the item's location is returned.
    pugi::xml_node found = FindChild("sceneobject", "itemref", id);
    if (!found)
        found = FindChild("puppet", "characterref", id);
    return XmlAttribute(found, "locationref");
}

void cl_SceneAsset::RemoveItem(const Ogre::String& itemId)
{
    pugi::xml_node object = FindChild("sceneobject", "itemref", itemId);
    if (!object)
        return;
    // Listeners see the element after it left the state: a copy outlives the removal.
    pugi::xml_document copy;
    const pugi::xml_node removed = copy.append_copy(object);
    // The copy must be made before this line, as removal destroys the original. The copy itself
    // lasts only until the method returns, so listeners must not keep the node.
    m_stateElement.remove_child(object);
    for (ISceneStateListener* listener : Listeners())
        listener->OnItemRemoved(removed);
}

void cl_SceneAsset::RemoveCharacter(const Ogre::String& characterId, bool notify)
{
    pugi::xml_node puppet = FindChild("puppet", "characterref", characterId);
    if (!puppet)
        return;
    pugi::xml_document copy;
    const pugi::xml_node removed = copy.append_copy(puppet);
    m_stateElement.remove_child(puppet);
    // The character is already out of the state here; notify decides only whether the listeners
    // hear of it.
    if (!notify)
        return;
    for (ISceneStateListener* listener : Listeners())
        listener->OnCharacterRemoved(removed);
}

void cl_SceneAsset::SetNavmeshRef(const Ogre::String& name)
{
    if (!m_stateElement)
        return;
    pugi::xml_node navmesh = XmlFirstElement(m_stateElement, "navmesh");
    // Creates the element on first use and reuses it afterwards, so a later name replaces the
    // earlier one.
    if (!navmesh)
        navmesh = XmlAppendElement(m_stateElement, "navmesh");
    XmlSetAttribute(navmesh, "navmeshref", name);
}

Ogre::String cl_SceneAsset::GetNavmeshRef() const
{
    return XmlAttribute(XmlFirstElement(m_stateElement, "navmesh"), "navmeshref");
}
