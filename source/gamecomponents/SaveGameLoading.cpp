// Loading a save and starting a chapter: both may wait for the running tick or command to end.
#include "gamecomponents/SaveGameManager.h"

#include "app/services/Preferences.h"
#include "assets/GameState.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/ISaveGameHost.h"
#include "gamecomponents/SaveGameUpgrade.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <cstring>

namespace
{
void WriteOgreLog(const Ogre::String& message)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message, Ogre::LML_NORMAL);
}
} // namespace

void cl_SaveGameManager::ClearLogHistory()
{
    if (cl_Logger* logger = cl_Logger::GetSingletonPtr())
        logger->ClearHistory();
}

// ---------------------------------------------------------------------------------------------
// Loading

bool cl_SaveGameManager::LoadFile(const st_SaveGameEntry& entry, pugi::xml_document& document,
                                  Ogre::String& reason)
{
    // A failing status becomes the reason that the caller logs, such as "no XML (row 3 col 7): "
    // with the parser's description after it. The reason is set only when false is returned.
    const st_XmlResult result = ReadXmlFile(document, entry.file);
    switch (result.status)
    {
    case e_XmlStatus::Ok:
        break;
    case e_XmlStatus::ParseError:
        reason = "no XML (row " + Ogre::StringConverter::toString(result.row) + " col " +
                 Ogre::StringConverter::toString(result.column) + "): " + result.description;
        return false;
    case e_XmlStatus::Missing:
    case e_XmlStatus::NotRegular:
        reason = "the file is missing or no regular file";
        return false;
    default:
        reason = "the file cannot be read: " + result.description;
        return false;
    }
    // A file that is well-formed XML but no save is refused here, while the running game is still
    // untouched.
    const pugi::xml_node root = XmlFirstElement(document);
    if (!root || std::strcmp(root.name(), "savegame") != 0)
    {
        reason = "the root is not \"savegame\"";
        return false;
    }
    if (!XmlFirstElement(root, "gamestate"))
    {
        reason = "it holds no \"gamestate\"";
        return false;
    }
    return true;
}

void cl_SaveGameManager::LogLoadFailure(const Ogre::String& file, const Ogre::String& reason) const
{
    LOG_E("Save game '%s' cannot be loaded: %s", file.c_str(), reason.c_str());
    WriteOgreLog("Save game '" + file + "' cannot be loaded: " + reason);
}

// While this is true, callers park their work in m_pending: unloading a chapter now could take its
// data away from code that is still on the stack.
bool cl_SaveGameManager::IsInsideScriptOrTick()
{
    const cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    const cl_GameTime* time = cl_GameTime::GetSingletonPtr();
    return (scripts && scripts->IsExecuting()) || (time && time->IsTicking());
}

// Reads and checks the file at once, so a bad save is reported to the caller even when the load
// itself has to wait. True can mean just that the load was accepted: what ApplyLoadedSave returns
// later, from RunPendingRequest, does not reach this caller.
bool cl_SaveGameManager::LoadEntry(st_SaveGameEntry& entry)
{
    WriteOgreLog("LoadEntry");
    // On the heap, because a parsed document that has to wait must outlive this call; the pointer
    // moves into m_pending and the document stays where it is.
    auto request = std::make_unique<st_PendingRequest>();
    Ogre::String reason;
    if (!LoadFile(entry, request->document, reason))
    {
        LogLoadFailure(entry.file, reason);
        return false;
    }
    ReadHeader(request->header, XmlFirstElement(request->document), entry.file);
    if (!IsKnownChapter(request->header.chapter))
    {
        LogLoadFailure(entry.file, "the chapter '" + request->header.chapter + "' is unknown");
        return false;
    }
    if (IsInsideScriptOrTick())
    {
        // There is one slot: a newer request replaces one that is still waiting.
        m_pending = std::move(request);
        return true;
    }
    return ApplyLoadedSave(request->document, request->header);
}

bool cl_SaveGameManager::ApplyLoadedSave(pugi::xml_document& document, const st_SaveGameEntry& header)
{
    pugi::xml_node root = XmlFirstElement(document);
    // Runs before "gamestate" is looked up, so that the handle used below belongs to the upgraded
    // tree.
    UpgradeSaveGame(root);
    const pugi::xml_node gamestate = XmlFirstElement(root, "gamestate");
    if (!gamestate)
    {
        LogLoadFailure(header.file, "it holds no \"gamestate\"");
        return false;
    }
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->SetTime(static_cast<float>(header.played));
    // Clock and last save start from the same played time: a save with 3600 played sets both to
    // 3600, so no time has passed since the last save.
    m_lastSaveTime = header.played;
    ClearLogHistory();
    return ApplyGameState(header.chapter, gamestate);
}

void cl_SaveGameManager::LoadAutosave()
{
    if (m_autosave.HoldsSave())
        LoadEntry(m_autosave);
}

void cl_SaveGameManager::RunPendingRequest()
{
    // The game-time listeners call this from inside the tick; that is safe as long as no
    // command (and so no chart, sequence or script) is on the stack.
    const cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (!m_pending || (scripts && scripts->IsExecuting()))
        return;
    // Emptied before the work starts, so the request cannot run twice, and one made during the
    // work keeps the slot for itself.
    std::unique_ptr<st_PendingRequest> request = std::move(m_pending);
    if (request->startChapter)
    {
        // Calls the Now variant: StartChapterInternal would find the tick still running and park
        // the request again.
        StartChapterNow(request->difficulty, request->chapterId);
        if (request->restartClock)
            RestartClock();
    }
    else
        ApplyLoadedSave(request->document, request->header);
}

