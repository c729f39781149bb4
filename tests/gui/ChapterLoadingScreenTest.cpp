// The chapter loading screen on the interface data: the flavour line and the
// percentage by the progress, the bar and the percentage as the plane's
// texture shows them (drawn with the window's redraws, and at the end), the
// tiles with the plane in front, the texture and material kept for the next
// load, the background ticks, and missing pieces that are logged and left out.
#include "common/Localizer.h"
#include "common/OgreTestFixture.h"
#include "common/IGameTimeListener.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "gui/ChapterScreenPixels.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"
#include "support/StoppedClock.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <pugixml.hpp>

#include <memory>
#include <vector>

using namespace chapter_screen;

namespace
{
// The screen builds its text keys from the title: "test_title" leads to
// "test_title_LoadingScreenFlavor1" and so on, so the texts in SetUp must begin with the same
// word.
const char* const kTitle = "test_title";

// Counts its calls and ignores the time passed, so a test can compare the number of ticks with the
// number of steps.
class cl_CountingListener : public IGameTimeListener
{
public:
    void Update(float) override { ++ticks; }
    int ticks = 0;
};

// Gives each test the interface group, a camera, the overlays and three flavour texts. Start hands
// out a screen that is already running; the test has to call OnEnd on it before TearDown takes the
// overlay system away.
class ChapterLoadingScreenTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        // The interface pictures are PNG files.
        if (GetRoot())
            GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // TearDown destroys the group, so it is normally made anew here; creating one that still
        // exists would throw.
        if (!groups.resourceGroupExists("INTERFACEDATA"))
        {
            const std::string data = std::string(VREL_SOURCE_DIR) + "/data/";
            groups.createResourceGroup("INTERFACEDATA");
            for (const char* folder : {"interface", "interface/materials", "interface/textures", "fonts"})
                groups.addResourceLocation(data + folder, "FileSystem", "INTERFACEDATA");
            groups.initialiseResourceGroup("INTERFACEDATA");
        }
        m_camera = m_sceneManager->createCamera("loadingscreencam");
        m_sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(m_camera);
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);

        pugi::xml_document texts;
        // Flavours 1 to 3 have a text and the fourth has none, so the progress test also sees what
        // is shown for a missing text: the key itself.
        texts.load_string("<language><tokens>\n"
                          "test_title_LoadingScreenFlavor1|Die Marktleute bauen auf\n"
                          "test_title_LoadingScreenFlavor2|Der Brunnen rauscht\n"
                          "test_title_LoadingScreenFlavor3|Die Laternen brennen\n"
                          "</tokens></language>");
        m_localizer.ParseLanguage(texts.first_child());
    }
    void TearDown() override
    {
        // The scene manager holds a plain pointer to the overlay system, so the listener is
        // removed before m_overlays is reset.
        if (m_sceneManager)
            m_sceneManager->removeRenderQueueListener(m_overlays.get());
        // The texture and the material stay between loads, as in the game; the next test starts without them.
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("INTERFACEDATA");
        m_overlays.reset();
        OgreTestFixture::TearDown();
    }

    // Configures a screen and starts it. The progress is set before OnStart, so the first drawing
    // already shows it: after Start(0.5f) the texture is at 50 percent. The share and the counts
    // fix how far each later loading step moves the bar.
    std::unique_ptr<cl_ChapterLoadingScreen> Start(float progress, const Ogre::String& illustration = "ch01_illustration")
    {
        auto screen = std::make_unique<cl_ChapterLoadingScreen>(kTitle, m_sceneManager, "", illustration);
        screen->SetProgress(progress);
        screen->SetDataShare(0.5f);
        screen->SetScriptGroupCount(2);
        screen->SetLoadGroupCount(2);
        screen->SetDataPhaseCount(1);
        screen->OnStart();
        return screen;
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::Camera* m_camera = nullptr;
    cl_Localizer m_localizer;
    cl_StoppedClock m_clock;
};
} // namespace

