/*
 * Routes the player's clicks to the dialogue, the hovered party portrait or the hovered item,
 * keeps the controlled character in step with the game state, and owns the services this needs.
 * IsInteractionAllowed is the common gate: both click handlers ask it first, and Update holds a
 * pending chapter start or game over until it opens. The hover fields, the held item and the
 * foreground channel of the sequence player together decide the hover text, so code that changes
 * them calls UpdateHoverText afterwards or relies on the sequence callbacks to do so. A reset,
 * path change or load of the game state drops all of this through ResetInteractionState, because
 * the pointers refer to assets and characters of the old state.
 */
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
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/Command.h"
#include "common/GameTime.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/IGameComponentsHost.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/Party.h"
#include "gamecomponents/QuestSystem.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/SequencePlayer.h"
#include "gamecomponents/VideoPlayer.h"

#include <OgreSceneNode.h>

cl_GameComponents::cl_GameComponents()
{
    m_inventory = new cl_Inventory;
    m_party = new cl_Party;
    // The order matters: the sequence player is handed the inventory and the dialog system is
    // handed the sequence player, so both must exist by then.
    m_sequencePlayer = new cl_SequencePlayer(m_inventory);
    m_dialogSystem = new cl_DialogSystem(m_sequencePlayer);
    m_questSystem = new cl_QuestSystem;
    m_saveGameManager = new cl_SaveGameManager;
    m_videoPlayer = new cl_VideoPlayer;
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
    {
        clock->AddListener(this, "gamecomponents", 0);
        st_TimeGroup& group = clock->GetTimeGroup("gamecomponents");
        group.timeflow = 1.0f;
        group.maxcap = 0.1f;
    }
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver("game", this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
    // These callbacks refresh the hover text, which depends on whether the foreground can be
    // interrupted.
    m_sequencePlayer->GetListeners().push_back(this);
}

cl_GameComponents::~cl_GameComponents()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver("game");
    // Needs the sequence player alive, so it comes before the deletes, as do the other
    // deregistrations.
    m_sequencePlayer->GetListeners().remove(this);
    delete m_videoPlayer;
    delete m_saveGameManager;
    delete m_questSystem;
    delete m_inventory;
    delete m_party;
    delete m_dialogSystem;
    delete m_sequencePlayer;
}

// Game state -----------------------------------------------------------------

void cl_GameComponents::OnReset()
{
    ResetInteractionState();
}

void cl_GameComponents::OnPathChanged()
{
    ResetInteractionState();
}

void cl_GameComponents::OnLoad(cl_GameState&)
{
    ResetInteractionState();
}

void cl_GameComponents::ResetInteractionState()
{
    // No dialogue may go on pointing into the state that is dropped.
    GetDialogSystem()->ExitDialog();
    // A movie of the game state that goes ends with it: the window's camera is given back before
    // the new state's scene loads.
    if (m_videoPlayer && m_videoPlayer->IsPlaying())
        m_videoPlayer->StopMovie();
    // So does a minigame: its owner and its scene may be gone with the state.
    if (m_host)
        m_host->StopMinigame();
    // Asked after ExitDialog, so the hover is dropped only if no dialogue is active any more.
    // Listeners hear of it only when an item was really hovered, whereas the held item below is
    // reported as null every time.
    if (!GetDialogSystem()->IsActive() && m_hoveredItem)
    {
        m_hoveredItem = nullptr;
        UpdateHoverText();
        NotifyHoveredItemChanged(nullptr);
    }
    m_heldItem = nullptr;
    NotifyHeldItemChanged(nullptr);
    if (m_hoveredPartyMember)
    {
        m_hoveredPartyMember = nullptr;
        UpdateHoverText();
    }
    m_sequencePlayer->Clear();
    // The character gives up the marks of control: it can be picked again and its puppet returns
    // to unit scale. This must happen before the pointers are cleared below, as they are the only
    // way to it here.
    if (m_avatarStage)
    {
        if (IStageObject* object = m_avatarStage->GetStageObject())
            object->SetQueryFlags(CHARACTER_QUERY_FLAGS);
        if (Ogre::SceneNode* node = m_avatarStage->GetPuppetNode())
            node->setScale(Ogre::Vector3::UNIT_SCALE);
    }
    m_avatar = nullptr;
    // With no stage left, the next SetCurrentCharacter that finds a character passes its "same
    // stage" test, even for the one controlled before.
    m_avatarStage = nullptr;
}

