#pragma once
// The HUD benchmarks' world: the shared root with the overlay system, the game's fonts and HUD
// materials, a party of four with 16 items and the HUD set up at 1024 x 768 over them.
// Needs a display (run under xvfb-run).
#include "BenchRoot.h"
#include "assets/GameState.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/Party.h"
#include "gamecomponents/SequencePlayer.h"
#include "gui/DialogGui.h"
#include "gui/IngameMenu.h"
#include "gui/InventoryGui.h"
#include "gui/PartyGui.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace hudbench
{
inline const std::vector<Ogre::String> FIVE_OPTIONS = {"Guten Morgen!", "Schönes Wetter heute.", "Was verkaufst du?",
                                                "Die Truhe ist offen.", "Auf Wiedersehen."};

class cl_BenchOptions : public cl_DialogSystem
{
public:
    void GetTopicTexts(std::vector<Ogre::String>& out) const override
    {
        out.insert(out.end(), FIVE_OPTIONS.begin(), FIVE_OPTIONS.end());
    }
};

class cl_IdleForeground : public cl_SequencePlayer
{
public:
    bool IsForegroundBusy() const override { return false; }
    bool IsForegroundInterruptible() const override { return true; }
};

/**
 * The shared root with the overlay system, the game's fonts and HUD materials, a game state with
 * a party of four and 16 items for the player, and the HUD set up at 1024 x 768 over them.
 */
class cl_HudWorld
{
public:
    /** hud, when given, is the HUD to set up (a subclass with the benchmark's hot spots). */
    explicit cl_HudWorld(std::unique_ptr<cl_IngameMenu> hud = nullptr)
    {
        if (!BenchRoot())
            return;
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup("BENCHHUD");
        for (const char* folder : {"/data/fonts", "/data/interface/materials", "/data/interface/textures"})
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + folder, "FileSystem", "BENCHHUD");
        groups.initialiseResourceGroup("BENCHHUD");
        if (!groups.resourceGroupExists("GAMEDATA"))
        {
            groups.createResourceGroup("GAMEDATA");
            m_ownsGameData = true;
        }
        // One frame into a target of the window's size gives the texts their viewport.
        m_scene = Ogre::Root::getSingleton().createSceneManager();
        m_scene->addRenderQueueListener(m_overlays.get());
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "benchhud/target", "BENCHHUD", Ogre::TEX_TYPE_2D, 1024, 768, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = m_texture->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        target->addViewport(m_scene->createCamera("benchhud"));
        target->update();

        m_state = std::make_unique<cl_GameState>();
        m_inventory = std::make_unique<cl_Inventory>();
        m_party = std::make_unique<cl_Party>();
        m_inventory->SetCurrentCharacter("member0");
        std::string document = "<gamestate><currentcharacter characterid=\"member0\"/><party>";
        for (int i = 0; i < 4; ++i)
            document += "<member characterid=\"member" + std::to_string(i) + "\"/>";
        document += "</party><inventory><character characterid=\"member0\">";
        for (int i = 0; i < 16; ++i)
            document += "<item itemid=\"item" + std::to_string(i) + "\"/>";
        document += "</character></inventory></gamestate>";
        pugi::xml_document xml;
        xml.load_string(document.c_str());
        m_state->InstallDocument(xml.child("gamestate"));

        m_hud = hud ? std::move(hud) : std::make_unique<cl_IngameMenu>();
        m_hud->SetViewportSize(1024, 768);
        m_hud->GetDialogGui()->SetSources(&m_options, &m_foreground);
        m_hud->GetInventoryGui()->SetInventory(m_inventory.get());
        m_hud->GetPartyGui()->SetParty(m_party.get());
        m_hud->Init();
    }
    ~cl_HudWorld()
    {
        if (!m_overlays)
            return;
        m_hud->Shutdown();
        m_hud.reset();
        m_party.reset();
        m_inventory.reset();
        m_state.reset();
        m_texture->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
        m_texture.reset();
        m_overlays.reset();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.destroyResourceGroup("BENCHHUD");
        if (m_ownsGameData)
            groups.destroyResourceGroup("GAMEDATA");
    }
    bool Ready() const { return m_overlays != nullptr; }
    cl_IngameMenu& Hud() { return *m_hud; }
    cl_Inventory& Inventory() { return *m_inventory; }
    /** The 1024 x 768 target the HUD draws into; update() draws one frame. */
    Ogre::RenderTarget* Target() { return m_texture->getBuffer()->getRenderTarget(); }

private:
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::SceneManager* m_scene = nullptr;
    Ogre::TexturePtr m_texture;
    bool m_ownsGameData = false;
    cl_BenchOptions m_options;
    cl_IdleForeground m_foreground;
    std::unique_ptr<cl_GameState> m_state;
    std::unique_ptr<cl_Inventory> m_inventory;
    std::unique_ptr<cl_Party> m_party;
    std::unique_ptr<cl_IngameMenu> m_hud;
};

/** A world for one run of a benchmark; null (and the run skipped) without a display. */
inline std::unique_ptr<cl_HudWorld> MakeWorld(benchmark::State& state, std::unique_ptr<cl_IngameMenu> hud = nullptr)
{
    std::unique_ptr<cl_HudWorld> world;
    if (std::getenv("DISPLAY"))
        world = std::make_unique<cl_HudWorld>(std::move(hud));
    if (!world || !world->Ready())
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        world.reset();
    }
    return world;
}

}  // namespace hudbench
