#include "MovieFolder.h"
#include "common/OgreTestFixture.h"
#include "gamecomponents/IVideoScreenHost.h"
#include "gamecomponents/VideoPlayer.h"
#include "platform/TheoraTestSupport.h"
#include "support/StoppedClock.h"
#include "support/LogCapture.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>


namespace
{
/** Shows the video camera on a render texture of the given size and records what the player asked for. */
class cl_RecordingScreenHost : public IVideoScreenHost
{
public:
    explicit cl_RecordingScreenHost(Ogre::RenderTarget* target) : m_target(target) {}

    void SetVideoCamera(Ogre::Camera* camera) override
    {
        m_calls.push_back("camera " + camera->getName());
        m_previous = m_shown;
        Show(camera);
    }
    void RestoreCamera() override
    {
        m_calls.push_back("restore");
        Show(m_previous);
        m_previous = nullptr;
    }
    void SetCurtainShown(bool shown) override { m_calls.push_back(shown ? "curtain on" : "curtain off"); }
    bool IsHudShown() const override { return m_hud; }
    void SetHudShown(bool shown) override
    {
        m_hud = shown;
        m_calls.push_back(shown ? "hud on" : "hud off");
    }
    void ClearWaitPointer() override { m_calls.push_back("pointer"); }

    void Show(Ogre::Camera* camera)
    {
        m_shown = camera;
        m_target->removeAllViewports();
        if (camera)
            m_target->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
    }

    Ogre::RenderTarget* m_target;
    Ogre::Camera* m_shown = nullptr;
    Ogre::Camera* m_previous = nullptr;
    bool m_hud = true;
    std::vector<std::string> m_calls;
};

class VideoPlayerTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        m_movies.reset(new cl_MovieFolder());
        m_movies->Write("wide.ogv", 640, 360, 6);
        m_movies->Write("small.ogv", 160, 90, 50);
        m_movies->Write("square.ogv", 160, 120, 6);
        m_movies->WriteRaw("noogg.ogv", std::string(2000, 'x'));
        m_screen = MakeScreen(160, 120);
        m_host.reset(new cl_RecordingScreenHost(m_screen->getBuffer()->getRenderTarget()));
        m_player.reset(new cl_VideoPlayer());
        m_player->SetHost(m_host.get());
    }
    void TearDown() override
    {
        m_player.reset();
        m_host->m_target->removeAllViewports();
        for (Ogre::TexturePtr& screen : m_screens)
            Ogre::TextureManager::getSingleton().remove(screen);
        m_screens.clear();
        m_screen.reset();
        m_movies.reset();
        OgreTestFixture::TearDown();
    }

    /** A render texture of the size that stands for the window. */
    Ogre::TexturePtr MakeScreen(int width, int height)
    {
        m_screens.push_back(Ogre::TextureManager::getSingleton().createManual(
            "screen_" + std::to_string(++ms_screens), "General", Ogre::TEX_TYPE_2D, width, height, 0,
            Ogre::PF_X8R8G8B8, Ogre::TU_RENDERTARGET));
        return m_screens.back();
    }

    /** Renders the screen and reads its pixels back, 0xRRGGBB each. */
    std::vector<uint32_t> Pixels(Ogre::RenderTarget* target)
    {
        target->update();
        const int width = static_cast<int>(target->getWidth()), height = static_cast<int>(target->getHeight());
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
        Ogre::PixelBox box(width, height, 1, Ogre::PF_X8R8G8B8, pixels.data());
        target->copyContentsToMemory(box, box);
        return pixels;
    }
    static int Brightness(uint32_t pixel) { return (pixel & 0xff) + ((pixel >> 8) & 0xff) + ((pixel >> 16) & 0xff); }

    /**
     * Updates the player with a standing clock until it has copied one more
     * frame (a new movie's first): a short clip cannot end meanwhile, however
     * slowly the worker decodes. False after 30 s.
     */
    bool CopyFirstFrame()
    {
        const int copied = m_player->GetCopiedFrameCount();
        return WaitFor([&] {
            m_player->Update(0.0f);
            return m_player->GetCopiedFrameCount() > copied;
        });
    }

    /** Updates the player in steps of 40 ms until the condition holds; false after 30 s. */
    template <typename Condition>
    bool PlayUntil(Condition condition)
    {
        return WaitFor([&] {
            m_player->Update(0.04f);
            return condition();
        });
    }

    static inline int ms_screens = 0;
    cl_LogCapture m_log;
    std::unique_ptr<cl_MovieFolder> m_movies;
    std::vector<Ogre::TexturePtr> m_screens;
    Ogre::TexturePtr m_screen;
    std::unique_ptr<cl_RecordingScreenHost> m_host;
    std::unique_ptr<cl_VideoPlayer> m_player;
};
}  // namespace

