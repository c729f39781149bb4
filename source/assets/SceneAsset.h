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
class TiXmlElement;

class cl_SceneAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "scene"; }
    void SaveLogicState(cl_GameState& gameState) override;
    void BindGameState(cl_GameState& gameState) override;

    void AddListener(ISceneStateListener* listener);
    void RemoveListener(ISceneStateListener* listener);

    void GetSceneObjectNodes(std::list<TiXmlElement*>& out) const;
    void GetPuppetNodes(std::list<TiXmlElement*>& out) const;
    void GetAtmoObjectNodes(std::list<TiXmlElement*>& out) const;
    TiXmlElement* AddAtmoObject(const Ogre::String& itemId);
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
    TiXmlElement* GetStateElement() const { return m_stateElement; }

private:
    /** A copy to walk: a listener may leave while it is told. */
    std::vector<ISceneStateListener*> Listeners() const { return m_listeners; }
    TiXmlElement* FindChild(const char* name, const char* idAttribute, const Ogre::String& id) const;
    void CollectChildren(const char* name, std::list<TiXmlElement*>& out) const;

    Ogre::String m_parentScene;
    TiXmlElement* m_stateElement = nullptr;
    std::vector<ISceneStateListener*> m_listeners;
};
