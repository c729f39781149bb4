// The receiver "poolmanager": its table of commands and their handlers.
#include "assets/PoolManager.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/CutscenePool.h"
#include "assets/GameState.h"
#include "assets/ItemPool.h"
#include "assets/MinigamePool.h"
#include "assets/ScenePool.h"
#include "assets/sequences/SequencePool.h"
#include "assets/SpokentextPool.h"
#include "assets/TaskPool.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/ArgumentXml.h"
#include "common/Command.h"
#include "common/CommandArguments.h"
#include "common/GameTime.h"
#include "common/IDataLoadListener.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace
{
using commandargs::ArgCount;
using commandargs::StringArg;

// The result may be null for an argument that was not given, so a handler either tests it, as
// DelayArg does, or reads only indexes below its minimum in ms_commands.
const cl_Argument* Arg(const cl_Command& command, int index)
{
    return command.GetArguments().Get(index);
}

/** The asset id bound to the key in the asset's logic; "" without a logic or for an unknown key. */
Ogre::String ResolveKey(const cl_Asset* asset, const Ogre::String& key)
{
    const cl_AssetLogic* logic = asset ? asset->GetLogic() : nullptr;
    return logic ? logic->GetParam(key) : Ogre::String();
}

// Reads a delay leniently: a double or an int is taken as a float, while an absent argument or one
// of another type counts as 0. The number 2.5 gives 2.5f, the string "2.5" gives 0.0f.
float DelayArg(const cl_Command& command, int index)
{
    const cl_Argument* argument = Arg(command, index);
    if (!argument)
        return 0.0f;
    if (argument->GetType() == cl_Argument::TYPE_DOUBLE || argument->GetType() == cl_Argument::TYPE_INT)
        return static_cast<float>(argument->GetDouble());
    return 0.0f;
}

// Logs under the name of ExecuteCmd rather than its own, so that the warning points to the command
// being run.
void WarnNoLogic(const cl_Command& command, const Ogre::String& id)
{
    VREL_LOG_AT(LOG_WARNING, "cl_PoolManager::ExecuteCmd",
                "Command '%s' needs an asset with a logic; '%s' has none.", command.GetNameText(),
                id.c_str());
}

/** The asset when it has a logic; null (with the warning for a found asset) otherwise. */
template <typename T>
T* WithLogic(T* asset, const cl_Command& command)
{
    // A null asset passes straight through without a warning; only an asset that was found but has
    // no logic is reported. The template keeps the caller's type, so the result still offers the
    // item, character or topic methods.
    if (asset && !asset->GetLogic())
    {
        WarnNoLogic(command, asset->GetId());
        return nullptr;
    }
    return asset;
}

/**
 * The item that argument 0 names and the one that its key in argument 1
 * names, both with logic: the two sides of a cross-referenced interaction.
 * False, with the missing logic warned about, when either is not there.
 */
bool FindLinkedItems(const cl_PoolManager& pools, const cl_Command& command, cl_ItemAsset*& first,
                     cl_ItemAsset*& second)
{
    // The key is looked up in the logic of the first item, so the first must be resolved before
    // the second can be. When this returns false, first may already be set while second is null,
    // so callers go by the return value.
    first = WithLogic(pools.FindItem(StringArg(command, 0)), command);
    second = first ? WithLogic(pools.FindItem(ResolveKey(first, StringArg(command, 1))), command) : nullptr;
    return second != nullptr;
}
} // namespace

