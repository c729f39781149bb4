#pragma once
/**
 * Which characters belong to the player's party, each with an optional
 * tag, kept in the game state's "party" element. Changed by the "game"
 * commands; the party panel listens. Owned by the game components.
 */
#include "assets/IGameStateListener.h"
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>

#include <list>

class IPartyListener;

class cl_Party : public IGameStateListener
{
public:
    cl_Party();
    virtual ~cl_Party();
    cl_Party(const cl_Party&) = delete;
    cl_Party& operator=(const cl_Party&) = delete;

    bool IsMember(const Ogre::String& characterId) const;
    /** Appends the member unless it is one already. */
    void AddMember(const Ogre::String& characterId);
    /** False when it was no member. */
    bool RemoveMember(const Ogre::String& characterId);
    /** An empty tag removes the tag. */
    void SetMemberTag(const Ogre::String& characterId, const Ogre::String& tag);
    /** "" when the member or its tag is missing. */
    Ogre::String GetMemberTag(const Ogre::String& characterId) const;

    std::list<IPartyListener*>& GetListeners() { return m_listeners; }
    /** The game state's "party" element, null before a game. */
    pugi::xml_node GetElement() const { return m_party; }

    void OnReset() override { m_party = pugi::xml_node(); }
    void OnPathChanged() override;
    void OnLoad(cl_GameState& gameState) override;

private:
    pugi::xml_node FindMember(const Ogre::String& characterId) const;

    pugi::xml_node m_party;
    std::list<IPartyListener*> m_listeners;
};