// The party and the pointer ----------------------------------------------------

bool cl_GameComponents::IsInteractionAllowed() const
{
    if (!m_sequencePlayer->IsForegroundInterruptible() || GetVideoPlayer()->IsPlaying())
        return false;
    // Without a host nothing above can block, so the sequence and movie tests alone decide.
    if (!m_host)
        return true;
    return !m_host->IsSceneChangePending() && !m_host->IsAvatarSwitchPending() &&
           !m_host->IsInteractionBlocked();
}

bool cl_GameComponents::OnLeftClick()
{
    // A click that may not act serves to hurry things along, first match wins: it cuts short an
    // exit walk, finishes an avatar switch, or skips the foreground sequence. The empty branch
    // keeps a click during an interaction block from skipping the sequence. The click counts as
    // taken in each case, so no scene pick follows.
    if (!IsInteractionAllowed())
    {
        if (m_host && m_host->IsSceneChangePending())
        {
            if (m_host->WaitsForExitWalk())
                m_host->RequestTargetScene();
        }
        else if (m_host && m_host->IsAvatarSwitchPending())
            m_host->FinishAvatarSwitch();
        else if (m_host && m_host->IsInteractionBlocked())
        {
        }
        else if (!m_sequencePlayer->IsForegroundInterruptible())
            m_sequencePlayer->SkipCurrent();
        return true;
    }

    // The gate has passed, so a sequence still busy here is interruptible; it gives way before the
    // click is worked out, even if the click then hits nothing.
    if (m_sequencePlayer->IsForegroundBusy())
        m_sequencePlayer->AbortForeground();

    bool handled = false;
    cl_DialogSystem* dialog = GetDialogSystem();
    if (dialog->IsActive())
    {
        // Taken even when no line is highlighted, which keeps a click during a dialogue from
        // reaching the scene behind it.
        handled = true;
        const int line = m_host ? m_host->GetHighlightedDialogLine() : -1;
        if (line >= 0)
            dialog->SelectOption(line);
    }
    else if (m_hoveredPartyMember)
    {
        handled = true;
        if (cl_AssetLogic* logic = m_hoveredPartyMember->GetLogic())
            logic->SendEvent("character.Activate", nullptr);
    }
    else if (m_hoveredItem)
    {
        handled = true;
        // Kept in a local because the event below may run logic that changes the hover. The held
        // item, in contrast, is read after the event, so a change made there counts.
        cl_ItemAsset* item = m_hoveredItem;
        cl_Argument data;
        data.SetString(item->GetId());
        SendToCurrentCharacter("character.Interact", &data);
        cl_ItemAsset* held = m_heldItem;
        m_sequencePlayer->VisualizeInteraction(held, item);
        // The held item leaves the pointer only when the target's logic accepts it; otherwise the
        // player keeps holding it and can try elsewhere.
        if (held && item->GetLogic() && item->GetLogic()->AcceptsInteractionItem(held))
            SetHeldItem(nullptr);
    }
    m_sequencePlayer->AdvanceChannel(cl_SequencePlayer::FOREGROUND);
    return handled;
}

void cl_GameComponents::OnRightClick()
{
    // Unlike the left button, a blocked right click skips and finishes nothing.
    if (!IsInteractionAllowed())
        return;
    cl_DialogSystem* dialog = GetDialogSystem();
    if (dialog->IsActive())
    {
        // A highlighted line is chosen just as with the left button. With none (-1), a click off
        // the panel picks the exit topic, provided the dialogue has a partner; without a host the
        // pointer counts as off the panel.
        const int line = m_host ? m_host->GetHighlightedDialogLine() : -1;
        if (line >= 0)
            dialog->SelectOption(line);
        else if ((!m_host || !m_host->IsPointerOverDialogPanel()) && dialog->GetPartner())
            dialog->ChooseExitTopic();
    }
    else if (m_heldItem)
        SetHeldItem(nullptr);
    else if (m_hoveredItem)
    {
        if (m_sequencePlayer->IsForegroundBusy())
            m_sequencePlayer->AbortForeground();
        m_sequencePlayer->VisualizeExamine(m_hoveredItem);
        m_sequencePlayer->AdvanceChannel(cl_SequencePlayer::FOREGROUND);
    }
}

