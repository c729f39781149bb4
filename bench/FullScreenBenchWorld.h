#pragma once
// For the benchmarks of what fills the screen (the maps, the dance, the cooking pot, the chapter's
// loading screen): the shared GL root with the PNG codec and the overlay system, one resource
// group of the demo's data folders and the window, at 1280 x 1024 unless asked otherwise. Needs a
// display (run under xvfb-run).
#include "BenchRoot.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreCamera.h>
#include <OgreCodec.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace fullscreenbench
{
/** Start's options, or'ed. */
enum en_WorldOption : unsigned
{
    /** The group lies in the global pool, as the program's "GAMEDATA" does. */
    GROUP_IN_GLOBAL_POOL = 1,
    /** The game's text element ("VrelTextArea") for overlays with texts. */
    TEXT_AREAS = 2,
    /** The window keeps the size it has (for a world that draws into windows or textures of its own). */
    KEEP_WINDOW_SIZE = 4,
};

class cl_FullScreenWorld
{
public:
    /**
     * The group of the folders below data/, made and initialised; false (the run skipped with
     * Ogre's reason) when Ogre cannot start.
     */
    bool Start(benchmark::State& state, const char* group, std::initializer_list<const char*> folders,
               unsigned options = 0)
    {
        std::string error;
        m_root = BenchRoot(&error);
        if (!m_root)
        {
            state.SkipWithError(("Ogre could not start: " + error).c_str());
            return false;
        }
        // The demo's pictures are PNG files.
        if (!Ogre::Codec::isCodecRegistered("png"))
            m_root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        if (options & TEXT_AREAS)
            cl_VrelTextAreaOverlayElementFactory::Register();
        m_group = group;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string data = std::string(VREL_SOURCE_DIR) + "/data/";
        groups.createResourceGroup(m_group, (options & GROUP_IN_GLOBAL_POOL) != 0);
        for (const char* folder : folders)
            groups.addResourceLocation(data + folder, "FileSystem", m_group);
        groups.initialiseResourceGroup(m_group);
        m_window = static_cast<Ogre::RenderWindow*>(m_root->getRenderSystem()->getRenderTarget("vrel-bench"));
        if (!(options & KEEP_WINDOW_SIZE))
            m_window->resize(1280, 1024);
        return true;
    }
    ~cl_FullScreenWorld()
    {
        if (!m_root)
            return;
        m_window->removeAllViewports();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(m_group);
        m_overlays.reset();
    }
    /** Shows the camera in the window with the overlays drawn over its scene. */
    void Show(Ogre::Camera* camera)
    {
        m_window->removeAllViewports();
        camera->getSceneManager()->addRenderQueueListener(m_overlays.get());
        m_window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
    }
    /** One frame, so that overlays know the viewport's size before anything places them. */
    void DrawOnce()
    {
        Ogre::SceneManager* scene = m_root->createSceneManager();
        Show(scene->createCamera("fullscreenbench/first"));
        m_window->update(false);
        m_window->removeAllViewports();
        m_root->destroySceneManager(scene);
    }
    Ogre::RenderWindow* Window() const { return m_window; }
    Ogre::OverlaySystem* Overlays() const { return m_overlays.get(); }

private:
    Ogre::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::string m_group;
};
} // namespace fullscreenbench
