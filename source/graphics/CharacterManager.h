#pragma once
/**
 * Loads the characters of a chapter with their puppets and owns them, by
 * id. The set-up hands it the game's Ogre scene manager; sequences,
 * dialogues and the game components look characters up by exact id. This
 * form loads no characters from the chapter data yet; characters are
 * added directly.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_Character;

class cl_CharacterManager : public ISingleton<cl_CharacterManager>
{
public:
    cl_CharacterManager() = default;
    ~cl_CharacterManager() override;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    /** Loads every character the chapter data registered; none can be registered yet. */
    void LoadAllCharacters() {}
    /** Removes (deletes) every loaded character. */
    void RemoveAllCharacters();
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    /** Takes the character under its id; false (and the character deleted) when the id is taken. */
    bool AddCharacter(cl_Character* character);
    /** The character of that exact id, null when none is loaded. */
    cl_Character* FindCharacter(const Ogre::String& id) const;
    const std::map<Ogre::String, cl_Character*>& GetCharacters() const { return m_characters; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, cl_Character*> m_characters;
};