void cl_GameComponents::SetHoveredItem(cl_ItemAsset* item)
{
    // The hover is frozen during a dialogue, so even null is ignored then.
    if (GetDialogSystem()->IsActive() || item == m_hoveredItem)
        return;
    m_hoveredItem = item;
    UpdateHoverText();
    NotifyHoveredItemChanged(item);
}

void cl_GameComponents::SetHeldItem(cl_ItemAsset* item)
{
    // There is no test for the same item, so setting it twice tells the listeners twice.
    m_heldItem = item;
    NotifyHeldItemChanged(item);
}

void cl_GameComponents::UpdateHoverText()
{
    if (!m_host)
        return;
    Ogre::String text;
    // Precedence: a foreground that can't be interrupted blanks the text, then the portrait wins
    // over the item, as in OnLeftClick.
    if (!m_sequencePlayer->IsForegroundInterruptible())
        text.clear();
    else if (m_hoveredPartyMember)
    {
        // For the id "anna" the key is "play_with_anna"; without a localizer the key itself is
        // shown.
        const Ogre::String key = "play_with_" + m_hoveredPartyMember->GetId();
        cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
        text = localizer ? localizer->GetText(key) : key;
    }
    else if (m_hoveredItem && !GetDialogSystem()->IsActive())
    {
        cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
        if (pools)
            text = pools->GetTextPool().GetText(m_hoveredItem->GetCurrentMouseOverTextId(m_heldItem));
    }
    // Also reached with an empty text, which is how the old one gets replaced when nothing is
    // hovered.
    m_host->SetMouseOverText(text);
}

void cl_GameComponents::NotifyHoveredItemChanged(cl_ItemAsset* item)
{
    // Iterating a copy means a listener removed by another one during the round is still called,
    // so it must outlive the round.
    const std::list<IGameComponentListener*> listeners = m_listeners;
    for (IGameComponentListener* listener : listeners)
        listener->OnHoveredItemChanged(item);
}

void cl_GameComponents::NotifyHeldItemChanged(cl_ItemAsset* item)
{
    const std::list<IGameComponentListener*> listeners = m_listeners;
    for (IGameComponentListener* listener : listeners)
        listener->OnHeldItemChanged(item);
}

void cl_GameComponents::NotifyCurrentCharacterChanged(const Ogre::String& id)
{
    // A copy: a listener may leave while it is told.
    const std::list<IGameComponentListener*> listeners = m_listeners;
    for (IGameComponentListener* listener : listeners)
        listener->OnCurrentCharacterChanged(id);
}

// The controlled character -----------------------------------------------------

void cl_GameComponents::SendToCurrentCharacter(const Ogre::String& event, cl_Argument* data) const
{
    // Goes by the id in the game state, not by m_avatar, so it works without a loaded stage
    // character. If any link is missing, the event is dropped silently.
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    cl_Asset* character = pools && state ? pools->FindAsset(state->GetCurrentCharacter()) : nullptr;
    if (cl_AssetLogic* logic = character ? character->GetLogic() : nullptr)
        logic->SendEvent(event, data);
}

namespace
{
cl_SceneAsset* SceneOfCharacter(const Ogre::String& characterId)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools)
        return nullptr;
    cl_ItemAsset* character = pools->FindItem(characterId);
    if (!character)
        return nullptr;
    // The cast is unchecked and relies on the scene pool holding scene assets.
    return static_cast<cl_SceneAsset*>(pools->GetScenePool().Find(character->GetCurrentScene()));
}
} // namespace