// A 640 x 360 movie on a 4:3 screen: a 1024 x 512 texture showing only the
// picture part, bars above and below, and the screen given back at its end.
TEST_F(VideoPlayerTest, MoviePlaysOnItsOwnScreenAndGivesEverythingBackAtItsEnd)
{
    Ogre::Camera* game = m_sceneManager->createCamera("game");
    m_host->Show(game);
    m_player->StartMovie("wide.ogv");
    ASSERT_TRUE(m_player->IsPlaying()) << m_log.Complaints();
    EXPECT_EQ(m_host->m_shown, m_player->GetCamera());
    EXPECT_EQ(m_player->GetCamera()->getName(), "video_cam");
    EXPECT_EQ(m_player->GetCamera()->getSceneManager()->getName(), "video_");
    // 100 units before the quad, upright, looking at it (the quad itself ignores the view).
    const Ogre::Camera* camera = m_player->GetCamera();
    EXPECT_TRUE(camera->getDerivedPosition().positionEquals(Ogre::Vector3(0.0f, 0.0f, -100.0f), 1e-3f))
        << camera->getDerivedPosition();
    EXPECT_TRUE(camera->getDerivedDirection().positionEquals(Ogre::Vector3::UNIT_Z, 1e-5f)) << camera->getDerivedDirection();
    EXPECT_TRUE(camera->getDerivedUp().positionEquals(Ogre::Vector3::UNIT_Y, 1e-5f)) << camera->getDerivedUp();
    EXPECT_FALSE(m_host->m_hud);
    EXPECT_EQ(m_host->m_calls,
              (std::vector<std::string>{"camera video_cam", "curtain off", "hud off", "pointer"}));

    ASSERT_TRUE(m_player->GetTexture());
    EXPECT_EQ(m_player->GetTexture()->getName(), "video_tex_1024_512");
    EXPECT_EQ(m_player->GetTexture()->getWidth(), 1024u);
    EXPECT_EQ(m_player->GetTexture()->getFormat(), Ogre::PF_X8R8G8B8);
    Ogre::TextureUnitState* unit = Ogre::MaterialManager::getSingleton()
                                       .getByName("video_material")
                                       ->getTechnique(0)
                                       ->getPass(0)
                                       ->getTextureUnitState(0);
    EXPECT_EQ(unit->_getTexturePtr(), m_player->GetTexture());
    const Ogre::Matrix4& transform = unit->getTextureTransform();
    EXPECT_FLOAT_EQ(transform[0][0], 0.625f);
    EXPECT_FLOAT_EQ(transform[1][1], 0.703125f);
    EXPECT_FLOAT_EQ(m_player->GetHalfWidth(), 1.0f);
    EXPECT_FLOAT_EQ(m_player->GetHalfHeight(), 0.75f);

    EXPECT_TRUE(CopyFirstFrame());
    EXPECT_TRUE(PlayUntil([&] { return !m_player->IsPlaying(); }));
    EXPECT_EQ(m_host->m_shown, game);
    EXPECT_TRUE(m_host->m_hud);
    EXPECT_EQ(m_host->m_calls.back(), "restore");
    EXPECT_EQ(m_player->GetSkippedFrameCount(), 0);
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(VideoPlayerTest, LetterboxKeepsThePictureAspect)
{
    struct
    {
        float clip, viewport, hx, hy;
    } cases[] = {
        {16.0f / 9.0f, 4.0f / 3.0f, 1.0f, 0.75f},
        {4.0f / 3.0f, 16.0f / 9.0f, 0.75f, 1.0f},
        {16.0f / 9.0f, 16.0f / 9.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        float hx = 0.0f, hy = 0.0f;
        cl_VideoPlayer::Letterbox(c.clip, c.viewport, hx, hy);
        EXPECT_FLOAT_EQ(hx, c.hx) << c.clip << " on " << c.viewport;
        EXPECT_FLOAT_EQ(hy, c.hy) << c.clip << " on " << c.viewport;
    }
    EXPECT_EQ(cl_VideoPlayer::NextPowerOfTwo(0), 1);
    EXPECT_EQ(cl_VideoPlayer::NextPowerOfTwo(1), 1);
    EXPECT_EQ(cl_VideoPlayer::NextPowerOfTwo(512), 512);
    EXPECT_EQ(cl_VideoPlayer::NextPowerOfTwo(513), 1024);
}

// The screen shows the picture in the middle and black above and below it.
TEST_F(VideoPlayerTest, RenderedScreenShowsThePictureBetweenBlackBars)
{
    m_player->StartMovie("wide.ogv");
    ASSERT_TRUE(m_player->IsPlaying());
    ASSERT_TRUE(CopyFirstFrame());
    Ogre::RenderTarget* target = m_host->m_target;
    target->update();
    std::vector<unsigned char> pixels(160 * 120 * 4, 0);
    Ogre::PixelBox box(160, 120, 1, Ogre::PF_X8R8G8B8, pixels.data());
    target->copyContentsToMemory(box, box);
    auto brightness = [&](int x, int y) {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * 160 + x) * 4];
        return p[0] + p[1] + p[2];
    };
    // 16:9 on 4:3: the picture covers the middle 90 of the 120 rows.
    EXPECT_LT(brightness(80, 5), 10);
    EXPECT_LT(brightness(80, 114), 10);
    EXPECT_GT(brightness(80, 60), 30);
    EXPECT_GT(brightness(5, 60), 30);
}

