/*
 * Runs script commands on scene items. ExecuteCmd finds the command's name in the ms_commands
 * table, checks the argument count against the entry's minimum and calls the handler through a
 * member pointer. The handlers read their arguments by position and pass them to the manager's own
 * methods or to the scene item, patch item or puppet behind the id. Failures inside a handler are
 * logged or ignored there, so the caller learns only whether the name was known.
 */
#include "graphics/ItemManager.h"

#include "common/Argument.h"
#include "common/Command.h"
#include "common/CommandArguments.h"
#include "common/Logger.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"

namespace
{
using commandargs::ArgCount;
using commandargs::IsStringArg;
using commandargs::StringArg;

// The handlers log under this source too, so a message naming ExecuteCmd may come from any of
// them.
const char* kSource = "cl_ItemManager::ExecuteCmd";

} // namespace

// Commands with their own argument checks ("Scale", "HideSubMesh", "ShowSubMesh") ask for none here.
const cl_ItemManager::st_CommandEntry cl_ItemManager::ms_commands[] = {
    {"AddItem", &cl_ItemManager::CmdAddItem, 1},
    {"RemoveItem", &cl_ItemManager::CmdRemoveItem, 1},
    {"SetItemPickable", &cl_ItemManager::CmdSetItemPickable, 2},
    {"PreloadItem", &cl_ItemManager::CmdPreloadItem, 1},
    {"PlayItemAnimation", &cl_ItemManager::CmdPlayItemAnimation, 2},
    {"StopItemAnimation", &cl_ItemManager::CmdStopItemAnimation, 1},
    {"Scale", &cl_ItemManager::CmdScale, 0},
    {"ChangeCertainMaterial", &cl_ItemManager::CmdChangeCertainMaterial, 4},
    {"ChangeCertainSlaveMaterial", &cl_ItemManager::CmdChangeCertainSlaveMaterial, 4},
    {"HideSubMesh", &cl_ItemManager::CmdHideSubMesh, 0},
    {"ShowSubMesh", &cl_ItemManager::CmdShowSubMesh, 0},
};

bool cl_ItemManager::ExecuteCmd(cl_Command& command)
{
    // A string_view compares characters, not pointers, so the match with the table is exact and
    // case-sensitive.
    const std::string_view name = command.GetName();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name != entry.name)
            continue;
        // This is a lower bound only: handlers may read up to their minimum without checking
        // again, and extra arguments get through. "SetItemPickable" with one argument stops here,
        // since 1 < 2.
        if (ArgCount(command) < entry.minArguments)
        {
            VREL_LOG_AT(LOG_WARNING, kSource, "Command '%s' needs at least %i arguments but got %i.", entry.name,
                        entry.minArguments, ArgCount(command));
            // True although nothing ran: the name was recognised, and false is kept for names
            // missing from the table.
            return true;
        }
        (this->*entry.handler)(command);
        return true;
    }
    return false;
}

void cl_ItemManager::CmdAddItem(cl_Command& command)
{
    // The table guarantees the first argument, so only the presence of a second one decides which
    // overload is called.
    if (ArgCount(command) == 1)
        AddItem(StringArg(command, 0));
    else if (ArgCount(command) == 2)
        AddItem(StringArg(command, 0), StringArg(command, 1));
}

void cl_ItemManager::CmdRemoveItem(cl_Command& command)
{
    RemoveItem(StringArg(command, 0));
}

void cl_ItemManager::CmdSetItemPickable(cl_Command& command)
{
    // Used without a null test, which relies on the table's minimum of 2; lowering that entry
    // would need a check here.
    const cl_Argument* value = command.GetArguments().Get(1);
    // Only an argument of boolean type can switch picking on. A number 1 or a string "true" fails
    // the type test and makes the item not pickable.
    SetItemPickable(StringArg(command, 0), value->GetType() == cl_Argument::TYPE_BOOL && value->GetBool());
}

void cl_ItemManager::CmdPreloadItem(cl_Command& command)
{
    // The returned record is dropped; the call is made for the loading alone.
    LoadItem(StringArg(command, 0));
}

