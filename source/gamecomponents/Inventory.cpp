/*
 * Edits each character's item list in place in the game state's XML, through a node handle that
 * OnLoad sets and that a reset or path change makes null; item edits do nothing while it is null.
 * Script commands are matched against a table, checked for their argument count and end in the
 * same public methods that other code calls. Listeners are told after the document has changed, so
 * one that reads back finds the new state. Icon tags take another path: they live in a map and
 * meet the document only in OnLoad and NotifyGameStateSaving.
 */
#include "gamecomponents/Inventory.h"

#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "common/Command.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/TellListeners.h"
#include "common/XmlHelpers.h"
#include "common/CommandArguments.h"
#include "gamecomponents/IInventoryListener.h"

#include "gamecomponents/StateElements.h"

namespace
{
// Logged as the place of the warnings from the helpers and handlers below, so they all appear
// under the command entry point.
constexpr const char* kWhere = "cl_Inventory::ExecuteCmd";

using stateelements::FindChild;

bool StringArg(cl_Command& command, int index, Ogre::String& out)
{
    return commandargs::String(command, index, out, kWhere);
}

/** The logic's parameter for the key; "" with a warning when the asset has no logic or the key is unknown. */
Ogre::String ParamOf(cl_Command& command, const cl_ItemAsset* asset, const Ogre::String& key)
{
    const cl_AssetLogic* logic = asset->GetLogic();
    const Ogre::String value = logic ? logic->GetParam(key) : Ogre::String();
    // A parameter that exists but is empty gets the same warning as a missing one; callers take ""
    // as "nothing to do".
    if (value.empty())
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': '%s' has no logic parameter '%s'.",
                    command.GetNameText(), asset->GetId().c_str(), key.c_str());
    return value;
}

void WarnCount(cl_Command& command)
{
    VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s' does not take %i arguments.", command.GetNameText(),
                command.GetArguments().GetCount());
}
} // namespace

// Both singletons must exist by now, as the class does not try to register again later.
cl_Inventory::cl_Inventory()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver("inventory", this);
}

// The singletons are looked up again because either may be gone by now; one that still lives must
// not keep a pointer to this object.
cl_Inventory::~cl_Inventory()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver("inventory");
}

void cl_Inventory::NotifyInventoryChanged()
{
    TellListeners(m_listeners, [](IInventoryListener* l) { l->OnInventoryChanged(); });
}

pugi::xml_node cl_Inventory::GetCharacterNode(const Ogre::String& characterId) const
{
    return FindChild(m_inventory, "character", "characterid", characterId);
}

pugi::xml_node cl_Inventory::FindItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    return FindChild(GetCharacterNode(characterId), "item", "itemid", itemId);
}

bool cl_Inventory::HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const
{
    return static_cast<bool>(FindItem(characterId, itemId));
}

void cl_Inventory::AddItem(const Ogre::String& characterId, const Ogre::String& itemId)
{
    if (!m_inventory || FindItem(characterId, itemId))
        return;
    pugi::xml_node character = GetCharacterNode(characterId);
    // A character gets its element with the first item, so a missing element just means nothing
    // was ever added.
    if (!character)
    {
        // Characters go before the "icontags" of the last save, as they were added.
        character = m_inventory.insert_child_before("character", XmlFirstElement(m_inventory, "icontags"));
        // pugixml inserts nothing and returns a null node when the reference node is null, which
        // is the case without "icontags"; the element is then appended at the end.
        if (!character)
            character = XmlAppendElement(m_inventory, "character");
        character.append_attribute("characterid").set_value(characterId.c_str());
    }
    stateelements::AppendWith(character, "item", "itemid", itemId);
    // Worked out once before the calls, so the listeners all get the same answer even if one of
    // them switches the current character.
    const bool current = characterId == m_currentCharacter;
    TellListeners(m_listeners, [&](IInventoryListener* l) { l->OnItemAdded(itemId, current); });
}

void cl_Inventory::RemoveItem(const Ogre::String& itemId, const Ogre::String& characterId)
{
    pugi::xml_node character = GetCharacterNode(characterId);
    pugi::xml_node item = FindChild(character, "item", "itemid", itemId);
    if (!item)
        return;
    // Only the item goes; the character's element stays, even when it is now empty, and is used
    // again by the next AddItem.
    character.remove_child(item);
    const bool current = characterId == m_currentCharacter;
    TellListeners(m_listeners, [&](IInventoryListener* l) { l->OnItemRemoved(itemId, current); });
}

void cl_Inventory::ClearInventory(const Ogre::String& characterId)
{
    pugi::xml_node character = GetCharacterNode(characterId);
    if (!character)
        return;
    // Fetches the first item anew each round, since a removed node cannot be used to step on to
    // the next. Listeners then get one OnInventoryChanged instead of an OnItemRemoved per item,
    // whichever character was cleared.
    while (pugi::xml_node item = XmlFirstElement(character, "item"))
        character.remove_child(item);
    NotifyInventoryChanged();
}

void cl_Inventory::SetItemIconTag(const Ogre::String& tag, const Ogre::String& itemId)
{
    // The tags are saved as elements named by the item id; any other id would break the save.
    if (!IsXmlName(itemId))
    {
        VREL_LOG(LOG_ERROR, "The icon tag of item '%s' is not kept: the id cannot name an XML element.",
                 itemId.c_str());
        return;
    }
    // No empty tag is stored, so "" from GetItemIconTag means "no tag" and a save writes no
    // element for it.
    if (tag.empty())
        m_iconTags.erase(itemId);
    else
        m_iconTags[itemId] = tag;
    // The tag is kept even for an item nobody carries; listeners hear of it only when the current
    // character holds the item.
    if (HasItem(m_currentCharacter, itemId))
        TellListeners(m_listeners, [&](IInventoryListener* l) { l->OnItemIconTagChanged(itemId); });
}

