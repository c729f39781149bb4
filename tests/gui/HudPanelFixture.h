#pragma once
/**
 * A real overlay system for the HUD's panels: the demo's fonts and HUD
 * materials in a group of their own, the groups "GAMEDATA" and
 * "CHAPTERDATA" (where portraits and icons are made), one drawn frame so
 * that texts measure themselves, and a 1024 x 768 viewport given to the HUD.
 * Shared by the dialog, inventory and party panel tests.
 */
#include "common/OgreTestFixture.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/OverlayFrame.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <memory>
#include <string>

/** The resource group of the fixture's fonts, HUD materials and test materials. */
inline constexpr const char* HUD_PANEL_GROUP = "HUDPANELTEST";

/** A material of the fixture's group with one texture unit showing the picture; made once. */
inline void MakeHudTestMaterial(const std::string& name, const std::string& picture)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, HUD_PANEL_GROUP))
        return;
    Ogre::MaterialPtr material = materials.create(name, HUD_PANEL_GROUP);
    material->getTechnique(0)->getPass(0)->createTextureUnitState(picture);
}

class HudPanelFixture : public OgreTestFixture
{
protected:
    static constexpr const char* GROUP = HUD_PANEL_GROUP;

    void SetUp() override
    {
        OgreTestFixture::SetUp();
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        for (const char* folder : {"/data/fonts", "/data/interface/materials", "/data/interface/textures"})
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + folder, "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        for (const char* group : {"GAMEDATA", "CHAPTERDATA"})
        {
            if (!groups.resourceGroupExists(group))
                groups.createResourceGroup(group);
        }
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        m_hud = std::make_unique<cl_IngameMenu>();
        m_hud->SetViewportSize(1024, 768);
    }
    void TearDown() override
    {
        if (m_hud)
            m_hud->Shutdown();
        m_hud.reset();
        m_overlays.reset();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const char* group : {GROUP, "GAMEDATA", "CHAPTERDATA"})
            groups.destroyResourceGroup(group);
        OgreTestFixture::TearDown();
    }

    /** An overlay of that name, made when missing. */
    static Ogre::Overlay* Overlay(const std::string& name)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        Ogre::Overlay* overlay = overlays.getByName(name);
        return overlay ? overlay : overlays.create(name);
    }
    static Ogre::OverlayElement* Element(const std::string& name)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        return overlays.hasOverlayElement(name) ? overlays.getOverlayElement(name) : nullptr;
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<cl_IngameMenu> m_hud;
};
