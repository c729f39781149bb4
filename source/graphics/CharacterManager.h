#pragma once
/**
 * Loads the characters of a chapter with their puppets and keeps them by
 * id; the scenes spawn and withdraw them, and the game components find the
 * controlled character through it. The set-up hands it the game's Ogre
 * scene manager. This form reads the ids of the chapter's "character"
 * sections and makes a character without body for each; it spawns no one
 * and also keeps the characters handed to it.
 */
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

class cl_Character;
class cl_Navmesh;

class cl_CharacterManager : public ICharacterDirectory,
                            public IVreldataParser,
                            public IGameTimeListener,
                            public ISingleton<cl_CharacterManager>
{
public:
    cl_CharacterManager();
    ~cl_CharacterManager() override;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    /** Loads every character the chapter data registered; none can be registered yet. */
    void LoadAllCharacters();
    /** Removes every loaded character; none is loaded yet. */
    void RemoveAllCharacters();
    /** Notes the id ("assetref") of a "character" section. */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override { m_sectionIds.clear(); }
    /** Files a character under the id (not owned), replacing an earlier one. */
    void AddCharacter(const Ogre::String& id, cl_Character* character);
    /** The character of that id, or null; nothing is loaded. */
    cl_Character* FindCharacter(const Ogre::String& id) override;
    IStageCharacter* FindStageCharacter(const Ogre::String& id) override;
    /** Appends the characters whose puppets are active. */
    void GetActiveCharacters(std::list<cl_Character*>& characters) const;

    /** Loads the characters a scene includes ("characters" with "include" children); none can load yet. */
    void LoadSceneIncludes(pugi::xml_node characters) {}
    /** Puts the character into the current scene at the location; no body to place here. */
    void SpawnCharacter(const Ogre::String& id, const Ogre::String& location) {}
    void DeactivateCharacter(const Ogre::String& id) {}
    void DeactivateAllCharacters() {}
    /** The navigation mesh every character walks on (null for none). */
    void SetNavMesh(cl_Navmesh* navmesh) { m_navmesh = navmesh; }
    cl_Navmesh* GetNavMesh() const { return m_navmesh; }
    /** Every frame on "default": each character checks whether its focus has ended. */
    void Update(float dt) override;

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, cl_Character*> m_characters;
    cl_Navmesh* m_navmesh = nullptr;
    /** The ids of the "character" sections read, in id order. */
    std::set<Ogre::String> m_sectionIds;
    /** The characters LoadAllCharacters made. */
    std::map<Ogre::String, std::unique_ptr<cl_Character>> m_owned;
};