// Each entry holds the command name, its handler and the least number of arguments. The minimum is
// what lets handlers read those arguments unchecked, so it must not drop below the highest index a
// handler dereferences plus one. Further arguments are not rejected here: optional ones are left
// to the handler.
const cl_PoolManager::st_CommandEntry cl_PoolManager::ms_commands[] = {
    {"AddItemToInteractionList", &cl_PoolManager::CmdAddItemToInteractionList, 3},
    {"AddItemToInteractionListCrossreferenced",
     &cl_PoolManager::CmdAddItemToInteractionListCrossreferenced, 3},
    {"ClearInteractionList", &cl_PoolManager::CmdClearInteractionList, 1},
    {"GetActiveSubTopicCount", &cl_PoolManager::CmdGetActiveSubTopicCount, 3},
    {"GetCurrentSceneOfCharacter", &cl_PoolManager::CmdGetCurrentSceneOfCharacter, 1},
    {"RemoveItemFromInteractionList", &cl_PoolManager::CmdRemoveItemFromInteractionList, 2},
    {"RemoveItemFromInteractionListCrossreferenced",
     &cl_PoolManager::CmdRemoveItemFromInteractionListCrossreferenced, 2},
    {"GetAsset", &cl_PoolManager::CmdGetAsset, 1},
    {"GetTaggedAssets", &cl_PoolManager::CmdGetTaggedAssets, 1},
    {"SendToAsset", &cl_PoolManager::CmdSendToAsset, 2},
    {"SendToAssetDelayed", &cl_PoolManager::CmdSendToAssetDelayed, 4},
    {"SendToAssetDelayedOnce", &cl_PoolManager::CmdSendToAssetDelayedOnce, 4},
    {"SetAsset", &cl_PoolManager::CmdSetAsset, 2},
    {"SetCurrentCharacterName", &cl_PoolManager::CmdSetCurrentCharacterName, 2},
    {"SetCurrentMouseOverText", &cl_PoolManager::CmdSetCurrentMouseOverText, 4},
    {"SetCurrentMouseOverTextCrossreferenced",
     &cl_PoolManager::CmdSetCurrentMouseOverTextCrossreferenced, 4},
    {"SetCurrentSceneOfCharacter", &cl_PoolManager::CmdSetCurrentSceneOfCharacter, 2},
    {"SetInteractionFlags", &cl_PoolManager::CmdSetInteractionFlags, 2},
    {"SetInteractionMode", &cl_PoolManager::CmdSetInteractionMode, 2},
    {"SetInteractionSequence", &cl_PoolManager::CmdSetInteractionSequence, 3},
    {"SetNotAllowedInteractionSequence", &cl_PoolManager::CmdSetNotAllowedInteractionSequence, 2},
    {"SetTopicActive", &cl_PoolManager::CmdSetTopicActive, 2},
    {"SetTopicSequence", &cl_PoolManager::CmdSetTopicSequence, 2},
    {"SetTopicTitle", &cl_PoolManager::CmdSetTopicTitle, 2},
    {"SetUsedByInteractionSequence", &cl_PoolManager::CmdSetUsedByInteractionSequence, 3},
    {"SetUsedByInteractionSequenceCrossreferenced",
     &cl_PoolManager::CmdSetUsedByInteractionSequenceCrossreferenced, 3},
    {"SetNoTopicSequence", &cl_PoolManager::CmdSetNoTopicSequence, 2},
    {"GetParam", &cl_PoolManager::CmdGetParam, 2},
    {"AssetInState", &cl_PoolManager::CmdAssetInState, 2},
    {"GetAssetType", &cl_PoolManager::CmdGetAssetType, 1},
};

// Walks the table from the top and runs the first entry with the same name; the match is exact,
// including case. The result is the handler's own, except that an unknown name or too few
// arguments gives false without running any handler.
bool cl_PoolManager::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name != entry.name)
            continue;
        // For example SetAsset has a minimum of 2: with one argument 1 < 2 holds, so it is refused
        // with a warning, while two or more arguments reach the handler.
        if (ArgCount(command) < entry.minArguments)
        {
            LOG_W("Command '%s' needs at least %i arguments but got %i.", entry.name,
                  entry.minArguments, ArgCount(command));
            return false;
        }
        return (this->*entry.handler)(command);
    }
    LOG_W("Received unknown command '%s'.", command.GetNameText());
    return false;
}

// Interaction lists ---------------------------------------------------------

