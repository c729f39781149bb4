// The demo chapter loaded by the chapter-data loader behind the real chapter
// loading screen, in a window under Xvfb: the plane's texture shows the bar
// and the percentage after the start and again at the end, the window shows
// the tiles with the plane in front, and the load works. A group that the
// start left to the first chapter loads behind that chapter's screen, once.
#include "common/OgreTestFixture.h"
#include "common/VreldataLoader.h"
#include "common/Localizer.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/ChapterScreenPixels.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/HeadlessChapterHost.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <memory>
#include <vector>

using namespace chapter_screen;

namespace
{
// Ends in a slash, so that folder names can be appended directly, as in kDemoData + "fonts".
const Ogre::String kDemoData = VREL_SOURCE_DIR "/data/";
// The suite's hidden window: a second window would bring a second GL context, which does not see
// the first one's render textures, and a hidden one keeps its size.
constexpr int kWindowWidth = 64;
constexpr int kWindowHeight = 64;

/** What the screen showed: its texture after the start and at the end, and the window at the end. */
struct st_Seen
{
    std::vector<Ogre::uint8> startTexture;
    // -1 lies outside the 0 to 1 of a shown progress, so a load that does not get as far as
    // OnStart fails the check for 0 instead of passing by default.
    float startProgress = -1.0f;
    std::vector<Ogre::uint8> endTexture;
    float endProgress = -1.0f;
    std::vector<Ogre::uint8> endWindow;
};

// Copies what the screen shows into an st_Seen at both ends of a load. The record is the
// fixture's, since the host deletes the screen while the test compares the pictures after
// LoadChapter has returned.
class cl_WatchedScreen : public cl_ChapterLoadingScreen
{
public:
    cl_WatchedScreen(const Ogre::String& title, Ogre::SceneManager* scene, const Ogre::String& subtitle,
                     const Ogre::String& illustration, st_Seen& seen)
        : cl_ChapterLoadingScreen(title, scene, subtitle, illustration), m_seen(seen)
    {
    }
    void OnStart() override
    {
        // The base class goes first, because the texture is to be read as the start leaves it.
        cl_ChapterLoadingScreen::OnStart();
        m_seen.startTexture = ReadTexture();
        m_seen.startProgress = GetShownProgress();
    }
    void OnEnd() override
    {
        // Everything is read before the base class's OnEnd, which takes the plane and the overlay
        // out of the scene; after it there would be no screen left in the window's picture.
        m_seen.endTexture = ReadTexture();
        m_seen.endProgress = GetShownProgress();
        if (Ogre::RenderWindow* window = GetWindow())
        {
            // Without the buffer swap the finished frame stays in the back buffer, which is the
            // one copied below.
            window->update(false);
            // Sized before the box is made, as the PixelBox writes through the plain pointer it is
            // given: 64 x 64 x 4 = 16384 bytes.
            m_seen.endWindow.assign(kWindowWidth * kWindowHeight * 4, 0);
            Ogre::PixelBox box(kWindowWidth, kWindowHeight, 1, Ogre::PF_BYTE_RGBA, m_seen.endWindow.data());
            window->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_BACK);
        }
        cl_ChapterLoadingScreen::OnEnd();
    }

private:
    st_Seen& m_seen;
};

/** The application's side with the real screen and a window; the ten pools report as the pool reload does. */
class cl_WindowHost : public cl_HeadlessChapterHost
{
public:
    cl_WindowHost(Ogre::RenderWindow* window, st_Seen& seen)
        : cl_HeadlessChapterHost(kDemoData, kDemoData + "scripts/"), m_window(window), m_seen(seen)
    {
    }
    Ogre::RenderWindow* GetRenderWindow() override { return m_window; }
    void SetCamera(Ogre::Camera* camera) override
    {
        cl_HeadlessChapterHost::SetCamera(camera);
        // The old viewport has to go first: Ogre throws when a second one is added to a target at
        // the same Z order.
        m_window->removeAllViewports();
        camera->setAspectRatio(float(kWindowWidth) / kWindowHeight);
        // Magenta marks what nothing has covered; the first test looks for it at the window's left
        // and right edges.
        m_window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(1.0f, 0.0f, 1.0f));
    }
    IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String& title, Ogre::SceneManager* scene,
                                                      const Ogre::String& subtitle,
                                                      const Ogre::String& illustration) override
    {
        return new cl_WatchedScreen(title, scene, subtitle, illustration, m_seen);
    }
    void DestroyChapterLoadingScreen(IChapterLoadingScreen* screen) override
    {
        // The cast holds because CreateChapterLoadingScreen makes no other type; a screen that
        // this host did not create must not be passed in.
        delete static_cast<cl_WatchedScreen*>(screen);
    }
    void SetGameStateBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                              IDataLoadListener* listener) override
    {
        m_basePath = chapterPath;
        m_commonPath = commonPath;
        if (!listener)
            return;
        // The number announced has to agree with the steps reported below: ten and ten use up the
        // pools' share of the bar, which the tests expect to end at 1.
        listener->OnDataLoadStarted(10);
        for (int pool = 0; pool < 10; ++pool)
            listener->OnDataLoadStep();
        listener->OnDataLoadFinished();
    }
    Ogre::String GetGameStateBasePath() override { return m_basePath; }
    Ogre::String GetGameStateCommonPath() override { return m_commonPath; }
    void SetSpokenTextLeafId(const Ogre::String&, const Ogre::String&) override {}

