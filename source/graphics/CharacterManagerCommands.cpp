/*
 * Turns script commands into calls on the manager, on a character or on a character's puppet. A
 * table pairs each command name with a handler and a least argument count; ExecuteCmd searches it,
 * refuses calls that are too short and passes the handler's result on. Most handlers look their
 * character up with FindCharacter, which loads nothing, so a character has to be loaded or filed
 * before such a command can reach it; AddCharacter is the one that loads, by way of
 * SpawnCharacter. Besides that, only the speaker map is changed here directly.
 */
#include "graphics/CharacterManager.h"

#include "common/Argument.h"
#include "common/Command.h"
#include "common/CommandArguments.h"
#include "common/Logger.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/Puppet.h"

namespace
{
using commandargs::ArgCount;
using commandargs::DoubleArg;
using commandargs::IntArg;
using commandargs::IsStringArg;
using commandargs::StringArg;

const char* kSource = "cl_CharacterManager::ExecuteCmd";

/** The parameter checks of the commands that name a character and a part of it; false after the error. */
bool CheckIdAndPart(const cl_Command& command, bool needsPart, const char* partKind)
{
    // The commands that use this check stand in the table with a least count of 0, so this test
    // comes before any argument is read.
    if (!IsStringArg(command, 0))
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "The first parameter in a '%s' command needs to be a character id.",
                    command.GetNameText());
        return false;
    }
    // The blob shadow commands name no part; they pass false here, and their empty partKind is
    // then never printed.
    if (needsPart && !IsStringArg(command, 1))
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "The second parameter in a '%s' command needs to be a %s name.",
                    command.GetNameText(), partKind);
        return false;
    }
    return true;
}
} // namespace

// The least argument counts keep every handler within its arguments; the
// commands with parameter messages of their own check for themselves (0).
const cl_CharacterManager::st_CommandEntry cl_CharacterManager::ms_commands[] = {
    {"AddCharacter", &cl_CharacterManager::CmdAddCharacter, 2},
    {"RemoveCharacter", &cl_CharacterManager::CmdRemoveCharacter, 1},
    {"ToggleNavMesh", &cl_CharacterManager::CmdToggleNavMesh, 0},
    {"HideSubMesh", &cl_CharacterManager::CmdHideSubMesh, 0},
    {"ShowSubMesh", &cl_CharacterManager::CmdShowSubMesh, 0},
    {"HideSlave", &cl_CharacterManager::CmdHideSlave, 0},
    {"ShowSlave", &cl_CharacterManager::CmdShowSlave, 0},
    {"ChangeCertainSlaveMaterial", &cl_CharacterManager::CmdChangeCertainSlaveMaterial, 4},
    {"SetSubMeshAssetRef", &cl_CharacterManager::CmdSetSubMeshAssetRef, 0},
    {"ShowBlobShadow", &cl_CharacterManager::CmdShowBlobShadow, 0},
    {"HideBlobShadow", &cl_CharacterManager::CmdHideBlobShadow, 0},
    {"SetFocusTarget", &cl_CharacterManager::CmdSetFocusTarget, 2},
    {"SetSpeachPosition", &cl_CharacterManager::CmdSetSpeachPosition, 2},
    {"SetCustomOP", &cl_CharacterManager::CmdSetCustomOP, 2},
    {"SetExamineDistance", &cl_CharacterManager::CmdSetExamineDistance, 2},
    {"Scale", &cl_CharacterManager::CmdScale, 0},
    {"MapSpeaker", &cl_CharacterManager::CmdMapSpeaker, 2},
    {"StopCharacterAnimation", &cl_CharacterManager::CmdStopCharacterAnimation, 1},
};

// Finds the command by a linear search and runs its handler; false for a name that is not in the
// table. "SetFocusTarget" with one argument is found, fails 1 < 2, logs the warning and returns
// true without running its handler.
bool cl_CharacterManager::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.GetName();
    for (const st_CommandEntry& entry : ms_commands)
    {
        // A string_view compared with a char pointer compares the characters, so the spelling must
        // match exactly, upper and lower case included.
        if (name != entry.name)
            continue;
        // Only too few arguments are refused. Surplus ones reach the handler, which decides what
        // the count means.
        if (ArgCount(command) < entry.minArguments)
        {
            VREL_LOG_AT(LOG_WARNING, kSource, "Command '%s' needs at least %i arguments but got %i.", entry.name,
                        entry.minArguments, ArgCount(command));
            return true; // known, and refused as "AddCharacter" of one argument is

        }
        // The handler's answer goes out unchanged, so a false can also come from a known command
        // whose handler failed.
        return (this->*entry.handler)(command);
    }
    return false;
}

