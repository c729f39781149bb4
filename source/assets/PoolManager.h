#pragma once
/**
 * Owns the ten asset pools, finds assets by id across them, delivers events
 * to the assets' state charts at once or after a delay, answers the Lua
 * receiver "poolmanager", and writes and reads the delayed events, the
 * charts' states and the Lua globals when a game is saved or loaded.
 */
#include "assets/IGameStateListener.h"
#include "common/Argument.h"
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <array>
#include <list>
#include <memory>
#include <unordered_map>

class cl_Asset;
class cl_AssetPool;
class cl_CharacterPool;
class cl_CutscenePool;
class cl_ItemAsset;
class cl_ItemPool;
class cl_MinigamePool;
class cl_ScenePool;
class cl_SequencePool;
class cl_SpokentextPool;
class cl_TaskPool;
class cl_TextPool;
class cl_TopicPool;
class IDataLoadListener;

/** Whoever shows the hover text; told when a script changed one. */
class IHoverTextOwner
{
public:
    virtual void UpdateHoverText() = 0;

protected:
    ~IHoverTextOwner() = default;
};

struct st_DelayedEvent
{
    Ogre::String receiver;
    Ogre::String eventstring;
    cl_Argument eventdata;
    float delay = 0.0f;
    bool sentinel = false; // marks the walk's place while an event is delivered
};

class cl_PoolManager : public IGameStateListener,
                       public ICommandReceiver,
                       public IGameTimeListener,
                       public ISingleton<cl_PoolManager>
{
public:
    cl_PoolManager();
    ~cl_PoolManager() override;

    void OnLoad(cl_GameState& gameState) override;
    void NotifyGameStateSaving(cl_GameState& gameState) override;
    bool ExecuteCmd(cl_Command& command) override;
    void Update(float dt) override;

    cl_Asset* FindAsset(const Ogre::String& id) const;
    cl_ItemAsset* FindItem(const Ogre::String& id) const;
    bool SendToAsset(cl_Asset* asset, const Ogre::String& event, const cl_Argument* data,
                     float delay);
    void SendToAssetDelayed(const Ogre::String& receiver, const Ogre::String& event,
                            const cl_Argument* data, float delay);
    void RemoveDelayedEvents(const Ogre::String& receiver, const Ogre::String& event);
    void GetTaggedAssets(const Ogre::String& tags, std::list<Ogre::String>& out) const;
    void ReloadAll(IDataLoadListener* listener, const Ogre::String& commonPath,
                   const Ogre::String& chapterPath);

    cl_ItemPool& GetItemPool() const { return *m_items; }
    cl_TextPool& GetTextPool() const { return *m_texts; }
    cl_ScenePool& GetScenePool() const { return *m_scenes; }
    cl_CharacterPool& GetCharacterPool() const { return *m_characters; }
    cl_CutscenePool& GetCutscenePool() const { return *m_cutscenes; }
    cl_MinigamePool& GetMinigamePool() const { return *m_minigames; }
    cl_SequencePool& GetSequencePool() const { return *m_sequences; }
    cl_SpokentextPool& GetSpokentextPool() const { return *m_spokentexts; }
    cl_TaskPool& GetTaskPool() const { return *m_tasks; }
    cl_TopicPool& GetTopicPool() const { return *m_topics; }
    const std::array<cl_AssetPool*, 10>& GetPools() const { return m_pools; }

    const std::list<st_DelayedEvent>& GetDelayedEvents() const { return m_delayedEvents; }
    void SetHoverTextOwner(IHoverTextOwner* owner) { m_hoverTextOwner = owner; }

private:
    using CommandHandler = bool (cl_PoolManager::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
        int minArguments;
    };
    static const st_CommandEntry ms_commands[];

    static void SetBindingSuppressed(bool suppressed);
    void ReadDelayedEvents(cl_GameState& gameState);
    void WriteDelayedEvents(cl_GameState& gameState) const;
    void RefreshHoverText();

    bool CmdAddItemToInteractionList(cl_Command& command);
    bool CmdAddItemToInteractionListCrossreferenced(cl_Command& command);
    bool CmdClearInteractionList(cl_Command& command);
    bool CmdGetActiveSubTopicCount(cl_Command& command);
    bool CmdGetCurrentSceneOfCharacter(cl_Command& command);
    bool CmdRemoveItemFromInteractionList(cl_Command& command);
    bool CmdRemoveItemFromInteractionListCrossreferenced(cl_Command& command);
    bool CmdGetAsset(cl_Command& command);
    bool CmdGetTaggedAssets(cl_Command& command);
    bool CmdSendToAsset(cl_Command& command);
    bool CmdSendToAssetDelayed(cl_Command& command);
    bool CmdSendToAssetDelayedOnce(cl_Command& command);
    bool CmdSetAsset(cl_Command& command);
    bool CmdSetCurrentCharacterName(cl_Command& command);
    bool CmdSetCurrentMouseOverText(cl_Command& command);
    bool CmdSetCurrentMouseOverTextCrossreferenced(cl_Command& command);
    bool CmdSetCurrentSceneOfCharacter(cl_Command& command);
    bool CmdSetInteractionFlags(cl_Command& command);
    bool CmdSetInteractionMode(cl_Command& command);
    bool CmdSetInteractionSequence(cl_Command& command);
    bool CmdSetNotAllowedInteractionSequence(cl_Command& command);
    bool CmdSetTopicActive(cl_Command& command);
    bool CmdSetTopicSequence(cl_Command& command);
    bool CmdSetTopicTitle(cl_Command& command);
    bool CmdSetUsedByInteractionSequence(cl_Command& command);
    bool CmdSetUsedByInteractionSequenceCrossreferenced(cl_Command& command);
    bool CmdSetNoTopicSequence(cl_Command& command);
    bool CmdGetParam(cl_Command& command);
    bool CmdAssetInState(cl_Command& command);
    bool CmdGetAssetType(cl_Command& command);

    // The pools are owned here; the two arrays below are views on them.
    std::unique_ptr<cl_ItemPool> m_items;
    std::unique_ptr<cl_TextPool> m_texts;
    std::unique_ptr<cl_ScenePool> m_scenes;
    std::unique_ptr<cl_CharacterPool> m_characters;
    std::unique_ptr<cl_CutscenePool> m_cutscenes;
    std::unique_ptr<cl_MinigamePool> m_minigames;
    std::unique_ptr<cl_SequencePool> m_sequences;
    std::unique_ptr<cl_SpokentextPool> m_spokentexts;
    std::unique_ptr<cl_TaskPool> m_tasks;
    std::unique_ptr<cl_TopicPool> m_topics;
    /** The pools in creation order; every walk over the pools follows it. */
    std::array<cl_AssetPool*, 10> m_pools;
    /** The lookup order of FindAsset. */
    std::array<cl_AssetPool*, 10> m_searchOrder;
    /**
     * Every id with the asset FindAsset gives for it, so that a lookup is one
     * probe instead of one per pool; rebuilt when a pool's content changed.
     */
    mutable std::unordered_map<Ogre::String, cl_Asset*> m_lookup;
    mutable unsigned m_lookupGeneration = ~0u;

    std::list<st_DelayedEvent> m_delayedEvents;
    std::list<cl_Argument> m_heldData;
    int m_sendDepth = 0;
    IHoverTextOwner* m_hoverTextOwner = nullptr;
};
