#pragma once
/**
 * The Ogre set-up shared by tests that need a scene, lights, meshes or
 * rendering: one Ogre log (kept out of files and the console), one root with
 * RenderSystem_GL and a small hidden window for the whole test program, and a
 * fresh scene manager for every test. Tests run under Xvfb.
 */
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

class OgreTestFixture : public ::testing::Test
{
public:
    /** The shared root; created on first use and kept until the program ends. */
    static Ogre::Root* GetRoot()
    {
        static Ogre::Root* root = CreateRoot();
        return root;
    }
    static Ogre::RenderWindow* GetWindow() { return ms_window; }

protected:
    void SetUp() override
    {
        ASSERT_NE(GetRoot(), nullptr) << "Ogre could not start (is there a display?)";
        m_sceneManager = GetRoot()->createSceneManager();
    }
    void TearDown() override
    {
        if (m_sceneManager)
            GetRoot()->destroySceneManager(m_sceneManager);
        m_sceneManager = nullptr;
    }

    Ogre::SceneManager* m_sceneManager = nullptr;

private:
    static Ogre::Root* CreateRoot()
    {
        Ogre::LogManager* logs = new Ogre::LogManager();
        logs->createLog("vrel-tests.log", true, false, true); // no file, no console
        Ogre::Root* root = new Ogre::Root("", "", "");
        try
        {
            root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/RenderSystem_GL");
            const Ogre::RenderSystemList& renderers = root->getAvailableRenderers();
            if (renderers.empty())
                return nullptr;
            root->setRenderSystem(renderers.front());
            root->initialise(false);
            Ogre::NameValuePairList options;
            options["hidden"] = "true";
            ms_window = root->createRenderWindow("vrel-tests", 64, 64, false, &options);
        }
        catch (const Ogre::Exception& e)
        {
            ADD_FAILURE() << e.getFullDescription();
            return nullptr;
        }
        return root;
    }

    static inline Ogre::RenderWindow* ms_window = nullptr;
};
