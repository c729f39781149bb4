#pragma once
/**
 * The Ogre set-up shared by tests that need a scene, lights, meshes or
 * rendering. For each test suite: an Ogre log (kept out of files and the
 * console), a root with RenderSystem_GL and a small hidden window; for each
 * test a fresh scene manager. Everything goes again after the suite, so other
 * suites of the same program may start Ogre their own way. Tests run under
 * Xvfb.
 */
#include "support/GlWindow.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <string>

class OgreTestFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        ms_log = new Ogre::LogManager();
        ms_log->createLog("vrel-tests.log", true, false, true); // no file, no console
        ms_root = new Ogre::Root("", "", "");
        ms_window = StartGlWindow(*ms_root, ms_error);
    }
    static void TearDownTestSuite()
    {
        delete ms_root;
        ms_root = nullptr;
        ms_window = nullptr;
        delete ms_log;
        ms_log = nullptr;
    }

    static Ogre::Root* GetRoot() { return ms_root; }
    static Ogre::RenderWindow* GetWindow() { return ms_window; }

protected:
    void SetUp() override
    {
        ASSERT_NE(ms_window, nullptr) << "Ogre could not start (is there a display?) " << ms_error;
        m_sceneManager = ms_root->createSceneManager();
    }
    void TearDown() override
    {
        if (m_sceneManager)
            ms_root->destroySceneManager(m_sceneManager);
        m_sceneManager = nullptr;
    }

    Ogre::SceneManager* m_sceneManager = nullptr;

private:
    static inline Ogre::LogManager* ms_log = nullptr;
    static inline Ogre::Root* ms_root = nullptr;
    static inline Ogre::RenderWindow* ms_window = nullptr;
    static inline std::string ms_error;
};
