#include "graphics/CharacterManager.h"

#include "assets/GameState.h"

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

cl_Character* cl_CharacterManager::GetCharacter(const Ogre::String& name)
{
    Ogre::String id = name;
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    const pugi::xml_node map =
        state ? state->GetDocument().child("charactermanager").child("speakermap") : pugi::xml_node();
    for (pugi::xml_node entry : map.children("entry"))
        if (name == entry.attribute("speaker").value() && entry.attribute("char"))
        {
            id = entry.attribute("char").value();
            break;
        }
    return FindCharacter(id);
}