// The quad's half sizes follow the screen the camera shows: bars above and
// below a wide movie on a 4:3 screen, left and right of a 4:3 movie on a
// 16:9 screen, none where the shapes agree; the rendered pixels show them.
TEST_F(VideoPlayerTest, ThePictureKeepsItsShapeOnFourToThreeAndSixteenToNineScreens)
{
    struct
    {
        int width, height;
        const char* movie;
        float hx, hy;
    } cases[] = {
        {160, 120, "wide.ogv", 1.0f, 0.75f},
        {192, 108, "square.ogv", 0.75f, 1.0f},
        {192, 108, "wide.ogv", 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        const std::string what = std::string(c.movie) + " on " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height);
        m_host->m_target->removeAllViewports();
        m_host->m_target = MakeScreen(c.width, c.height)->getBuffer()->getRenderTarget();
        m_player->StartMovie(c.movie);
        ASSERT_TRUE(m_player->IsPlaying()) << what;
        EXPECT_FLOAT_EQ(m_player->GetHalfWidth(), c.hx) << what;
        EXPECT_FLOAT_EQ(m_player->GetHalfHeight(), c.hy) << what;
        ASSERT_TRUE(CopyFirstFrame()) << what;

        const std::vector<uint32_t> pixels = Pixels(m_host->m_target);
        auto at = [&](int x, int y) { return Brightness(pixels[static_cast<size_t>(y) * c.width + x]); };
        const int cx = c.width / 2, cy = c.height / 2;
        const int left = cx - static_cast<int>(c.hx * cx) + 3, right = cx + static_cast<int>(c.hx * cx) - 4;
        const int top = cy - static_cast<int>(c.hy * cy) + 3, bottom = cy + static_cast<int>(c.hy * cy) - 4;
        for (const auto& inside : {std::make_pair(cx, cy), std::make_pair(left, cy), std::make_pair(right, cy),
                                   std::make_pair(cx, top), std::make_pair(cx, bottom)})
            EXPECT_GT(at(inside.first, inside.second), 30) << what << " at " << inside.first << ", " << inside.second;
        if (c.hx < 1.0f)
        {
            EXPECT_LT(at(1, cy), 10) << what;
            EXPECT_LT(at(c.width - 2, cy), 10) << what;
        }
        if (c.hy < 1.0f)
        {
            EXPECT_LT(at(cx, 1), 10) << what;
            EXPECT_LT(at(cx, c.height - 2), 10) << what;
        }
        m_player->StopMovie();
    }
    EXPECT_EQ(m_log.Complaints(), "");
}

