// The command receiver "game": one handler per command, found through the table.
#include "gamecomponents/GameComponents.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/Command.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/CommandArguments.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/IGameComponentsHost.h"
#include "gamecomponents/Party.h"
#include "gamecomponents/QuestSystem.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/SequencePlayer.h"
#include "gamecomponents/VideoPlayer.h"

namespace
{
using commandargs::ArgCount;

// Given as the place of origin for the warnings here, so the handlers' messages appear under
// ExecuteCmd; the command name in the text tells them apart.
constexpr const char* kWhere = "cl_GameComponents::ExecuteCmd";

const cl_Argument* Arg(const cl_Command& command, int index)
{
    return command.GetArguments().Get(index);
}

bool StringArg(const cl_Command& command, int index, Ogre::String& out)
{
    return commandargs::String(command, index, out, kWhere);
}

bool IntArg(const cl_Command& command, int index, int& out)
{
    const cl_Argument* argument = commandargs::Number(command, index, kWhere);
    if (argument)
        out = argument->GetInt();
    return argument != nullptr;
}

bool NumberArg(const cl_Command& command, int index, float& out)
{
    const cl_Argument* argument = commandargs::Number(command, index, kWhere);
    if (argument)
        out = static_cast<float>(argument->GetDouble());
    return argument != nullptr;
}

cl_PoolManager* Pools()
{
    return cl_PoolManager::GetSingletonPtr();
}

/** The asset of that id; null, with a warning, when there is none. */
cl_Asset* FindAsset(const cl_Command& command, const Ogre::String& id)
{
    // Without a pool manager the asset counts as not found, so handlers can rely on Pools() once a
    // lookup has succeeded.
    cl_Asset* asset = Pools() ? Pools()->FindAsset(id) : nullptr;
    if (!asset)
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': asset '%s' not found.", command.GetNameText(),
                    id.c_str());
    return asset;
}

/** The logic of the asset of that id; null, with a warning, when asset or logic is missing. */
cl_AssetLogic* FindLogic(const cl_Command& command, const Ogre::String& id)
{
    cl_Asset* asset = FindAsset(command, id);
    // FindAsset has already warned about a missing asset, so this warning is kept for an asset
    // that exists but has no logic.
    if (asset && !asset->GetLogic())
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': asset '%s' has no logic.", command.GetNameText(),
                    id.c_str());
    return asset ? asset->GetLogic() : nullptr;
}

/** The logic's asset id for the key read from argument index; "" with a warning when unknown. */
bool ParamArg(const cl_Command& command, cl_AssetLogic* logic, int index, Ogre::String& out)
{
    Ogre::String key;
    if (!StringArg(command, index, key))
        return false;
    // Commands carry a parameter name rather than the asset id itself: with the key intro, the
    // logic's value for intro is what ends up in out. The logic must not be null here.
    out = logic->GetParam(key);
    if (out.empty())
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': the logic of '%s' has no parameter '%s'.",
                    command.GetNameText(), logic->GetId().c_str(), key.c_str());
        return false;
    }
    return true;
}

cl_CharacterAsset* FindCharacterAsset(const cl_Command& command, const Ogre::String& id)
{
    cl_Asset* asset = Pools() ? Pools()->GetCharacterPool().Find(id) : nullptr;
    if (!asset)
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': character '%s' not found.", command.GetNameText(),
                    id.c_str());
    return static_cast<cl_CharacterAsset*>(asset);
}

cl_GameState* State()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    // A game state without a document is treated as no state, so handlers need just one null test
    // before reading or writing.
    return state && state->GetDocument() ? state : nullptr;
}
} // namespace

