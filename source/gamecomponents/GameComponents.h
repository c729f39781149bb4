#pragma once
/**
 * The game-side services of a running game (dialogues, save games, movies)
 * and the pointer's game state: the hovered item, the hovered party
 * portrait, the item held on the pointer and the controlled character. The
 * application feeds it the hover pick and the clicks. This form owns the
 * services (the inventory and the sequence player among them) and keeps the
 * pointer state; it empties the sequence player when the game state is
 * dropped or the chapter changes. The click rules come later, so no click
 * is taken yet.
 */
#include "assets/IGameStateListener.h"
#include "assets/PoolManager.h"
#include "common/ISingleton.h"
#include "gamecomponents/ISequencePlayerListener.h"

#include <list>

class cl_Character;
class cl_CharacterAsset;
class cl_DialogSystem;
class cl_Inventory;
class ICharacterDirectory;
class cl_ItemAsset;
class cl_SaveGameManager;
class cl_SequencePlayer;
class cl_VideoPlayer;
class IGameComponentListener;

class cl_GameComponents : public IHoverTextOwner,
                          public IGameStateListener,
                          public ISequencePlayerListener,
                          public ISingleton<cl_GameComponents>
{
public:
    cl_GameComponents();
    ~cl_GameComponents() override;

    void OnReset() override;
    void OnPathChanged() override;

    void OnSequenceStarted(cl_SequenceAsset* sequence, int channel) override { UpdateHoverText(); }
    void OnSequenceNotified(cl_SequenceAsset* sequence) override { UpdateHoverText(); }
    void OnSequenceAborted(cl_SequenceAsset* sequence) override { UpdateHoverText(); }
    void OnSequenceFinished(cl_SequenceAsset* sequence) override { UpdateHoverText(); }

    /** Whether the party may act: the foreground channel is interruptible and no movie plays. */
    virtual bool IsInteractionAllowed() const;
    /** True when the game took the left click; the application then makes no scene pick. */
    virtual bool OnLeftClick();
    virtual void OnRightClick();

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
    /**
     * Makes the character of that id (found through the character directory;
     * "" for none) the controlled one: stores the id in the game state's
     * "currentcharacter" and tells the listeners.
     */
    virtual void SetCurrentCharacter(const Ogre::String& id);
    void SetCharacterDirectory(ICharacterDirectory* directory) { m_characterDirectory = directory; }
    ICharacterDirectory* GetCharacterDirectory() const { return m_characterDirectory; }

    std::list<IGameComponentListener*>& GetListeners() { return m_listeners; }
    void NotifyHoveredItemChanged(cl_ItemAsset* item);
    void NotifyHeldItemChanged(cl_ItemAsset* item);

    virtual cl_DialogSystem* GetDialogSystem() const { return m_dialogSystem; }
    virtual cl_SaveGameManager* GetSaveGameManager() const { return m_saveGameManager; }
    virtual cl_VideoPlayer* GetVideoPlayer() const { return m_videoPlayer; }
    cl_Inventory* GetInventory() const { return m_inventory; }
    cl_SequencePlayer* GetSequencePlayer() const { return m_sequencePlayer; }

private:
    cl_ItemAsset* m_hoveredItem = nullptr;
    cl_CharacterAsset* m_hoveredPartyMember = nullptr;
    cl_ItemAsset* m_heldItem = nullptr;
    cl_Character* m_avatar = nullptr;
    cl_Inventory* m_inventory = nullptr;
    cl_SequencePlayer* m_sequencePlayer = nullptr;
    ICharacterDirectory* m_characterDirectory = nullptr;
    cl_DialogSystem* m_dialogSystem = nullptr;
    cl_SaveGameManager* m_saveGameManager = nullptr;
    cl_VideoPlayer* m_videoPlayer = nullptr;
    std::list<IGameComponentListener*> m_listeners;
};