void cl_GameComponents::SetCurrentCharacter(const Ogre::String& id)
{
    const bool known = m_characterDirectory && !id.empty();
    IStageCharacter* stage = known ? m_characterDirectory->FindStageCharacter(id) : nullptr;
    cl_Character* avatar = stage ? m_characterDirectory->FindCharacter(id) : nullptr;
    // Also ends the call when no character is controlled and the id finds none (null equals null);
    // the id is then not written to the game state. If one is controlled, an unknown id goes on:
    // control ends, yet the id is stored. An empty id ends control and leaves the stored id alone.
    if (stage == m_avatarStage)
        return;

    m_heldItem = nullptr;
    NotifyHeldItemChanged(nullptr);

    cl_GameState* state = cl_GameState::GetSingletonPtr();
    const bool hasState = state && state->GetDocument();
    if (m_avatarStage)
    {
        if (IStageObject* object = m_avatarStage->GetStageObject())
            object->SetQueryFlags(CHARACTER_QUERY_FLAGS);
        // With a busy count of 2 on the old character, the new one gets 2 and the old one 0.
        // Without a successor the count stays where it is.
        if (stage)
        {
            // The holds of running sequences and dialogues move with the control.
            stage->SetBusyCount(m_avatarStage->GetBusyCount());
            stage->SetIdleTimer(0.0f);
            m_avatarStage->SetBusyCount(0);
            m_avatarStage->SetIdleTimer(0.0f);
        }
        // Must be read before the new id overwrites it below.
        const Ogre::String oldId = hasState ? state->GetCurrentCharacter() : Ogre::String();
        if (!oldId.empty() && m_party->IsMember(oldId))
        {
            // For the old id "anna" the place is "positions_inactive_pc_anna"; characters outside
            // the party are not sent to one.
            if (cl_SceneAsset* scene = SceneOfCharacter(oldId))
                scene->SetCharacterLocation(oldId, "positions_inactive_pc_" + oldId, false);
        }
        m_avatarStage->StoreLocation();
    }

    if (!id.empty())
    {
        if (hasState)
            state->SetCurrentCharacter(id);
        // The game state already has the new id, but GetCurrentCharacter still returns the
        // previous character, so listeners should go by the id they are given.
        NotifyCurrentCharacterChanged(id);
        m_inventory->SetCurrentCharacter(id);
        m_inventory->NotifyInventoryChanged();
    }

    m_avatar = avatar;
    m_avatarStage = stage;
    if (m_avatarStage)
    {
        // Ogre matches query flags against a mask bit by bit; with 0 no mask matches, so the
        // pointer picks what is behind the controlled character.
        if (IStageObject* object = m_avatarStage->GetStageObject())
            object->SetQueryFlags(AVATAR_QUERY_FLAGS);
        if (cl_SceneAsset* scene = SceneOfCharacter(id))
            scene->RemoveCharacter(id, false);
    }
}

// The frame ----------------------------------------------------------------------

void cl_GameComponents::Update(float dt)
{
    if (!m_pendingChapter.empty())
    {
        // The request stays stored and is tried again on the next call; a game over waits behind
        // it.
        if (!IsInteractionAllowed())
            return;
        const Ogre::String chapter = m_pendingChapter;
        // Cleared before the start, so a failed chapter isn't retried each frame and a request
        // made during the start isn't wiped.
        m_pendingChapter.clear();
        if (!m_saveGameManager->StartChapterInternal(m_pendingDifficulty, chapter))
        {
            VREL_LOG_AT(LOG_ERROR, "cl_GameComponents::Update", "chapter '%s' not found... quitting!",
                        chapter.c_str());
            if (m_host)
                m_host->RequestQuit();
        }
        return;
    }
    if (m_gameOverRequested && IsInteractionAllowed())
    {
        m_gameOverRequested = false;
        if (m_host)
            m_host->ClearCurtain();
        // Comes before EnterMainMenu, which expects the chapter to be unloaded already.
        if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
            loader->ResetChapter();
        if (m_host)
            m_host->EnterMainMenu();
    }
}
