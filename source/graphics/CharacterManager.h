#pragma once
/**
 * The one owner of the game's characters. Keeps the descriptions that the
 * chapter data delivers ("character" sections), makes a character from its
 * description on first use, spawns characters into locations and withdraws
 * them for the scenes, hands them the active navigation mesh, maps dialogue
 * speakers to characters, saves and restores them ("charactermanager" in the
 * game state) and answers the Lua receiver "charactermanager".
 */
#include "assets/IGameStateListener.h"
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"
#include "gamecomponents/ICharacterDirectory.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class cl_Character;
class cl_Command;
class cl_Navmesh;

class cl_CharacterManager : public ICommandReceiver,
                            public IVreldataParser,
                            public IGameStateListener,
                            public ICharacterDirectory,
                            public IGameTimeListener,
                            public ISingleton<cl_CharacterManager>
{
public:
    /** Joins a game state that is already loaded (its speaker map and saved characters). */
    cl_CharacterManager();
    ~cl_CharacterManager() override;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    bool ExecuteCmd(cl_Command& command) override;

    /** Keeps a copy of a "character" element under its "assetref"; a reload applies it to a loaded character. */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool reload) override;
    /** Removes the group's characters and forgets their descriptions. */
    void UnloadGroup(const Ogre::String& resourceGroup) override;
    void OnReset() override;
    /** The saved states reach the loaded characters; the speaker map is read anew. */
    void OnLoad(cl_GameState& gameState) override;
    void NotifyGameStateSaving(cl_GameState& gameState) override;

    /**
     * The character of that id, made from its description when not loaded
     * yet: with a puppet of its own, or sharing the puppet of the character its
     * "puppet" names as "external" (loaded first). Null without a usable
     * description or when the external character cannot be had, a cycle of
     * them included.
     */
    cl_Character* LoadCharacter(const Ogre::String& id);
    /** The character of an id or of a speaker name that the speaker map maps to an id; nothing is loaded. */
    cl_Character* GetCharacter(const Ogre::String& name);
    /** The loaded character of that id, or null. */
    cl_Character* FindCharacter(const Ogre::String& id) override;
    IStageCharacter* FindStageCharacter(const Ogre::String& id) override;
    /**
     * Files a character made elsewhere under the id, to be found, spawned and
     * commanded; the manager never deletes, deactivates, saves it or hands it a mesh.
     */
    void AddCharacter(const Ogre::String& id, cl_Character* character);

    /** Loads the character and puts it at the location of the current scene when its puppet is not active. */
    void SpawnCharacter(const Ogre::String& id, const Ogre::String& location);
    /** Detached at the origin and inactive. */
    void DeactivateCharacter(const Ogre::String& id);
    /** Every character the manager made. */
    void DeactivateAllCharacters();
    /** Every character the manager made walks on the mesh (null for none). */
    void SetNavMesh(cl_Navmesh* navmesh);
    cl_Navmesh* GetNavMesh() const { return m_navmesh; }
    /** Appends the characters whose puppets are active; the list's size. */
    int GetActiveCharacters(std::list<cl_Character*>& characters) const;
    /** Every "include" with a "charfile" extends (or first loads) the character it describes. */
    void LoadSceneIncludes(pugi::xml_node element);

    void LoadAllCharacters();
    /** Those that share another's puppet go before the owners of the puppets. */
    void RemoveAllCharacters();
    /** The character and every character sharing its puppet; the player character is let go first. */
    void RemoveCharacter(const Ogre::String& id);

    /** Every frame on "default": inactive characters' focus; characters removed by a running script go now. */
    void Update(float dt) override;

    /** The "charactermanager" element of the game state, null while none is loaded. */
    pugi::xml_node GetStateElement() const { return m_state; }
    const std::map<Ogre::String, Ogre::String>& GetSpeakerMap() const { return m_speakers; }
    /** The description kept for the id, null for none. */
    pugi::xml_node GetDescription(const Ogre::String& id) const;

private:
    struct st_CommandEntry
    {
        const char* name;
        bool (cl_CharacterManager::*handler)(cl_Command&);
        int minArguments;
    };
    static const st_CommandEntry ms_commands[];

    bool CmdAddCharacter(cl_Command& command);
    bool CmdRemoveCharacter(cl_Command& command);
    bool CmdToggleNavMesh(cl_Command& command);
    bool CmdHideSubMesh(cl_Command& command);
    bool CmdShowSubMesh(cl_Command& command);
    bool CmdHideSlave(cl_Command& command);
    bool CmdShowSlave(cl_Command& command);
    bool CmdChangeCertainSlaveMaterial(cl_Command& command);
    bool CmdSetSubMeshAssetRef(cl_Command& command);
    bool CmdShowBlobShadow(cl_Command& command);
    bool CmdHideBlobShadow(cl_Command& command);
    bool CmdSetFocusTarget(cl_Command& command);
    bool CmdSetSpeachPosition(cl_Command& command);
    bool CmdSetCustomOP(cl_Command& command);
    bool CmdSetExamineDistance(cl_Command& command);
    bool CmdScale(cl_Command& command);
    bool CmdMapSpeaker(cl_Command& command);
    bool CmdStopCharacterAnimation(cl_Command& command);
    bool ChangeSubMeshVisibility(cl_Command& command, bool visible);
    bool ChangeSlaveVisibility(cl_Command& command, bool visible);
    bool ChangeBlobShadow(cl_Command& command, bool shown);

    /** Steps 4 to 6 of LoadCharacter: the body, the description, the saved state. */
    cl_Character* MakeCharacter(const Ogre::String& id, pugi::xml_node description);
    /** The character's saved state, or a reset without one. */
    void ApplySavedState(const Ogre::String& id, cl_Character* character);
    void ReadSpeakerMap();
    void DestroyCharacter(const Ogre::String& id);

    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, std::unique_ptr<pugi::xml_document>> m_descriptions;
    std::map<Ogre::String, Ogre::String> m_groups;
    /** Every character by id: those made here (owned) and those filed by AddCharacter. */
    std::map<Ogre::String, cl_Character*> m_characters;
    std::map<Ogre::String, std::unique_ptr<cl_Character>> m_owned;
    std::map<Ogre::String, Ogre::String> m_speakers;
    pugi::xml_node m_state;
    cl_Navmesh* m_navmesh = nullptr;
    /** The ids whose LoadCharacter runs, to refuse a cycle of external puppets. */
    std::set<Ogre::String> m_loading;
    /** Removed while a puppet event script ran (it may be one of theirs): deleted at the next update. */
    std::vector<std::unique_ptr<cl_Character>> m_removed;
};
