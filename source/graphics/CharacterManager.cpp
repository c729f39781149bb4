#include "graphics/CharacterManager.h"

#include "common/GameTime.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"

cl_CharacterManager::cl_CharacterManager()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetCharacterDirectory(this);
}

cl_CharacterManager::~cl_CharacterManager()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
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

void cl_CharacterManager::Update(float dt)
{
    for (const auto& entry : m_characters)
        entry.second->UpdateFocus();
}
