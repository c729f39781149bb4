/*
 * Keeps a topic's live title, sequence and active flag in the game-state element that
 * BindGameState fetches, apart from the members filled from the description. Until an element is
 * bound, the setters write nothing. Activation is announced to the owner's logic, whereas a choice
 * by the player goes to the topic's own chart.
 */
#include "assets/TopicAsset.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/TopicPool.h"
#include "common/XmlHelpers.h"

#include <OgreString.h>

void cl_TopicAsset::BindGameState(cl_GameState& gameState)
{
    m_stateElement = gameState.GetTopicState(GetId());
    cl_Asset::BindGameState(gameState);
}

Ogre::String cl_TopicAsset::GetTitleRef() const
{
    const char* value = XmlAttribute(m_stateElement, "titleref", nullptr);
    return value ? value : "";
}

void cl_TopicAsset::SetTitleRef(const Ogre::String& textId)
{
    if (m_stateElement)
        XmlSetAttribute(m_stateElement, "titleref", textId);
}

Ogre::String cl_TopicAsset::GetSequenceRef() const
{
    const char* value = XmlAttribute(m_stateElement, "sequenceref", nullptr);
    return value ? value : "";
}

void cl_TopicAsset::SetSequenceRef(const Ogre::String& sequenceId)
{
    if (m_stateElement)
        XmlSetAttribute(m_stateElement, "sequenceref", sequenceId);
}

bool cl_TopicAsset::IsActive() const
{
    return XmlAttributeBool(m_stateElement, "active", false);
}

void cl_TopicAsset::SetActive(bool active)
{
    if (m_stateElement)
        XmlSetAttribute(m_stateElement, "active", active ? "true" : "false");
    // The event does not depend on a change or on a bound state element: calling SetActive(true)
    // twice sends "character.TopicActivated" twice.
    cl_AssetLogic* ownerLogic = m_owner ? m_owner->GetLogic() : nullptr;
    if (!ownerLogic)
        return;
    ownerLogic->SendEvent(active ? "character.TopicActivated" : "character.TopicDeactivated",
                          &m_idArgument);
}

bool cl_TopicAsset::IsForCharacter(const Ogre::String& characterId) const
{
    // An empty value or "none" opens the topic to everyone; otherwise the ids must match exactly,
    // including case.
    return m_playerCharacter.empty() || m_playerCharacter == "none" ||
           m_playerCharacter == characterId;
}

void cl_TopicAsset::Choose()
{
    cl_AssetLogic* logic = GetLogic();
    if (logic && logic->HasChart())
        logic->SendEvent("choosen", nullptr);
}

cl_TopicAsset* cl_TopicAsset::GetParent() const
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || m_parent.empty() || m_parent == "none")
        return nullptr;
    return pools->GetTopicPool().FindTopic(m_parent);
}
