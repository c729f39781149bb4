// The scroll map and the dance with a render engine (under Xvfb): the scroll map's group,
// materials, overlays, elements, tile quads and line object exist only between Start and Stop, its
// tiles draw (the red tile at the screen's centre), and a tile whose picture is missing is left
// out with one warning; the dance shows the demo's overlay script, narrowed once for the square
// window however often it is read, makes its pairs' elements and materials, shows the marks of
// a loss and leaves nothing of its own after Stop.
#include "common/OgreTestFixture.h"
#include "common/XmlHelpers.h"
#include "minigames/MGDance.h"
#include "minigames/MGScrollMap.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"
#include "support/ReadBackTarget.h"

#include <OgreViewport.h>

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <pugixml.hpp>

#include <memory>

namespace
{
// One resource group holds the interface scripts and the test picture. SetUp creates it and
// TearDown destroys it, because Ogre refuses to create a group whose name still exists.
const char* const GROUP = "MAPSTEST";

/** A dance over the test picture with arrows "l" and "r", the speed and the sequence's steps given. */
std::string DanceOfTwoArrows(const char* speed, const char* steps)
{
    // Both parameters are pasted into the XML unescaped: speed lands between attribute quotes, and
    // steps must be complete step elements that use only the IDs l and r.
    return std::string(R"(<minigame picture="mapstest_red" stuffmat="x" U="1" V="1" speed=")") + speed +
           R"(" fadeintimefaktor="2" fadeouttimefaktor="1" scene_object="nobody">
      <arrow ID="l"><image key="left" U0="0" V0="0" U1="0.25" V1="1" Width="0.3" Height="0.06">Minigame/Tanzen/Pfeile</image></arrow>
      <arrow ID="r"><image key="right" U0="0.25" V0="0" U1="0.5" V1="1" Width="0.3" Height="0.06">Minigame/Tanzen/Pfeile</image></arrow>
      <hitbound Position="0 0.75" Size="1 0.1"/>
      <sequence timeToWait="0">)" +
           steps + R"(</sequence>
      <animations startanimation="s" failanimation="f"/></minigame>)";
}

class MapsOnScreenTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, as the overlay system and the Ogre singletons used below need the
        // root.
        OgreTestFixture::SetUp();
        // Creating the overlay system also creates the OverlayManager. It has to exist before the
        // group is initialised, or the overlay scripts found there would have no parser.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        // The demo's interface: the dance's overlay script and its materials.
        for (const char* folder : {"/data/interface", "/data/interface/materials", "/data/interface/textures"})
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + folder, "FileSystem", GROUP);
        // Scripts are parsed at this call, from the locations known by now, so every folder has to
        // be added before it.
        groups.initialiseResourceGroup(GROUP);
        // This texture has no file behind it. The XML of the tests names it as "mapstest_red"
        // wherever a picture is wanted.
        m_picture = Ogre::TextureManager::getSingleton().createManual("mapstest_red", GROUP, Ogre::TEX_TYPE_2D, 64, 64,
                                                                       0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> red(64 * 64 * 4, 0);
        // Each step of four bytes is one texel in the order R, G, B, A. Setting bytes 0 and 3 to
        // 255 gives opaque red; green and blue keep the 0 of the vector.
        for (size_t i = 0; i < red.size(); i += 4)
        {
            red[i] = 255;
            red[i + 3] = 255;
        }
        m_picture->getBuffer()->blitFromMemory(Ogre::PixelBox(64, 64, 1, Ogre::PF_BYTE_RGBA, red.data()));
        // The OverlayManager learns the viewport's size only while it queues overlays for a frame,
        // so one frame is drawn to give it the window's proportions before a test lays anything
        // out.
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        // The scene manager keeps a plain pointer to its listeners, so the overlay system is taken
        // out again long before TearDown destroys it.
        m_sceneManager->removeRenderQueueListener(m_overlays.get());
    }
    void TearDown() override
    {
        Ogre::TextureManager::getSingleton().remove(m_picture);
        // The manager's reference went with remove; this drops the fixture's own, so the texture
        // does not outlive its group.
        m_picture.reset();
        // Overlay elements refer to materials of the group, so they go before the group does.
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        OgreTestFixture::TearDown();
    }
    // The document is a member, so nodes a minigame may keep stay valid after Read returns, until
    // the next Read replaces them. The ASSERT leaves only Read: after a parse failure the calling
    // test continues, already marked as failed.
    void Read(cl_Minigame& minigame, const char* xml)
    {
        ASSERT_TRUE(ParseXml(m_document, xml));
        minigame.FromXml(m_document.first_child());
    }
    static bool HasOverlay(const std::string& name) { return Ogre::OverlayManager::getSingleton().getByName(name) != nullptr; }
    static bool HasElement(const std::string& name) { return Ogre::OverlayManager::getSingleton().hasOverlayElement(name); }
    static bool HasMaterial(const std::string& name)
    {
        // Autodetect looks through every resource group, so a false answer after Stop means the
        // material is not left behind under any group.
        return bool(Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT));
    }

    cl_LogCapture m_log;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::TexturePtr m_picture;
    pugi::xml_document m_document;
};
} // namespace