TEST_F(ChapterLoadingScreenTest, TheFlavourLineAndThePercentageFollowTheProgress)
{
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.0f);
    struct st_Case
    {
        float progress;
        const char* info;
        const char* percentage;
    };
    // The limits 0.3, 0.6 and 0.95 still belong to the lower flavour, and the next one begins just
    // above. The percentage is cut off, not rounded: 0.999 shows 99%. A progress above 1 is shown
    // as 100%.
    const st_Case cases[] = {
        {0.0f, "Die Marktleute bauen auf", "0%"},
        {0.3f, "Die Marktleute bauen auf", "30%"},
        {0.3001f, "Der Brunnen rauscht", "30%"},
        {0.6f, "Der Brunnen rauscht", "60%"},
        {0.6001f, "Die Laternen brennen", "60%"},
        {0.95f, "Die Laternen brennen", "95%"},
        {0.951f, "test_title_LoadingScreenFlavor4", "95%"},
        {0.999f, "test_title_LoadingScreenFlavor4", "99%"},
        {1.4f, "test_title_LoadingScreenFlavor4", "100%"},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.progress);
        screen->SetProgress(c.progress);
        screen->UpdateProgress();
        ASSERT_NE(screen->GetItem("info"), nullptr);
        EXPECT_EQ(screen->GetItem("info")->text, c.info);
        EXPECT_EQ(screen->GetItem("percentage")->text, c.percentage);
        // The bar's width is the progress, held at 1, times its full width of 0.61035: 0.3 gives
        // 0.183105, and 1.4 gives the full width.
        const float shown = std::min(c.progress, 1.0f);
        EXPECT_FLOAT_EQ(screen->GetItem("bar")->width, shown * 0.61035f);
    }
    screen->OnEnd();
}

// Start sets no window, so here each change is expected in the texture right after UpdateProgress;
// with a window set the drawing may wait, as the last test shows.
TEST_F(ChapterLoadingScreenTest, ThePlanesTextureShowsTheBarAndThePercentage)
{
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.5f);
    ExpectBarAndPercentage(ReadTexture(), 0.5f);
    screen->SetProgress(1.0f);
    screen->UpdateProgress();
    ExpectBarAndPercentage(ReadTexture(), 1.0f);
    screen->OnEnd();
}