bool cl_CharacterManager::CmdAddCharacter(cl_Command& command)
{
    // The table keeps out calls with fewer than two arguments; with more than two nothing is
    // spawned, and the command still counts as handled.
    if (ArgCount(command) == 2)
        SpawnCharacter(StringArg(command, 0), StringArg(command, 1));
    return true;
}

bool cl_CharacterManager::CmdRemoveCharacter(cl_Command& command)
{
    // The script's removal is a deactivation, not the manager's RemoveCharacter: the character
    // stays loaded and can be spawned again.
    DeactivateCharacter(StringArg(command, 0));
    return true;
}

bool cl_CharacterManager::CmdToggleNavMesh(cl_Command& command)
{
    cl_Character* character = nullptr;
    // Exactly one argument names the character. Any other count means the current character, and
    // without game components there is none, so the command then does nothing and returns true.
    if (ArgCount(command) == 1)
    {
        const Ogre::String id = StringArg(command, 0);
        character = FindCharacter(id);
        if (!character)
        {
            VREL_LOG_AT(LOG_ERROR, kSource, "Character width id '%s' couldn't be found.", id.c_str());
            return false;
        }
    }
    else if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        character = game->GetCurrentCharacter();
    // A character in a location without a navigation mesh has no view to show.
    if (character && character->GetNavmesh())
        character->GetNavmesh()->ToggleDebugView(m_sceneManager);
    return true;
}

bool cl_CharacterManager::ChangeSubMeshVisibility(cl_Command& command, bool visible)
{
    if (!CheckIdAndPart(command, true, "submesh"))
        return false;
    const Ogre::String id = StringArg(command, 0);
    const Ogre::String subMesh = StringArg(command, 1);
    cl_Character* character = FindCharacter(id);
    // An unknown id, a character without a puppet and a puppet that refuses the submesh name all
    // end in the same error below.
    if (character && character->GetPuppet() && character->GetPuppet()->SetSubMeshVisible(subMesh, visible))
        return true;
    VREL_LOG_AT(LOG_ERROR, kSource, "Changing visibility of submesh '%s' of character '%s' failed.", subMesh.c_str(),
                id.c_str());
    return false;
}

bool cl_CharacterManager::CmdHideSubMesh(cl_Command& command)
{
    return ChangeSubMeshVisibility(command, false);
}

bool cl_CharacterManager::CmdShowSubMesh(cl_Command& command)
{
    return ChangeSubMeshVisibility(command, true);
}

// Works as ChangeSubMeshVisibility does, but the name is looked for among the puppet's slaves.
bool cl_CharacterManager::ChangeSlaveVisibility(cl_Command& command, bool visible)
{
    if (!CheckIdAndPart(command, true, "slave"))
        return false;
    const Ogre::String id = StringArg(command, 0);
    const Ogre::String slave = StringArg(command, 1);
    cl_Character* character = FindCharacter(id);
    if (character && character->GetPuppet() && character->GetPuppet()->SetSlaveVisible(slave, visible))
        return true;
    VREL_LOG_AT(LOG_ERROR, kSource, "Changing visibility of slave '%s' of character '%s' failed.", slave.c_str(),
                id.c_str());
    return false;
}

bool cl_CharacterManager::CmdHideSlave(cl_Command& command)
{
    return ChangeSlaveVisibility(command, false);
}

bool cl_CharacterManager::CmdShowSlave(cl_Command& command)
{
    return ChangeSlaveVisibility(command, true);
}

bool cl_CharacterManager::CmdChangeCertainSlaveMaterial(cl_Command& command)
{
    // The table demands four arguments, which covers the indices 0 to 3 read here.
    if (cl_Character* character = FindCharacter(StringArg(command, 0)))
        character->ChangeSlaveMaterial(StringArg(command, 1), IntArg(command, 2), StringArg(command, 3));
    return false;
}

bool cl_CharacterManager::CmdSetSubMeshAssetRef(cl_Command& command)
{
    if (!CheckIdAndPart(command, true, "submesh"))
        return false;
    // Checked after the id and the submesh, so the message names the first parameter that is
    // wrong, and nothing is looked up before all three are strings.
    if (!IsStringArg(command, 2))
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "The third parameter in a '%s' command needs to be an asset reference.",
                    command.GetNameText());
        return false;
    }
    const Ogre::String id = StringArg(command, 0);
    const Ogre::String subMesh = StringArg(command, 1);
    cl_Character* character = FindCharacter(id);
    if (character && character->GetPuppet() &&
        character->GetPuppet()->SetSubMeshAssetRef(subMesh, StringArg(command, 2)))
        return true;
    VREL_LOG_AT(LOG_ERROR, kSource, "Changing assetref of submesh '%s' of character '%s' failed.", subMesh.c_str(),
                id.c_str());
    return false;
}

