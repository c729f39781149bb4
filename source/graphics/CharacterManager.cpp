#include "graphics/CharacterManager.h"

#include "graphics/Character.h"

cl_CharacterManager::~cl_CharacterManager()
{
    RemoveAllCharacters();
}

void cl_CharacterManager::RemoveAllCharacters()
{
    std::map<Ogre::String, cl_Character*> characters;
    characters.swap(m_characters);
    for (auto& entry : characters)
        delete entry.second;
}

bool cl_CharacterManager::AddCharacter(cl_Character* character)
{
    if (!character)
        return false;
    if (!m_characters.emplace(character->GetCharacterId(), character).second)
    {
        delete character;
        return false;
    }
    return true;
}

cl_Character* cl_CharacterManager::FindCharacter(const Ogre::String& id) const
{
    const auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second;
}