bool cl_PoolManager::CmdAddItemToInteractionList(cl_Command& command)
{
    cl_ItemAsset* asset = WithLogic(FindItem(StringArg(command, 0)), command);
    if (!asset)
        return true;
    // Argument 1 is a key of this asset's logic and becomes an asset id here; argument 2 is the
    // condition and is passed on as written. An unknown key is not caught: the list is then given
    // an empty id.
    asset->GetLogic()->AddInteractionItem(ResolveKey(asset, StringArg(command, 1)),
                                          StringArg(command, 2));
    return true;
}

// Enters each of the two items in the other's list under the same condition. Both need a logic,
// since each keeps its own list, and FindLinkedItems checks both before either list is changed, so
// there is no one-sided entry.
bool cl_PoolManager::CmdAddItemToInteractionListCrossreferenced(cl_Command& command)
{
    cl_ItemAsset *first, *second;
    if (!FindLinkedItems(*this, command, first, second))
        return true;
    const Ogre::String firstId = StringArg(command, 0);
    const Ogre::String condition = StringArg(command, 2);
    first->GetLogic()->AddInteractionItem(second->GetId(), condition);
    second->GetLogic()->AddInteractionItem(firstId, condition);
    return true;
}

// Looks among the items first and among the characters only when no item has the id. Unlike the
// other list commands it says nothing when the asset or its logic is absent.
bool cl_PoolManager::CmdClearInteractionList(cl_Command& command)
{
    const Ogre::String id = StringArg(command, 0);
    cl_Asset* asset = m_items->Find(id);
    if (!asset)
        asset = m_characters->Find(id);
    if (asset && asset->GetLogic())
        asset->GetLogic()->ClearInteractionList();
    return true;
}

bool cl_PoolManager::CmdRemoveItemFromInteractionList(cl_Command& command)
{
    cl_ItemAsset* asset = WithLogic(FindItem(StringArg(command, 0)), command);
    if (!asset)
        return true;
    // The condition is optional, which is why the table asks for two arguments only. It is read
    // when there are exactly three; otherwise an empty condition is passed on.
    const Ogre::String condition = ArgCount(command) == 3 ? StringArg(command, 2) : "";
    asset->GetLogic()->RemoveInteractionItem(ResolveKey(asset, StringArg(command, 1)), condition);
    return true;
}

// The counterpart of the cross-referenced add: takes each item out of the other's list with the
// same condition, and only when both have a logic.
bool cl_PoolManager::CmdRemoveItemFromInteractionListCrossreferenced(cl_Command& command)
{
    cl_ItemAsset *first, *second;
    if (!FindLinkedItems(*this, command, first, second))
        return true;
    const Ogre::String firstId = StringArg(command, 0);
    const Ogre::String condition = ArgCount(command) == 3 ? StringArg(command, 2) : "";
    first->GetLogic()->RemoveInteractionItem(second->GetId(), condition);
    second->GetLogic()->RemoveInteractionItem(firstId, condition);
    return true;
}

// Queries ---------------------------------------------------------------------

bool cl_PoolManager::CmdGetActiveSubTopicCount(cl_Command& command)
{
    // The result is set to -1 before any lookup, so every early return below leaves -1 as the
    // answer. A caller can tell that from 0, a character with no active sub-topics.
    cl_Argument* result = command.GetResults().Get(-1);
    result->SetInt(-1);
    cl_Asset* asset = FindAsset(StringArg(command, 0));
    if (!asset || !asset->GetLogic())
        return true;
    // The character and the topic are both named by keys in the logic of the asset from argument
    // 0, not by their ids.
    const Ogre::String characterId = ResolveKey(asset, StringArg(command, 1));
    // The cast gives null both for an unknown id and for an asset that is no cl_CharacterAsset, so
    // both end in the same error.
    cl_CharacterAsset* character = dynamic_cast<cl_CharacterAsset*>(m_characters->Find(characterId));
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, "cl_PoolManager::ExecuteCmd", "character with id '%s' not found",
                    characterId.c_str());
        return true;
    }
    const Ogre::String topicKey = StringArg(command, 2);
    // An empty topic key means no parent topic: the character is then asked with a null topic.
    const cl_TopicAsset* topic =
        topicKey.empty() ? nullptr : m_topics->FindTopic(ResolveKey(asset, topicKey));
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    // Without a game state the current character is taken as empty instead of failing the query.
    const Ogre::String current = gameState ? gameState->GetCurrentCharacter() : Ogre::String();
    result->SetInt(character->CountActiveSubTopics(current, topic));
    return true;
}

