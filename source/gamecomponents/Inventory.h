#pragma once
/**
 * The items each party character carries, kept in the game state's
 * "inventory" element, and a tag per item that picks the variant of its
 * icon (written into the document only when a save is made). Scripts use
 * the receiver "inventory"; the inventory bar listens and reads the current
 * character's items; the sequence player asks whether a clicked item is
 * carried. Owned by the game components.
 */
#include "assets/IGameStateListener.h"
#include "common/ICommandReceiver.h"
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>

#include <list>
#include <map>

class IInventoryListener;

class cl_Inventory : public IGameStateListener, public ICommandReceiver
{
public:
    cl_Inventory();
    virtual ~cl_Inventory();
    cl_Inventory(const cl_Inventory&) = delete;
    cl_Inventory& operator=(const cl_Inventory&) = delete;

    /** Appends the item to the character's inventory unless it is there already. */
    void AddItem(const Ogre::String& characterId, const Ogre::String& itemId);
    void RemoveItem(const Ogre::String& itemId, const Ogre::String& characterId);
    void ClearInventory(const Ogre::String& characterId);
    /** The character's "character" element, or null. */
    pugi::xml_node GetCharacterNode(const Ogre::String& characterId) const;
    /** The item's "item" element in the character's inventory, or null. */
    pugi::xml_node FindItem(const Ogre::String& characterId, const Ogre::String& itemId) const;
    /** Whether the character's inventory holds the item. */
    virtual bool HasItem(const Ogre::String& characterId, const Ogre::String& itemId) const;
    /** An empty tag removes the item's tag; an item id that cannot name an element is refused. */
    void SetItemIconTag(const Ogre::String& tag, const Ogre::String& itemId);
    /** "" when the item has no tag. */
    Ogre::String GetItemIconTag(const Ogre::String& itemId) const;
    const std::map<Ogre::String, Ogre::String>& GetIconTags() const { return m_iconTags; }

    void SetCurrentCharacter(const Ogre::String& characterId) { m_currentCharacter = characterId; }
    const Ogre::String& GetCurrentCharacter() const { return m_currentCharacter; }
    std::list<IInventoryListener*>& GetListeners() { return m_listeners; }
    /** Tells every listener OnInventoryChanged. */
    void NotifyInventoryChanged();

    bool ExecuteCmd(cl_Command& command) override;

    void OnReset() override { m_inventory = pugi::xml_node(); }
    void OnPathChanged() override;
    void OnLoad(cl_GameState& gameState) override;
    void NotifyGameStateSaving(cl_GameState& gameState) override;

private:
    using CommandHandler = bool (cl_Inventory::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
        /** Other counts log a warning and change nothing; a negative maximum takes any more. */
        int minArguments;
        int maxArguments;
    };
    static const st_CommandEntry ms_commands[];

    bool CmdAddItem(cl_Command& command);
    bool CmdClearInventory(cl_Command& command);
    bool CmdRemoveItem(cl_Command& command);
    bool CmdSetItemIconTag(cl_Command& command);

    pugi::xml_node m_inventory;
    std::list<IInventoryListener*> m_listeners;
    Ogre::String m_currentCharacter;
    std::map<Ogre::String, Ogre::String> m_iconTags;
};
