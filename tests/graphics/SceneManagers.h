#pragma once
/**
 * The managers a scene load reaches above the gameplay model, created in the
 * application's order over a given Ogre scene manager and camera: the game
 * components, the character and item managers, the location camera and the
 * scene manager (initialised, so with its curtain). Tests and benchmarks
 * that enter scenes own one after their script system, clock and pools.
 */
#include "gamecomponents/GameComponents.h"
#include "graphics/Camera.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "graphics/TriggerManager.h"

#include <memory>

class cl_SceneManagers
{
public:
    cl_SceneManagers(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
        : m_triggers(std::make_unique<cl_TriggerManager>()),
          m_game(std::make_unique<cl_GameComponents>()),
          m_characters(std::make_unique<cl_CharacterManager>()),
          m_items(std::make_unique<cl_ItemManager>()),
          m_shots(std::make_unique<cl_Camera>()),
          m_scenes(std::make_unique<cl_SceneManager>())
    {
        m_scenes->Init(sceneManager, camera);
    }

    ~cl_SceneManagers()
    {
        // The scene manager unloads its scene through the others: it goes first.
        m_scenes.reset();
        m_shots.reset();
        m_items.reset();
        m_characters.reset();
        m_game.reset();
        m_triggers.reset();
    }

    cl_SceneManagers(const cl_SceneManagers&) = delete;
    cl_SceneManagers& operator=(const cl_SceneManagers&) = delete;

    std::unique_ptr<cl_TriggerManager> m_triggers;
    std::unique_ptr<cl_GameComponents> m_game;
    std::unique_ptr<cl_CharacterManager> m_characters;
    std::unique_ptr<cl_ItemManager> m_items;
    std::unique_ptr<cl_Camera> m_shots;
    std::unique_ptr<cl_SceneManager> m_scenes;
};
