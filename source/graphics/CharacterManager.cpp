/*
 * Stores character descriptions by id, builds characters from them on demand and keeps them in
 * step with the game state. Parse files a copy of each description; LoadCharacter later finds it,
 * MakeCharacter builds the character through cl_CharacterLoader, and ApplySavedState gives it its
 * saved or reset state. m_owned holds the characters built here, while m_characters is the lookup
 * table and can also list characters added from outside. Characters may borrow another one's
 * puppet, so removal takes borrowers before owners. A character removed while a trigger script
 * runs is parked in m_removed until the next Update.
 */
#include "graphics/CharacterManager.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "common/FileHelpers.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterLoader.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetEventTrigger.h"

#include <vector>

namespace
{
constexpr const char* kSectionName = "character";
constexpr const char* kReceiverName = "charactermanager";
constexpr const char* kStateName = "charactermanager";
constexpr unsigned kCharacterQueryFlags = 2;
} // namespace

cl_CharacterManager::cl_CharacterManager()
{
    // Each service is optional: the manager signs up with those that exist at this moment and does
    // not try again later.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(kReceiverName, this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser(kSectionName, this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
    {
        state->AddListener(this);
        // Made after a game state was loaded: its element counts as loaded.
        if (state->GetDocument())
            OnLoad(*state);
    }
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetCharacterDirectory(this);
}

cl_CharacterManager::~cl_CharacterManager()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser(kSectionName, this);
    RemoveAllCharacters();
    // With a script running, RemoveAllCharacters has only parked the characters. No further Update
    // will empty the list, so it is done here.
    m_removed.clear();
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver(kReceiverName);
    // Withdrawn after the characters are gone, and only if it is still this manager, so a
    // directory set by someone else stays.
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr(); game && game->GetCharacterDirectory() == this)
        game->SetCharacterDirectory(nullptr);
}

// -------------------------------------------------------------------------------------------------
// Chapter data

void cl_CharacterManager::Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool reload)
{
    const Ogre::String id = XmlAttribute(element, "assetref");
    if (!element.attribute("assetref"))
        return;
    // The element belongs to the caller's document, so a deep copy is kept. Storing it destroys
    // the former copy for this id, and nodes obtained earlier from GetDescription become invalid
    // with it.
    auto copy = std::make_unique<pugi::xml_document>();
    copy->append_copy(element);
    m_descriptions[id] = std::move(copy);
    // The latest group wins: a character parsed from group A and then from B goes when B is
    // unloaded, not A.
    m_groups[id] = resourceGroup;
    cl_Character* character = reload ? FindCharacter(id) : nullptr;
    // A reload touches a character that is already loaded and owned here. One merely listed
    // through AddCharacter is left alone, and one not loaded yet will use the new description when
    // its turn comes.
    if (character && m_owned.count(id))
    {
        character->Reset();
        cl_CharacterLoader::Reload(GetDescription(id), character);
    }
}

void cl_CharacterManager::UnloadGroup(const Ogre::String& resourceGroup)
{
    // The ids are collected first because erasing from m_groups while walking it would invalidate
    // the iterator.
    std::vector<Ogre::String> ids;
    for (const auto& entry : m_groups)
    {
        if (entry.second == resourceGroup)
            ids.push_back(entry.first);
    }
    for (const Ogre::String& id : ids)
    {
        // This can also take borrowers that belong to other groups. Their descriptions stay, so
        // they can be loaded again later.
        RemoveCharacter(id);
        m_descriptions.erase(id);
        m_groups.erase(id);
    }
}

pugi::xml_node cl_CharacterManager::GetDescription(const Ogre::String& id) const
{
    const auto found = m_descriptions.find(id);
    return found == m_descriptions.end() ? pugi::xml_node() : found->second->document_element();
}

// -------------------------------------------------------------------------------------------------
// Loading and removing

cl_Character* cl_CharacterManager::LoadCharacter(const Ogre::String& id)
{
    if (cl_Character* loaded = FindCharacter(id))
        return loaded;
    VREL_LOG(LOG_CHARACTER | LOG_INFO, "Loading character '%s'...", id.c_str());
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->TickWhileLoading();
    const auto found = m_descriptions.find(id);
    if (found == m_descriptions.end())
        return nullptr;
    const pugi::xml_node description = found->second->document_element();
    // Parse checks just that "assetref" exists, so the tag name and an empty value are tested
    // here.
    if (Ogre::String(description.name()) != kSectionName || !*XmlAttribute(description, "assetref"))
    {
        LOG_E("Couldn't load character from xml - character node including 'assetref' expected.");
        return nullptr;
    }
    return MakeCharacter(id, description);
}

