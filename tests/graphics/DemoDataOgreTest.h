#pragma once
/**
 * A headless Ogre that reads the demo's own data: the common and the first
 * chapter's folders as the "General" group (materials started), and per test
 * a fresh scene with its "_game" node. A test that keeps items in the scene
 * frees them in its TearDown before calling this one's.
 */
#include "HeadlessOgre.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

class DemoDataOgreTest : public HeadlessOgreTest
{
public:
    static void SetUpTestSuite()
    {
        HeadlessOgreTest::SetUpTestSuite();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        groups.initialiseResourceGroup("General");
    }

protected:
    void SetUp() override
    {
        m_scene = ms_root->createSceneManager();
        m_scene->getRootSceneNode()->createChildSceneNode("_game");
    }
    void TearDown() override
    {
        ms_root->destroySceneManager(m_scene);
        HeadlessOgreTest::TearDown();
    }

    Ogre::SceneManager* m_scene = nullptr;
};
