#pragma once
/**
 * A dialogue topic: a node of a character's topic tree with its activation
 * state. The title and sequence the game uses live in the topic's state in
 * the game-state document; the description's values stay on the asset.
 */
#include "assets/Asset.h"

class cl_CharacterAsset;
#include <pugixml.hpp>

class cl_TopicAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "topic"; }
    void BindGameState(cl_GameState& gameState) override;

    Ogre::String GetTitleRef() const;
    void SetTitleRef(const Ogre::String& textId);
    Ogre::String GetSequenceRef() const;
    void SetSequenceRef(const Ogre::String& sequenceId);
    bool IsActive() const;
    /** Writes "active" and tells the owner's logic that the topic was (de)activated. */
    void SetActive(bool active);
    bool IsForCharacter(const Ogre::String& characterId) const;
    /** The player picked the topic: "choosen" goes to its chart. */
    void Choose();
    /** The topic that "parentref" names in the topics pool, or null. */
    cl_TopicAsset* GetParent() const;

    bool IsExitTopic() const { return m_exitTopic; }
    void SetExitTopic(bool exitTopic) { m_exitTopic = exitTopic; }
    cl_CharacterAsset* GetOwner() const { return m_owner; }
    void SetOwner(cl_CharacterAsset* owner) { m_owner = owner; }
    const Ogre::String& GetTitle() const { return m_title; }
    void SetTitle(const Ogre::String& title) { m_title = title; }
    const Ogre::String& GetParentRef() const { return m_parent; }
    void SetParentRef(const Ogre::String& parent) { m_parent = parent; }
    const Ogre::String& GetSequence() const { return m_sequence; }
    void SetSequence(const Ogre::String& sequence) { m_sequence = sequence; }
    const Ogre::String& GetPlayerCharacter() const { return m_playerCharacter; }
    void SetPlayerCharacter(const Ogre::String& id) { m_playerCharacter = id; }
    pugi::xml_node GetStateElement() const { return m_stateElement; }

private:
    bool m_exitTopic = false;
    pugi::xml_node m_stateElement;
    cl_CharacterAsset* m_owner = nullptr;
    Ogre::String m_title;
    Ogre::String m_parent;
    Ogre::String m_sequence;
    Ogre::String m_playerCharacter;
};