bool cl_SaveGameManager::ApplyGameState(const Ogre::String& chapterId, const pugi::xml_node& gamestate)
{
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    // Checked before anything changes: a refused load leaves the game where it was.
    if (!loader || !gameState || !IsKnownChapter(chapterId))
    {
        LOG_E("The game state of chapter '%s' cannot be applied: the chapter is unknown.", chapterId.c_str());
        return false;
    }

    if (cl_SoundMixer* mixer = cl_Sound::SharedMixer())
        mixer->PlayMusic("", 0.0f, false, false);
    // The application stays in the loading state while chapter and document are swapped, and is
    // back in game before the scene is entered. Without a host only the data changes.
    if (m_host)
        m_host->SetAppState(ISaveGameHost::APP_STATE_LOADING);

    // A save of the current chapter keeps the loaded assets and replaces just the document. For
    // another chapter, the old one is unloaded while the loader still has its id as the current
    // one.
    if (chapterId != loader->GetCurrentChapterId())
    {
        loader->UnloadChapter(loader->GetCurrentChapterId());
        loader->SetCurrentChapterId(chapterId);
        gameState->Reset();
        // An incomplete load is logged and the work goes on, as the chapter before is already
        // unloaded.
        if (!loader->LoadChapter(chapterId))
            LOG_E("Chapter '%s' of the save game did not load whole.", chapterId.c_str());
    }
    gameState->InstallDocument(gamestate);

    if (m_host)
    {
        m_host->SetAppState(ISaveGameHost::APP_STATE_INGAME);
        // Scene and backdrop are read after the document is installed, so they are the saved ones.
        // No scene events are sent, unlike at a chapter start: the player returns to a scene
        // already entered.
        m_host->EnterScene(gameState->GetCurrentScene(), gameState->GetCurrentBackdrop(), false);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Starting a chapter

void cl_SaveGameManager::InstallChapterGameState()
{
    // Both singletons are used without a test; StartChapterInternal checks them before a start is
    // run or parked.
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    const Ogre::String file = loader->GetChapterPath() + "/gamestate.xml";
    pugi::xml_document document;
    const st_XmlResult result = ReadXmlFile(document, file);
    pugi::xml_node installed = result ? XmlFirstElement(document, "gamestate") : pugi::xml_node();
    if (!result)
        LOG_E("The chapter's game state '%s' cannot be read (row %i col %i: %s); it starts empty.", file.c_str(),
              result.row, result.column, result.description.c_str());
    else if (!installed)
        LOG_E("The chapter's game state '%s' has no \"gamestate\"; it starts empty.", file.c_str());
    // Declared outside the branch because a node is only a handle into its document; it must still
    // exist when the node is installed below.
    pugi::xml_document empty;
    if (!installed)
        installed = XmlAppendElement(empty, "gamestate");
    gameState->InstallDocument(installed);
}

bool cl_SaveGameManager::StartChapterInternal(int difficulty, const Ogre::String& chapterId)
{
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    if (!loader || !gameState || !IsKnownChapter(chapterId))
    {
        LOG_E("Chapter '%s' cannot be started: it is unknown.", chapterId.c_str());
        return false;
    }
    // As with LoadEntry, true may mean that the start is waiting; the new request replaces any
    // parked before it, a load included.
    if (IsInsideScriptOrTick())
    {
        m_pending = std::make_unique<st_PendingRequest>();
        m_pending->startChapter = true;
        m_pending->chapterId = chapterId;
        m_pending->difficulty = difficulty;
        return true;
    }
    StartChapterNow(difficulty, chapterId);
    return true;
}

void cl_SaveGameManager::StartChapterNow(int difficulty, const Ogre::String& chapterId)
{
    cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    cl_GameState* gameState = cl_GameState::GetSingletonPtr();
    // Unloads and loads even when the chapter is already the current one, unlike ApplyGameState,
    // so a restart begins with freshly loaded data.
    loader->UnloadChapter(loader->GetCurrentChapterId());
    loader->SetCurrentChapterId(chapterId);
    gameState->Reset();
    if (!loader->LoadChapter(chapterId))
        LOG_E("Chapter '%s' did not load whole.", chapterId.c_str());
    InstallChapterGameState();

    // Set before the scene is entered, so that scripts run by the scene's enter event already find
    // the new value; difficulty 2 runs "_globals.difficulty =  2".
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString("_globals.difficulty =  " + Ogre::StringConverter::toString(difficulty));
    if (m_host)
        m_host->EnterScene(loader->GetStartScene(), "default", true);
    // An item held in the game before must not be carried into the new one.
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetHeldItem(nullptr);
    if (m_host)
        m_host->ResetHud();
    ClearLogHistory();
}

void cl_SaveGameManager::StartChapter(const Ogre::String& chapterId, int difficulty)
{
    // Without an id the given difficulty is ignored too: StartChapter("", 2) starts "chapter1"
    // with difficulty 0.
    if (chapterId.empty())
        StartChapterInternal(0, "chapter1");
    else
        StartChapterInternal(difficulty, chapterId);
    // While the start waits, the old game is still running and keeps its time; the flag lets
    // RunPendingRequest restart the clock once the chapter has started.
    if (m_pending && m_pending->startChapter)
        m_pending->restartClock = true;
    else
        RestartClock();
}

void cl_SaveGameManager::RestartClock()
{
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->SetTime(0.0f);
    // The clock starts again, so the last save of the game before must not hold the autosave back.
    m_lastSaveTime = -1;
    // Back to -1 as well, below any time on the restarted clock; a mark of 3600 left from the game
    // before would lie far ahead of a clock at 0.
    m_autosavePossibleSince = -1;
}
