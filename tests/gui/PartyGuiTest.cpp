// The party panel: one portrait per member from the game state, shown only
// with two or more; the controlled character "_active", the hovered other
// one "_selected"; the tagged material made in "GAMEDATA"; and the HUD's
// hover pick that asks the portraits before the inventory bar.
#include "HudPanelFixture.h"

#include "assets/GameState.h"
#include "gamecomponents/Party.h"
#include "gui/InventoryGui.h"
#include "gui/PartyGui.h"
#include "support/LogCapture.h"

#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlayContainer.h>

namespace
{
// The hero is both the sole member and the current character, so each test starts one member short
// of the two that show the panel.
const char* const DOCUMENT = R"(<gamestate>
    <currentcharacter characterid="hero"/>
    <party><member characterid="hero"/></party>
</gamestate>)";

class PartyGuiTest : public HudPanelFixture
{
protected:
    void SetUp() override
    {
        HudPanelFixture::SetUp();
        m_state = std::make_unique<cl_GameState>();
        m_party = std::make_unique<cl_Party>();
        pugi::xml_document document;
        // A failed ASSERT ends SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, which so meets a panel that was never initialised.
        ASSERT_TRUE(document.load_string(DOCUMENT));
        // The document goes in before the panel gets its party, so Init already finds the hero:
        // the first test counts one portrait without adding anyone.
        m_state->InstallDocument(document.child("gamestate"));
        m_panel.SetParty(m_party.get());
        m_panel.Init(Overlay("_ingamemenu_bg"));
        // The HUD's layout at 4:3.
        m_panel.SetLayout(0.02f, 0.02f, 1.0f, 0.125f, 4.0f / 3.0f);
    }
    void TearDown() override
    {
        // The HUD's own panel may listen to the party too.
        m_hud->Shutdown();
        // The panels hold the party as a plain pointer, so both are shut down before it is
        // destroyed. The last test has already shut this one down, so a second call must do no
        // harm.
        m_panel.Shutdown();
        m_party.reset();
        m_state.reset();
        HudPanelFixture::TearDown();
    }
    // A portrait's element bears the plain member id as its name. Ask only for members that have a
    // portrait: Element gives null for others, and the result is used unchecked.
    Ogre::String MaterialOf(const std::string& id) const { return Element(id)->getMaterialName(); }
    /** The middle of the member's portrait on the screen. */
    Ogre::Vector2 Centre(size_t index) const
    {
        // An element's left and top count from its container, so the container's own corner, the
        // 0.02 given to SetLayout, is added; change both together. Portrait 1 has its middle at x
        // = 0.02 + 0.0625 + 0.03125 = 0.11375.
        const Ogre::OverlayContainer* icon = m_panel.GetIcons()[index].element;
        return {0.02f + static_cast<float>(icon->getLeft() + icon->getWidth() * 0.5f),
                0.02f + static_cast<float>(icon->getTop() + icon->getHeight() * 0.5f)};
    }

    std::unique_ptr<cl_GameState> m_state;
    std::unique_ptr<cl_Party> m_party;
    cl_PartyGui m_panel;
};
}  // namespace

TEST_F(PartyGuiTest, OneMemberHidesThePanelAndASecondShowsTwoPortraitsSideBySide)
{
    ASSERT_EQ(m_panel.GetIcons().size(), 1u);
    EXPECT_FALSE(m_panel.IsContainerShown());
    EXPECT_FALSE(m_panel.GetContainer()->isVisible());
    EXPECT_EQ(m_panel.GetContainer()->getName(), "_party_container");
    EXPECT_EQ(m_panel.GetCurrentCharacterId(), "hero");

    m_party->AddMember("mira");
    ASSERT_EQ(m_panel.GetIcons().size(), 2u);
    EXPECT_TRUE(m_panel.IsContainerShown());
    EXPECT_TRUE(m_panel.GetContainer()->isVisible());
    for (size_t i = 0; i < 2; ++i)
    {
        Ogre::OverlayContainer* icon = m_panel.GetIcons()[i].element;
        EXPECT_NEAR(icon->getLeft(), 0.0625f * static_cast<float>(i), 1e-6f) << i;
        EXPECT_EQ(icon->getTop(), 0.0f);
        EXPECT_NEAR(icon->getWidth(), 0.0625f, 1e-6f);
        // Width and height are fractions of the screen's own width and height, so the aspect ratio
        // keeps the portrait square: at 800 x 600, 0.0625 * 800 and 0.0833 * 600 are both 50
        // pixels.
        EXPECT_NEAR(icon->getHeight(), 0.0625f * 4.0f / 3.0f, 1e-6f);
        EXPECT_EQ(icon->getParent(), m_panel.GetContainer());
    }
    EXPECT_EQ(MaterialOf("hero"), "icon_hero_active");
    EXPECT_EQ(MaterialOf("mira"), "icon_mira");

    m_party->RemoveMember("mira");
    EXPECT_FALSE(m_panel.IsContainerShown());
    // The element itself is gone, not merely hidden with its container, so the name is free if the
    // member returns.
    EXPECT_EQ(Element("mira"), nullptr);
}