void cl_ItemManager::CmdPlayItemAnimation(cl_Command& command)
{
    // Goes through LoadItem, as preloading does, while stopping an animation uses GetRecord. A
    // null record ends the command without a message.
    st_ItemRecord* record = LoadItem(StringArg(command, 0));
    if (!record)
        return;
    const Ogre::String animation = StringArg(command, 1);
    // The scene item comes first and the patch item is tried only without one. A patch item gets
    // just the animation name, so a third argument has no effect on it.
    if (record->sceneItem)
    {
        ApplyItemPlacement(record);
        // Exactly three arguments choose PlayAnimation with the extra string; any other count uses
        // PerformAnimation with the name alone.
        if (ArgCount(command) == 3)
            record->sceneItem->PlayAnimation(animation, StringArg(command, 2), Ogre::Vector3::ZERO,
                                             Ogre::Quaternion::IDENTITY, nullptr);
        else
            record->sceneItem->PerformAnimation(animation, nullptr);
    }
    else if (record->patchItem)
        record->patchItem->PlayAnimation(animation, nullptr);
}

void cl_ItemManager::CmdStopItemAnimation(cl_Command& command)
{
    st_ItemRecord* record = GetRecord(StringArg(command, 0));
    if (!record)
        return;
    if (record->sceneItem)
    {
        // Placement is applied before the animation is aborted, in the same order as when one is
        // started.
        ApplyItemPlacement(record);
        record->sceneItem->AbortAnimation();
    }
    else if (record->patchItem)
        record->patchItem->StopAnimation();
}

void cl_ItemManager::CmdScale(cl_Command& command)
{
    // The table asks for no arguments here, so this check is what protects the reads of arguments
    // 0 and 1 below.
    if (ArgCount(command) < 2)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Command 'Scale' needs an item id and a factor.");
        return;
    }
    const Ogre::String id = StringArg(command, 0);
    cl_SceneItem* item = GetItemObject(id);
    if (!item)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Scaling item '%s' failed.", id.c_str());
        return;
    }
    item->SetScale(static_cast<float>(command.GetArguments().Get(1)->GetDouble()));
}

void cl_ItemManager::CmdChangeCertainMaterial(cl_Command& command)
{
    // The minimum of 4 in the table covers indices 0 to 3. Unlike "Scale", an id without a scene
    // item is passed over without a log entry.
    if (cl_SceneItem* item = GetItemObject(StringArg(command, 0)))
        item->ChangeMaterial(StringArg(command, 1), command.GetArguments().Get(2)->GetInt(), StringArg(command, 3));
}

void cl_ItemManager::CmdChangeCertainSlaveMaterial(cl_Command& command)
{
    // Takes the same argument layout as CmdChangeCertainMaterial, and likewise does nothing
    // without a scene item.
    if (cl_SceneItem* item = GetItemObject(StringArg(command, 0)))
        item->ChangeSlaveMaterial(StringArg(command, 1), command.GetArguments().Get(2)->GetInt(),
                                  StringArg(command, 3));
}

void cl_ItemManager::CmdHideSubMesh(cl_Command& command)
{
    ChangeSubMeshVisibility(command, false);
}

void cl_ItemManager::CmdShowSubMesh(cl_Command& command)
{
    ChangeSubMeshVisibility(command, true);
}

// Shared body of the hide and show commands, which differ only in the flag. Both have a table
// minimum of 0, so the arguments are checked here, before they are read as strings.
void cl_ItemManager::ChangeSubMeshVisibility(cl_Command& command, bool shown)
{
    // Kept for the messages, so the log tells which of the two commands was wrong.
    const char* name = command.GetNameText();
    if (!IsStringArg(command, 0))
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "The first parameter in a '%s' command needs to be an item id.", name);
        return;
    }
    if (!IsStringArg(command, 1))
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "The second parameter in a '%s' command needs to be a submesh name.", name);
        return;
    }
    const Ogre::String id = StringArg(command, 0);
    const Ogre::String subMesh = StringArg(command, 1);
    cl_SceneItem* item = GetItemObject(id);
    // A missing item, an item without a puppet and a puppet that refuses the submesh name all end
    // in the single error below.
    cl_Puppet* puppet = item ? item->GetPuppet() : nullptr;
    if (!puppet || !puppet->SetSubMeshVisible(subMesh, shown))
        VREL_LOG_AT(LOG_ERROR, kSource, "Changing visibility of submesh '%s' of item '%s' failed.", subMesh.c_str(),
                    id.c_str());
}