// Outside the game the channel "default" stands still: a movie neither
// advances nor ends there, and goes on once the game's time flows again.
TEST_F(VideoPlayerTest, AMovieStandsWhileTheGameTimeStands)
{
    cl_StoppedClock clock;
    cl_VideoPlayer player;
    player.SetHost(m_host.get());
    clock.GetTimeGroup("default").timeflow = 0.0f;
    player.StartMovie("small.ogv");
    ASSERT_TRUE(player.IsPlaying());
    for (int frame = 0; frame < 150; ++frame)  // three seconds of frames for a two-second movie
        clock.Update(0.02f);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.GetClip()->GetTimePosition(), 0.0f);

    clock.GetTimeGroup("default").timeflow = 1.0f;
    EXPECT_TRUE(WaitFor([&] {
        clock.Update(0.04f);
        return !player.IsPlaying();
    }));
    EXPECT_EQ(m_host->m_calls.back(), "restore");
}

// A file that is missing or no Ogg is named in the log; nothing is shown.
TEST_F(VideoPlayerTest, UnplayableMovieIsLoggedAndShowsNothing)
{
    for (const std::string name : {"missing.ogv", "noogg.ogv"})
    {
        m_log.Clear();
        m_player->StartMovie(name);
        EXPECT_FALSE(m_player->IsPlaying()) << name;
        EXPECT_GE(m_log.Count(name), 1) << m_log.Complaints();
        m_player->Update(0.04f);
    }
    EXPECT_TRUE(m_host->m_calls.empty());
    EXPECT_TRUE(m_host->m_hud);
}

// A second movie replaces the first: its screen is hidden and shown again.
TEST_F(VideoPlayerTest, SecondMovieReplacesTheFirst)
{
    Ogre::Camera* game = m_sceneManager->createCamera("game");
    m_host->Show(game);
    m_player->StartMovie("small.ogv");
    ASSERT_TRUE(m_player->IsPlaying());
    m_player->StartMovie("wide.ogv");
    ASSERT_TRUE(m_player->IsPlaying());
    EXPECT_EQ(m_player->GetClip()->GetWidth(), 640);
    EXPECT_EQ(m_host->m_calls,
              (std::vector<std::string>{"camera video_cam", "curtain off", "hud off", "pointer", "curtain on",
                                        "hud on", "restore", "camera video_cam", "curtain off", "hud off",
                                        "pointer"}));
    m_player->StopMovie();
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(m_host->m_shown, game);
}

// Frames are copied row by row by the locked buffer's pitch; a frame that
// would overrun the buffer is refused and nothing is written.
TEST(VideoFrameCopy, CopiesByPitchAndRefusesFramesThatDoNotFit)
{
    cl_TheoraVideoFrame frame(3, 2, 4);
    for (size_t i = 0; i < frame.GetBufferSize(); ++i)
        frame.GetBuffer()[i] = static_cast<unsigned char>(i + 1);
    std::vector<unsigned char> wide(8 * 4 * 2, 0);
    ASSERT_TRUE(cl_VideoPlayer::CopyFrame(frame, wide.data(), 8 * 4, 2));
    EXPECT_EQ(wide[0], 1);
    EXPECT_EQ(wide[15], 16);
    EXPECT_EQ(wide[16], 0);  // past the frame's row
    EXPECT_EQ(wide[32], 17);  // the second row starts at the pitch

    std::vector<unsigned char> narrow(2 * 4 * 2, 0xAB);
    EXPECT_FALSE(cl_VideoPlayer::CopyFrame(frame, narrow.data(), 2 * 4, 2));
    EXPECT_FALSE(cl_VideoPlayer::CopyFrame(frame, wide.data(), 8 * 4, 1));
    EXPECT_EQ(narrow[0], 0xAB);
}