TEST_F(PartyGuiTest, ATaggedCurrentMemberUsesItsOwnMaterialMadeInGameData)
{
    m_party->AddMember("mira");
    m_party->SetMemberTag("hero", "wet");
    EXPECT_EQ(MaterialOf("hero"), "icon_hero_wet_active");
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("icon_hero_wet_active", "GAMEDATA");
    ASSERT_TRUE(material);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    // Ordinary transparency: where the icon's alpha is 0.25, a quarter of its colour is mixed with
    // three quarters of what lies behind it.
    EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
    EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "icon_hero_wet_active.tga");

    struct st_Case
    {
        const char* tag;
        bool active, hovered;
        const char* material;
    };
    // The tag stands between the id and the state, and an empty one adds no extra underscore.
    // Active wins over hovered, as the third case shows. The first entry must name its type, since
    // the loop deduces the list's type from it.
    for (const st_Case& c : {st_Case{"", false, false, "icon_mira"}, {"", false, true, "icon_mira_selected"},
                             {"", true, true, "icon_mira_active"}, {"wet", false, true, "icon_mira_wet_selected"}})
        EXPECT_EQ(cl_PartyGui::GetPartyIconMaterial("mira", c.tag, c.active, c.hovered), c.material);
}

TEST_F(PartyGuiTest, AHoveredOtherMemberIsSelectedWhileTheCurrentOneStaysActive)
{
    m_party->AddMember("mira");
    const Ogre::Vector2 mira = Centre(1), hero = Centre(0);
    // GetMemberAt does more than answer: it also moves the hover and swaps the materials, so the
    // order of these calls matters.
    EXPECT_EQ(m_panel.GetMemberAt(mira.x, mira.y), "mira");
    EXPECT_TRUE(m_panel.GetIcons()[1].hovered);
    EXPECT_EQ(MaterialOf("mira"), "icon_mira_selected");
    EXPECT_EQ(m_panel.GetMemberAt(hero.x, hero.y), "hero");
    EXPECT_EQ(MaterialOf("hero"), "icon_hero_active");
    EXPECT_EQ(MaterialOf("mira"), "icon_mira");
    // A miss gives an empty id and clears the hover that the call before had set on the hero.
    EXPECT_EQ(m_panel.GetMemberAt(0.5f, 0.5f), "");
    EXPECT_FALSE(m_panel.GetIcons()[0].hovered);

    // Control passes to Mira: she is active, hovered or not.
    m_panel.OnCurrentCharacterChanged("mira");
    EXPECT_EQ(m_panel.GetMemberAt(mira.x, mira.y), "mira");
    EXPECT_EQ(MaterialOf("mira"), "icon_mira_active");
    EXPECT_EQ(MaterialOf("hero"), "icon_hero");
    // Hidden, the panel answers nothing.
    m_panel.HideContainer();
    EXPECT_EQ(m_panel.GetMemberAt(mira.x, mira.y), "");
}

TEST_F(PartyGuiTest, AMemberWhoseIdNamesAnElementIsLeftOut)
{
    // The capture has to begin before AddMember, because the complaint is logged while the
    // portrait is being made.
    cl_LogCapture log;
    m_party->AddMember("_party_container");
    m_party->AddMember("mira");
    // Overlay element names are unique and the container already has this one, so the member gets
    // no portrait. The hero and mira remain, with no gap between them.
    ASSERT_EQ(m_panel.GetIcons().size(), 2u);
    EXPECT_EQ(m_panel.GetIcons()[1].characterId, "mira");
    EXPECT_EQ(log.Count("'_party_container'"), 1) << log.Complaints();
}

TEST_F(PartyGuiTest, TheHudAsksThePortraitsFirstThenTheBarAndResetHidesThePortraits)
{
    // The HUD's party panel names its elements in the same way, so the fixture's panel must give
    // up its names before the HUD makes its own.
    m_panel.Shutdown();
    m_party->AddMember("mira");
    m_hud->GetPartyGui()->SetParty(m_party.get());
    m_hud->Init();
    cl_PartyGui* party = m_hud->GetPartyGui();
    ASSERT_EQ(party->GetIcons().size(), 2u) << "made over the loaded party";
    EXPECT_TRUE(party->IsContainerShown());
    const cl_IngameMenu::st_PanelLayout& layout = m_hud->GetPanelLayout();
    const Ogre::OverlayContainer* mira = party->GetIcons()[1].element;
    // A point 0.01 inside the portrait's top left corner, again with the container's position
    // added to the element's own.
    const float x = layout.partyX + static_cast<float>(mira->getLeft()) + 0.01f;
    const float y = layout.partyY + 0.01f;
    EXPECT_EQ(m_hud->GetHudObjectAt(x, y), "mira");
    EXPECT_EQ(m_hud->GetHudObjectAt(0.5f, 0.5f), "");
    m_hud->ResetHud();
    EXPECT_FALSE(party->IsContainerShown());
    EXPECT_EQ(m_hud->GetHudObjectAt(x, y), "");
    m_hud->ShowHud();
    EXPECT_TRUE(party->IsContainerShown());
}