Ogre::String cl_Inventory::GetItemIconTag(const Ogre::String& itemId) const
{
    const auto it = m_iconTags.find(itemId);
    return it == m_iconTags.end() ? Ogre::String() : it->second;
}

void cl_Inventory::OnPathChanged()
{
    // Dropped before the listeners are told, so that one reading back does not reach into the old
    // document. The icon tags stay until the next OnLoad.
    m_inventory = pugi::xml_node();
    NotifyInventoryChanged();
}

void cl_Inventory::OnLoad(cl_GameState& gameState)
{
    m_inventory = gameState.GetDocument() ? gameState.GetInventoryNode() : pugi::xml_node();
    // Tags of the game before must not carry over into the loaded one.
    m_iconTags.clear();
    const pugi::xml_node tags = XmlFirstElement(m_inventory, "icontags");
    for (pugi::xml_node tag = XmlFirstElement(tags); tag; tag = XmlNextElement(tag))
    {
        const Ogre::String text = XmlText(tag);
        // The element's name is the item id and its text the tag: an element "lamp" with the text
        // "lit" gives m_iconTags["lamp"] = "lit". If a name occurs twice, the last one with text
        // wins.
        if (!text.empty())
            m_iconTags[tag.name()] = text;
    }
    NotifyInventoryChanged();
}

void cl_Inventory::NotifyGameStateSaving(cl_GameState& gameState)
{
    if (!m_inventory)
        return;
    pugi::xml_node tags = XmlFirstElement(m_inventory, "icontags");
    if (tags)
    {
        // The element is emptied and then written anew from the map, so tags erased since the last
        // save disappear and a second save does not double the rest.
        while (pugi::xml_node child = tags.first_child())
            tags.remove_child(child);
    }
    else
        tags = XmlAppendElement(m_inventory, "icontags");
    for (const auto& entry : m_iconTags)
        XmlAppendText(XmlAppendElement(tags, entry.first.c_str()), entry.second);
}

// The receiver "inventory" ----------------------------------------------------------

const cl_Inventory::st_CommandEntry cl_Inventory::ms_commands[] = {
    {"AddItem", &cl_Inventory::CmdAddItem, 1, 2},
    {"ClearInventory", &cl_Inventory::CmdClearInventory, 0, 1},
    {"RemoveItem", &cl_Inventory::CmdRemoveItem, 1, 2},
    {"SetItemIconTag", &cl_Inventory::CmdSetItemIconTag, 2, -1},
};

bool cl_Inventory::ExecuteCmd(cl_Command& command)
{
    const int count = command.GetArguments().GetCount();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (command.Name() != entry.name)
            continue;
        // With AddItem's limits of 1 and 2, a call with 3 arguments is refused. SetItemIconTag has
        // the maximum -1, so it takes 2 or more, and its handler reads just the first two.
        if (count < entry.minArguments || (entry.maxArguments >= 0 && count > entry.maxArguments))
        {
            WarnCount(command);
            return false;
        }
        return (this->*entry.handler)(command);
    }
    // An unknown command name fails without a warning from here.
    return false;
}

bool cl_Inventory::CmdAddItem(cl_Command& command)
{
    Ogre::String first, key;
    if (!StringArg(command, 0, first))
        return false;
    // With one argument, that is the item id itself, added without looking for an asset. With two,
    // the first names an asset and the second a parameter of its logic that holds the id to add:
    // "chest" and "loot" add "coin" if the chest's loot is "coin".
    if (command.GetArguments().GetCount() == 1)
    {
        AddItem(m_currentCharacter, first);
        return true;
    }
    if (!StringArg(command, 1, key))
        return false;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_ItemAsset* asset = pools ? pools->FindItem(first) : nullptr;
    if (!asset)
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': asset '%s' not found.", command.GetNameText(),
                    first.c_str());
        return false;
    }
    const Ogre::String itemId = ParamOf(command, asset, key);
    // ParamOf has already warned about an empty value; the command still counts as done.
    if (!itemId.empty())
        AddItem(m_currentCharacter, itemId);
    return true;
}

bool cl_Inventory::CmdClearInventory(cl_Command& command)
{
    // Stands unless an argument names another character.
    Ogre::String character = m_currentCharacter;
    if (command.GetArguments().GetCount() == 1 && !StringArg(command, 0, character))
        return false;
    ClearInventory(character);
    return true;
}

bool cl_Inventory::CmdRemoveItem(cl_Command& command)
{
    Ogre::String itemId, key;
    if (!StringArg(command, 0, itemId))
        return false;
    // With one argument the current character loses the item. With two, the first is still the
    // item to remove, unlike in CmdAddItem, and the second names the parameter of its logic that
    // holds the character's id.
    if (command.GetArguments().GetCount() == 1)
    {
        RemoveItem(itemId, m_currentCharacter);
        return true;
    }
    if (!StringArg(command, 1, key))
        return false;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_ItemAsset* item = pools ? static_cast<cl_ItemAsset*>(pools->GetItemPool().Find(itemId)) : nullptr;
    if (!item)
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': item '%s' not found.", command.GetNameText(),
                    itemId.c_str());
        return false;
    }
    const Ogre::String character = ParamOf(command, item, key);
    if (!character.empty())
        RemoveItem(itemId, character);
    return true;
}

bool cl_Inventory::CmdSetItemIconTag(cl_Command& command)
{
    Ogre::String itemId, tag;
    if (!StringArg(command, 0, itemId) || !StringArg(command, 1, tag))
        return false;
    // Scripts pass the item first, the method takes the tag first. Both are strings, so the
    // compiler would not notice a swap.
    SetItemIconTag(tag, itemId);
    return true;
}