cl_Character* cl_CharacterManager::MakeCharacter(const Ogre::String& id, pugi::xml_node description)
{
    const pugi::xml_node puppet = description.child("puppet");
    const Ogre::String external = XmlAttribute(puppet, "external");
    std::unique_ptr<cl_Character> character;
    if (!external.empty())
    {
        // A character naming itself, or one that names it back, would load for ever.
        cl_Character* owner = nullptr;
        if (m_loading.insert(id).second)
        {
            // m_loading holds the ids whose owners are being looked for. If A names B and B names
            // A, loading A enters A, loading B enters B and finds A there, so B fails and then A
            // does too. A character naming itself is caught at once.
            owner = m_loading.count(external) ? nullptr : LoadCharacter(external);
            m_loading.erase(id);
        }
        if (!owner || !owner->GetPuppet())
        {
            LOG_E("Couldn't retrieve external puppet. (character '%s', external '%s')", id.c_str(), external.c_str());
            return nullptr;
        }
        // The puppet is the owner's, already built, so this description's own "puppet" element is
        // not read into it.
        character = std::make_unique<cl_Character>(m_sceneManager, owner->GetPuppet(), id);
    }
    else
    {
        character = std::make_unique<cl_Character>(m_sceneManager, id);
        if (puppet && character->GetPuppet())
            character->GetPuppet()->FromXml(puppet);
    }
    // Until this succeeds the character is in neither map, so a failure destroys it and leaves no
    // trace in the manager.
    if (!cl_CharacterLoader::Load(description, character.get()))
    {
        LOG_E("Loading Character failed! (character '%s')", id.c_str());
        return nullptr;
    }
    cl_Character* made = character.get();
    m_owned[id] = std::move(character);
    m_characters[id] = made;
    made->SetNavmesh(m_navmesh);
    made->SetQueryFlags(kCharacterQueryFlags);
    ApplySavedState(id, made);
    return made;
}

void cl_CharacterManager::ApplySavedState(const Ogre::String& id, cl_Character* character)
{
    // Without a state element the character stays as it was built. With one, a character that has
    // no entry in it is reset.
    if (!m_state)
        return;
    // The id serves as an element name in the save, so one that is not a valid XML name is treated
    // as not saved, matching NotifyGameStateSaving.
    const pugi::xml_node saved = IsXmlName(id) ? m_state.child(id.c_str()) : pugi::xml_node();
    if (saved)
        character->LoadState(saved);
    else
        character->Reset();
}

void cl_CharacterManager::LoadAllCharacters()
{
    // Loading one character may load its puppet's owner too; when the loop reaches that owner,
    // LoadCharacter returns the existing one. A failed character does not stop the others.
    for (const auto& entry : m_descriptions)
        LoadCharacter(entry.first);
}

void cl_CharacterManager::RemoveAllCharacters()
{
    // Borrowers first: each leaves while the puppet it stands on is still there.
    std::vector<Ogre::String> borrowers;
    std::vector<Ogre::String> owners;
    for (const auto& entry : m_owned)
        (entry.second->IsPuppetBorrowed() ? borrowers : owners).push_back(entry.first);
    for (const Ogre::String& id : borrowers)
        RemoveCharacter(id);
    for (const Ogre::String& id : owners)
        RemoveCharacter(id);
}

void cl_CharacterManager::RemoveCharacter(const Ogre::String& id)
{
    const auto found = m_owned.find(id);
    if (found == m_owned.end())
        return;
    // Borrowers are found by comparing puppets, not names, which covers chains: if A borrows from
    // B and B from C, all three stand on C's puppet, so removing C removes A and B. Removing B
    // leaves A, since B owns no puppet. The ids are gathered first because DestroyCharacter
    // changes m_owned.
    const cl_Puppet* puppet = found->second->GetPuppet();
    if (!found->second->IsPuppetBorrowed())
    {
        std::vector<Ogre::String> borrowers;
        for (const auto& entry : m_owned)
        {
            if (entry.first != id && entry.second->IsPuppetBorrowed() && entry.second->GetPuppet() == puppet)
                borrowers.push_back(entry.first);
        }
        for (const Ogre::String& borrower : borrowers)
            DestroyCharacter(borrower);
    }
    DestroyCharacter(id);
}

