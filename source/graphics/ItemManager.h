#pragma once
/**
 * Owns the chapter's items as objects in the world. Registers the "item"
 * and "patchitem" sections of the chapter data, loads an item on first
 * demand, places it in the current scene under its id or one of its
 * aliases, writes the items' looks into the game state ("itemmanager") and
 * builds their icon materials. Scenes, sequences, the interface and Lua
 * (the receiver "itemmanager") use it.
 */
#include "assets/IGameStateListener.h"
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"
#include "graphics/SceneObject.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <list>
#include <map>
#include <memory>

class IActionInitiator;
class cl_Command;
class cl_PatchItem;
class cl_SceneItem;

struct st_ItemRecord
{
    cl_SceneItem* sceneItem = nullptr;
    cl_PatchItem* patchItem = nullptr;
    bool hasAliases = false;
    /** The id and every alias, each with its present flag. */
    std::map<Ogre::String, bool> names;
    /** The objects were unloaded; the next load builds the item afresh. */
    bool emptied = false;
};

class cl_ItemManager : public ICommandReceiver,
                       public IVreldataParser,
                       public IGameStateListener,
                       public IGameTimeListener,
                       public ISingleton<cl_ItemManager>
{
public:
    cl_ItemManager();
    ~cl_ItemManager() override;

    bool ExecuteCmd(cl_Command& command) override;
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override;
    void OnReset() override;
    void OnLoad(cl_GameState& gameState) override;
    void NotifyGameStateSaving(cl_GameState& gameState) override;
    /** Settles which name every item with aliases stands for. */
    void Update(float dt) override;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    /** Registers an "item" or "patchitem" element under its "assetref" and its aliases. */
    void ParseItem(pugi::xml_node element, const Ogre::String& resourceGroup, bool reload);
    /** Unloads every loaded name; the registrations stay. */
    void UnloadItems();
    void LoadSceneIncludes(pugi::xml_node items);

    /** Null, silently, for a name that is neither loaded nor registered. */
    st_ItemRecord* LoadItem(const Ogre::String& name);
    st_ItemRecord* GetRecord(const Ogre::String& name);
    /** The loaded record as it is, else LoadItem; null for a name neither loaded nor registered. */
    st_ItemRecord* GetOrLoadRecord(const Ogre::String& name);
    cl_SceneItem* GetItemObject(const Ogre::String& name);
    cl_PatchItem* GetPatchItem(const Ogre::String& name);
    bool IsLoaded(const Ogre::String& name) const { return m_loaded.count(name) != 0; }
    bool IsRegistered(const Ogre::String& name) const { return m_elements.count(name) != 0; }
    void ReloadItem(const Ogre::String& name);
    /** The record goes with its last name. */
    bool UnloadItem(const Ogre::String& name);

    /** The name is present and the scene item, when there is one, shown at the location, node or placement. */
    void PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, const Ogre::String& location);
    void PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, Ogre::SceneNode* node);
    void PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, const st_NodePlacement& placement);
    /** Only a record without aliases leaves at once; the others are settled by the next Update. */
    void RemoveItemFromScene(st_ItemRecord* record, const Ogre::String& name);
    void MoveItemToLocation(const Ogre::String& name, const Ogre::String& location);
    void RemoveItem(const Ogre::String& name);
    void RemoveAllItemsFromScene();
    /** Every patch item's animation ends (its initiator hears 1): the scene's patches are about to go. */
    void StopPatchAnimations();
    /**
     * The patch item of the id (loaded on first use) plays the animation for the initiator;
     * false when the id names no patch item.
     */
    bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation, IActionInitiator* initiator);
    /** Ends the patch item's animation only while it still waits for this initiator (never for null). */
    void StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator);
    /** Into the current scene's root (or detached at the origin without a scene). */
    bool AddItem(const Ogre::String& name);
    bool AddItem(const Ogre::String& name, const Ogre::String& location);
    void ApplyItemPlacement(st_ItemRecord* record);
    bool IsNamePresent(const st_ItemRecord* record, const Ogre::String& name) const;
    void CollectPresentItems(std::list<cl_SceneItem*>& items);
    /** Present persistent scene items whose asset was made at run time. */
    void CollectAtmoItems(std::map<Ogre::String, cl_SceneItem*>& items);

    /**
     * For sequences: "" or "void" takes a loaded item out of the scene,
     * "avatar" puts it at the avatar's node, another name at that location.
     * False when no such item is loaded.
     */
    bool PlaceItem(const Ogre::String& name, const Ogre::String& positionHelper, Ogre::SceneNode* avatarNode);

    void SetItemPickable(const Ogre::String& name, bool pickable);
    /**
     * "<prefix>_<id><tag>" with the texture "icon_<id><tag>.dds", made once; the tag is the
     * inventory's icon tag of the item ("" for none).
     */
    Ogre::String GetItemIconTexture(const Ogre::String& itemId, const Ogre::String& prefix);

    /** The "itemmanager" element the items read and write; null while no game state is loaded. */
    pugi::xml_node GetStateElement() const;

private:
    struct st_CommandEntry
    {
        const char* name;
        void (cl_ItemManager::*handler)(cl_Command&);
        int minArguments;
    };
    static const st_CommandEntry ms_commands[];

    void CmdAddItem(cl_Command& command);
    void CmdRemoveItem(cl_Command& command);
    void CmdSetItemPickable(cl_Command& command);
    void CmdPreloadItem(cl_Command& command);
    void CmdPlayItemAnimation(cl_Command& command);
    void CmdStopItemAnimation(cl_Command& command);
    void CmdScale(cl_Command& command);
    void CmdChangeCertainMaterial(cl_Command& command);
    void CmdChangeCertainSlaveMaterial(cl_Command& command);
    void CmdHideSubMesh(cl_Command& command);
    void CmdShowSubMesh(cl_Command& command);
    void ChangeSubMeshVisibility(cl_Command& command, bool shown);

    st_ItemRecord* CreateRecord(const Ogre::String& name, pugi::xml_node element);
    void ApplyAssetState(const Ogre::String& name, st_ItemRecord* record);
    /** Forgets the name; frees the record when no other name holds it. */
    void ForgetName(const Ogre::String& name);
    void DeleteObjects(st_ItemRecord* record);
    void ForgetElement(const Ogre::String& name);
    static void ReadAliases(pugi::xml_node element, std::list<Ogre::String>& aliases);

    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, st_ItemRecord*> m_loaded;
    std::map<Ogre::String, std::unique_ptr<pugi::xml_document>> m_elements;
    std::map<Ogre::String, Ogre::String> m_groups;
    /** The game state's "itemmanager" element; null after a reset until a game state is loaded. */
    pugi::xml_node m_state;
};
