#include "graphics/CharacterManager.h"

#include "common/GameTime.h"
#include "common/VreldataLoader.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/puppet/Puppet.h"

#include "common/XmlHelpers.h"

namespace
{
constexpr const char* SECTION_NAME = "character";
}

cl_CharacterManager::cl_CharacterManager()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetCharacterDirectory(this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser(SECTION_NAME, this);
}

cl_CharacterManager::~cl_CharacterManager()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser(SECTION_NAME, this);
    RemoveAllCharacters();
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr(); game && game->GetCharacterDirectory() == this)
        game->SetCharacterDirectory(nullptr);
}

void cl_CharacterManager::Parse(pugi::xml_node element, const Ogre::String&, bool unload)
{
    const Ogre::String id = unload ? "" : XmlAttribute(element, "assetref");
    if (!id.empty())
        m_sectionIds.insert(id);
}

void cl_CharacterManager::LoadAllCharacters()
{
    for (const Ogre::String& id : m_sectionIds)
    {
        if (m_characters.count(id))
            continue;
        auto& owned = m_owned[id];
        owned = std::make_unique<cl_Character>(id);
        m_characters[id] = owned.get();
    }
}

void cl_CharacterManager::RemoveAllCharacters()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    for (auto& entry : m_owned)
    {
        // Nothing may keep controlling a character that is gone.
        if (game && game->GetCurrentCharacter() == entry.second.get())
            game->SetCurrentCharacter("");
        m_characters.erase(entry.first);
    }
    m_owned.clear();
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

void cl_CharacterManager::Update(float dt)
{
    for (const auto& entry : m_characters)
        entry.second->UpdateFocus();
}

void cl_CharacterManager::GetActiveCharacters(std::list<cl_Character*>& characters) const
{
    for (const auto& entry : m_characters)
    {
        if (entry.second && entry.second->GetPuppet() && entry.second->GetPuppet()->IsActive())
            characters.push_back(entry.second);
    }
}