TEST_F(MapsOnScreenTest, TheScrollMapExistsOnlyBetweenStartAndStop)
{
    cl_MGScrollMap map;
    // Two tiles side by side, the second's picture missing; the first fills the screen.
    Read(map, R"(<minigame SizeX="1" SizeY="1" xparts="2" yparts="1" ScrollSpeed="1" StartPosx="0" StartPosy="0"
        NumKlicks="2">
      <part ID="a"><image U="1" V="1" Width="1.3333334" Height="1">mapstest_red</image></part>
      <part ID="b"><image U="1" V="1" Width="1" Height="1">mapstest_nothere.png</image></part>
      <picarea type="circle" ID="a" logic="1"><center>0.5 0.5</center><radius>0.1</radius></picarea>
      <line color="0 0 1 1" Width="8"/>
      <positionmarker U="1" V="1" Width="0.05" Height="0.05" GrowSpeed="1"><picture>mapstest_red</picture></positionmarker>
    </minigame>)");
    // The map is read once and started twice: the second run fails if Stop leaves a named object
    // behind that Start has to create again, or throws away what was read.
    for (int run = 0; run < 2; ++run)
    {
        map.Start("scrolltest");
        // Fetched anew in each run, since Stop gives up the scene and GetSceneManager is null
        // afterwards.
        Ogre::SceneManager* scene = map.GetSceneManager();
        ASSERT_NE(scene, nullptr) << run;
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGScrollMap"));
        EXPECT_TRUE(HasMaterial("scrollmap_part_00"));
        EXPECT_FALSE(HasMaterial("scrollmap_part_01")) << "the tile without its picture";
        EXPECT_TRUE(HasMaterial("manual1Material"));
        EXPECT_TRUE(HasOverlay("scrolltest"));
        EXPECT_FALSE(Ogre::OverlayManager::getSingleton().getByName("scrolltest")->isVisible());
        // An ASSERT, because the next line dereferences the overlay.
        ASSERT_TRUE(HasOverlay("scrolltest_lineoverlay"));
        EXPECT_EQ(Ogre::OverlayManager::getSingleton().getByName("scrolltest_lineoverlay")->getZOrder(), 550);
        for (const char* element : {"_scrollmap_bg", "_scrollmap_lineover_bg", "_scrollmap_part0"})
            EXPECT_TRUE(HasElement(element)) << element;
        EXPECT_FALSE(HasElement("_scrollmap_part1"));
        ASSERT_TRUE(scene->hasManualObject("MGscrollmap_ManObj_part0"));
        EXPECT_EQ(scene->getManualObject("MGscrollmap_ManObj_part0")->getRenderQueueGroup(), 98);
        ASSERT_TRUE(scene->hasManualObject("MGScrollMap_manLines"));
        // Ogre draws higher queue groups later, so the lines in 99 lie over the tiles in 98, and
        // both lie under the overlays, whose default queue is 100.
        EXPECT_EQ(scene->getManualObject("MGScrollMap_manLines")->getRenderQueueGroup(), 99);

        // The red tile covers the screen in the minigame's camera.
        {
            // The target draws through the map's camera, so its block ends before Stop takes that
            // camera away.
            cl_ReadBackTarget target("scrolltest_readback", map.GetCamera());
            // Blue shares no channel with the red tile: if the tile were not drawn, the centre
            // would read about (0, 0, 1) and fail both the red and the blue check.
            target.Viewport()->setBackgroundColour(Ogre::ColourValue::Blue);
            const Ogre::ColourValue centre = target.DrawCentre();
            EXPECT_GT(centre.r, 0.9f) << run;
            EXPECT_LT(centre.g, 0.1f) << run;
            EXPECT_LT(centre.b, 0.1f) << "the background";
        }
        // The first release hits the centre of the circle at (0.5, 0.5). The second, at (0.1,
        // 0.1), is about 0.57 away and so far outside the radius of 0.1.
        map.OnMouseReleased(0.5f, 0.5f, 0);
        map.OnMouseReleased(0.1f, 0.1f, 0);
        EXPECT_TRUE(HasElement("_line_part3")) << "a marker for the click";
        EXPECT_TRUE(HasMaterial("scrollmap_line_02"));
        map.Update(0.02f);
        map.Stop();
        EXPECT_EQ(map.GetSceneManager(), nullptr);
        EXPECT_FALSE(HasOverlay("scrolltest"));
        EXPECT_FALSE(HasOverlay("scrolltest_lineoverlay"));
        // The marker "_line_part3" came from a click and not from Start, so Stop must also clear
        // what was added during play.
        for (const char* element : {"_scrollmap_bg", "_scrollmap_lineover_bg", "_scrollmap_part0", "_line_part3"})
            EXPECT_FALSE(HasElement(element)) << element;
        EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGScrollMap"));
        EXPECT_FALSE(HasMaterial("scrollmap_part_00"));
        EXPECT_FALSE(HasMaterial("manual1Material"));
    }
    // Two runs give two warnings. A third would mean that reading the XML, or a later use of the
    // tile, complains as well.
    EXPECT_EQ(m_log.Count("mapstest_nothere.png"), 2) << "once a run: " << m_log.Complaints();
}