private:
    Ogre::RenderWindow* m_window;
    st_Seen& m_seen;
    Ogre::String m_basePath;
    Ogre::String m_commonPath;
};

// Rebuilds the start-up around the loader for each test: overlays, host, script loader, the two
// start-up groups and a game scene that has been drawn once. TearDown undoes it, so that the next
// test can create the same group and scene names again.
class ChapterLoadingDemoTest : public OgreTestFixture
{
public:
    // The codec plugin is loaded once for the suite; without it PNG pictures such as ember.png
    // could not be decoded.
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (GetRoot())
            GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here. The members then stay null, which TearDown allows for.
        if (HasFatalFailure())
            return;
        // Creates Ogre's OverlayManager, so it comes before the text element factory and before
        // any group is initialised.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        m_window = GetWindow();
        m_host = std::make_unique<cl_WindowHost>(m_window, m_seen);
        m_loader = std::make_unique<cl_VreldataLoader>();
        m_loader->SetHost(m_host.get());
        m_localizer = std::make_unique<cl_Localizer>(); // the loader's "language" parser
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Registered before the groups are initialised below, since that is when Ogre parses their
        // scripts with the loaders it knows.
        groups._registerScriptLoader(m_loader.get());
        // The start-up's groups as far as the chapter screen needs them.
        groups.createResourceGroup("INTERFACEDATA");
        for (const char* folder : {"interface", "interface/materials", "interface/textures", "fonts"})
            groups.addResourceLocation(kDemoData + folder, "FileSystem", "INTERFACEDATA");
        groups.createResourceGroup("GAMEDATA", true);
        groups.addResourceLocation(kDemoData + "common", "FileSystem", "GAMEDATA");
        groups.addResourceLocation(kDemoData + "lang/de", "FileSystem", "GAMEDATA");
        groups.initialiseResourceGroup("INTERFACEDATA");
        groups.initialiseResourceGroup("GAMEDATA");

        // The game's scene with its overlays, drawn once as the main menu would have been.
        m_game = GetRoot()->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_game->addRenderQueueListener(m_overlays.get());
        // Gives the window its viewport through the host; without one the update below would draw
        // nothing.
        m_host->SetCamera(m_game->createCamera("LocationCam"));
        m_window->update();
    }
    void TearDown() override
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The resource manager keeps a plain pointer to the loader, so it is unregistered before
        // it is destroyed.
        if (m_loader)
            groups._unregisterScriptLoader(m_loader.get());
        m_localizer.reset();
        m_loader.reset();
        // The viewports refer to a camera of m_game and go before that scene manager does.
        if (m_window)
            m_window->removeAllViewports();
        if (m_game)
        {
            m_game->removeRenderQueueListener(m_overlays.get());
            GetRoot()->destroySceneManager(m_game);
        }
        // Which groups exist depends on the test and on how far it came: WORLD, for one, is made
        // in the second test alone. Destroying an unknown group would throw, hence the check.
        for (const char* group : {"CHAPTERDATA", "SPEACHDATA", "GAMEDATA", "INTERFACEDATA", "WORLD"})
        {
            if (groups.resourceGroupExists(group))
                groups.destroyResourceGroup(group);
        }
        m_overlays.reset();
        OgreTestFixture::TearDown();
    }

    cl_LogCapture m_log;
    std::unique_ptr<cl_Localizer> m_localizer;
    st_Seen m_seen;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::RenderWindow* m_window = nullptr;
    std::unique_ptr<cl_WindowHost> m_host;
    std::unique_ptr<cl_VreldataLoader> m_loader;
    Ogre::SceneManager* m_game = nullptr;
};
} // namespace