// The character pool is searched, but the cast is to cl_ItemAsset, the type through which the
// scene is read. Without such a character the answer is the string "none", so there is a result in
// both cases.
bool cl_PoolManager::CmdGetCurrentSceneOfCharacter(cl_Command& command)
{
    const cl_ItemAsset* character =
        dynamic_cast<const cl_ItemAsset*>(m_characters->Find(StringArg(command, 0)));
    command.GetResults().Get(-1)->SetString(character ? character->GetCurrentScene() : "none");
    return true;
}

bool cl_PoolManager::CmdGetAsset(cl_Command& command)
{
    const Ogre::String id = StringArg(command, 0);
    cl_Asset* asset = FindAsset(id);
    if (!asset)
    {
        VREL_LOG_AT(LOG_ERROR, "cl_PoolManager::ExecuteCmd", "Asset '%s' not found.", id.c_str());
        return true;
    }
    // The XML is written by the pool the asset belongs to; an asset without a pool is written by
    // the item pool. An unknown asset has already returned above with an error and no result.
    cl_AssetPool* pool = asset->GetPool() ? asset->GetPool() : m_items.get();
    command.GetResults().Get(-1)->SetString(pool->GetAssetXml(asset));
    return true;
}

bool cl_PoolManager::CmdGetTaggedAssets(cl_Command& command)
{
    // Ids the caller passes in argument 1 are placed in the list before the tag lookup, so they
    // can become part of the result. From a table only the values count, not the keys; entries
    // that are not strings are skipped, and an argument that is neither table nor list adds
    // nothing.
    std::list<Ogre::String> ids;
    if (const cl_Argument* extra = Arg(command, 1))
    {
        if (extra->GetType() == cl_Argument::TYPE_TABLE)
        {
            const cl_ArgTable* table = extra->GetTable();
            for (int i = 0; i < table->GetCount(); ++i)
            {
                const cl_Argument& value = table->GetPair(i)->value;
                if (value.GetType() == cl_Argument::TYPE_STRING)
                    ids.push_back(value.GetText());
            }
        }
        else if (extra->GetType() == cl_Argument::TYPE_LIST)
        {
            const cl_ArgList* list = extra->GetList();
            for (int i = 0; i < list->GetCount(); ++i)
            {
                if (list->Get(i)->GetType() == cl_Argument::TYPE_STRING)
                    ids.push_back(list->Get(i)->GetText());
            }
        }
    }
    GetTaggedAssets(StringArg(command, 0), ids);

    cl_Argument* result = command.GetResults().Get(-1);
    // The result is made a table before it is asked for one, and this happens even when there are
    // no ids, so the caller gets an empty table rather than no value.
    result->SetEmptyTable();
    cl_ArgTable* table = result->GetTable();
    std::set<Ogre::String> seen;
    for (const Ogre::String& id : ids)
    {
        // Keeps the first appearance of each id, because an asset may be both passed in and found
        // by tag. The ids a, b, a give the two pairs a=a and b=b, in that order.
        if (!seen.insert(id).second)
            continue;
        cl_ArgTable::st_Pair* pair = table->GetPair(-1);
        // The id is both key and value, so a script can test for an id by key as well as walk the
        // values.
        pair->key.SetString(id);
        pair->value.SetString(id);
    }
    return true;
}

