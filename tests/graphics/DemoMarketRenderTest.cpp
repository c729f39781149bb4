// The demo market as the location camera renders it: the chapter loaded
// from the game data, the start scene entered as a chapter start enters it,
// and the picture's marker spots read back in their colours at the places
// where the exported camera sees the lamp, the key and the chest.
#include "BackdropFixture.h"

#include "assets/LuaWorld.h"
#include "SceneManagers.h"
#include "SceneWorld.h"
#include "graphics/Scene.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

class DemoMarketRenderTest : public BackdropFixture
{
public:
    static void SetUpTestSuite()
    {
        BackdropFixture::SetUpTestSuite();
        if (GetRoot())
            GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
    }

protected:
    void SetUp() override
    {
        BackdropFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_backdrop.reset(); // the market brings its own
        m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Registered first, as the start-up does: the game data's chapter list is read as it is initialised.
        m_loader = std::make_unique<cl_VreldataLoader>();
        m_localizer = std::make_unique<cl_Localizer>();
        m_loader->SetHost(&m_host);
        groups._registerScriptLoader(m_loader.get());
        groups.createResourceGroup("GAMEDATA", true);
        for (const char* folder : {"", "common", "lang/de"})
            groups.addResourceLocation(kData + folder, "FileSystem", "GAMEDATA", false);
        groups.initialiseResourceGroup("GAMEDATA");
        if (!m_withItems)
            cl_SceneWorld::AddShadowMaterialStandIns("GAMEDATA");

        m_world = std::make_unique<cl_LuaWorld>();
        m_managers = std::make_unique<cl_SceneManagers>(m_sceneManager, m_camera);
        if (m_withItems)
            m_managers->m_items->SetSceneManager(m_sceneManager);
        m_loader->SetCurrentChapterId("ch01");
        m_world->m_gameState.Reset();
        const bool loaded = m_loader->LoadChapter("ch01");
        std::string lines;
        for (const std::string& line : m_world->m_log.Lines())
            lines += line + "\n";
        ASSERT_TRUE(loaded) << lines;
        std::ifstream in(m_loader->GetChapterPath() + "/gamestate.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        m_world->Install(text.str());
    }

    void TearDown() override
    {
        m_managers.reset();
        m_world.reset();
        m_localizer.reset();
        m_loader.reset();
        for (const char* group : {"GAMEDATA", "CHAPTERDATA", "SPEECHDATA"})
            if (Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group))
                Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(group);
        BackdropFixture::TearDown();
    }

    /** As the chapter start does: behind a closed curtain, at the lowest quality and without shadows. */
    void StartMarket()
    {
        cl_SceneManager* scenes = m_managers->m_scenes.get();
        scenes->SetQualityLevel(0);
        // Without shadows: this fixture has no shadow-volume programs. The real program's run checks the
        // picture with the ground's shadow receiver over it.
        scenes->SetShadowMode(0);
        scenes->GetCurtain()->FadeToBlack(0.0f);
        scenes->SwitchScene("ch01_market", "default", true, false);
        for (int frame = 0; frame < 600 && scenes->GetCurtain()->IsFading(); ++frame)
            m_world->Tick(1.0f / 60.0f);
        m_world->Tick(1.0f / 60.0f);
    }

    /** The average colour of a 7 x 7 square around a pixel. */
    Ogre::ColourValue Spot(int x, int y) const
    {
        Ogre::ColourValue sum(0, 0, 0, 0);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                sum += At(x + dx, y + dy);
        return sum / 49.0f;
    }

    /** The read-back as a binary PPM, to look at when a check fails. */
    void WritePpm(const std::string& file) const
    {
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const Ogre::ColourValue colour = At(x, y);
                out.put(static_cast<char>(colour.r * 255 + 0.5f)).put(static_cast<char>(colour.g * 255 + 0.5f));
                out.put(static_cast<char>(colour.b * 255 + 0.5f));
            }
    }

    /** The items stand in the market, drawn with the game's own materials, as in the real program. */
    bool m_withItems = false;
    cl_SceneChapterHost m_host{kData};
    std::unique_ptr<cl_VreldataLoader> m_loader;
    std::unique_ptr<cl_Localizer> m_localizer;
    std::unique_ptr<cl_LuaWorld> m_world;
    std::unique_ptr<cl_SceneManagers> m_managers;
};
/** The market with its items, lit and shaded by the materials and programs the game loads into "General". */
class DemoMarketItemsRenderTest : public DemoMarketRenderTest
{
public:
    static void SetUpTestSuite()
    {
        DemoMarketRenderTest::SetUpTestSuite();
        if (!GetWindow())
            return; // SetUp reports why
        LoadGameMaterials();
    }

protected:
    DemoMarketItemsRenderTest() { m_withItems = true; }
};
} // namespace