bool cl_CharacterManager::ChangeBlobShadow(cl_Command& command, bool shown)
{
    if (!CheckIdAndPart(command, false, ""))
        return false;
    const Ogre::String id = StringArg(command, 0);
    cl_Character* character = FindCharacter(id);
    // An unknown character and one without a blob shadow both give null here and share one error.
    cl_BlobShadow* shadow = character ? character->GetBlobShadow() : nullptr;
    if (!shadow)
    {
        VREL_LOG_AT(LOG_ERROR, kSource,
                    shown ? "Showing BlobShadow of character '%s' failed." : "Hiding BlobShadow of character '%s' failed.",
                    id.c_str());
        return false;
    }
    if (shown)
        shadow->Show();
    else
        shadow->Hide();
    return false;
}

bool cl_CharacterManager::CmdShowBlobShadow(cl_Command& command)
{
    return ChangeBlobShadow(command, true);
}

bool cl_CharacterManager::CmdHideBlobShadow(cl_Command& command)
{
    return ChangeBlobShadow(command, false);
}

bool cl_CharacterManager::CmdSetFocusTarget(cl_Command& command)
{
    cl_Character* character = FindCharacter(StringArg(command, 0));
    // The command itself was known, so a missing character is only logged and true is returned.
    // SetSpeachPosition, SetCustomOP and SetExamineDistance do the same, while Scale and
    // StopCharacterAnimation return false.
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Could not set focus target - character not found!");
        return true;
    }
    // The third argument counts only when there are exactly three; otherwise an empty string is
    // passed for it.
    character->SetFocusPoint(StringArg(command, 1), ArgCount(command) == 3 ? StringArg(command, 2) : Ogre::String());
    // Has to follow SetFocusPoint, so that the focus node is updated with the new point and not
    // with the old one.
    character->UpdateFocusNode();
    return true;
}

bool cl_CharacterManager::CmdSetSpeachPosition(cl_Command& command)
{
    cl_Character* character = FindCharacter(StringArg(command, 0));
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Could not set speach position - character not found!");
        return true;
    }
    character->SetSpeechNode(StringArg(command, 1));
    return true;
}

bool cl_CharacterManager::CmdSetCustomOP(cl_Command& command)
{
    cl_Character* character = FindCharacter(StringArg(command, 0));
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Could not set custom off position - character not found!");
        return true;
    }
    character->SetCustomOP(StringArg(command, 1));
    return true;
}

bool cl_CharacterManager::CmdSetExamineDistance(cl_Command& command)
{
    cl_Character* character = FindCharacter(StringArg(command, 0));
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Could not set examine distance - character not found!");
        return true;
    }
    character->SetExamineDistance(static_cast<float>(DoubleArg(command, 1)));
    return true;
}

bool cl_CharacterManager::CmdScale(cl_Command& command)
{
    // The table lists this command with 0, so too few arguments give this error and false instead
    // of the table's warning and true.
    if (ArgCount(command) < 2)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Scaling character failed. Insufficient arguments.");
        return false;
    }
    const Ogre::String id = StringArg(command, 0);
    cl_Character* character = FindCharacter(id);
    if (!character)
    {
        VREL_LOG_AT(LOG_ERROR, kSource, "Scaling character '%s' failed.", id.c_str());
        return false;
    }
    // Without a third argument the duration is 0: an id and 1.5 call ScaleTo(1.5, 0), and a
    // further 2 makes it ScaleTo(1.5, 2).
    const double duration = ArgCount(command) >= 3 ? DoubleArg(command, 2) : 0.0;
    character->ScaleTo(static_cast<float>(DoubleArg(command, 1)), static_cast<float>(duration));
    return true;
}

bool cl_CharacterManager::CmdMapSpeaker(cl_Command& command)
{
    const Ogre::String speaker = StringArg(command, 0);
    const Ogre::String id = StringArg(command, 1);
    // Mapping a speaker to its own name takes the mapping away. "A" to "B" stores an entry or
    // overwrites the one "A" had; "A" to "A" erases it, which does nothing when there is none. The
    // id is not checked against the loaded characters.
    if (speaker == id)
        m_speakers.erase(speaker);
    else
        m_speakers[speaker] = id;
    return true;
}

bool cl_CharacterManager::CmdStopCharacterAnimation(cl_Command& command)
{
    cl_Character* character = FindCharacter(StringArg(command, 0));
    if (!character)
        return false;
    // AbortAnimation acts only while an animation is the running action, so true means that the
    // character was found, not that something was stopped.
    character->AbortAnimation();
    return true;
}
