#pragma once
/**
 * A minigame drawn by a render engine (under Xvfb), for the tests that read back what it draws:
 * the shared Ogre root and window, the PNG codec the game's pictures need, the overlay system
 * with the game's text element, and a resource group of the test's own data folders that goes
 * again after each test.
 */
#include "common/OgreTestFixture.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreCodec.h>
#include <OgreResourceGroupManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class MinigameRenderTest : public OgreTestFixture
{
protected:
    /** `folders` are below the source folder ("/data/fonts"), read in this order into `group`. */
    MinigameRenderTest(const char* group, std::initializer_list<const char*> folders)
        : m_group(group), m_folders(folders)
    {
    }

    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (!Ogre::Codec::isCodecRegistered("png"))
            GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(m_group);
        for (const char* folder : m_folders)
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + folder, "FileSystem", m_group);
        groups.initialiseResourceGroup(m_group);
    }
    void TearDown() override
    {
        m_overlays.reset();
        if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        {
            if (groups->resourceGroupExists(m_group))
                groups->destroyResourceGroup(m_group);
        }
        OgreTestFixture::TearDown();
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;

private:
    const char* m_group;
    std::vector<const char*> m_folders;
};