// Each entry holds a name, a handler and the fewest arguments accepted. The number is a lower
// bound that ExecuteCmd checks before the call, and a handler may rely on it, so lower it only
// after reading the handler. Optional arguments lie beyond it: SetNavmesh, StartMinigame and
// StartMovie look at ArgCount themselves.
const cl_GameComponents::st_CommandEntry cl_GameComponents::ms_commands[] = {
    {"ExitDialog", &cl_GameComponents::CmdExitDialog, 0},
    {"AbortSequence", &cl_GameComponents::CmdAbortSequence, 1},
    {"AddChoice", &cl_GameComponents::CmdAddChoice, 3},
    {"AddQuestText", &cl_GameComponents::CmdAddQuestText, 3},
    {"CharacterInDialog", &cl_GameComponents::CmdCharacterInDialog, 1},
    {"IsDialogActive", &cl_GameComponents::CmdIsDialogActive, 0},
    {"ClearChoices", &cl_GameComponents::CmdClearChoices, 0},
    {"DeleteQuest", &cl_GameComponents::CmdDeleteQuest, 1},
    {"GetCurrentCharacter", &cl_GameComponents::CmdGetCurrentCharacter, 0},
    {"GetCurrentScene", &cl_GameComponents::CmdGetCurrentScene, 0},
    {"GetCurrentSceneName", &cl_GameComponents::CmdGetCurrentSceneName, 0},
    {"GetSequenceCaller", &cl_GameComponents::CmdGetSequenceCaller, 1},
    {"GetSequenceCallerType", &cl_GameComponents::CmdGetSequenceCallerType, 1},
    {"PlaySequence", &cl_GameComponents::CmdPlaySequence, 2},
    {"PlayBackgroundSequence", &cl_GameComponents::CmdPlayBackgroundSequence, 3},
    {"QueryChoice", &cl_GameComponents::CmdQueryChoice, 1},
    {"EnqueueSequence", &cl_GameComponents::CmdEnqueueSequence, 2},
    {"EnqueueBackgroundSequence", &cl_GameComponents::CmdEnqueueBackgroundSequence, 3},
    {"SetCurrentCharacter", &cl_GameComponents::CmdSetCurrentCharacter, 1},
    {"SetQuestSlotText", &cl_GameComponents::CmdSetQuestSlotText, 5},
    {"SetQuestTitle", &cl_GameComponents::CmdSetQuestTitle, 3},
    {"SetNavmesh", &cl_GameComponents::CmdSetNavmesh, 1},
    {"SetLocalSurfaceId", &cl_GameComponents::CmdSetLocalSurfaceId, 8},
    {"UseItem", &cl_GameComponents::CmdUseItem, 1},
    {"StartDialog", &cl_GameComponents::CmdStartDialog, 1},
    {"StartSubDialog", &cl_GameComponents::CmdStartSubDialog, 2},
    {"StartMinigame", &cl_GameComponents::CmdStartMinigame, 1},
    {"StopMinigame", &cl_GameComponents::CmdStopMinigame, 0},
    {"IsMinigameActive", &cl_GameComponents::CmdIsMinigameActive, 0},
    {"StartMovie", &cl_GameComponents::CmdStartMovie, 0},
    {"StopMovie", &cl_GameComponents::CmdStopMovie, 0},
    {"UnlockChapter", &cl_GameComponents::CmdUnlockChapter, 1},
    {"StartChapter", &cl_GameComponents::CmdStartChapter, 1},
    {"GameOver", &cl_GameComponents::CmdGameOver, 0},
    {"SetCurrentChapter", &cl_GameComponents::CmdSetCurrentChapter, 1},
    {"SetCurrentHint", &cl_GameComponents::CmdSetCurrentHint, 2},
    {"AddCharacterToParty", &cl_GameComponents::CmdAddCharacterToParty, 1},
    {"RemoveCharacterFromParty", &cl_GameComponents::CmdRemoveCharacterFromParty, 1},
    {"SetPartyTag", &cl_GameComponents::CmdSetPartyTag, 2},
};

// True means that a handler ran, not that it succeeded: a handler may stop after a warning and has
// no way to report it. False stands for an unknown name or too few arguments, and just the second
// case is logged here.
bool cl_GameComponents::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name != entry.name)
            continue;
        // AddChoice with two arguments gives 2 < 3, so the warning names 3 and 2 and the handler
        // is not called. Extra arguments pass.
        if (ArgCount(command) < entry.minArguments)
        {
            VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s' needs at least %i arguments but got %i.",
                        entry.name, entry.minArguments, ArgCount(command));
            return false;
        }
        (this->*entry.handler)(command);
        return true;
    }
    return false;
}