TEST_F(DemoMarketRenderTest, MarketShowsItsMarkerSpotsWhereTheCameraSeesTheirObjects)
{
    StartMarket();
    cl_Scene* scene = m_managers->m_scenes->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetBackdrop(), nullptr);
    EXPECT_EQ(scene->GetBackdrop()->GetPatches().size(), 5u);
    EXPECT_NE(scene->FindPatch("market_flag"), nullptr);
    EXPECT_EQ(m_managers->m_shots->GetCurrentShotId(), "default");
    Read();
    EXPECT_TRUE(Near(Spot(197, 173), Ogre::ColourValue::Red)) << "the lamp";
    EXPECT_TRUE(Near(Spot(512, 439), Ogre::ColourValue::Green)) << "the key";
    EXPECT_TRUE(Near(Spot(890, 192), Ogre::ColourValue::Blue)) << "the chest";
    EXPECT_TRUE(Near(At(20, 300), Ogre::ColourValue(150 / 255.0f, 130 / 255.0f, 100 / 255.0f))) << "cobbles";

    // The chest as the camera sees it lies on the picture's blue spot.
    const Ogre::Vector3 chest = m_managers->m_shots->ProjectToBackdropPlane(Ogre::Vector3(700, 0, -600));
    const Ogre::Vector2 pixel = scene->GetBackdrop()->WorldToPixel(chest);
    EXPECT_NEAR(pixel.x, 890.0f, 2.0f);
    EXPECT_NEAR(pixel.y, 192.0f, 2.0f);

    // The close-up of the stall: its own picture, twice as large, the chest's place in the middle.
    m_managers->m_shots->ActivateShot("stall_close");
    EXPECT_EQ(scene->GetBackdrop()->GetName(), "stall");
    Read();
    EXPECT_TRUE(Near(Spot(512, 384), Ogre::ColourValue(200 / 255.0f, 60 / 255.0f, 60 / 255.0f))) << "the awning";
    // Picture pixel (890, 230), below the awning's edge at 200, lies 2 x 38 pixels below the middle.
    EXPECT_TRUE(Near(Spot(512, 384 + 76), Ogre::ColourValue(120 / 255.0f, 90 / 255.0f, 60 / 255.0f))) << "the stall";
}

TEST_F(DemoMarketItemsRenderTest, TheChestIsDrawnOverThePictureOnItsBlueSpot)
{
    StartMarket();
    cl_SceneItem* chest = m_managers->m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(chest, nullptr) << "the market's items are loaded";
    ASSERT_TRUE(chest->GetPuppet()->IsActive());
    Read();
    WritePpm(VREL_BINARY_DIR "/market-items-readback.ppm");
    // The crate stands up from the spot's centre: just above it the screen shows the crate's brown, not blue.
    const Ogre::ColourValue crate = Spot(890, 186);
    EXPECT_FALSE(Near(crate, Ogre::ColourValue::Blue, 60.0f)) << "the blue spot shows through";
    EXPECT_GT(crate.r, crate.g);
    EXPECT_GT(crate.g, crate.b);
    EXPECT_GT(crate.r, 0.08f) << "the crate is lit, not black";
    // The picture around it stays as painted: the lamp's and the key's spots, the cobbles.
    EXPECT_TRUE(Near(Spot(197, 173), Ogre::ColourValue::Red)) << "the lamp";
    EXPECT_TRUE(Near(Spot(512, 439), Ogre::ColourValue::Green)) << "the key";
    EXPECT_TRUE(Near(At(20, 300), Ogre::ColourValue(150 / 255.0f, 130 / 255.0f, 100 / 255.0f))) << "cobbles";

    // Taken out of the scene (an item with an alias leaves at the next update), the chest leaves the spot's
    // blue behind it.
    m_managers->m_items->RemoveItem("items_ch01_chest");
    m_world->Tick(1.0f / 60.0f);
    ASSERT_FALSE(chest->GetPuppet()->IsActive());
    Read();
    EXPECT_TRUE(Near(Spot(890, 186), Ogre::ColourValue::Blue)) << "no chest, the picture's spot";
}