// Sets a result only for an asset with a logic; otherwise the command succeeds with no value. The
// key goes to the logic directly, the same lookup that ResolveKey makes for the other commands.
bool cl_PoolManager::CmdGetParam(cl_Command& command)
{
    cl_Asset* asset = FindAsset(StringArg(command, 0));
    if (asset && asset->GetLogic())
        command.GetResults().Get(-1)->SetString(asset->GetLogic()->GetParam(StringArg(command, 1)));
    return true;
}

// As with GetParam, no result is set when the asset or its logic is absent, which differs from a
// result of false: that one means the logic exists and is not in the state.
bool cl_PoolManager::CmdAssetInState(cl_Command& command)
{
    cl_Asset* asset = FindAsset(StringArg(command, 0));
    if (asset && asset->GetLogic())
        command.GetResults().Get(-1)->SetBool(asset->GetLogic()->IsInState(StringArg(command, 1)));
    return true;
}

bool cl_PoolManager::CmdGetAssetType(cl_Command& command)
{
    if (cl_Asset* asset = FindAsset(StringArg(command, 0)))
        command.GetResults().Get(-1)->SetString(asset->GetTypeName());
    return false;
}

// Events ----------------------------------------------------------------------

bool cl_PoolManager::CmdSendToAsset(cl_Command& command)
{
    // The event data is optional here, as the table asks for the receiver and the event only. The
    // event takes the same path as a delayed one, with a delay of 0.
    const cl_Argument* data = Arg(command, 2);
    SendToAssetDelayed(StringArg(command, 0), StringArg(command, 1), data, 0.0f);
    return false;
}

bool cl_PoolManager::CmdSendToAssetDelayed(cl_Command& command)
{
    // The delay comes fourth, so the data argument has to be given even when the event needs none.
    // A delay that is no number becomes 0.
    SendToAssetDelayed(StringArg(command, 0), StringArg(command, 1), Arg(command, 2),
                       DelayArg(command, 3));
    return false;
}

bool cl_PoolManager::CmdSendToAssetDelayedOnce(cl_Command& command)
{
    const Ogre::String receiver = StringArg(command, 0);
    const Ogre::String event = StringArg(command, 1);
    // Earlier delayed events with this receiver and event name are dropped before the new one is
    // sent; in the reverse order the removal could take the new one too. Sending the same event
    // twice in a row thus restarts the wait instead of queueing a second event.
    RemoveDelayedEvents(receiver, event);
    SendToAssetDelayed(receiver, event, Arg(command, 2), DelayArg(command, 3));
    return false;
}

// Descriptions and item states ----------------------------------------------

bool cl_PoolManager::CmdSetAsset(cl_Command& command)
{
    const Ogre::String id = StringArg(command, 0);
    cl_Asset* asset = FindAsset(id);
    if (!asset)
    {
        VREL_LOG_AT(LOG_ERROR, "cl_PoolManager::ExecuteCmd", "Asset '%s' not found.", id.c_str());
        return true;
    }
    pugi::xml_document document;
    const st_XmlResult parsed = ParseXml(document, StringArg(command, 1));
    const pugi::xml_node element = XmlFirstElement(document, "asset");
    // Both checks are needed: a text can parse well and still have no asset element, and a failed
    // parse can leave part of a document behind. A failed parse logs the position and then the
    // second warning as well.
    if (!parsed || !element)
    {
        if (!parsed)
            LOG_W("SetAsset for '%s': the text could not be parsed in row %i col %i: %s",
                  id.c_str(), parsed.row, parsed.column, parsed.description.c_str());
        LOG_W("SetAsset for '%s' got no \"asset\" element.", id.c_str());
        return true;
    }
    cl_AssetPool* pool = asset->GetPool() ? asset->GetPool() : nullptr;
    // An asset without a pool is left unchanged. The element belongs to the local document and is
    // gone when this handler returns, so UpdateAsset has to copy what it keeps. What changes is up
    // to the pool: cl_ScenePool, for one, ignores the update.
    if (pool)
        pool->UpdateAsset(asset, element);
    return true;
}