// Dialogues --------------------------------------------------------------------

void cl_GameComponents::CmdExitDialog(cl_Command&)
{
    GetDialogSystem()->ExitDialog();
}

// Arguments are the asset id, the choice key and the name of the parameter that holds the text id.
// The key is what the logic behind the query later receives as its event, and adding the same key
// again replaces its text.
void cl_GameComponents::CmdAddChoice(cl_Command& command)
{
    Ogre::String id, key, textId;
    if (!StringArg(command, 0, id) || !StringArg(command, 1, key))
        return;
    cl_AssetLogic* logic = FindLogic(command, id);
    if (!logic || !ParamArg(command, logic, 2, textId))
        return;
    // A text id that is not in the pool is refused here, before GetTopicTexts would have to
    // localise it. Pools() needs no test at this point because FindLogic has already gone through
    // it.
    if (!Pools()->GetTextPool().Find(textId))
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': text '%s' not found.", command.GetNameText(),
                    textId.c_str());
        return;
    }
    GetDialogSystem()->AddChoice(key, textId);
}

void cl_GameComponents::CmdCharacterInDialog(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    cl_Asset* character = Pools() ? Pools()->GetCharacterPool().Find(id) : nullptr;
    // An unknown id gives false without a warning. The null test matters: outside a conversation
    // the partner is null too, and the bare comparison would answer true.
    command.GetResults().Get(-1)->SetBool(character && character == GetDialogSystem()->GetPartner());
}

void cl_GameComponents::CmdIsDialogActive(cl_Command& command)
{
    command.GetResults().Get(-1)->SetBool(GetDialogSystem()->IsActive());
}

void cl_GameComponents::CmdClearChoices(cl_Command&)
{
    GetDialogSystem()->ClearChoices();
}

void cl_GameComponents::CmdQueryChoice(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    // The choices are expected to have been added before this. The dialog system ignores the
    // request during a conversation or another query, and the caller gets no sign of it, since
    // ExecuteCmd returns true either way.
    if (cl_AssetLogic* logic = FindLogic(command, id))
        GetDialogSystem()->QueryChoice(logic);
}

void cl_GameComponents::CmdStartDialog(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    // Done before the character is looked up, so the hovered item is cleared even when no dialog
    // starts.
    SetHoveredItem(nullptr);
    cl_CharacterAsset* character = FindCharacterAsset(command, id);
    cl_DialogSystem* dialog = GetDialogSystem();
    // StartDialog leaves the topic test to its caller. Without it the conversation could open and,
    // with nothing to list, close again at once.
    if (character && character->HasAvailableTopic() && !dialog->IsChoiceQueryActive())
        dialog->StartDialog(character);
}

void cl_GameComponents::CmdStartSubDialog(cl_Command& command)
{
    Ogre::String id, topicId;
    if (!StringArg(command, 0, id))
        return;
    SetHoveredItem(nullptr);
    cl_CharacterAsset* character = FindCharacterAsset(command, id);
    if (!character)
        return;
    if (!character->GetLogic())
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': asset '%s' has no logic.", command.GetNameText(),
                    id.c_str());
        return;
    }
    // The topic comes from a parameter of the character's own logic, which is why a character
    // without a logic was turned away above.
    if (!ParamArg(command, character->GetLogic(), 1, topicId))
        return;
    // If FindTopic yields null, StartSubDialog falls back to the top level, provided the character
    // has an available topic.
    GetDialogSystem()->StartSubDialog(character, Pools()->GetTopicPool().FindTopic(topicId));
}

// Quests and the party ------------------------------------------------------------