TEST_F(MapsOnScreenTest, TheDanceShowsItsOverlayNarrowedOnceAndLeavesNothingOfItsOwnAfterStop)
{
    const std::string description =
        DanceOfTwoArrows("0.25", R"(<step arrwos="l r" timeToWait="0"/><step arrwos="r l" timeToWait="1"/>)");
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // getOverlayElement throws for an unknown name, so the test ends here if the script was not
    // loaded.
    ASSERT_TRUE(HasOverlay(cl_MGDance::OVERLAY)) << "the demo's overlay script";
    // Both elements belong to the script and not to the dance, so these pointers hold across the
    // two runs.
    Ogre::OverlayElement* background = overlays.getOverlayElement("Minigame/Tanzen/BG");
    Ogre::OverlayElement* band = overlays.getOverlayElement("Minigame/Tanzen/BG/overlay");
    cl_MGDance dance;
    for (int run = 0; run < 2; ++run)
    {
        // Read again before each run, as a chapter read again does.
        dance.Reset();
        Read(dance, description.c_str());
        dance.Start("dancetest");
        EXPECT_TRUE(overlays.getByName(cl_MGDance::OVERLAY)->isVisible());
        // The square window narrows the 4:3 layout by 4/3, keeping its right edge: once only.
        EXPECT_NEAR(background->getWidth(), 0.4f, 1e-5f) << run;
        // Left and width add up to 1, the kept right edge. Before narrowing, the width was 0.4 *
        // 4/3 = 0.533 and the left 0.467; narrowing a second time would give 0.3 and 0.7.
        EXPECT_NEAR(background->getLeft(), 0.6f, 1e-5f) << run;
        // An Ogre element's relative width is a share of the screen and not of its parent, so
        // narrowing the background does not narrow the band with it.
        EXPECT_NEAR(band->getWidth(), 0.4f, 1e-5f) << run;
        EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGDance"));
        EXPECT_TRUE(HasMaterial("dance_main_material"));
        EXPECT_TRUE(HasMaterial("new_mat0"));
        ASSERT_TRUE(HasElement("_dance_part0"));
        EXPECT_TRUE(HasElement("_dance_part1"));
        // The pair's element hangs below a scripted element that stays, so Stop has to remove it
        // singly and cannot rely on its parent going.
        EXPECT_EQ(overlays.getOverlayElement("_dance_part0")->getParent(), background);
        EXPECT_EQ(overlays.getOverlayElement("_dance_part0")->getMaterialName(), "new_mat0");
        // In the second run this also proves that the three marks shown by the first run's loss
        // are hidden again.
        for (int i = 1; i <= 5; ++i)
            EXPECT_FALSE(overlays.getOverlayElement("Minigame/Tanzen/BG/unten/falsch" + std::to_string(i))->isVisible());
        dance.Update(0.5f);
        // Escape counts as a loss here and shows marks 1 to 3 of the five.
        dance.OnKeyPressed(cl_Minigame::KEY_ESCAPE);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(overlays.getOverlayElement("Minigame/Tanzen/BG/unten/falsch" + std::to_string(i))->isVisible(), i <= 3)
                << i;
        dance.Update(0.5f);
        dance.Stop();
        // The scripted overlay is only hidden, as the next run needs it again; what the dance made
        // itself is destroyed.
        EXPECT_FALSE(overlays.getByName(cl_MGDance::OVERLAY)->isVisible());
        EXPECT_FALSE(HasElement("_dance_part0"));
        EXPECT_FALSE(HasElement("_dance_part1"));
        EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("MGDance"));
        EXPECT_FALSE(HasMaterial("dance_main_material"));
        EXPECT_FALSE(HasMaterial("new_mat0"));
    }
    EXPECT_EQ(m_log.Count("nobody"), 2) << m_log.Complaints();
}

