/*
 * Keeps the party as "member" elements directly in the game state's document, with no list of its
 * own beside it. The node handle comes from OnLoad and is null after a reset or path change;
 * adding and tagging then do nothing. Listeners are told after the document has changed, so one
 * that reads back sees the new party.
 */
#include "gamecomponents/Party.h"

#include "assets/GameState.h"
#include "gamecomponents/IPartyListener.h"

#include "gamecomponents/StateElements.h"
#include "common/TellListeners.h"

cl_Party::cl_Party()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
}

cl_Party::~cl_Party()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
}

pugi::xml_node cl_Party::FindMember(const Ogre::String& characterId) const
{
    return stateelements::FindChild(m_party, "member", "characterid", characterId);
}

bool cl_Party::IsMember(const Ogre::String& characterId) const
{
    return static_cast<bool>(FindMember(characterId));
}

void cl_Party::AddMember(const Ogre::String& characterId)
{
    if (!m_party || FindMember(characterId))
        return;
    stateelements::AppendWith(m_party, "member", "characterid", characterId);
    TellListeners(m_listeners, [&](IPartyListener* l) { l->OnMemberAdded(characterId); });
}

bool cl_Party::RemoveMember(const Ogre::String& characterId)
{
    pugi::xml_node member = FindMember(characterId);
    if (!member)
        return false;
    m_party.remove_child(member);
    TellListeners(m_listeners, [&](IPartyListener* l) { l->OnMemberRemoved(characterId); });
    return true;
}

void cl_Party::SetMemberTag(const Ogre::String& characterId, const Ogre::String& tag)
{
    if (!m_party)
        return;
    // The loop does not stop at the first match: if a loaded document lists a character twice,
    // both elements get the tag, and listeners are told once for each. Setting the tag a member
    // already has also tells them.
    for (pugi::xml_node member = XmlFirstElement(m_party, "member"); member;
         member = XmlNextElement(member, "member"))
    {
        if (characterId != XmlAttribute(member, "characterid"))
            continue;
        if (tag.empty())
            member.remove_attribute("tag");
        else
            XmlSetAttribute(member, "tag", tag.c_str());
        TellListeners(m_listeners, [](IPartyListener* l) { l->OnPartyChanged(); });
    }
}

Ogre::String cl_Party::GetMemberTag(const Ogre::String& characterId) const
{
    return XmlAttribute(FindMember(characterId), "tag");
}

void cl_Party::OnPathChanged()
{
    // Dropped first, so that a listener reading back does not reach into the old document.
    m_party = pugi::xml_node();
    TellListeners(m_listeners, [](IPartyListener* l) { l->OnPartyChanged(); });
}

void cl_Party::OnLoad(cl_GameState& gameState)
{
    // Without a document the handle becomes null, and the listeners are told all the same.
    m_party = gameState.GetDocument() ? gameState.GetPartyNode() : pugi::xml_node();
    TellListeners(m_listeners, [](IPartyListener* l) { l->OnPartyChanged(); });
}