void cl_GameComponents::CmdAddQuestText(cl_Command& command)
{
    Ogre::String id, quest, textId;
    if (!StringArg(command, 0, id) || !StringArg(command, 1, quest))
        return;
    cl_AssetLogic* logic = FindLogic(command, id);
    // The quest system takes the text id before the quest, the reverse of the command's argument
    // order. The text is not checked against the text pool here.
    if (logic && ParamArg(command, logic, 2, textId))
        m_questSystem->AddQuestText(textId, quest);
}

void cl_GameComponents::CmdSetQuestTitle(cl_Command& command)
{
    Ogre::String id, quest, textId;
    if (!StringArg(command, 0, id) || !StringArg(command, 1, quest))
        return;
    cl_AssetLogic* logic = FindLogic(command, id);
    if (logic && ParamArg(command, logic, 2, textId))
        m_questSystem->SetQuestTitle(textId, quest);
}

// Arguments run asset id, quest, slot, parameter name, done flag, while the quest system wants
// slot, quest, text, done.
void cl_GameComponents::CmdSetQuestSlotText(cl_Command& command)
{
    Ogre::String id, quest, slot, textId;
    if (!StringArg(command, 0, id) || !StringArg(command, 1, quest) || !StringArg(command, 2, slot))
        return;
    cl_AssetLogic* logic = FindLogic(command, id);
    if (!logic || !ParamArg(command, logic, 3, textId))
        return;
    // Argument 4 exists because the table demands 5 arguments; the pointer is not tested, so that
    // number must not be lowered.
    const cl_Argument* done = Arg(command, 4);
    m_questSystem->SetQuestSlotText(slot, quest, textId, done->GetBool());
}

void cl_GameComponents::CmdDeleteQuest(cl_Command& command)
{
    Ogre::String quest;
    if (StringArg(command, 0, quest))
        m_questSystem->DeleteQuest(quest);
}

void cl_GameComponents::CmdAddCharacterToParty(cl_Command& command)
{
    Ogre::String id;
    if (StringArg(command, 0, id))
        m_party->AddMember(id);
}

void cl_GameComponents::CmdRemoveCharacterFromParty(cl_Command& command)
{
    Ogre::String id;
    if (StringArg(command, 0, id))
        m_party->RemoveMember(id);
}

void cl_GameComponents::CmdSetPartyTag(cl_Command& command)
{
    Ogre::String id, tag;
    if (StringArg(command, 0, id) && StringArg(command, 1, tag))
        m_party->SetMemberTag(id, tag);
}

// The game state -----------------------------------------------------------------

void cl_GameComponents::CmdGetCurrentCharacter(cl_Command& command)
{
    cl_GameState* state = State();
    command.GetResults().Get(-1)->SetString(state ? state->GetCurrentCharacter() : Ogre::String());
}

void cl_GameComponents::CmdGetCurrentScene(cl_Command& command)
{
    cl_GameState* state = State();
    command.GetResults().Get(-1)->SetString(state ? state->GetCurrentScene() : Ogre::String());
}

void cl_GameComponents::CmdGetCurrentSceneName(cl_Command& command)
{
    // The scene name comes from the host, while GetCurrentScene reads the game state, so the two
    // answers have different sources.
    command.GetResults().Get(-1)->SetString(m_host ? m_host->GetCurrentSceneName() : Ogre::String());
}

void cl_GameComponents::CmdSetCurrentCharacter(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    // With a scene and an avatar on stage the host has to swap the avatar; otherwise there is none
    // to swap and SetCurrentCharacter is called directly.
    if (m_host && m_host->HasCurrentScene() && GetCurrentStageCharacter())
        m_host->SwitchAvatar(id);
    else
        SetCurrentCharacter(id);
}

void cl_GameComponents::CmdUseItem(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    // A failed lookup is not reported; SetHeldItem then receives null.
    cl_Asset* item = Pools() ? Pools()->GetItemPool().Find(id) : nullptr;
    SetHeldItem(static_cast<cl_ItemAsset*>(item));
}

void cl_GameComponents::CmdSetCurrentChapter(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    VREL_LOG_AT(LOG_INFO, kWhere, "Entering chapter/section '%s'", id.c_str());
    if (cl_GameState* state = State())
        state->SetCurrentChapter(id);
}

