#pragma once
/**
 * The demo chapter for the benchmarks of its locations and of the puzzles
 * played in them, headless: the data folder as game data, the chapter
 * loaded with its gamestate.xml installed, the location camera as the
 * application sets it up, one scene entered; for the puzzles the owners'
 * recording function silenced and the minigame manager.
 */
#include "assets/Asset.h"
#include "graphics/SceneWorld.h"
#include "minigames/MinigameManager.h"

#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace demobench
{
inline const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

class cl_DemoHost
{
protected:
    cl_SceneChapterHost m_host{kData};
};

/** The demo chapter headless, with the steps its worlds take to enter one of its scenes as the game does. */
class cl_DemoChapterBenchWorld : protected cl_DemoHost, public cl_SceneWorld
{
public:
    cl_DemoChapterBenchWorld() : cl_SceneWorld(&m_host) {}

protected:
    /** The data folder as game data, the chapter "ch01" loaded and its gamestate.xml installed. */
    void LoadChapter()
    {
        Groups().createResourceGroup("GAMEDATA", true);
        for (const char* folder : {"", "common", "lang/de", "sound"})
            Groups().addResourceLocation(kData + folder, "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        AddShadowMaterialStandIns("GAMEDATA");
        m_loader->SetCurrentChapterId("ch01");
        m_world->m_gameState.Reset();
        m_loaded = m_loader->LoadChapter("ch01");
        std::ifstream in(m_loader->GetChapterPath() + "/gamestate.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        m_world->Install(text.str());
    }

    /** The location camera as the application sets it up, on a node of its own at 4:3, and the scene entered behind the curtain. */
    void Enter(const std::string& scene)
    {
        m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
        m_camera->setAspectRatio(4.0f / 3.0f);
        m_scenes->GetCurtain()->FadeToBlack(0.0f);
        m_scenes->SwitchScene(scene, "default", true, false);
        SettleCurtain();
        m_ogre->getRootSceneNode()->_update(true, false);
    }

    bool m_loaded = false;
};

class cl_DemoSceneBenchWorld : public cl_DemoChapterBenchWorld
{
public:
    /** extraLua runs after the chapter's functions are in place (the backdrops' scripts may call it). */
    explicit cl_DemoSceneBenchWorld(const std::string& scene, const std::string& extraLua = "") : m_scene(scene)
    {
        m_minigames = std::make_unique<cl_MinigameManager>();
        LoadChapter();
        if (!extraLua.empty())
            m_world->Lua(extraLua);
        m_world->Lua("function MinigameDemoHeard(owner, event) end");
        m_camera->setFOVy(Ogre::Degree(33.75f));
        Enter(scene);
    }
    ~cl_DemoSceneBenchWorld() { m_minigames.reset(); }

    /** The minigame started for its owner in the scene, or null with the benchmark skipped. */
    template <typename T>
    T* Start(benchmark::State& state, const std::string& minigame, const std::string& owner)
    {
        if (!m_loaded || m_scenes->GetCurrentSceneName() != m_scene)
        {
            state.SkipWithError(("the demo's " + m_scene + " did not load").c_str());
            return nullptr;
        }
        m_minigames->StartMinigame(minigame, m_world->m_pools.FindAsset(owner)->GetLogic());
        // Click boxes it hung on their nodes, and its own backdrop's camera, take their place.
        m_ogre->getRootSceneNode()->_update(true, false);
        T* started = dynamic_cast<T*>(m_minigames->FindMinigame(minigame));
        if (!started)
            state.SkipWithError(("no minigame " + minigame).c_str());
        return started;
    }

    std::unique_ptr<cl_MinigameManager> m_minigames;

private:
    std::string m_scene;
};
} // namespace demobench
