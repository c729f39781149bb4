#pragma once
/**
 * A demo location entered for its minigames, as the game shows it: the location camera at 4:3 and
 * 33.75 degrees, the curtain settled, the user interface and a minigame manager. The owners' chart
 * calls the demo's script function, which here only records what it hears in "heard".
 */
#include "graphics/DemoScenes.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/PoolManager.h"
#include "gui/GUISystem.h"
#include "minigames/MinigameManager.h"

#include <OgreSceneNode.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace demo
{
class DemoRoomTest : public DemoScenesTest
{
protected:
    /** Into the location; with `withFunctions` the demo's own functions are read first (its backdrops' scripts call them). */
    void Enter(const char* location, bool withFunctions)
    {
        if (withFunctions)
        {
            std::ifstream in(kData + "scripts/Functions.lua");
            std::ostringstream functions;
            functions << in.rdbuf();
            ASSERT_TRUE(m_world->Lua(functions.str()));
        }
        ASSERT_TRUE(m_world->Lua("heard = '' function MinigameDemoHeard(owner, event) heard = heard .. ' ' .. event end"));
        m_camera->setFOVy(Ogre::Degree(33.75f));
        StartWithTheCamera(0);
        m_scenes->RequestScene(location);
        SettleCurtain();
        ASSERT_EQ(m_scenes->GetCurrentSceneName(), location);
        m_ogre->getRootSceneNode()->_update(true, false);
        m_world->m_log.Clear();
    }
    void TearDown() override { m_minigames->StopMinigame(); }

    void Start(const char* minigame, const char* owner)
    {
        m_minigames->StartMinigame(minigame, m_world->m_pools.FindAsset(owner)->GetLogic());
        m_ogre->getRootSceneNode()->_update(true, false);
    }
    /** The game's frames of 50 ms for `seconds`, then the nodes brought up to date. */
    void Play(float seconds)
    {
        for (int frame = 0; frame < int(seconds * 20.0f + 0.5f); ++frame)
            m_world->Tick(0.05f);
        m_ogre->getRootSceneNode()->_update(true, false);
    }
    std::string Heard() { return m_world->Value("heard"); }

    std::unique_ptr<cl_GUISystem> m_gui = std::make_unique<cl_GUISystem>();
    std::unique_ptr<cl_MinigameManager> m_minigames = std::make_unique<cl_MinigameManager>();
};
} // namespace demo
