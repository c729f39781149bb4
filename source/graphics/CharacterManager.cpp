#include "graphics/CharacterManager.h"

#include "graphics/Character.h"
#include "gamecomponents/GameComponents.h"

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

IStageCharacter* cl_CharacterManager::FindStageCharacter(const Ogre::String& id)
{
    return FindCharacter(id);
}