void cl_GameComponents::CmdSetCurrentHint(cl_Command& command)
{
    Ogre::String hint, character;
    if (!StringArg(command, 0, hint) || !StringArg(command, 1, character))
        return;
    // The command gives the hint first and the character second; the state takes them the other
    // way round.
    if (cl_GameState* state = State())
        state->SetCurrentHint(character, hint);
}

// Sequences ------------------------------------------------------------------------

void cl_GameComponents::StartScriptedSequence(cl_Command& command, int channel, bool foreground, bool replace)
{
    // Shared by the four sequence commands, which differ in channel, foreground and replace:
    // PlaySequence passes FOREGROUND, true, true, and EnqueueBackgroundSequence with 2 as its
    // third argument passes 2, false, false. Argument 0 names the asset whose logic supplies the
    // sequence id and is also handed over as the caller.
    Ogre::String id, sequenceId;
    if (!StringArg(command, 0, id))
        return;
    cl_AssetLogic* logic = FindLogic(command, id);
    if (!logic || !ParamArg(command, logic, 1, sequenceId))
        return;
    cl_SequenceAsset* sequence = static_cast<cl_SequenceAsset*>(Pools()->GetSequencePool().Find(sequenceId));
    if (!sequence)
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': sequence '%s' not found.", command.GetNameText(),
                    sequenceId.c_str());
        return;
    }
    m_sequencePlayer->StartForCaller(sequence, logic, channel, foreground, replace);
}

void cl_GameComponents::CmdPlaySequence(cl_Command& command)
{
    StartScriptedSequence(command, cl_SequencePlayer::FOREGROUND, true, true);
}

void cl_GameComponents::CmdEnqueueSequence(cl_Command& command)
{
    StartScriptedSequence(command, cl_SequencePlayer::FOREGROUND, true, false);
}

void cl_GameComponents::CmdPlayBackgroundSequence(cl_Command& command)
{
    int channel = 0;
    // The channel is read first; if it is not a number, nothing is started. Its range is not
    // checked here.
    if (IntArg(command, 2, channel))
        StartScriptedSequence(command, channel, false, true);
}

void cl_GameComponents::CmdEnqueueBackgroundSequence(cl_Command& command)
{
    int channel = 0;
    if (IntArg(command, 2, channel))
        StartScriptedSequence(command, channel, false, false);
}

void cl_GameComponents::CmdAbortSequence(cl_Command& command)
{
    int channel = 0;
    if (IntArg(command, 0, channel))
        m_sequencePlayer->Abort(channel);
}

void cl_GameComponents::CmdGetSequenceCaller(cl_Command& command)
{
    int channel = 0;
    if (!IntArg(command, 0, channel))
        return;
    // Without a caller no result is written, unlike GetCurrentCharacter, which answers with an
    // empty string when it has no state.
    if (cl_AssetLogic* caller = m_sequencePlayer->GetCaller(channel))
        command.GetResults().Get(-1)->SetString(caller->GetId());
}

void cl_GameComponents::CmdGetSequenceCallerType(cl_Command& command)
{
    int channel = 0;
    if (!IntArg(command, 0, channel))
        return;
    cl_AssetLogic* caller = m_sequencePlayer->GetCaller(channel);
    cl_Asset* asset = caller && Pools() ? Pools()->FindAsset(caller->GetId()) : nullptr;
    if (asset)
        command.GetResults().Get(-1)->SetString(asset->GetTypeName());
}

// Scenes -----------------------------------------------------------------------------

