#include "common/OgreTestFixture.h"
#include "common/TempFolder.h"
#include "gamecomponents/IVideoScreenHost.h"
#include "gamecomponents/VideoPlayer.h"
#include "platform/TheoraTestSupport.h"
#include "support/LogCapture.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <fstream>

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
        WriteMovie("wide.ogv", 640, 360, 6);
        WriteMovie("small.ogv", 160, 90, 50);
        m_folder.Write("noogg.ogv", std::string(2000, 'x'));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(m_folder.Path(), "FileSystem", "General");
        if (!Ogre::MaterialManager::getSingleton().resourceExists("video_material", "General"))
        {
            Ogre::Pass* pass =
                Ogre::MaterialManager::getSingleton().create("video_material", "General")->getTechnique(0)->getPass(0);
            pass->setLightingEnabled(false);
            pass->setDepthCheckEnabled(false);
            pass->setCullingMode(Ogre::CULL_NONE);
        }
        m_screen = Ogre::TextureManager::getSingleton().createManual(
            "screen_" + std::to_string(++ms_screens), "General", Ogre::TEX_TYPE_2D, 160, 120, 0, Ogre::PF_X8R8G8B8,
            Ogre::TU_RENDERTARGET);
        m_host.reset(new cl_RecordingScreenHost(m_screen->getBuffer()->getRenderTarget()));
        m_player.reset(new cl_VideoPlayer());
        m_player->SetHost(m_host.get());
    }
    void TearDown() override
    {
        m_player.reset();
        m_host->m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_screen);
        m_screen.reset();
        Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_folder.Path(), "General");
        OgreTestFixture::TearDown();
    }

    void WriteMovie(const std::string& name, int width, int height, int frames)
    {
        st_ClipSpec spec = SmallClip(frames);
        spec.m_width = width;
        spec.m_height = height;
        const std::vector<unsigned char> bytes = MakeClipBytes(spec);
        std::ofstream(m_folder.Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    cl_TempFolder m_folder;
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

    EXPECT_TRUE(PlayUntil([&] { return m_player->GetCopiedFrameCount() > 0; }));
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
    ASSERT_TRUE(PlayUntil([&] { return m_player->GetCopiedFrameCount() > 0; }));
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