// A pair's fade-in ends with the pair fully shown, however long the frames that bring it there
// (its clone's first texture unit takes the alpha as the manual value).
TEST_F(MapsOnScreenTest, APairsFadeInEndsFullyShownAtAnyFrameTime)
{
    const std::string description = DanceOfTwoArrows("0.01", R"(<step arrwos="l r" timeToWait="0"/>)");
    cl_MGDance dance;
    // Read once for all four runs, so each Start has to bring the pair back to invisible by
    // itself.
    Read(dance, description.c_str());
    // The longer frames can step past the end of the fade, where the alpha must still land on
    // exactly 1.
    for (const float frame : {1.0f / 60.0f, 0.1f, 0.15f, 0.3f})
    {
        dance.Start("dancetest");
        ASSERT_EQ(dance.GetActiveParts().size(), 1u) << frame;
        // The reference points into the dance's active parts, so it is used only before Stop.
        const st_DancePart& pair = *dance.GetActiveParts().front();
        ASSERT_NE(pair.unit, nullptr) << frame;
        EXPECT_FLOAT_EQ(pair.unit->getAlphaBlendMode().alphaArg1, 0.0f) << "made invisible; " << frame;
        // The bound of 100 keeps a fade that never ends from hanging the test; the check of
        // pair.fade below then fails. Even at 1/60 it allows about 1.67 seconds.
        for (int update = 0; update < 100 && pair.fade > 0.0f; ++update)
            dance.Update(frame);
        EXPECT_EQ(pair.fade, 0.0f) << frame;
        EXPECT_FLOAT_EQ(pair.unit->getAlphaBlendMode().alphaArg1, 1.0f) << frame;
        dance.Stop();
    }
    // One line for each of the four Starts, although the description was read only once.
    EXPECT_EQ(m_log.Count("nobody"), 4) << m_log.Complaints();
}
