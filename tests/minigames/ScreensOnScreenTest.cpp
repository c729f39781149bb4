// The splash screen and the placeholder with a render engine (under Xvfb): the overlays,
// elements and scene they make at Start and leave none of after Stop, the picture's colour at
// full and at half opacity, and a picture whose texture is missing.
#include "common/OgreTestFixture.h"
#include "common/XmlHelpers.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "minigames/MGDummy.h"
#include "minigames/SplashScreen.h"
#include "support/LogCapture.h"
#include "support/ReadBackTarget.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <pugixml.hpp>

#include <memory>

namespace
{
const char* const GROUP = "SCREENSTEST";

class ScreensOnScreenTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/interface/materials", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        m_picture = Ogre::TextureManager::getSingleton().createManual("screenstest_red", GROUP, Ogre::TEX_TYPE_2D, 64,
                                                                       64, 0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> red(64 * 64 * 4, 0);
        for (size_t i = 0; i < red.size(); i += 4)
        {
            red[i] = 255;
            red[i + 3] = 255;
        }
        m_picture->getBuffer()->blitFromMemory(Ogre::PixelBox(64, 64, 1, Ogre::PF_BYTE_RGBA, red.data()));
    }
    void TearDown() override
    {
        Ogre::TextureManager::getSingleton().remove(m_picture);
        m_picture.reset();
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        OgreTestFixture::TearDown();
    }

    void Read(cl_Minigame& minigame, const char* xml)
    {
        ASSERT_TRUE(ParseXml(m_document, xml));
        minigame.FromXml(m_document.first_child());
    }
    static bool HasOverlay(const char* name) { return Ogre::OverlayManager::getSingleton().getByName(name) != nullptr; }
    static bool HasElement(const std::string& name) { return Ogre::OverlayManager::getSingleton().hasOverlayElement(name); }

    cl_LogCapture m_log;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::TexturePtr m_picture;
    pugi::xml_document m_document;
};
} // namespace

TEST_F(ScreensOnScreenTest, TheSplashShowsItsPictureFadedAndLeavesNothingBehind)
{
    cl_SplashScreen splash;
    Read(splash, R"(<minigame fadein="1" maxduration="1" fadeout="1">
      <image texsize="64" width="64" height="64">screenstest_red</image></minigame>)");
    splash.Start("splashtest");
    ASSERT_NE(splash.GetSceneManager(), nullptr);
    EXPECT_TRUE(HasOverlay("splashtest"));
    EXPECT_TRUE(HasElement("_screensaver_panel"));
    Ogre::SceneManager* scene = splash.GetSceneManager();
    scene->addRenderQueueListener(m_overlays.get());
    {
        cl_ReadBackTarget target("screenstest/target", splash.GetCamera());
        target.Viewport()->setBackgroundColour(Ogre::ColourValue::Black);
        const struct
        {
            float step;
            float red;
        } steps[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
        for (const auto& s : steps)
        {
            splash.Update(s.step);
            const Ogre::ColourValue colour = target.DrawCentre();
            EXPECT_NEAR(colour.r, s.red, 0.03f) << "at " << splash.GetTime();
            EXPECT_NEAR(colour.g, 0.0f, 0.03f) << "at " << splash.GetTime();
            EXPECT_NEAR(colour.b, 0.0f, 0.03f) << "at " << splash.GetTime();
        }
    }
    scene->removeRenderQueueListener(m_overlays.get());
    splash.Stop();
    EXPECT_FALSE(HasOverlay("splashtest"));
    EXPECT_FALSE(HasElement("_screensaver_panel"));
    EXPECT_FALSE(GetRoot()->hasSceneManager("minigame_splashtest"));
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, ASplashPictureWithoutItsTextureIsSkippedWithOneWarning)
{
    cl_SplashScreen splash;
    Read(splash, R"(<minigame fadein="0" maxduration="1" fadeout="0">
      <image>screenstest_nothere.png</image><image texsize="64" width="64" height="64">screenstest_red</image>
    </minigame>)");
    ASSERT_EQ(splash.GetImages().size(), 2u);
    splash.Start("splashtest");
    EXPECT_EQ(splash.GetShownImage(), 1);
    EXPECT_EQ(m_log.Count("screenstest_nothere.png"), 1) << m_log.Complaints();
    EXPECT_TRUE(splash.Update(0.5f));
    EXPECT_FALSE(splash.Update(0.5f)) << "the last picture ends the splash";
    splash.Stop();
    EXPECT_FALSE(HasOverlay("splashtest"));
}

TEST_F(ScreensOnScreenTest, ThePlaceholderMakesItsTextsAtStartAndDestroysThemAtStop)
{
    cl_MGDummy dummy;
    Read(dummy, "<minigame><name>Well</name><events><e>a</e><e>b</e></events></minigame>");
    const std::string names[] = {"mg_dummy_overlay_container_dummytest", "mg_dummy_overlay_textheader_dummytest",
                                 "mg_dummy_overlay_text_dummytest"};
    for (int run = 0; run < 2; ++run)
    {
        dummy.Start("dummytest");
        ASSERT_TRUE(HasOverlay("mg_dummy_overlay_dummytest")) << run;
        EXPECT_TRUE(Ogre::OverlayManager::getSingleton().getByName("mg_dummy_overlay_dummytest")->isVisible());
        for (const std::string& name : names)
            EXPECT_TRUE(HasElement(name)) << name;
        Ogre::OverlayElement* header = Ogre::OverlayManager::getSingleton().getOverlayElement(names[1]);
        EXPECT_EQ(header->getCaption(), "Minigame - Well\n WORK IN PROGRESS");
        EXPECT_EQ(header->getParameter("font_name"), "FormalOutline");
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement(names[2])->getCaption(),
                  dummy.GetHelpText());
        dummy.OnKeyPressed(cl_MGDummy::KEY_TAB);
        EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("mg_dummy_overlay_dummytest")->isVisible());
        dummy.Stop();
        EXPECT_FALSE(HasOverlay("mg_dummy_overlay_dummytest"));
        for (const std::string& name : names)
            EXPECT_FALSE(HasElement(name)) << name;
    }
    EXPECT_EQ(m_log.Complaints(), "");
}