bool cl_PoolManager::CmdSetCurrentCharacterName(cl_Command& command)
{
    cl_ItemAsset* character = WithLogic(dynamic_cast<cl_ItemAsset*>(m_characters->Find(StringArg(command, 0))), command);
    if (!character)
        return true;
    // The character is given the id bound to the key, a reference, not the name text itself.
    character->SetNameRef(ResolveKey(character, StringArg(command, 1)));
    return true;
}

bool cl_PoolManager::CmdSetCurrentMouseOverText(cl_Command& command)
{
    cl_ItemAsset* asset = WithLogic(FindItem(StringArg(command, 0)), command);
    if (!asset)
        return true;
    // Text and item are keys resolved through this asset's logic, while the condition is passed on
    // as written. The hover text is refreshed only after the change, so that it works from the new
    // value.
    asset->SetMouseOverText(ResolveKey(asset, StringArg(command, 1)),
                            ResolveKey(asset, StringArg(command, 2)), StringArg(command, 3));
    RefreshHoverText();
    return true;
}

// Sets one text for both directions: with the items lamp and oil, lamp gets the text for oil and
// oil gets it for lamp. FindLinkedItems is not used, because both keys are resolved through the
// first item and the second needs no logic. Nothing is set unless both items exist.
bool cl_PoolManager::CmdSetCurrentMouseOverTextCrossreferenced(cl_Command& command)
{
    const Ogre::String firstId = StringArg(command, 0);
    cl_ItemAsset* first = WithLogic(FindItem(firstId), command);
    if (!first)
        return true;
    const Ogre::String textId = ResolveKey(first, StringArg(command, 1));
    const Ogre::String itemId = ResolveKey(first, StringArg(command, 2));
    cl_ItemAsset* second = FindItem(itemId);
    if (!second)
        return true;
    const Ogre::String condition = StringArg(command, 3);
    first->SetMouseOverText(textId, itemId, condition);
    RefreshHoverText();
    second->SetMouseOverText(textId, firstId, condition);
    RefreshHoverText();
    return true;
}

bool cl_PoolManager::CmdSetCurrentSceneOfCharacter(cl_Command& command)
{
    cl_ItemAsset* character = WithLogic(dynamic_cast<cl_ItemAsset*>(m_characters->Find(StringArg(command, 0))), command);
    if (!character)
        return true;
    // The scene is named by a key in the character's logic; the id bound to it is what
    // GetCurrentSceneOfCharacter reads back later.
    character->SetCurrentScene(ResolveKey(character, StringArg(command, 1)));
    return true;
}

bool cl_PoolManager::CmdSetInteractionFlags(cl_Command& command)
{
    // No logic is needed, since the flags are a plain number and no key has to be resolved.
    // Argument 1 is dereferenced without a test, relying on the minimum of two in the table.
    if (cl_ItemAsset* asset = FindItem(StringArg(command, 0)))
        asset->SetInteractionFlags(Arg(command, 1)->GetInt());
    return true;
}

bool cl_PoolManager::CmdSetInteractionMode(cl_Command& command)
{
    // The mode is passed on as written and not looked up as a key, so an asset without a logic can
    // be given one too.
    if (cl_ItemAsset* asset = FindItem(StringArg(command, 0)))
        asset->SetInteractionMode(StringArg(command, 1));
    return true;
}

bool cl_PoolManager::CmdSetInteractionSequence(cl_Command& command)
{
    cl_ItemAsset* asset = WithLogic(FindItem(StringArg(command, 0)), command);
    if (!asset)
        return true;
    // Only the last argument is a key; argument 1 goes to the asset as written.
    asset->SetInteractionSequence(StringArg(command, 1), ResolveKey(asset, StringArg(command, 2)));
    return true;
}

bool cl_PoolManager::CmdSetNotAllowedInteractionSequence(cl_Command& command)
{
    // The cast to cl_CharacterAsset is needed because items do not take this call here. An unknown
    // id or an asset of another type ends silently, a character without a logic with a warning.
    cl_CharacterAsset* character = WithLogic(
        dynamic_cast<cl_CharacterAsset*>(m_characters->Find(StringArg(command, 0))), command);
    if (!character)
        return true;
    character->SetNotAllowedInteractionSequence(ResolveKey(character, StringArg(command, 1)));
    return true;
}

