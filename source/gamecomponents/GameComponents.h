#pragma once
/**
 * The game-side services of a running game (inventory, party, sequence
 * player, dialogues, quest log, save games, movies) and the pointer's game
 * state: the hovered item, the hovered party portrait, the item held on the
 * pointer and the controlled character. Decides what a click does, defers a
 * chapter start or a game over until the party may act, and answers the
 * command receiver "game". The application creates it, feeds it the hover
 * pick and the clicks, and hands it a host for what lies above.
 */
#include "assets/IGameStateListener.h"
#include "assets/PoolManager.h"
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"
#include "gamecomponents/ISequencePlayerListener.h"

#include <list>

class cl_Argument;
class cl_AssetLogic;
class cl_Character;
class cl_CharacterAsset;
class cl_Command;
class cl_DialogSystem;
class cl_Inventory;
class cl_ItemAsset;
class cl_Party;
class cl_QuestSystem;
class cl_SaveGameManager;
class cl_SequencePlayer;
class cl_VideoPlayer;
class ICharacterDirectory;
class IGameComponentListener;
class IGameComponentsHost;
class IStageCharacter;

class cl_GameComponents : public ICommandReceiver,
                          public IHoverTextOwner,
                          public IGameStateListener,
                          public IGameTimeListener,
                          public ISequencePlayerListener,
                          public ISingleton<cl_GameComponents>
{
public:
    /** The pick query flags of the controlled character and of the others. */
    static constexpr Ogre::uint32 AVATAR_QUERY_FLAGS = 0;
    static constexpr Ogre::uint32 CHARACTER_QUERY_FLAGS = 2;

    cl_GameComponents();
    ~cl_GameComponents() override;

    void OnReset() override;
    void OnPathChanged() override;
    void OnLoad(cl_GameState& gameState) override;

    void OnSequenceStarted(cl_SequenceAsset* sequence, int channel) override { UpdateHoverText(); }
    void OnSequenceNotified(cl_SequenceAsset* sequence) override { UpdateHoverText(); }
    void OnSequenceAborted(cl_SequenceAsset* sequence) override { UpdateHoverText(); }
    void OnSequenceFinished(cl_SequenceAsset* sequence) override { UpdateHoverText(); }

    bool ExecuteCmd(cl_Command& command) override;
    /** Carries out a pending chapter start or game over once the party may act. */
    void Update(float dt) override;

    /**
     * Whether the party may act: the foreground channel is interruptible, no
     * scene change, avatar switch or interaction block holds it and no movie
     * plays.
     */
    virtual bool IsInteractionAllowed() const;
    /** True when the game took the left click; the application then makes no scene pick. */
    virtual bool OnLeftClick();
    virtual void OnRightClick();
    /** Ends the dialogue and drops hover, held item, hovered portrait, every sequence and the controlled character. */
    void ResetInteractionState();

    /** Nothing while a dialogue runs or when the item is hovered already; else stores it and tells the listeners. */
    void SetHoveredItem(cl_ItemAsset* item);
    cl_ItemAsset* GetHoveredItem() const { return m_hoveredItem; }
    /** Stores the item (null drops it) and tells the listeners. */
    void SetHeldItem(cl_ItemAsset* item);
    cl_ItemAsset* GetHeldItem() const { return m_heldItem; }
    /** The hover pick writes the hovered portrait directly, then refreshes the hover text. */
    void SetHoveredPartyMember(cl_CharacterAsset* member) { m_hoveredPartyMember = member; }
    cl_CharacterAsset* GetHoveredPartyMember() const { return m_hoveredPartyMember; }
    /** Hands the hover text to the HUD; the pool manager calls it when a script changed one. */
    void UpdateHoverText() override;

    /** The controlled character, null while there is none. */
    virtual cl_Character* GetCurrentCharacter() const { return m_avatar; }
    /** The controlled character as holders see it. */
    IStageCharacter* GetCurrentStageCharacter() const { return m_avatarStage; }
    /**
     * Makes the loaded character of that id the controlled one: the held
     * item is dropped, the old one's holds move to the new one, the old one
     * waits at its inactive place, the id goes into the game state and the
     * listeners and the inventory hear of it.
     */
    virtual void SetCurrentCharacter(const Ogre::String& id);
    /** Sends the event to the logic of the character the game state names as controlled, when it has one. */
    void SendToCurrentCharacter(const Ogre::String& event, cl_Argument* data = nullptr) const;
    void SetCharacterDirectory(ICharacterDirectory* directory) { m_characterDirectory = directory; }
    ICharacterDirectory* GetCharacterDirectory() const { return m_characterDirectory; }
    void SetHost(IGameComponentsHost* host) { m_host = host; }
    IGameComponentsHost* GetHost() const { return m_host; }

    std::list<IGameComponentListener*>& GetListeners() { return m_listeners; }
    void NotifyHoveredItemChanged(cl_ItemAsset* item);
    void NotifyHeldItemChanged(cl_ItemAsset* item);

    virtual cl_DialogSystem* GetDialogSystem() const { return m_dialogSystem; }
    virtual cl_SaveGameManager* GetSaveGameManager() const { return m_saveGameManager; }
    virtual cl_VideoPlayer* GetVideoPlayer() const { return m_videoPlayer; }
    cl_Inventory* GetInventory() const { return m_inventory; }
    cl_Party* GetParty() const { return m_party; }
    cl_QuestSystem* GetQuestSystem() const { return m_questSystem; }
    cl_SequencePlayer* GetSequencePlayer() const { return m_sequencePlayer; }

    const Ogre::String& GetPendingChapter() const { return m_pendingChapter; }
    bool IsGameOverRequested() const { return m_gameOverRequested; }

private:
    using CommandHandler = void (cl_GameComponents::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
        /** Fewer arguments log a warning and change nothing. */
        int minArguments;
    };
    static const st_CommandEntry ms_commands[];

    /** Starts a script's sequence: the asset's logic names it by the key. */
    void StartScriptedSequence(cl_Command& command, int channel, bool foreground, bool replace);
    void NotifyCurrentCharacterChanged(const Ogre::String& id);

    void CmdExitDialog(cl_Command& command);
    void CmdAbortSequence(cl_Command& command);
    void CmdAddChoice(cl_Command& command);
    void CmdAddQuestText(cl_Command& command);
    void CmdCharacterInDialog(cl_Command& command);
    void CmdIsDialogActive(cl_Command& command);
    void CmdClearChoices(cl_Command& command);
    void CmdDeleteQuest(cl_Command& command);
    void CmdGetCurrentCharacter(cl_Command& command);
    void CmdGetCurrentScene(cl_Command& command);
    void CmdGetCurrentSceneName(cl_Command& command);
    void CmdGetSequenceCaller(cl_Command& command);
    void CmdGetSequenceCallerType(cl_Command& command);
    void CmdPlaySequence(cl_Command& command);
    void CmdPlayBackgroundSequence(cl_Command& command);
    void CmdQueryChoice(cl_Command& command);
    void CmdEnqueueSequence(cl_Command& command);
    void CmdEnqueueBackgroundSequence(cl_Command& command);
    void CmdSetCurrentCharacter(cl_Command& command);
    void CmdSetQuestSlotText(cl_Command& command);
    void CmdSetQuestTitle(cl_Command& command);
    void CmdSetNavmesh(cl_Command& command);
    void CmdSetLocalSurfaceId(cl_Command& command);
    void CmdUseItem(cl_Command& command);
    void CmdStartDialog(cl_Command& command);
    void CmdStartSubDialog(cl_Command& command);
    void CmdStartMinigame(cl_Command& command);
    void CmdStopMinigame(cl_Command& command);
    void CmdIsMinigameActive(cl_Command& command);
    void CmdStartMovie(cl_Command& command);
    void CmdStopMovie(cl_Command& command);
    void CmdUnlockChapter(cl_Command& command);
    void CmdStartChapter(cl_Command& command);
    void CmdGameOver(cl_Command& command);
    void CmdSetCurrentChapter(cl_Command& command);
    void CmdSetCurrentHint(cl_Command& command);
    void CmdAddCharacterToParty(cl_Command& command);
    void CmdRemoveCharacterFromParty(cl_Command& command);
    void CmdSetPartyTag(cl_Command& command);

    cl_ItemAsset* m_hoveredItem = nullptr;
    cl_CharacterAsset* m_hoveredPartyMember = nullptr;
    cl_ItemAsset* m_heldItem = nullptr;
    cl_Character* m_avatar = nullptr;
    IStageCharacter* m_avatarStage = nullptr;
    cl_Inventory* m_inventory = nullptr;
    cl_Party* m_party = nullptr;
    cl_SequencePlayer* m_sequencePlayer = nullptr;
    cl_DialogSystem* m_dialogSystem = nullptr;
    cl_QuestSystem* m_questSystem = nullptr;
    cl_SaveGameManager* m_saveGameManager = nullptr;
    cl_VideoPlayer* m_videoPlayer = nullptr;
    ICharacterDirectory* m_characterDirectory = nullptr;
    IGameComponentsHost* m_host = nullptr;
    std::list<IGameComponentListener*> m_listeners;
    bool m_gameOverRequested = false;
    Ogre::String m_pendingChapter;
    int m_pendingDifficulty = 0;
};
