// The screens with a render engine (under Xvfb): the overlays, elements, materials, groups and scene
// that the splash, the screensaver, the placeholder, the credits, the recipe sheet and the object
// viewer make at Start and leave none of after Stop, the splash picture's colour at full and at
// half opacity, a picture whose texture is missing, and the viewer's pages over real materials.
#include "common/OgreTestFixture.h"
#include "common/XmlHelpers.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "common/LuaScriptSystem.h"
#include "minigames/Credits.h"
#include "minigames/MGDummy.h"
#include "minigames/MGMap.h"
#include "minigames/MGRecipe.h"
#include "minigames/MGTest.h"
#include "minigames/Screensaver.h"
#include "minigames/SplashScreen.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"
#include "statechart/StateChartSystem.h"
#include "support/ReadBackTarget.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreStringConverter.h>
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
// One group holds the fonts, interface files and the red picture, so that TearDown can drop them
// together.
const char* const GROUP = "SCREENSTEST";

// Every test gets its own overlay system, resource group and red picture. The minigames under test
// are locals of the test bodies, so they are gone before TearDown takes these away.
class ScreensOnScreenTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // The overlay system creates OGRE's overlay manager and font manager. It must exist before
        // the text element factory is registered and before the group is initialised, when font
        // scripts are parsed.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/interface/materials", "FileSystem", GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/interface/textures", "FileSystem", GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/Test", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        // A texture made by hand needs no file: 64 by 64, no mipmaps, known to the minigames' XML
        // by its name.
        m_picture = Ogre::TextureManager::getSingleton().createManual("screenstest_red", GROUP, Ogre::TEX_TYPE_2D, 64,
                                                                       64, 0, Ogre::PF_BYTE_RGBA);
        // The buffer holds 64 * 64 * 4 = 16384 bytes, all zero at first. In PF_BYTE_RGBA the bytes
        // lie as red, green, blue, alpha, so only offsets 0 and 3 of each pixel are set, giving
        // opaque red.
        std::vector<Ogre::uint8> red(64 * 64 * 4, 0);
        for (size_t i = 0; i < red.size(); i += 4)
        {
            red[i] = 255;
            red[i + 3] = 255;
        }
        // PixelBox merely points into the vector; the blit copies the bytes into the texture, so
        // the vector may go afterwards.
        m_picture->getBuffer()->blitFromMemory(Ogre::PixelBox(64, 64, 1, Ogre::PF_BYTE_RGBA, red.data()));
    }
    void TearDown() override
    {
        // The order matters: the texture leaves its manager and our handle is dropped, then the
        // overlays go, then the group, and only then the base fixture. Left to the destructor, the
        // members would outlive the engine.
        Ogre::TextureManager::getSingleton().remove(m_picture);
        m_picture.reset();
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        OgreTestFixture::TearDown();
    }

    void Read(cl_Minigame& minigame, const char* xml)
    {
        // A failed ASSERT in a helper ends this helper only, so the calling test goes on with a
        // minigame that was not read.
        ASSERT_TRUE(ParseXml(m_document, xml));
        minigame.FromXml(m_document.first_child());
    }
    static bool HasOverlay(const char* name) { return Ogre::OverlayManager::getSingleton().getByName(name) != nullptr; }
    static bool HasElement(const std::string& name) { return Ogre::OverlayManager::getSingleton().hasOverlayElement(name); }
    static bool HasMaterial(const std::string& name)
    {
        // RGN_AUTODETECT searches every group, so a leftover is found wherever the minigame made
        // it. The pointer is a temporary and does not keep the material alive.
        return bool(Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT));
    }
    /** Overlay elements are placed and measured by the viewport that overlays were last drawn into. */
    void DrawOverlaysOnce()
    {
        // Overlays are drawn by a render queue listener. It is attached for a single frame and
        // taken off again, before m_overlays can be destroyed with the scene still pointing to it.
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        m_sceneManager->removeRenderQueueListener(m_overlays.get());
    }

    cl_LogCapture m_log;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::TexturePtr m_picture;
    pugi::xml_document m_document;
};
} // namespace