bool cl_PoolManager::CmdSetUsedByInteractionSequence(cl_Command& command)
{
    cl_ItemAsset* asset = WithLogic(FindItem(StringArg(command, 0)), command);
    if (!asset)
        return true;
    // The optional condition is read only when there are exactly four arguments; otherwise it is
    // empty.
    const Ogre::String condition = ArgCount(command) == 4 ? StringArg(command, 3) : "";
    asset->SetUsedByInteractionSequence(ResolveKey(asset, StringArg(command, 1)),
                                        ResolveKey(asset, StringArg(command, 2)), condition);
    return true;
}

// Gives both items the same sequence and condition, each with the other's id as partner. Item and
// sequence are keys of the first item's logic, so the second only has to exist. Both are looked up
// before either is changed.
bool cl_PoolManager::CmdSetUsedByInteractionSequenceCrossreferenced(cl_Command& command)
{
    const Ogre::String firstId = StringArg(command, 0);
    cl_ItemAsset* first = WithLogic(FindItem(firstId), command);
    if (!first)
        return true;
    const Ogre::String itemId = ResolveKey(first, StringArg(command, 1));
    cl_ItemAsset* second = FindItem(itemId);
    if (!second)
        return true;
    const Ogre::String sequenceId = ResolveKey(first, StringArg(command, 2));
    const Ogre::String condition = ArgCount(command) == 4 ? StringArg(command, 3) : "";
    first->SetUsedByInteractionSequence(itemId, sequenceId, condition);
    second->SetUsedByInteractionSequence(firstId, sequenceId, condition);
    return true;
}

bool cl_PoolManager::CmdSetNoTopicSequence(cl_Command& command)
{
    cl_CharacterAsset* character = WithLogic(
        dynamic_cast<cl_CharacterAsset*>(m_characters->Find(StringArg(command, 0))), command);
    if (!character)
        return true;
    // Unlike the optional conditions of the item commands, this optional third argument is itself
    // a key and is resolved through the character's logic. It stays empty when it is not given.
    const Ogre::String suffix =
        ArgCount(command) == 3 ? ResolveKey(character, StringArg(command, 2)) : "";
    character->SetNoTopicSequence(ResolveKey(character, StringArg(command, 1)), suffix);
    return true;
}

// Topics ----------------------------------------------------------------------

bool cl_PoolManager::CmdSetTopicActive(cl_Command& command)
{
    // The table only sets a minimum, so this test turns away calls with more than two arguments:
    // three arguments pass the dispatcher, change nothing here and still return true.
    if (ArgCount(command) != 2)
        return true;
    // The topic is named by its id and the value is a plain flag, so no logic is needed, unlike
    // for the sequence and the title below.
    if (cl_TopicAsset* topic = m_topics->FindTopic(StringArg(command, 0)))
        topic->SetActive(Arg(command, 1)->GetBool());
    return true;
}

bool cl_PoolManager::CmdSetTopicSequence(cl_Command& command)
{
    if (ArgCount(command) != 2)
        return true;
    cl_TopicAsset* topic = WithLogic(m_topics->FindTopic(StringArg(command, 0)), command);
    if (!topic)
        return true;
    // The key is resolved through the topic's own logic, and the topic keeps the id bound to it as
    // its reference.
    topic->SetSequenceRef(ResolveKey(topic, StringArg(command, 1)));
    return true;
}

bool cl_PoolManager::CmdSetTopicTitle(cl_Command& command)
{
    if (ArgCount(command) != 2)
        return true;
    cl_TopicAsset* topic = WithLogic(m_topics->FindTopic(StringArg(command, 0)), command);
    if (!topic)
        return true;
    // Works as for the sequence: the title is held as the id bound to the key, not as text.
    topic->SetTitleRef(ResolveKey(topic, StringArg(command, 1)));
    return true;
}
