#pragma once
/**
 * A location: keeps the placement of items and characters in the scene's
 * state in the game-state document and tells the loaded scene of every
 * change. Without a state element (the document has none for this scene)
 * its operations do nothing.
 */
#include "assets/Asset.h"

#include <list>
#include <vector>

class ISceneStateListener;
#include <pugixml.hpp>

class cl_SceneAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "scene"; }
    void SaveLogicState(cl_GameState& gameState) override;
    void BindGameState(cl_GameState& gameState) override;

    void AddListener(ISceneStateListener* listener);
    void RemoveListener(ISceneStateListener* listener);

    void GetSceneObjectNodes(std::list<pugi::xml_node>& out) const;
    void GetPuppetNodes(std::list<pugi::xml_node>& out) const;
    void GetAtmoObjectNodes(std::list<pugi::xml_node>& out) const;
    pugi::xml_node AddAtmoObject(const Ogre::String& itemId);
    void ClearAtmoObjects();

    void SetItemLocation(const Ogre::String& itemId, const Ogre::String& location);
    void SetCharacterLocation(const Ogre::String& characterId, const Ogre::String& location,
                              bool notify);
    Ogre::String GetLocationOf(const Ogre::String& id) const;
    void RemoveItem(const Ogre::String& itemId);
    void RemoveCharacter(const Ogre::String& characterId, bool notify);
    void SetNavmeshRef(const Ogre::String& name);
    Ogre::String GetNavmeshRef() const;

    const Ogre::String& GetParentScene() const { return m_parentScene; }
    void SetParentScene(const Ogre::String& parent) { m_parentScene = parent; }
    pugi::xml_node GetStateElement() const { return m_stateElement; }

private:
    /** A copy to walk: a listener may leave while it is told. */
    std::vector<ISceneStateListener*> Listeners() const { return m_listeners; }
    pugi::xml_node FindChild(const char* name, const char* idAttribute, const Ogre::String& id) const;
    void CollectChildren(const char* name, std::list<pugi::xml_node>& out) const;

    Ogre::String m_parentScene;
    pugi::xml_node m_stateElement;
    std::vector<ISceneStateListener*> m_listeners;
};