TEST_F(ChapterLoadingScreenTest, TheTilesFillTheWidthAndThePlaneLiesInFrontOfThem)
{
    // Half the height left over by a 4:3 picture, as a fraction of the screen's height: 1280 x
    // 1024 leaves 1024 - 960 = 64 pixels, so 32 of 1024, or 0.03125. A 4:3 screen leaves nothing.
    EXPECT_FLOAT_EQ(cl_ChapterLoadingScreen::TilesTop(1280.0f, 1024.0f), (1024.0f - 0.75f * 1280.0f) / 2048.0f);
    EXPECT_FLOAT_EQ(cl_ChapterLoadingScreen::TilesTop(1024.0f, 768.0f), 0.0f);

    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.5f);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // The expected places are computed from the size the overlay manager currently works with, so
    // the test does not depend on a fixed window size.
    const float width = float(overlays.getViewportWidth());
    const float height = float(overlays.getViewportHeight());
    const float top = cl_ChapterLoadingScreen::TilesTop(width, height);
    // Makes the tiles square in pixels: at 1280 x 1024 a tile is 0.64 * 1280 = 819.2 wide and 0.8
    // * 1024 = 819.2 high. Two columns span 1.28 of the width and so run past the right edge.
    const float tileHeight = 0.64f * width / height;
    // Row by row: tiles 1 and 2 at the top, 3 and 4 below them, each pair from left to right.
    const float expected[4][2] = {{0.0f, top}, {0.64f, top}, {0.0f, top + tileHeight}, {0.64f, top + tileHeight}};
    for (int index = 0; index < 4; ++index)
    {
        SCOPED_TRACE(index);
        const Ogre::String name = "ChapterLoadScreen/Screen" + std::to_string(index + 1);
        ASSERT_TRUE(overlays.hasOverlayElement(name));
        Ogre::OverlayElement* tile = overlays.getOverlayElement(name);
        EXPECT_FLOAT_EQ(tile->getLeft(), expected[index][0]);
        EXPECT_FLOAT_EQ(tile->getTop(), expected[index][1]);
        EXPECT_FLOAT_EQ(tile->getWidth(), 0.64f);
        EXPECT_FLOAT_EQ(tile->getHeight(), tileHeight);
        EXPECT_EQ(tile->getMaterialName(), "ChapterLoadScreen/BG" + std::to_string(index + 1));
    }

    // The screen as the window shows it: the plane's illustration in the middle, the tiles' picture at the edge.
    Ogre::TexturePtr shot = Ogre::TextureManager::getSingleton().createManual(
        "chapter-screen-shot", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 320, 256, 0, Ogre::PF_BYTE_RGBA,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = shot->getBuffer()->getRenderTarget();
    // Drawn just by the explicit updates below, once with the screen and once after its end.
    target->setAutoUpdated(false);
    m_camera->setAspectRatio(320.0f / 256.0f);
    target->addViewport(m_camera)->setBackgroundColour(Ogre::ColourValue(1.0f, 0.0f, 1.0f));
    target->update();
    std::vector<Ogre::uint8> pixels(320 * 256 * 4);
    Ogre::PixelBox box(320, 256, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    shot->getBuffer()->blitToMemory(box);
    // Fractions to the pixel's first byte, red: (0.97, 0.5) is column 310, row 128, so byte (128 *
    // 320 + 310) * 4 = 165080.
    auto at = [&](float u, float v) { return &pixels[(int(v * 256) * 320 + int(u * 320)) * 4]; };
    const Ogre::uint8* edge = at(0.97f, 0.5f);
    EXPECT_FALSE(edge[0] > 240 && edge[1] < 16 && edge[2] > 240) << "the tiles cover the background";
    screen->OnEnd();
    target->update();
    // The vector is a copy, so the picture has to be fetched again after the second drawing. The
    // centre, where the plane was, must now be the magenta background.
    shot->getBuffer()->blitToMemory(box);
    EXPECT_TRUE(at(0.5f, 0.5f)[0] > 240 && at(0.5f, 0.5f)[1] < 16) << "nothing left after the end";
    // The viewport refers to the fixture's camera, so it goes before the texture is given up.
    target->removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(shot);
}

TEST_F(ChapterLoadingScreenTest, ASecondLoadReusesTextureAndMaterialAndSetsOnlyTheIllustration)
{
    std::unique_ptr<cl_ChapterLoadingScreen> first = Start(0.0f);
    first->OnEnd();
    first.reset();
    Ogre::TexturePtr texture =
        Ogre::TextureManager::getSingleton().getByName("_LoadingBarRTTTexture", Ogre::RGN_AUTODETECT);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("_LoadingBarRTT", Ogre::RGN_AUTODETECT);
    ASSERT_TRUE(texture);
    ASSERT_TRUE(material);
    // Taken once and used again after the second start. This holds as long as the material object
    // is kept, which the comparison with material below confirms.
    Ogre::Technique* technique = material->getTechnique(0);
    // Pass 0 shows the texture with the bar, pass 1 the illustration.
    ASSERT_EQ(technique->getNumPasses(), 2);
    EXPECT_EQ(technique->getPass(0)->getTextureUnitState(0)->getTextureName(), "_LoadingBarRTTTexture");
    EXPECT_EQ(technique->getPass(1)->getTextureUnitState(0)->getTextureName(), "ch01_illustration");

    std::unique_ptr<cl_ChapterLoadingScreen> second = Start(0.0f, "chapterload_bg1.png");
    EXPECT_EQ(Ogre::TextureManager::getSingleton().getByName("_LoadingBarRTTTexture", Ogre::RGN_AUTODETECT), texture);
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName("_LoadingBarRTT", Ogre::RGN_AUTODETECT), material);
    // Still two: the new illustration replaces the old one in pass 1 instead of adding a third
    // pass.
    ASSERT_EQ(technique->getNumPasses(), 2);
    EXPECT_EQ(technique->getPass(0)->getTextureUnitState(0)->getTextureName(), "_LoadingBarRTTTexture");
    EXPECT_EQ(technique->getPass(1)->getTextureUnitState(0)->getTextureName(), "chapterload_bg1.png");
    ASSERT_TRUE(m_sceneManager->hasEntity("_ChapterLoadingPlaneEntity"));
    EXPECT_EQ(m_sceneManager->getEntity("_ChapterLoadingPlaneEntity")->getSubEntity(0)->getMaterialName(),
              "_LoadingBarRTT");
    second->OnEnd();
    // The end removes the plane's entity and the overlay from the scene; the texture and the
    // material outlive it.
    EXPECT_FALSE(m_sceneManager->hasEntity("_ChapterLoadingPlaneEntity"));
    EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("ChapterLoadScreen"));
}

TEST_F(ChapterLoadingScreenTest, EveryShownStepTicksTheBackgroundListeners)
{
    cl_CountingListener music;
    m_clock.AddLoadingListener(&music);
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.0f);
    // Starting the screen may tick as well, so the count is taken from here.
    const int before = music.ticks;
    screen->resourceGroupLoadStarted("CHAPTERDATA", 2);
    screen->resourceLoadEnded();
    screen->resourceLoadEnded();
    screen->resourceGroupLoadEnded("CHAPTERDATA");
    // A group of two resources makes three steps, one for each resource and one for the group
    // itself.
    EXPECT_EQ(music.ticks - before, 3);
    screen->OnEnd();
    // The clock belongs to the fixture and outlives the local listener, so it must let go of it
    // before the test returns.
    m_clock.RemoveLoadingListener(&music);
}