void cl_CharacterManager::DestroyCharacter(const Ogre::String& id)
{
    const auto found = m_owned.find(id);
    if (found == m_owned.end())
        return;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    if (game && game->GetCurrentCharacter() == found->second.get())
        game->SetCurrentCharacter("");
    // Both maps forget the character before it is destroyed, so nothing can look it up meanwhile.
    // The id is free at once, even if the old character is parked below.
    std::unique_ptr<cl_Character> character = std::move(found->second);
    m_owned.erase(found);
    m_characters.erase(id);
    if (cl_PuppetEventTrigger::IsRunningScript())
    {
        // The running script may be one of this character's: it goes once the script has returned.
        character->SetActive(false);
        m_removed.push_back(std::move(character));
    }
}

void cl_CharacterManager::AddCharacter(const Ogre::String& id, cl_Character* character)
{
    // Listed for lookup but not owned: saving, navmesh changes and removal go through m_owned and
    // pass it by.
    m_characters[id] = character;
}

cl_Character* cl_CharacterManager::FindCharacter(const Ogre::String& id)
{
    const auto found = m_characters.find(id);
    return found == m_characters.end() ? nullptr : found->second;
}

cl_Character* cl_CharacterManager::GetCharacter(const Ogre::String& name)
{
    // A name without an entry is taken as an id. A mapped name whose character is not loaded gives
    // null; the name itself is not tried then.
    const auto mapped = m_speakers.find(name);
    return FindCharacter(mapped == m_speakers.end() ? name : mapped->second);
}

IStageCharacter* cl_CharacterManager::FindStageCharacter(const Ogre::String& id)
{
    return FindCharacter(id);
}

// -------------------------------------------------------------------------------------------------
// Scenes

void cl_CharacterManager::SpawnCharacter(const Ogre::String& id, const Ogre::String& location)
{
    cl_Character* character = LoadCharacter(id);
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (!character || !scene)
        return;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (cl_ItemAsset* asset = pools ? pools->FindItem(id) : nullptr)
    {
        character->SetVisualState(asset->GetVisualisation());
        const Ogre::String current = asset->GetCurrentScene();
        // Only an item without a scene is placed in the current one; a scene already recorded
        // stays.
        if ((current.empty() || current == "none") && scene->GetAsset())
            asset->SetCurrentScene(scene->GetAsset()->GetId());
    }
    // A puppet already active keeps its place. That includes a shared puppet activated through
    // another character.
    if (!character->GetPuppet() || !character->GetPuppet()->IsActive())
    {
        character->SetLocation(location);
        character->SetActive(true);
    }
}

void cl_CharacterManager::DeactivateCharacter(const Ogre::String& id)
{
    cl_Character* character = FindCharacter(id);
    if (!character)
        return;
    character->SetLocation(st_NodePlacement());
    character->SetActive(false);
}

void cl_CharacterManager::DeactivateAllCharacters()
{
    for (const auto& entry : m_owned)
        DeactivateCharacter(entry.first);
}

void cl_CharacterManager::SetNavMesh(cl_Navmesh* navmesh)
{
    // Kept for characters made later, which get it in MakeCharacter.
    m_navmesh = navmesh;
    for (const auto& entry : m_owned)
        entry.second->SetNavmesh(navmesh);
}

int cl_CharacterManager::GetActiveCharacters(std::list<cl_Character*>& characters) const
{
    for (const auto& entry : m_characters)
    {
        // Activity is read from the puppet, so characters sharing an active one are all listed.
        // The list is added to, not cleared, and the result is its whole length: two entries
        // beforehand and three active characters give 5.
        if (entry.second && entry.second->GetPuppet() && entry.second->GetPuppet()->IsActive())
            characters.push_back(entry.second);
    }
    return static_cast<int>(characters.size());
}

