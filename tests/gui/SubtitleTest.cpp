// Subtitles and on-screen texts in the HUD overlay "_ingamemenu": made on
// first use as "st_" and the name, placed where the speaker's character
// wants its subtitles, shown only with subtitles on.
#include "common/OgreTestFixture.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "gui/IngameMenu.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <Overlay/OgreTextAreaOverlayElement.h>
#include <OgreResourceGroupManager.h>

namespace
{
class SubtitleTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (!groups.resourceGroupExists("SUBTITLEFONTS"))
        {
            groups.createResourceGroup("SUBTITLEFONTS");
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", "SUBTITLEFONTS");
        }
        groups.initialiseResourceGroup("SUBTITLEFONTS");
        Ogre::OverlayManager::getSingleton().create("_ingamemenu");
        m_characters.AddCharacter("anna", &m_anna);
        m_hud.SetSubtitles(true);
    }
    void TearDown() override
    {
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("SUBTITLEFONTS");
        OgreTestFixture::TearDown();
    }

    static Ogre::TextAreaOverlayElement* Element(const std::string& name)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        return overlays.hasOverlayElement(name)
                   ? static_cast<Ogre::TextAreaOverlayElement*>(overlays.getOverlayElement(name))
                   : nullptr;
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    cl_CharacterManager m_characters;
    cl_Character m_anna{"anna"};
    cl_IngameMenu m_hud;
};
}  // namespace

TEST_F(SubtitleTest, SubtitleGoesWhereTheSpeakerWantsIt)
{
    m_anna.SetSubtitleOffset(2, 0.1f, 0.8f);
    m_hud.ShowSubtitle("Guten Tag!", "anna");
    Ogre::TextAreaOverlayElement* subtitle = Element("st_anna");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->isVisible());
    EXPECT_EQ(subtitle->getCaption(), "Guten Tag!");
    EXPECT_FLOAT_EQ(subtitle->getLeft(), 0.1f);
    EXPECT_FLOAT_EQ(subtitle->getTop(), 0.8f);
    m_hud.HideSubtitle("anna");
    EXPECT_FALSE(subtitle->isVisible());

    // Relative offsets move it from the place above the character.
    m_anna.SetSubtitleOffset(1, 0.1f, 0.05f);
    m_hud.ShowSubtitle("Noch was?", "anna");
    EXPECT_FLOAT_EQ(subtitle->getLeft(), m_anna.GetSpeachPosition().x);
    EXPECT_FLOAT_EQ(subtitle->getTop(), m_anna.GetSpeachPosition().y);
    m_anna.SetSubtitleOffset(0, 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(m_anna.GetSpeachPosition().x + 0.1f, subtitle->getLeft());
}

TEST_F(SubtitleTest, SubtitlesOffShowNothingWhileOnScreenTextsStillShow)
{
    m_hud.SetSubtitles(false);
    m_hud.ShowSubtitle("Psst", "anna");
    EXPECT_EQ(Element("st_anna"), nullptr);
    m_hud.ShowOnScreenText("Zum Markt", "onscreen");
    Ogre::TextAreaOverlayElement* text = Element("st_onscreen");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getColour(), Ogre::ColourValue::White);
    EXPECT_FLOAT_EQ(text->getLeft(), 0.5f);
    EXPECT_FLOAT_EQ(text->getTop(), 0.5f);
    m_hud.HideAllSubtitles();
    EXPECT_FALSE(text->isVisible());
}
