#include "graphics/CharacterManager.h"

#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/puppet/Puppet.h"

cl_CharacterManager::cl_CharacterManager()
{
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetCharacterDirectory(this);
}

cl_CharacterManager::~cl_CharacterManager()
{
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr(); game && game->GetCharacterDirectory() == this)
        game->SetCharacterDirectory(nullptr);
}

void cl_CharacterManager::AddCharacter(const Ogre::String& id, cl_Character* character)
{
    m_characters[id] = character;
}

cl_Character* cl_CharacterManager::FindCharacter(const Ogre::String& id)
{
    const auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : found->second;
}

void cl_CharacterManager::GetActiveCharacters(std::list<cl_Character*>& characters) const
{
    for (const auto& entry : m_characters)
    {
        if (entry.second && entry.second->GetPuppet() && entry.second->GetPuppet()->IsActive())
            characters.push_back(entry.second);
    }
}