void cl_CharacterManager::LoadSceneIncludes(pugi::xml_node element)
{
    for (pugi::xml_node include = XmlFirstElement(element, "include"); include;
         include = XmlNextElement(include, "include"))
    {
        const Ogre::String file = XmlAttribute(include, "charfile");
        if (file.empty())
            continue;
        pugi::xml_document document;
        if (!LoadXmlFromGameData(file, document))
        {
            LOG_W("The character include '%s' couldn't be read.", file.c_str());
            continue;
        }
        // The first match in document order is used, at whatever depth; further characters in the
        // same file are ignored.
        const pugi::xml_node description = document.find_node([](const pugi::xml_node& node) {
            return node.type() == pugi::node_element && Ogre::String(node.name()) == kSectionName &&
                   *XmlAttribute(node, "assetref");
        });
        if (!description)
        {
            LOG_W("The character include '%s' holds no character with an 'assetref'.", file.c_str());
            continue;
        }
        const Ogre::String id = XmlAttribute(description, "assetref");
        cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
        const uint32_t start = clock ? clock->GetTimerMilliseconds() : 0;
        // A character not loaded yet is first built from its stored description, then the include
        // is laid on top. An id with neither a character nor a description is skipped. The
        // include's document lives for this pass alone and is not kept as a description.
        if (cl_Character* character = LoadCharacter(id))
            cl_CharacterLoader::Extend(character, description);
        // Unsigned subtraction survives a wrap of the timer: a start of 4294967290 and an end of
        // 10 give 16. Without a clock both are 0.
        const uint32_t end = clock ? clock->GetTimerMilliseconds() : 0;
        VREL_LOG(LOG_INFO, "Loading skeleton for %s took %i ms", id.c_str(), static_cast<int>(end - start));
    }
}

void cl_CharacterManager::Update(float dt)
{
    // Destroys the characters DestroyCharacter parked while a script was running.
    m_removed.clear();
    // An active character ticks itself; an inactive one still ends a focus it cannot reach.
    for (const auto& entry : m_characters)
    {
        if (!entry.second->IsActive())
            entry.second->UpdateFocus();
    }
}

// -------------------------------------------------------------------------------------------------
// Game state

void cl_CharacterManager::OnReset()
{
    // The node points into the game state's document, so it is let go here. Until the next OnLoad,
    // new characters stay as built and saving is refused.
    m_state = pugi::xml_node();
}

void cl_CharacterManager::OnLoad(cl_GameState& gameState)
{
    pugi::xml_node root = gameState.GetDocument();
    m_state = XmlFirstElement(root, kStateName);
    // A save without this element gets an empty one, in which no character has an entry, so each
    // owned character is reset below.
    if (!m_state)
        m_state = XmlAppendElement(root, kStateName);
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    for (const auto& entry : m_owned)
    {
        cl_Character* character = entry.second.get();
        ApplySavedState(entry.first, character);
        cl_ItemAsset* asset = pools ? pools->FindItem(entry.first) : nullptr;
        // Applied after the saved state, so for an active character the item's visualisation has
        // the last word.
        if (asset && character->GetPuppet() && character->GetPuppet()->IsActive())
            character->SetVisualState(asset->GetVisualisation());
    }
    ReadSpeakerMap();
}

void cl_CharacterManager::ReadSpeakerMap()
{
    // The map belongs to the loaded state, so old entries go even when the new state has none. If
    // a speaker appears twice, the later entry wins.
    m_speakers.clear();
    const pugi::xml_node map = XmlFirstElement(m_state, "speakermap");
    for (pugi::xml_node entry = XmlFirstElement(map, "entry"); entry; entry = XmlNextElement(entry, "entry"))
    {
        if (entry.attribute("speaker") && entry.attribute("char"))
            m_speakers[XmlAttribute(entry, "speaker")] = XmlAttribute(entry, "char");
    }
}

void cl_CharacterManager::NotifyGameStateSaving(cl_GameState&)
{
    if (!m_state)
    {
        LOG_E("CharacterManager could not save because it has no gamestate to save to.");
        return;
    }
    for (const auto& entry : m_owned)
    {
        if (!IsXmlName(entry.first))
        {
            LOG_E("The character '%s' has a name no save can hold; its state is not saved.", entry.first.c_str());
            continue;
        }
        pugi::xml_node child = m_state.child(entry.first.c_str());
        // An existing entry is reused instead of adding a second one. Entries of characters not
        // loaded now are left untouched, so ApplySavedState still finds them when those characters
        // are loaded later.
        entry.second->SaveState(child ? child : m_state.append_child(entry.first.c_str()));
    }
    // The map is written anew, so speakers no longer mapped do not linger. In a first save there
    // is nothing to remove, and removing an empty node does nothing.
    m_state.remove_child(XmlFirstElement(m_state, "speakermap"));
    pugi::xml_node map = XmlAppendElement(m_state, "speakermap");
    for (const auto& speaker : m_speakers)
    {
        pugi::xml_node entry = XmlAppendElement(map, "entry");
        XmlSetAttribute(entry, "speaker", speaker.first);
        XmlSetAttribute(entry, "char", speaker.second);
    }
}