void cl_GameComponents::CmdSetNavmesh(cl_Command& command)
{
    Ogre::String name, sceneId;
    const int count = ArgCount(command);
    // The table sets no upper limit, so more than two arguments are turned away here, without a
    // warning.
    if (count > 2 || !StringArg(command, 0, name))
        return;
    if (count == 1)
    {
        if (m_host && m_host->HasCurrentScene())
            m_host->SetActiveNavmesh(name);
        return;
    }
    if (!StringArg(command, 1, sceneId))
        return;
    cl_SceneAsset* current = m_host ? m_host->GetCurrentSceneAsset() : nullptr;
    // For the current scene the active navmesh is switched through the host; for another scene the
    // name is stored in its asset. m_host needs no test inside, as current came from it.
    if (current && current->GetId() == sceneId)
    {
        m_host->SetActiveNavmesh(name);
        return;
    }
    cl_Asset* scene = Pools() ? Pools()->GetScenePool().Find(sceneId) : nullptr;
    if (!scene)
    {
        VREL_LOG_AT(LOG_WARNING, kWhere, "Command '%s': scene '%s' not found.", command.GetNameText(),
                    sceneId.c_str());
        return;
    }
    static_cast<cl_SceneAsset*>(scene)->SetNavmeshRef(name);
}

void cl_GameComponents::CmdSetLocalSurfaceId(cl_Command& command)
{
    int surface = 0;
    float values[6] = {};
    if (!IntArg(command, 1, surface))
        return;
    // Arguments 2 to 7 are the two corners of the box, x, y and z each, hence the table's minimum
    // of 8: i = 3 reads argument 5 into values[3], the x of the second corner. One that is not a
    // number cancels the whole command.
    for (int i = 0; i < 6; ++i)
    {
        if (!NumberArg(command, 2 + i, values[i]))
            return;
    }
    if (m_host && m_host->HasCurrentScene())
        m_host->SetSurfaceInBox(surface, Ogre::Vector3(values[0], values[1], values[2]),
                                Ogre::Vector3(values[3], values[4], values[5]));
}

// Minigames, movies and chapters ----------------------------------------------------------

void cl_GameComponents::CmdStartMinigame(cl_Command& command)
{
    Ogre::String first;
    if (!StringArg(command, 0, first))
        return;
    // Exactly two arguments mean asset id and parameter name, and the asset's logic goes along to
    // the host. With any other count the first argument is itself the minigame's name and the
    // logic is null.
    if (ArgCount(command) == 2)
    {
        Ogre::String name;
        cl_AssetLogic* logic = FindLogic(command, first);
        if (logic && ParamArg(command, logic, 1, name) && m_host)
            m_host->StartMinigame(name, logic);
        return;
    }
    if (m_host)
        m_host->StartMinigame(first, nullptr);
}

void cl_GameComponents::CmdStopMinigame(cl_Command&)
{
    if (m_host)
        m_host->StopMinigame();
}

void cl_GameComponents::CmdIsMinigameActive(cl_Command& command)
{
    command.GetResults().Get(-1)->SetBool(m_host && m_host->IsMinigameActive());
}

void cl_GameComponents::CmdStartMovie(cl_Command& command)
{
    Ogre::String file = "quab_teaser_high.ogv";
    // The default plays if no argument is given. An argument that cannot be read as a string stops
    // the command instead of falling back to it.
    if (ArgCount(command) > 0 && !StringArg(command, 0, file))
        return;
    GetVideoPlayer()->StartMovie(file);
}

void cl_GameComponents::CmdStopMovie(cl_Command&)
{
    GetVideoPlayer()->StopMovie();
}

void cl_GameComponents::CmdUnlockChapter(cl_Command& command)
{
    Ogre::String id;
    if (StringArg(command, 0, id))
        m_saveGameManager->UnlockChapter(id);
}

void cl_GameComponents::CmdStartChapter(cl_Command& command)
{
    Ogre::String id;
    if (!StringArg(command, 0, id))
        return;
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    // The difficulty is copied now, so a later change in the script system does not alter this
    // request. Without a script system it is 0.
    m_pendingDifficulty = scripts ? scripts->GetDifficulty() : 0;
    // Notes the request and starts nothing itself; a second StartChapter before it is acted on
    // overwrites the first.
    m_pendingChapter = id;
}

void cl_GameComponents::CmdGameOver(cl_Command&)
{
    // Like StartChapter this leaves a note, and the command returns normally.
    m_gameOverRequested = true;
}
