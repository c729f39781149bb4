#include "assets/TopicAsset.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "assets/TopicPool.h"

#include <OgreString.h>
#include <tinyxml.h>

void cl_TopicAsset::BindGameState(cl_GameState& gameState)
{
    m_stateElement = gameState.GetTopicState(GetId());
    cl_Asset::BindGameState(gameState);
}

Ogre::String cl_TopicAsset::GetTitleRef() const
{
    const char* value = m_stateElement ? m_stateElement->Attribute("titleref") : nullptr;
    return value ? value : "";
}

void cl_TopicAsset::SetTitleRef(const Ogre::String& textId)
{
    if (m_stateElement)
        m_stateElement->SetAttribute("titleref", textId.c_str());
}

Ogre::String cl_TopicAsset::GetSequenceRef() const
{
    const char* value = m_stateElement ? m_stateElement->Attribute("sequenceref") : nullptr;
    return value ? value : "";
}

void cl_TopicAsset::SetSequenceRef(const Ogre::String& sequenceId)
{
    if (m_stateElement)
        m_stateElement->SetAttribute("sequenceref", sequenceId.c_str());
}

bool cl_TopicAsset::IsActive() const
{
    const char* value = m_stateElement ? m_stateElement->Attribute("active") : nullptr;
    if (!value)
        return false;
    Ogre::String text = value;
    Ogre::StringUtil::toLowerCase(text);
    return text == "true";
}

void cl_TopicAsset::SetActive(bool active)
{
    if (m_stateElement)
        m_stateElement->SetAttribute("active", active ? "true" : "false");
    cl_AssetLogic* ownerLogic = m_owner ? m_owner->GetLogic() : nullptr;
    if (!ownerLogic)
        return;
    ownerLogic->SendEvent(active ? "character.TopicActivated" : "character.TopicDeactivated",
                          &m_idArgument);
}

bool cl_TopicAsset::IsForCharacter(const Ogre::String& characterId) const
{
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
