#pragma once
/**
 * Loads the characters of a chapter with their puppets. The set-up hands it
 * the game's Ogre scene manager. This form loads no characters yet.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

class cl_CharacterManager : public ISingleton<cl_CharacterManager>
{
public:
    cl_CharacterManager() = default;
    ~cl_CharacterManager() override = default;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    /** Loads every character the chapter data registered; none can be registered yet. */
    void LoadAllCharacters() {}
    /** Removes every loaded character; none is loaded yet. */
    void RemoveAllCharacters() {}
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
};
