// Subtitles and on-screen texts in the HUD overlay "_ingamemenu": made on
// first use as "st_" and the name, centred two text heights above the place
// where the speaker's character wants its subtitles, shown only with
// subtitles on.
#include "common/OgreTestFixture.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "support/OverlayFrame.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <OgreResourceGroupManager.h>

namespace
{
// Each test gets a running overlay system, a fresh "_ingamemenu" overlay and one registered
// character. The HUD hears only the speaker's name and reaches m_anna through that, so the texts
// are then looked up by element name.
class SubtitleTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // The overlay and font managers come with this object, so it has to exist before the font
        // group is initialised and before any overlay is created.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Creating a group that exists already throws, so only a missing one is made.
        if (!groups.resourceGroupExists("SUBTITLEFONTS"))
        {
            groups.createResourceGroup("SUBTITLEFONTS");
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", "SUBTITLEFONTS");
        }
        groups.initialiseResourceGroup("SUBTITLEFONTS");
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        Ogre::OverlayManager::getSingleton().create("_ingamemenu");
        m_characters.AddCharacter("anna", &m_anna);
        m_hud.SetSubtitles(true);
    }
    void TearDown() override
    {
        // The overlay system ends before its fonts' group and before the base takes down the
        // engine.
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("SUBTITLEFONTS");
        OgreTestFixture::TearDown();
    }

    static cl_VrelTextAreaOverlayElement* Element(const std::string& name)
    {
        // getOverlayElement throws for an unknown name, hence the question first. Null also comes
        // back for an element of another type.
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        return overlays.hasOverlayElement(name)
                   ? dynamic_cast<cl_VrelTextAreaOverlayElement*>(overlays.getOverlayElement(name))
                   : nullptr;
    }
    /** The text's bottom centre, where a text placed at the anchor has it (away from the screen's margins). */
    static Ogre::Vector2 BottomCentre(cl_VrelTextAreaOverlayElement* text)
    {
        // Left 0.3 with a text 0.2 wide gives the centre 0.4. A text wider than its element counts
        // only with the element's width.
        return {text->getLeft() + std::min(text->GetTextWidth(), text->getWidth()) * 0.5f,
                text->getTop() + text->getHeight()};
    }
    /** Two text heights above the anchor. */
    Ogre::Vector2 Above(Ogre::Vector2 anchor) const { return {anchor.x, anchor.y - 2.0f * m_hud.GetFontSize()}; }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    cl_CharacterManager m_characters;
    cl_Character m_anna{"anna"};
    cl_IngameMenu m_hud;
};
}  // namespace

TEST_F(SubtitleTest, SubtitleGoesWhereTheSpeakerWantsIt)
{
    // Mode 2 takes the two numbers as the place on the screen itself.
    m_anna.SetSubtitleOffset(2, 0.4f, 0.8f);
    m_hud.ShowSubtitle("Guten Tag!", "anna");
    cl_VrelTextAreaOverlayElement* subtitle = Element("st_anna");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->isVisible());
    EXPECT_EQ(subtitle->getCaption(), "Guten Tag!");
    EXPECT_NEAR(BottomCentre(subtitle).x, 0.4f, 1e-5f);
    EXPECT_NEAR(BottomCentre(subtitle).y, Above({0.4f, 0.8f}).y, 1e-5f);
    // Hiding keeps the element, so the pointer stays good and the next ShowSubtitle has to fill
    // the same one.
    m_hud.HideSubtitle("anna");
    EXPECT_FALSE(subtitle->isVisible());

    // Relative offsets move it from the place above the character.
    m_anna.SetSubtitleOffset(1, 0.1f, 0.3f);
    m_hud.ShowSubtitle("Noch was?", "anna");
    const Ogre::Vector2 relative = m_anna.GetSpeachPosition();
    EXPECT_NEAR(BottomCentre(subtitle).x, relative.x, 1e-5f);
    EXPECT_NEAR(BottomCentre(subtitle).y, Above(relative).y, 1e-5f);
    // Mode 0 leaves the offsets out, so x lies 0.1 to the left of the place that mode 1 gave.
    m_anna.SetSubtitleOffset(0, 0.1f, 0.3f);
    EXPECT_NEAR(m_anna.GetSpeachPosition().x + 0.1f, relative.x, 1e-5f);
}

TEST_F(SubtitleTest, SubtitlesOffShowNothingWhileOnScreenTextsStillShow)
{
    m_hud.SetSubtitles(false);
    m_hud.ShowSubtitle("Psst", "anna");
    // With subtitles off the element is not even made, which is stricter than being hidden.
    EXPECT_EQ(Element("st_anna"), nullptr);
    m_hud.ShowOnScreenText("Zum Markt", "onscreen");
    cl_VrelTextAreaOverlayElement* text = Element("st_onscreen");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getColour(), Ogre::ColourValue::White);
    // No character speaks this text, so its anchor is the middle of the screen.
    EXPECT_NEAR(BottomCentre(text).x, 0.5f, 1e-5f);
    EXPECT_NEAR(BottomCentre(text).y, Above({0.5f, 0.5f}).y, 1e-5f);
    m_hud.HideAllSubtitles();
    EXPECT_FALSE(text->isVisible());
}
