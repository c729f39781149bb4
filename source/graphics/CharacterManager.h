#pragma once
/**
 * Loads the characters of a chapter with their puppets and keeps them by
 * id; the scenes spawn and withdraw them, and the game components find the
 * controlled character through it. The set-up hands it the game's Ogre
 * scene manager. This form loads no characters and spawns no one; it keeps
 * the characters handed to it.
 */
#include "common/ISingleton.h"
#include "gamecomponents/ICharacterDirectory.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <list>
#include <map>

class cl_Character;
class cl_Navmesh;

class cl_CharacterManager : public ICharacterDirectory, public ISingleton<cl_CharacterManager>
{
public:
    cl_CharacterManager();
    ~cl_CharacterManager() override;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    /** Loads every character the chapter data registered; none can be registered yet. */
    void LoadAllCharacters() {}
    /** Removes every loaded character; none is loaded yet. */
    void RemoveAllCharacters() {}
    /** Files a character under the id (not owned), replacing an earlier one. */
    void AddCharacter(const Ogre::String& id, cl_Character* character);
    /** The character of that id, or null; nothing is loaded. */
    cl_Character* FindCharacter(const Ogre::String& id) override;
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

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, cl_Character*> m_characters;
    cl_Navmesh* m_navmesh = nullptr;
};
