#include "gamecomponents/Party.h"

#include "assets/GameState.h"
#include "gamecomponents/IPartyListener.h"

#include "gamecomponents/StateElements.h"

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

template <typename Call>
void cl_Party::Tell(Call call)
{
    const std::list<IPartyListener*> listeners = m_listeners;
    for (IPartyListener* listener : listeners)
        call(listener);
}

TiXmlElement* cl_Party::FindMember(const Ogre::String& characterId) const
{
    return stateelements::FindChild(m_party, "member", "characterid", characterId);
}

bool cl_Party::IsMember(const Ogre::String& characterId) const
{
    return FindMember(characterId) != nullptr;
}

void cl_Party::AddMember(const Ogre::String& characterId)
{
    if (!m_party || FindMember(characterId))
        return;
    TiXmlElement member("member");
    member.SetAttribute("characterid", characterId.c_str());
    m_party->InsertEndChild(member);
    Tell([&](IPartyListener* l) { l->OnMemberAdded(characterId); });
}

bool cl_Party::RemoveMember(const Ogre::String& characterId)
{
    TiXmlElement* member = FindMember(characterId);
    if (!member)
        return false;
    m_party->RemoveChild(member);
    Tell([&](IPartyListener* l) { l->OnMemberRemoved(characterId); });
    return true;
}

void cl_Party::SetMemberTag(const Ogre::String& characterId, const Ogre::String& tag)
{
    if (!m_party)
        return;
    for (TiXmlElement* member = m_party->FirstChildElement("member"); member;
         member = member->NextSiblingElement("member"))
    {
        const char* id = member->Attribute("characterid");
        if (!id || characterId != id)
            continue;
        if (tag.empty())
            member->RemoveAttribute("tag");
        else
            member->SetAttribute("tag", tag.c_str());
        Tell([](IPartyListener* l) { l->OnPartyChanged(); });
    }
}

Ogre::String cl_Party::GetMemberTag(const Ogre::String& characterId) const
{
    const TiXmlElement* member = FindMember(characterId);
    const char* tag = member ? member->Attribute("tag") : nullptr;
    return tag ? tag : "";
}

void cl_Party::OnPathChanged()
{
    m_party = nullptr;
    Tell([](IPartyListener* l) { l->OnPartyChanged(); });
}

void cl_Party::OnLoad(cl_GameState& gameState)
{
    m_party = gameState.GetDocument() ? gameState.GetPartyNode() : nullptr;
    Tell([](IPartyListener* l) { l->OnPartyChanged(); });
}