TEST_F(ScreensOnScreenTest, TheSplashShowsItsPictureFadedAndLeavesNothingBehind)
{
    cl_SplashScreen splash;
    // One second each of fading in, showing whole and fading out, three in all.
    Read(splash, R"(<minigame fadein="1" maxduration="1" fadeout="1">
      <image texsize="64" width="64" height="64">screenstest_red</image></minigame>)");
    splash.Start("splashtest");
    ASSERT_NE(splash.GetSceneManager(), nullptr);
    EXPECT_TRUE(HasOverlay("splashtest"));
    EXPECT_TRUE(HasElement("_screensaver_panel"));
    Ogre::SceneManager* scene = splash.GetSceneManager();
    // The splash draws in a scene manager of its own, so the overlay system has to listen there or
    // the target would stay black.
    scene->addRenderQueueListener(m_overlays.get());
    {
        // The target draws through the splash's camera, and the block ends its life before Stop
        // takes the scene away.
        cl_ReadBackTarget target("screenstest/target", splash.GetCamera());
        target.Viewport()->setBackgroundColour(Ogre::ColourValue::Black);
        const struct
        {
            float step;
            // The expected red is the picture's opacity over black. The steps add up to times 0,
            // 0.5, 1, 2 and 2.5: start, half faded in, whole, the last whole moment, half faded
            // out.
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
    // Taken off before Stop, after which the scene pointer is no longer valid.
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
    // Reading keeps both pictures; the missing texture is only noticed at Start, which moves on to
    // index 1.
    ASSERT_EQ(splash.GetImages().size(), 2u);
    splash.Start("splashtest");
    EXPECT_EQ(splash.GetShownImage(), 1);
    EXPECT_EQ(m_log.Count("screenstest_nothere.png"), 1) << m_log.Complaints();
    // Without fades the picture lasts its one second: at 0.5 Update still returns true, at 1.0 it
    // returns false.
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
    // The second run shows that Start works again after Stop. Overlay and element names are unique
    // in the manager, so anything left by the first run would get in the way of the second.
    for (int run = 0; run < 2; ++run)
    {
        dummy.Start("dummytest");
        ASSERT_TRUE(HasOverlay("mg_dummy_overlay_dummytest")) << run;
        EXPECT_TRUE(Ogre::OverlayManager::getSingleton().getByName("mg_dummy_overlay_dummytest")->isVisible());
        for (const std::string& name : names)
            EXPECT_TRUE(HasElement(name)) << name;
        Ogre::OverlayElement* header = Ogre::OverlayManager::getSingleton().getOverlayElement(names[1]);
        // The name comes from the XML's name element, set into a fixed heading of two lines.
        EXPECT_EQ(header->getCaption(), "Minigame - Well\n WORK IN PROGRESS");
        EXPECT_EQ(header->getParameter("font_name"), "FormalOutline");
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getOverlayElement(names[2])->getCaption(),
                  dummy.GetHelpText());
        // The overlay is hidden when Stop comes, so the checks after it also show that a hidden
        // overlay is destroyed.
        dummy.OnKeyPressed(cl_MGDummy::KEY_TAB);
        EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("mg_dummy_overlay_dummytest")->isVisible());
        dummy.Stop();
        EXPECT_FALSE(HasOverlay("mg_dummy_overlay_dummytest"));
        for (const std::string& name : names)
            EXPECT_FALSE(HasElement(name)) << name;
    }
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, TheScreensaverMakesItsFramePictureAndCaptionAtStartAndNoneAfterStop)
{
    // The caption is measured by the viewport overlays were last drawn into.
    m_sceneManager->addRenderQueueListener(m_overlays.get());
    DrawOneOverlayFrame(GetWindow(), m_sceneManager);
    m_sceneManager->removeRenderQueueListener(m_overlays.get());
    cl_Screensaver saver;
    // Three cases in a row: a caption with sizes given, a caption with sizes left out, and no
    // caption at all.
    Read(saver, R"(<minigame><image caption="Red" texsize="64" width="64" height="64">screenstest_red</image>
      <image caption="Again">screenstest_red</image><image>screenstest_red</image></minigame>)");
    const char* const names[] = {"_screensaver_panel", "_screensaver_currentimage", "_screensaver_caption"};
    for (int run = 0; run < 2; ++run)
    {
        saver.Start("screensavertest");
        EXPECT_TRUE(HasOverlay("screensavertest")) << run;
        for (const char* name : names)
            EXPECT_TRUE(HasElement(name)) << name;
        Ogre::OverlayElement* caption = Ogre::OverlayManager::getSingleton().getOverlayElement(names[2]);
        EXPECT_EQ(caption->getCaption(), "Red");
        EXPECT_GT(caption->getWidth(), 0.0f) << "measured";
        EXPECT_NEAR(caption->getTop(), 0.9625f, 1e-5f);
        EXPECT_TRUE(caption->isVisible());
        // A step of 11 seconds is long enough to move on to the next picture, so two of them lead
        // from "Red" to "Again" to the picture without a caption.
        EXPECT_TRUE(saver.Update(11.0f));
        EXPECT_EQ(caption->getCaption(), "Again");
        EXPECT_TRUE(caption->isVisible());
        // A picture without a caption draws no text; the next run shows its captions again.
        EXPECT_TRUE(saver.Update(11.0f));
        EXPECT_FALSE(caption->isVisible());
        // Stopped while the caption is hidden. The second run expects it visible again, so Start
        // may not inherit that state.
        saver.Stop();
        EXPECT_FALSE(HasOverlay("screensavertest"));
        for (const char* name : names)
            EXPECT_FALSE(HasElement(name)) << name;
    }
    EXPECT_FALSE(GetRoot()->hasSceneManager("minigame_screensavertest"));
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, TheScreensaverCaptionIsDrawnOverItsPicture)
{
    // The frame and the caption are placed by the viewport overlays were last drawn into: the target's.
    Ogre::Camera* first = m_sceneManager->createCamera("screenstest/first");
    m_sceneManager->addRenderQueueListener(m_overlays.get());
    {
        // The same 512 pixels as the target used later, so that the sizes measured here fit it.
        // The block removes the target before its camera is destroyed.
        cl_ReadBackTarget sizing("screenstest/sizing", first, 512);
        sizing.Draw();
    }
    m_sceneManager->removeRenderQueueListener(m_overlays.get());
    m_sceneManager->destroyCamera(first);
    cl_Screensaver saver;
    Read(saver, R"(<minigame><image caption="Red red red" texsize="64" width="64" height="64">screenstest_red</image>
      <image texsize="64" width="64" height="64">screenstest_red</image></minigame>)");
    saver.Start("screensavertest");
    // The overlay numbers its elements' drawing order anew (as when its own order changes): the
    // caption must still come after the picture.
    Ogre::OverlayManager::getSingleton().getByName("screensavertest")->setZOrder(200);
    saver.GetSceneManager()->addRenderQueueListener(m_overlays.get());
    {
        // In its own block again, so that it is gone before the listener is taken off and Stop
        // ends the saver's scene.
        cl_ReadBackTarget target("screenstest/target", saver.GetCamera(), 512);
        target.Viewport()->setBackgroundColour(Ogre::ColourValue::Black);
        // White ink on the red picture in the bottom rows; nothing but red above them.
        const auto ink = [&target] {
            long count = 0;
            for (int y = 0; y < target.Size(); ++y)
            {
                for (int x = 0; x < target.Size(); ++x)
                {
                    const Ogre::ColourValue colour = target.Pixel(x, y);
                    // The picture has no green or blue, so a pixel high in both must be ink. In
                    // the bottom tenth, from row 512 * 9 / 10 = 460 on, it adds 1, and above that
                    // a million. All 512 * 512 = 262144 pixels together stay below a million, so a
                    // sum under it proves that no ink lies higher up.
                    if (colour.g > 0.7f && colour.b > 0.7f)
                        count += y >= target.Size() * 9 / 10 ? 1 : 1000000;
                }
            }
            return count;
        };
        target.Draw();
        // A point in the upper part of the middle column, well above the caption's rows.
        EXPECT_GT(target.Pixel(256, 100).r, 0.95f) << "the picture";
        EXPECT_GT(ink(), 30) << "the caption over the picture";
        EXPECT_LT(ink(), 1000000) << "ink only in the caption's rows";
        // On to the second picture, the same red one without a caption, where the count has to be
        // exactly 0.
        EXPECT_TRUE(saver.Update(11.0f));
        target.Draw();
        EXPECT_EQ(ink(), 0) << "no caption under the second picture";
    }
    saver.GetSceneManager()->removeRenderQueueListener(m_overlays.get());
    saver.Stop();
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, TheCreditsMakeTheirPanelsAndMaterialsAtStartAndNoneAfterStop)
{
    DrawOverlaysOnce();
    // As in the program, the credits make their materials in the game's data group, in the global pool.
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("GAMEDATA", true);
    // The texture is never filled, as this test checks elements and states but reads no pixels
    // back.
    Ogre::TexturePtr picture = Ogre::TextureManager::getSingleton().createManual(
        "creditstest_picture", "GAMEDATA", Ogre::TEX_TYPE_2D, 64, 64, 0, Ogre::PF_BYTE_RGBA);
    cl_Credits credits;
    // The first picture has its own times, the second leaves them out, and the third has no
    // texture.
    Read(credits, R"(<minigame duration="10"><music>none</music>
      <credits width="256" height="1024" offset="0">creditstest_picture</credits>
      <image time="1" fadetime="1" width="2" height="1">creditstest_picture</image>
      <image>creditstest_picture</image><image>screenstest_nothere.png</image></minigame>)");
    const char* const names[] = {"credits_background_next", "credits_background", "credits_text"};
    for (int run = 0; run < 2; ++run)
    {
        credits.Start("creditstest");
        EXPECT_TRUE(HasOverlay("credits_overlay")) << run;
        for (const char* name : names)
        {
            EXPECT_TRUE(HasElement(name)) << name;
            EXPECT_TRUE(HasMaterial(name)) << name;
        }
        // Two of the three remain. Being an ASSERT, it also stops the test before the index checks
        // below would go by a wrong list.
        ASSERT_EQ(credits.GetShownImages().size(), 2u) << "the picture without a texture is left out";
        Ogre::OverlayElement* text = Ogre::OverlayManager::getSingleton().getOverlayElement(names[2]);
        EXPECT_FLOAT_EQ(text->getWidth(), 256.0f);
        // The text panel is placed in pixels and centred: in a window 640 wide it would start at
        // (640 - 256) / 2 = 192.
        EXPECT_FLOAT_EQ(text->getLeft(), (float(GetWindow()->getWidth()) - 256.0f) / 2.0f);
        Ogre::OverlayElement* image = Ogre::OverlayManager::getSingleton().getOverlayElement(names[1]);
        EXPECT_TRUE(image->isVisible());
        // The picture is whole for one second and fades for one, so at 1.5 it is halfway through
        // the fade with an opacity of 0.5.
        EXPECT_TRUE(credits.Update(1.5f));
        EXPECT_NEAR(credits.GetImageAlpha(), 0.5f, 1e-5f);
        // Once the last picture has faded out its panel is not drawn; the text scrolls on.
        EXPECT_TRUE(credits.Update(0.5f));
        // At 2.0 the first fade is over and the second picture takes its place at once.
        EXPECT_EQ(credits.GetIndex(), 1);
        EXPECT_TRUE(image->isVisible());
        // Two more seconds see the second picture out, and -1 then stands for no picture. Only 4
        // of the 10 seconds have passed, so Update still returns true.
        EXPECT_TRUE(credits.Update(2.0f));
        EXPECT_EQ(credits.GetIndex(), -1);
        EXPECT_FALSE(image->isVisible());
        EXPECT_TRUE(text->isVisible());
        // Stopped in the middle of the run, with the picture's panel hidden and the text still
        // scrolling.
        credits.Stop();
        EXPECT_FALSE(HasOverlay("credits_overlay"));
        for (const char* name : names)
        {
            EXPECT_FALSE(HasElement(name)) << name;
            EXPECT_FALSE(HasMaterial(name)) << name;
        }
    }
    EXPECT_FALSE(GetRoot()->hasSceneManager("minigame_creditstest"));
    // Removed only after both runs, since each Start uses the picture again; the handle is dropped
    // before its group is destroyed.
    Ogre::TextureManager::getSingleton().remove(picture);
    picture.reset();
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("GAMEDATA");
    // The picture is tried anew at every Start, so two runs give two warnings. The next line
    // counts the same kind of message without the name: 2 again means that no other picture
    // failed.
    EXPECT_EQ(m_log.Count("screenstest_nothere.png"), 2) << "once a run: " << m_log.Complaints();
    EXPECT_EQ(m_log.Count("cannot be loaded"), 2) << "nothing else: " << m_log.Complaints();
}