TEST_F(ChapterLoadingScreenTest, MissingPiecesAreLoggedAndTheRestStillShows)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // The second tile's name and the plane's entity name are taken before the screen starts, so it
    // cannot create its own under them. The third missing piece is an illustration that does not
    // exist.
    Ogre::OverlayElement* takenTile = overlays.createOverlayElement("Panel", "ChapterLoadScreen/Screen2");
    Ogre::Entity* takenPlane = m_sceneManager->createEntity("_ChapterLoadingPlaneEntity", Ogre::SceneManager::PT_CUBE);
    // Begins after the names are taken and before the start, so the counts below cover the
    // screen's own messages; each missing piece must be reported exactly once.
    cl_LogCapture log;
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.5f, "no_such_illustration");
    EXPECT_EQ(log.Count("ChapterLoadScreen/Screen2"), 1);
    EXPECT_EQ(log.Count("no_such_illustration"), 1);
    EXPECT_EQ(log.Count("ladeplane.mesh"), 1);
    // The bar and the percentage do not depend on the missing tile, plane or illustration.
    ExpectBarAndPercentage(ReadTexture(), 0.5f);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("_LoadingBarRTT", Ogre::RGN_AUTODETECT);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getTechnique(0)->getNumPasses(), 1) << "no illustration pass without the illustration";
    screen->OnEnd();
    // The end must remove just what the screen created itself. The element and the entity that
    // were there before are still the test's, which destroys them below.
    EXPECT_TRUE(overlays.hasOverlayElement("ChapterLoadScreen/Screen2")) << "not the screen's to destroy";
    EXPECT_TRUE(m_sceneManager->hasEntity("_ChapterLoadingPlaneEntity"));
    overlays.destroyOverlayElement(takenTile);
    m_sceneManager->destroyEntity(takenPlane);
}

TEST_F(ChapterLoadingScreenTest, TheTextureIsDrawnAgainAfterTheWindowShowedThePlane)
{
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.5f);
    // With this viewport the window draws the scene, and with it the plane that uses the texture.
    // The next step must still be able to draw into that texture.
    GetWindow()->addViewport(m_camera);
    GetWindow()->update();
    screen->SetProgress(0.6f);
    screen->UpdateProgress();
    ExpectBarAndPercentage(ReadTexture(), 0.6f);
    // The suite's window lasts longer than this test's camera, so the viewport must not stay
    // behind.
    GetWindow()->removeAllViewports();
    screen->OnEnd();
}

// Steps within one display frame of the window's last redraw move the items at once, but the
// texture, seen only through the window, is drawn with the next redraw; the end draws both.
TEST_F(ChapterLoadingScreenTest, TheTextureIsDrawnWithTheWindowsRedrawsAndAtTheEnd)
{
    std::unique_ptr<cl_ChapterLoadingScreen> screen = Start(0.5f);
    double now = 10.0;
    // The lambda reads now by reference, so time stands still until the test changes the variable.
    screen->SetRedrawClock([&] { return now; });
    screen->SetWindow(GetWindow());
    // Each step of a group of one resource among two load groups: 0.5 x 0.3 / 2 / 2.
    screen->resourceGroupLoadStarted("CHAPTERDATA", 1);
    // The resource itself is not looked at here, so an empty pointer will do.
    screen->resourceLoadStarted(Ogre::ResourcePtr());
    screen->resourceLoadEnded();
    screen->resourceGroupLoadEnded("CHAPTERDATA");
    // Two steps of 0.0375, one for the resource and one for the group, lead from 0.5 to 0.575,
    // shown as 57%. The clock has not moved, so the texture still shows 0.5.
    EXPECT_EQ(screen->GetItem("percentage")->text, "57%");
    ExpectBarAndPercentage(ReadTexture(), 0.5f);

    // Two intervals on, a redraw is due with the next callback. The group's start does not move
    // the bar, but it draws the 0.575 that was waiting.
    now += cl_LoadingScreen::kRedrawInterval * 2.0;
    screen->resourceGroupLoadStarted("SPEACHDATA", 0);
    ExpectBarAndPercentage(ReadTexture(), 0.575f);
    // A group without resources has one step, so its end brings the whole 0.075: 0.575 becomes
    // 0.65. No time has passed since the redraw, so the texture stays behind again.
    screen->resourceGroupLoadEnded("SPEACHDATA");
    EXPECT_EQ(screen->GetItem("percentage")->text, "65%");
    ExpectBarAndPercentage(ReadTexture(), 0.575f);

    // The end draws the waiting progress without regard to the clock, so the texture catches up
    // with 0.65.
    screen->OnEnd();
    ExpectBarAndPercentage(ReadTexture(), 0.65f);
    screen->SetWindow(nullptr);
}