TEST_F(ChapterLoadingDemoTest, TheDemoChapterLoadsBehindItsScreen)
{
    ASSERT_TRUE(m_loader->LoadChapter("ch01")) << m_log.Complaints();
    EXPECT_EQ(m_log.Complaints(), "");

    EXPECT_FLOAT_EQ(m_seen.startProgress, 0.0f);
    {
        SCOPED_TRACE("after the start");
        ExpectBarAndPercentage(m_seen.startTexture, 0.0f);
    }
    // The progress is a sum of many small float steps, so it is compared with a tolerance.
    EXPECT_NEAR(m_seen.endProgress, 1.0f, 1e-4f) << "the chapter's two groups and its pools fill the bar";
    {
        SCOPED_TRACE("at the end");
        ExpectBarAndPercentage(m_seen.endTexture, m_seen.endProgress);
    }

    // The window: the plane's illustration in the middle, in front of the tiles, which reach the edges.
    ASSERT_EQ(m_seen.endWindow.size(), size_t(kWindowWidth * kWindowHeight * 4));
    // Turns fractions of the window into the pixel's first byte, red: (0.475, 0.5) is column 30,
    // row 32, so byte (32 * 64 + 30) * 4 = 8312. Both fractions must stay below 1.
    auto at = [&](float x, float y) {
        return &m_seen.endWindow[(int(y * kWindowHeight) * kWindowWidth + int(x * kWindowWidth)) * 4];
    };
    const Ogre::uint8* plane = at(0.475f, 0.5f);
    EXPECT_LT(plane[0], 120) << "the illustration's dark hills, not the light tiles";
    // Columns 1 and 62 of 64, close to both edges: the pixel must be neither the magenta
    // background nor as dark as the illustration.
    for (float x : {0.03f, 0.97f})
    {
        const Ogre::uint8* tile = at(x, 0.5f);
        EXPECT_FALSE(tile[0] > 240 && tile[1] < 16 && tile[2] > 240) << "the tiles cover the window at x " << x;
        EXPECT_GT(tile[0], 120) << x;
    }
}

TEST_F(ChapterLoadingDemoTest, AGroupLeftToTheNextChapterLoadsBehindItsScreenOnce)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("WORLD");
    groups.addResourceLocation(kDemoData + "effects", "FileSystem", "WORLD");
    // Initialising parses the scripts, which declares the materials and their textures but loads
    // no picture; the check on the ember below depends on this.
    groups.initialiseResourceGroup("WORLD");
    m_loader->LoadGroupWithNextChapter("WORLD");
    // The pointer is kept through both chapter loads, so the checks below look at the same texture
    // object.
    Ogre::TexturePtr ember = Ogre::TextureManager::getSingleton().getByName("ember.png", "WORLD");
    ASSERT_TRUE(ember) << "the embers' material declares its picture";
    EXPECT_FALSE(ember->isLoaded());

    ASSERT_TRUE(m_loader->LoadChapter("ch01")) << m_log.Complaints();
    EXPECT_TRUE(ember->isLoaded()) << "the group's materials load with their pictures";
    EXPECT_NEAR(m_seen.endProgress, 1.0f, 1e-4f) << "the group is one load group more: the bar still ends full";
    {
        SCOPED_TRACE("at the end");
        ExpectBarAndPercentage(m_seen.endTexture, m_seen.endProgress);
    }

    // Unloaded by hand, so that a second load of the group would show: otherwise the picture would
    // still be in memory from the first load and the check would prove nothing.
    ember->unload();
    ASSERT_TRUE(m_loader->UnloadChapter("ch01"));
    ASSERT_TRUE(m_loader->LoadChapter("ch01")) << m_log.Complaints();
    EXPECT_FALSE(ember->isLoaded()) << "not loaded again by the next chapter";
    // The second screen has overwritten m_seen, so this is the bar of a load without the extra
    // group.
    EXPECT_NEAR(m_seen.endProgress, 1.0f, 1e-4f);
    EXPECT_EQ(m_log.Complaints(), "");
}