TEST_F(ScreensOnScreenTest, AnOpaqueCreditsPictureIsBlendedOnlyWhileItFades)
{
    DrawOverlaysOnce();
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("GAMEDATA", true);
    // The two textures differ in pixel format alone: RGB has no alpha channel, RGBA has one.
    Ogre::TexturePtr opaque = Ogre::TextureManager::getSingleton().createManual(
        "creditstest_opaque", "GAMEDATA", Ogre::TEX_TYPE_2D, 64, 64, 0, Ogre::PF_BYTE_RGB);
    Ogre::TexturePtr clear = Ogre::TextureManager::getSingleton().createManual(
        "creditstest_clear", "GAMEDATA", Ogre::TEX_TYPE_2D, 64, 64, 0, Ogre::PF_BYTE_RGBA);
    cl_Credits credits;
    // The second picture has an alpha channel: it is blended even when it is shown whole.
    Read(credits, R"(<minigame duration="10"><music>none</music>
      <image time="1" fadetime="1" width="2" height="1">creditstest_opaque</image>
      <image>creditstest_clear</image></minigame>)");
    credits.Start("creditstest");
    // The material is looked up anew on each call, so the answer always reflects its present
    // state. isTransparent goes by the pass's blend factors: it is false when the pass simply
    // replaces what lies beneath.
    const auto blended = [] {
        return Ogre::MaterialManager::getSingleton()
            .getByName("credits_background", Ogre::RGN_AUTODETECT)
            ->getTechnique(0)
            ->getPass(0)
            ->isTransparent();
    };
    EXPECT_FALSE(blended()) << "whole and without alpha";
    // Halfway through the fade, which runs from 1 to 2 seconds; now the picture beneath has to
    // show through.
    EXPECT_TRUE(credits.Update(1.5f));
    EXPECT_TRUE(blended()) << "fading";
    // This reaches 2.0 seconds, where the second picture is whole: blending now comes from its
    // alpha channel, not from a fade.
    EXPECT_TRUE(credits.Update(0.5f));
    EXPECT_EQ(credits.GetIndex(), 1);
    EXPECT_TRUE(blended()) << "a picture with alpha";
    credits.Stop();
    // The loop goes over pointers to the two handles, so that reset empties the variables
    // themselves and not copies of them.
    for (Ogre::TexturePtr* texture : {&opaque, &clear})
    {
        Ogre::TextureManager::getSingleton().remove(*texture);
        texture->reset();
    }
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("GAMEDATA");
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, TheRecipeSheetShowsAMarkForEachLineThatIsDoneAndNothingAfterStop)
{
    // Declared before the recipe, so both systems exist while it runs and are destroyed after it.
    cl_LuaScriptSystem lua;
    cl_StateChartSystem charts;
    // The checkbox texts below are the names of these Lua variables: water is done, salt is not.
    ASSERT_TRUE(lua.ExecuteString("recipe = {} recipe_water = true recipe_salt = false"));
    cl_MGRecipe recipe;
    Read(recipe, R"(<minigame assetid="recipe"><size width="0.8" height="1"/><bguv u1="0.78" v1="1"/>
      <checkboxstyle><size width="0.04" height="0.05"/><uv u1="1" v1="1"/>
        <checkedmaterial>Minigame/Rezept/Check</checkedmaterial></checkboxstyle>
      <checkbox x="0.08" y="0.25">recipe_salt</checkbox><checkbox x="0.08" y="0.4">recipe_water</checkbox>
    </minigame>)");
    for (int run = 0; run < 2; ++run)
    {
        recipe.Start("recipetest");
        ASSERT_TRUE(HasOverlay("recipetest")) << run;
        ASSERT_TRUE(HasElement("_recipe_bg"));
        // Marks are numbered as they are made, not by their line in the XML. Salt comes first but
        // is false, so the mark for water, the second line, is "_recipe_cb0" and there is no
        // "_recipe_cb1".
        EXPECT_TRUE(HasElement("_recipe_cb0"));
        EXPECT_FALSE(HasElement("_recipe_cb1"));
        Ogre::OverlayElement* sheet = Ogre::OverlayManager::getSingleton().getOverlayElement("_recipe_bg");
        EXPECT_EQ(sheet->getMaterialName(), "Minigame/Rezept/BG");
        // A sheet of height 1 fills the screen from top to bottom, so it starts at 0.
        EXPECT_NEAR(sheet->getTop(), 0.0f, 1e-5f);
        // The XML gives only u1 and v1, and the other corner falls back to 0, 0. Parsing the
        // parameter into a vector keeps the comparison free of how the numbers are written.
        EXPECT_EQ(Ogre::StringConverter::parseVector4(sheet->getParameter("uv_coords")), Ogre::Vector4(0, 0, 0.78f, 1));
        recipe.Stop();
        EXPECT_FALSE(HasOverlay("recipetest"));
        EXPECT_FALSE(HasElement("_recipe_bg"));
        EXPECT_FALSE(HasElement("_recipe_cb0"));
    }
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, TheViewerPagesThroughAGroupsMaterialsAndLeavesNothingAfterStop)
{
    DrawOverlaysOnce();
    // The group is made outside the runs and outlives both, so the viewer must find it unchanged
    // the second time.
    const char* const pageGroup = "VIEWERPAGES";
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup(pageGroup);
    char name[32];
    for (int i = 0; i < 23; ++i)
    {
        // The two-digit number makes the order by name the same as the order by number:
        // "viewerpage_09" comes before "viewerpage_10". With 13 characters and the final zero the
        // name fits the buffer of 32.
        std::snprintf(name, sizeof(name), "viewerpage_%02i", i);
        // The returned pointer is not kept: the material manager holds the materials until the
        // group is destroyed at the end.
        Ogre::MaterialManager::getSingleton().create(name, pageGroup);
    }
    cl_MGTest viewer;
    for (int run = 0; run < 2; ++run)
    {
        viewer.Start("viewertest");
        ASSERT_TRUE(HasOverlay("viewertest")) << run;
        for (const char* element : {"_screensaver_panel", "_Test_Infos", "_Test_Toggle", "_Test_Exit", "_Test_Chess",
                                    "_Test_BUTTON_00", "_Test_BUTTON_09", "_Test_BUTTON_GOLEFT", "_Test_BUTTON_GORIGHT",
                                    "_Test_BUTTON_NUM_01", "_Test_BUTTON_NUM_05", "_Test_BUTTON_GROUP_ALL",
                                    "_Test_Group_01"})
            EXPECT_TRUE(HasElement(element)) << element;
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGTest"));
        EXPECT_TRUE(HasMaterial("test_material"));
        EXPECT_TRUE(HasMaterial("test_lightmat"));
        for (const char* node : {"Object", "LightNode", "LightNodePos"})
            EXPECT_TRUE(viewer.GetSceneManager()->hasSceneNode(node)) << node;
        EXPECT_EQ(viewer.GetInfoCaption(), "No Material loaded");

        // 23 materials: three pages, and the forward button stops at the last.
        ASSERT_TRUE(viewer.SelectGroupByName(pageGroup));
        // Ten names fit a page, so 23 materials give pages of 10, 10 and 3. The strip has five
        // places for numbers, and those without a page stay empty.
        EXPECT_EQ(viewer.GetPageNumbers(), (std::vector<Ogre::String>{"1", "2", "3", "", ""}));
        EXPECT_EQ(viewer.GetListCaptions().front(), "viewerpage_00");
        // Pages count from 0, so the three presses lead to 1, 2 and again 2.
        for (int press = 0; press < 3; ++press)
            viewer.OnMousePressed(0.14f, 0.465f, 0); // "->"
        EXPECT_EQ(viewer.GetCurrentPage(), 2);
        // The list always has ten entries: materials 20 to 22 fill the first three and the other
        // seven are blank.
        std::vector<Ogre::String> last(10, "");
        last[0] = "viewerpage_20";
        last[1] = "viewerpage_21";
        last[2] = "viewerpage_22";
        EXPECT_EQ(viewer.GetListCaptions(), last);

        // The group's last member, then Up comes round to its first.
        viewer.OnMousePressed(0.005f, 0.05f + 0.04f * 2.0f + 0.01f, 0);
        EXPECT_EQ(viewer.GetInfoCaption(), "viewerpage_22");
        EXPECT_EQ(viewer.GetShownMaterial(), "viewerpage_22");
        // The step goes through the whole group and not just the page: 22 is the last of 23, so
        // the next is 00, and the second press gives 01.
        viewer.OnKeyPressed(200);
        EXPECT_EQ(viewer.GetInfoCaption(), "viewerpage_00");
        viewer.OnKeyPressed(200);
        EXPECT_EQ(viewer.GetInfoCaption(), "viewerpage_01");

        // Hovering near the alpha button colours it; a press there turns the object instead.
        viewer.OnMouseReleased(0.0f, 0.0f, 0);
        viewer.OnMouseMoved(0.88f, 0.02f);
        EXPECT_FLOAT_EQ(viewer.GetAlphaButtonColour().r, 0.7f);
        viewer.OnMousePressed(0.88f, 0.02f, 0);
        EXPECT_TRUE(viewer.IsDragging());
        EXPECT_FALSE(viewer.IsAlphaBlend());
        viewer.OnMouseReleased(0.88f, 0.02f, 0);

        // The ambient light never goes below black; a pad digit without an object does nothing.
        viewer.OnKeyPressed(78);
        viewer.OnKeyPressed(74);
        viewer.OnKeyPressed(74);
        EXPECT_FLOAT_EQ(viewer.GetAmbientLight().r, 0.0f);
        viewer.OnKeyPressed(79);
        EXPECT_EQ(viewer.GetCurrentEntity(), 0);

        // Stop comes with a material chosen and the last page open, yet the second run expects "No
        // Material loaded" and page 0 again, so none of this may survive.
        viewer.Stop();
        EXPECT_FALSE(HasOverlay("viewertest"));
        for (const char* element : {"_screensaver_panel", "_Test_Infos", "_Test_BUTTON_00", "_Test_BUTTON_GOLEFT",
                                    "_Test_BUTTON_NUM_01", "_Test_BUTTON_GROUP_ALL", "_Test_Group_01"})
            EXPECT_FALSE(HasElement(element)) << element;
        EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGTest"));
        EXPECT_FALSE(HasMaterial("test_material"));
        EXPECT_FALSE(GetRoot()->hasSceneManager("minigame_viewertest"));
    }
    // Only now, after both runs, do the 23 materials go with their group.
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(pageGroup);
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(ScreensOnScreenTest, AViewerMeshThatCannotBeLoadedIsLeftOutWithOneWarning)
{
    DrawOverlaysOnce();
    cl_MGTest viewer;
    // The missing mesh is the only object in the XML, so what the viewer counts afterwards is its
    // own plane.
    Read(viewer, R"(<minigame><object objfile="screenstest_nothere.mesh"/></minigame>)");
    viewer.Start("viewertest");
    EXPECT_EQ(viewer.GetEntityCount(), 1) << "the test plane alone";
    EXPECT_EQ(m_log.Count("screenstest_nothere.mesh"), 1) << m_log.Complaints();
    viewer.OnKeyPressed(79); // numeric pad 1: no such object
    // The plane is entity 0 and the only one, so the key leaves the choice as it was.
    EXPECT_EQ(viewer.GetCurrentEntity(), 0);
    viewer.Stop();
    EXPECT_FALSE(HasOverlay("viewertest"));
}

TEST_F(ScreensOnScreenTest, ThePictureMapMakesItsOverlaysAndHighlightsAtStartAndNoneAfterStop)
{
    // Made before the map and destroyed after it, as the conditions of the map's places are
    // evaluated in Lua.
    cl_LuaScriptSystem lua;
    DrawOverlaysOnce();
    cl_MGMap map;
    // Each place is a different case: "a" has a picture and a true condition, "b" has a true
    // condition but no texture, and "c" has a picture but a false condition. Only "a" may get a
    // highlight.
    Read(map, R"(<minigame mainpicture="screenstest_red" ElseEvent="else" SizeX="1" SizeY="0.8" U="1" V="1">
      <part ID="a"><event>a</event><condition>true</condition><image Width="0.2" Height="0.2">screenstest_red</image></part>
      <part ID="b"><event>b</event><condition>true</condition><image>screenstest_nothere.png</image></part>
      <part ID="c"><event>c</event><condition>false</condition><image>screenstest_red</image></part>
      <picarea type="circle" ID="a"><center>0.5 0.5</center><radius>0.1</radius></picarea>
      <picarea type="circle" ID="b"><center>0.2 0.2</center><radius>0.1</radius></picarea></minigame>)");
    for (int run = 0; run < 2; ++run)
    {
        map.Start("maptest");
        ASSERT_TRUE(HasOverlay("maptest")) << run;
        EXPECT_TRUE(HasOverlay("maptest_grey"));
        // Overlays with a higher order are drawn later, so the map at 500 covers the grey one at
        // 450.
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("maptest")->getZOrder(), 500);
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("maptest_grey")->getZOrder(), 450);
        for (const char* element : {"_map_bg", "_map_bg_grey", "_map_part0"})
            EXPECT_TRUE(HasElement(element)) << element;
        EXPECT_FALSE(HasElement("_map_part1")) << "the place without its picture and the unavailable one";
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGMap"));
        EXPECT_TRUE(HasMaterial("map_main_material"));
        EXPECT_TRUE(HasMaterial("map_part_00"));
        Ogre::OverlayElement* highlight = Ogre::OverlayManager::getSingleton().getOverlayElement("_map_part0");
        // The highlight exists from Start on but stays hidden until the pointer enters its area.
        EXPECT_FALSE(highlight->isVisible());
        // Areas are given relative to the picture and the mouse relative to the screen, so the
        // centre 0.5 of circle "a" is scaled by the map's size and shifted by its corner. A map
        // 0.8 high starting at 0.1 would give 0.1 + 0.5 * 0.8 = 0.5.
        const float x = map.GetMapLeft() + 0.5f * map.GetMapWidth();
        const float y = map.GetMapTop() + 0.5f * map.GetMapHeight();
        map.OnMouseMoved(x, y);
        EXPECT_TRUE(highlight->isVisible());
        // The lower left corner of the screen, away from both circles: leaving the area hides the
        // highlight again.
        map.OnMouseMoved(0.01f, 0.99f);
        EXPECT_FALSE(highlight->isVisible());
        map.Stop();
        EXPECT_FALSE(HasOverlay("maptest"));
        EXPECT_FALSE(HasOverlay("maptest_grey"));
        for (const char* element : {"_map_bg", "_map_bg_grey", "_map_part0"})
            EXPECT_FALSE(HasElement(element)) << element;
        EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGMap"));
        EXPECT_FALSE(HasMaterial("map_part_00"));
    }
    // Place "b" asks for its picture at each Start, so two runs give two warnings. Place "c" adds
    // none, as its picture exists.
    EXPECT_EQ(m_log.Count("screenstest_nothere.png"), 2) << "once a run: " << m_log.Complaints();
}
