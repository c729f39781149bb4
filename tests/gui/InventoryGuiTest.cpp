// The inventory bar: icons of the controlled character's items read from the
// game state, their row and sizes, the pop of a new item while the bar is
// closed, the hovered icon that grows on the front panel, the dimmed held
// item, and the faults of names in use and missing pictures.
#include "HudPanelFixture.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/Inventory.h"
#include "gui/InventoryGui.h"
#include "support/LogCapture.h"

#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlayContainer.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
/** Every item's icon material shows a picture of the HUD's, or one that is missing for "items_lost". */
class cl_TestInventoryGui : public cl_InventoryGui
{
protected:
    // The bar asks for each icon's material by item id. The "inv_" prefix is compared again with
    // the element's material name in the first test, so the two must change together.
    Ogre::String IconMaterial(const Ogre::String& itemId) override
    {
        const Ogre::String name = "inv_" + itemId;
        MakeHudTestMaterial(name, itemId == "items_lost" ? "icon_items_lost.dds" : "gui_pillarbox.png");
        return name;
    }
};

// The player has four entries, of which one has an empty id, so the row starts with three icons;
// the position numbers in the tests build on that. The lamp is an item that exists but belongs to
// another character.
const char* const DOCUMENT = R"(<gamestate>
    <currentcharacter characterid="characters_player"/>
    <inventory>
        <character characterid="characters_player">
            <item itemid="items_key"/><item itemid="items_coin"/><item itemid=""/><item itemid="items_rope"/>
        </character>
        <character characterid="characters_ben"><item itemid="items_lamp"/></character>
    </inventory>
</gamestate>)";

// SetUp loads the game but makes no bar. Each test calls Start() itself, so it can first put a log
// capture or a clashing overlay element in place.
class InventoryGuiTest : public HudPanelFixture
{
protected:
    void SetUp() override
    {
        HudPanelFixture::SetUp();
        m_state = std::make_unique<cl_GameState>();
        m_inventory = std::make_unique<cl_Inventory>();
        m_inventory->SetCurrentCharacter("characters_player");
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(DOCUMENT));
        m_state->InstallDocument(document.child("gamestate"));
    }
    void TearDown() override
    {
        // The bar is null when a test ended before Start(). It goes first because it holds a raw
        // pointer to the inventory and is among its listeners.
        if (m_bar)
            m_bar->Shutdown();
        m_bar.reset();
        m_inventory.reset();
        m_state.reset();
        HudPanelFixture::TearDown();
    }
    /** The bar of the HUD's layout at 4:3 (no bands), made over the loaded game. */
    cl_InventoryGui& Start()
    {
        m_bar = std::make_unique<cl_TestInventoryGui>();
        m_bar->SetInventory(m_inventory.get());
        m_bar->Init(Overlay("_ingamemenu"), Overlay("_ingamemenu_bg"));
        // Left, top, width, height and the screen's aspect ratio. With these an icon at rest is
        // 1/16 = 0.0625 wide and 0.0625 * 4/3 = 0.0833 high.
        m_bar->SetLayout(0.0f, BAR_Y, 1.0f, 0.125f, 4.0f / 3.0f);
        return *m_bar;
    }
    static float Left(const st_InventoryIcon& icon) { return static_cast<float>(icon.element->getLeft()); }
    static float Width(const st_InventoryIcon& icon) { return static_cast<float>(icon.element->getWidth()); }
    /** The icon's centre on the screen. */
    Ogre::Vector2 Centre(const st_InventoryIcon& icon) const
    {
        // An element's left and top are relative to its panel, so the bar's corner is added to get
        // a screen point. The first of three icons at full size gives x = 0.40625 + 0.03125 =
        // 0.4375 and y = 0.8375 + 0.0417 + 0.0417 = 0.9208.
        return {BAR_X + Left(icon) + Width(icon) * 0.5f,
                BAR_Y + static_cast<float>(icon.element->getTop() + icon.element->getHeight() * 0.5f)};
    }
    /** The manual alpha that the icon's material carries. */
    static float MaterialAlpha(const st_InventoryIcon& icon)
    {
        // Reads back what is drawn with, apart from the icon's own alpha field. The icon must have
        // a material: one with an empty material name has nothing to look up here.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(icon.element->getMaterialName(), GROUP);
        return material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->getAlphaBlendMode().alphaArg2;
    }
    void OpenWithIconsAtFullSize()
    {
        // Long enough for a pop to end.
        m_bar->SetOpen(true);
        // 40 steps of 0.05 s make 2 s, against the 1.5 s of a pop. The bar stays open afterwards.
        for (int i = 0; i < 40; ++i)
            m_bar->Update(0.05f);
    }

    static constexpr float BAR_X = 0.0f;
    // 0.8375, so the bar's bottom edge is at 0.9625 and a strip of 0.0375 is left beneath it on
    // the screen.
    static constexpr float BAR_Y = 0.875f - 0.0375f;
    std::unique_ptr<cl_GameState> m_state;
    std::unique_ptr<cl_Inventory> m_inventory;
    // Declared after the inventory it points to, so it is also destroyed before it.
    std::unique_ptr<cl_InventoryGui> m_bar;
};
}  // namespace

TEST_F(InventoryGuiTest, TheBarMadeOverALoadedGameHoldsTheCurrentCharactersItemsHidden)
{
    cl_InventoryGui& bar = Start();
    ASSERT_EQ(bar.GetIcons().size(), 3u) << "the empty id is skipped, Ben's lamp is not the player's";
    const char* ids[] = {"items_key", "items_coin", "items_rope"};
    for (size_t i = 0; i < 3; ++i)
    {
        const st_InventoryIcon& icon = bar.GetIcons()[i];
        EXPECT_EQ(icon.itemId, ids[i]);
        // The overlay element is named by the bare item id, which is why an id can clash with
        // another element's name.
        EXPECT_EQ(icon.element->getName(), ids[i]);
        EXPECT_EQ(icon.element->getParent(), bar.GetBackPanel());
        EXPECT_EQ(icon.size, 0.0f);
        EXPECT_EQ(icon.alpha, 1.0f);
        EXPECT_EQ(icon.element->getMaterialName(), std::string("inv_") + ids[i]);
    }
    EXPECT_EQ(bar.GetBackPanel()->getName(), "_inventory_bg");
    EXPECT_EQ(bar.GetFrontPanel()->getName(), "_inventory_fg");
    EXPECT_NEAR(bar.GetBackPanel()->getTop(), BAR_Y, 1e-6f);
    // Being a listener is what lets the later tests change the row through the inventory alone,
    // without a Rebuild.
    EXPECT_EQ(m_inventory->GetListeners().back(), &bar);
    // Rebuild reads the game state's node again.
    XmlAppendElement(m_inventory->GetCharacterNode("characters_player"), "item").append_attribute("itemid") = "items_map";
    // The node was edited directly and not through AddItem, so the bar has heard nothing of the
    // new item until this call.
    bar.Rebuild();
    EXPECT_EQ(bar.GetIcons().size(), 4u);
    EXPECT_EQ(bar.GetIcons().back().itemId, "items_map");
}

TEST_F(InventoryGuiTest, IconsTakeASixteenthOfTheBarCentredAndTwentyFillIt)
{
    cl_InventoryGui& bar = Start();
    OpenWithIconsAtFullSize();
    const float icon = 1.0f / 16.0f;
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const st_InventoryIcon& shown = bar.GetIcons()[i];
        EXPECT_EQ(shown.size, 1.0f);
        EXPECT_NEAR(Width(shown), icon, 1e-6f);
        // Sizes are fractions of the screen's width and height, so the height is multiplied by the
        // aspect ratio to make the icon square on a 4:3 screen.
        EXPECT_NEAR(shown.element->getHeight(), icon * 4.0f / 3.0f, 1e-6f);
        // Three icons are centred as a block: 0.5 - 1.5/16 = 0.40625 for the first, then 0.46875
        // and 0.53125.
        EXPECT_NEAR(Left(shown), 0.5f - 1.5f * icon + static_cast<float>(i) * icon, 1e-6f);
        // Standing on the bar's bottom edge.
        EXPECT_NEAR(shown.element->getTop() + shown.element->getHeight(), 0.125f, 1e-6f);
    }
    for (int i = 0; i < 17; ++i)
        m_inventory->AddItem("characters_player", "items_extra" + std::to_string(i));
    ASSERT_EQ(bar.GetIcons().size(), 20u);
    OpenWithIconsAtFullSize();
    // Twenty icons of 1/16 would need 1.25 of the bar's width, so they shrink to 1/20 each: the
    // last one starts at 0.95 and ends at 1.
    for (size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(Left(bar.GetIcons()[i]), static_cast<float>(i) / 20.0f, 1e-5f) << i;
    EXPECT_NEAR(Left(bar.GetIcons()[19]) + Width(bar.GetIcons()[19]), 1.0f, 1e-5f);
}

TEST_F(InventoryGuiTest, AnItemAddedWhileClosedPopsForOneAndAHalfSecondsThenHides)
{
    cl_InventoryGui& bar = Start();
    m_inventory->AddItem("characters_player", "items_map");
    const st_InventoryIcon* map = bar.FindIcon("items_map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->size, 1.0f);
    EXPECT_EQ(map->alpha, 0.0f);
    EXPECT_EQ(map->popTimer, 1.5f);
    const float icon = 1.0f / 16.0f;
    // The new item is the fourth, so the row now starts at 0.5 - 2/16 = 0.375 and its place is at
    // 0.5625.
    const float restLeft = 0.5f - 2.0f * icon + 3.0f * icon;
    const float restTop = 0.125f - icon * 4.0f / 3.0f;
    // Starting up and to the left, fading in; fully seen in the middle; fading out at the end.
    EXPECT_NEAR(map->element->getTop(), restTop - 0.1f, 1e-5f);
    EXPECT_NEAR(Left(*map), restLeft - 0.05f, 1e-5f);
    float highestAlpha = 0.0f, lowestTop = 0.0f;
    float time = 0.0f;
    const float dt = 0.02f;
    // The limit of 3 s ends the loop if the timer should never run out.
    while (map->popTimer > 0.0f && time < 3.0f)
    {
        bar.Update(dt);
        time += dt;
        highestAlpha = std::max(highestAlpha, map->alpha);
        // The step that ends the pop also resets size and alpha, so the ranges are checked only
        // while the timer still runs.
        if (map->popTimer > 0.0f)
        {
            EXPECT_EQ(map->size, 1.0f) << time;
            EXPECT_LE(map->element->getTop(), restTop + 1e-6f) << time;
            EXPECT_GE(map->element->getTop(), restTop - 0.1f - 1e-6f) << time;
            EXPECT_LE(Left(*map), restLeft + 1e-6f) << time;
            EXPECT_GE(Left(*map), restLeft - 0.05f - 1e-6f) << time;
            if (time > 0.4f && time < 0.7f)
            {
                EXPECT_NEAR(map->alpha, 1.0f, 1e-5f) << "seen whole in the middle";
            }
            if (time > 1.45f)
            {
                EXPECT_LT(map->alpha, 0.2f) << "fading out";
            }
            // Top grows downwards, so the largest value is the lowest position.
            lowestTop = std::max(lowestTop, static_cast<float>(map->element->getTop()));
        }
    }
    // 1.5 s are 75 steps of 0.02 s; rounding of the summed floats may cost one step more, hence
    // the tolerance of dt.
    EXPECT_NEAR(time, 1.5f, dt + 1e-4f);
    EXPECT_NEAR(highestAlpha, 1.0f, 1e-5f);
    EXPECT_EQ(map->size, 0.0f) << "hidden again: the bar is closed";
    EXPECT_EQ(map->alpha, 1.0f);
    EXPECT_EQ(map->element->getWidth(), 0.0f);
    EXPECT_NEAR(lowestTop, restTop, 0.01f) << "it sinks back to the row";
    // The others did not show.
    for (const char* id : {"items_key", "items_coin", "items_rope"})
        EXPECT_EQ(bar.FindIcon(id)->size, 0.0f) << id;
}

TEST_F(InventoryGuiTest, TheHoveredIconGrowsToTwiceOnTheFrontPanelAndBelowTheBarCounts)
{
    cl_InventoryGui& bar = Start();
    EXPECT_EQ(bar.GetItemAt(0.5f, 0.95f), "") << "closed";
    OpenWithIconsAtFullSize();
    const Ogre::Vector2 coin = Centre(*bar.FindIcon("items_coin"));
    // Below the bar's bottom the point counts as 0.02 above it, where the icon stands.
    EXPECT_EQ(bar.GetItemAt(coin.x, 0.999f), "items_coin");
    // GetItemAt is more than a query: it marks the icon under the point as hovered and changes its
    // panel at once, while the size follows in Update. The point was taken as y = 0.9625 - 0.02 =
    // 0.9425, within the icon's 0.8792 to 0.9625.
    const st_InventoryIcon& hovered = *bar.FindIcon("items_coin");
    EXPECT_TRUE(hovered.hovered);
    EXPECT_EQ(hovered.element->getParent(), bar.GetFrontPanel());
    // r = 10 dt: 1.5 after 0.05 s, 2 after 0.1 s, no further.
    bar.Update(0.05f);
    EXPECT_NEAR(hovered.size, 1.5f, 1e-6f);
    bar.Update(0.05f);
    EXPECT_NEAR(hovered.size, 2.0f, 1e-6f);
    bar.Update(0.05f);
    EXPECT_NEAR(hovered.size, 2.0f, 1e-6f);
    const float icon = 1.0f / 16.0f;
    EXPECT_NEAR(Width(hovered), 2.0f * icon, 1e-6f);
    // Twice as wide, the icon's left edge moves from 0.46875 to 0.4375, so its centre stays put.
    EXPECT_NEAR(Left(hovered) + Width(hovered) * 0.5f, 0.5f, 1e-6f) << "grown around its centre";
    EXPECT_EQ(bar.FindIcon("items_key")->size, 1.0f);

    // Away: it goes back to the back panel and shrinks at r down to 1.
    EXPECT_EQ(bar.GetItemAt(0.02f, 0.95f), "");
    EXPECT_FALSE(hovered.hovered);
    EXPECT_EQ(hovered.element->getParent(), bar.GetBackPanel());
    bar.Update(0.05f);
    EXPECT_NEAR(hovered.size, 1.5f, 1e-6f);
    // 1.5 - 10 * 0.1 would be 0.5, but an open bar's icon stops at 1.
    bar.Update(0.1f);
    EXPECT_NEAR(hovered.size, 1.0f, 1e-6f);
    // Closed, every icon shrinks at 2r to nothing.
    bar.SetOpen(false);
    bar.Update(0.025f);
    // 1 - 20 * 0.025 = 0.5; the next step of 0.05 s would take off 1 more and stops at 0.
    EXPECT_NEAR(hovered.size, 0.5f, 1e-6f);
    bar.Update(0.05f);
    EXPECT_EQ(hovered.size, 0.0f);
}

TEST_F(InventoryGuiTest, TheHeldIconIsHalfTransparentAndNeverHoveredUntilDropped)
{
    cl_InventoryGui& bar = Start();
    OpenWithIconsAtFullSize();
    cl_ItemAsset key;
    key.SetId("items_key");
    const Ogre::Vector2 at = Centre(*bar.FindIcon("items_key"));
    // The icon is hovered before it is held, so the check further down shows that the hover ends
    // as well.
    ASSERT_EQ(bar.GetItemAt(at.x, at.y), "items_key");
    bar.OnHeldItemChanged(&key);
    const st_InventoryIcon& held = *bar.FindIcon("items_key");
    EXPECT_TRUE(held.held);
    EXPECT_EQ(held.alpha, 0.5f);
    EXPECT_FLOAT_EQ(MaterialAlpha(held), 0.5f);
    EXPECT_EQ(bar.GetItemAt(at.x, at.y), "");
    EXPECT_FALSE(held.hovered);
    bar.OnHeldItemChanged(nullptr);
    EXPECT_FALSE(held.held);
    EXPECT_EQ(held.alpha, 1.0f);
    EXPECT_FLOAT_EQ(MaterialAlpha(held), 1.0f);
    EXPECT_EQ(bar.GetItemAt(at.x, at.y), "items_key");
}

TEST_F(InventoryGuiTest, ANewIconTagPopsTheIconInItsOwnPlace)
{
    cl_InventoryGui& bar = Start();
    // The bar is closed here, and the changed icon starts the same pop as an added item: size 1,
    // alpha 0, 1.5 s. The tag comes before the item id in this call.
    m_inventory->SetItemIconTag("shiny", "items_coin");
    ASSERT_EQ(bar.GetIcons().size(), 3u);
    EXPECT_EQ(bar.GetIcons()[1].itemId, "items_coin") << "the row keeps its order";
    EXPECT_EQ(bar.GetIcons()[1].popTimer, 1.5f);
    EXPECT_EQ(bar.GetIcons()[1].size, 1.0f);
    EXPECT_EQ(bar.GetIcons()[1].alpha, 0.0f);
    m_inventory->SetItemIconTag("shiny", "items_lamp");
    EXPECT_EQ(bar.FindIcon("items_lamp"), nullptr) << "Ben's lamp gets no icon";
}

TEST_F(InventoryGuiTest, AnotherCharactersItemsChangeNothing)
{
    cl_InventoryGui& bar = Start();
    m_inventory->AddItem("characters_ben", "items_stick");
    // RemoveItem takes the item first and the character second, the reverse of AddItem.
    m_inventory->RemoveItem("items_lamp", "characters_ben");
    // Told to the bar directly, with the inventory left as it is; with false the icon stays.
    bar.OnItemRemoved("items_key", false);
    ASSERT_EQ(bar.GetIcons().size(), 3u);
    EXPECT_EQ(bar.FindIcon("items_stick"), nullptr);
    EXPECT_NE(bar.FindIcon("items_key"), nullptr);
    m_inventory->RemoveItem("items_coin", "characters_player");
    EXPECT_EQ(bar.FindIcon("items_coin"), nullptr);
    // The overlay element goes with the icon, which frees its name.
    EXPECT_EQ(Element("items_coin"), nullptr);
    EXPECT_EQ(bar.GetIcons().size(), 2u);
}

TEST_F(InventoryGuiTest, ANameInUseLeavesThatIconOutAndAMissingPictureKeepsAnEmptySlot)
{
    cl_LogCapture log;
    // "_dialog" names the dialog panel; an item of that id cannot have an icon of that name.
    Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", "_dialog");
    // The bar starts after the log capture and the clashing panel, so both are in place when the
    // items arrive.
    cl_InventoryGui& bar = Start();
    m_inventory->AddItem("characters_player", "_dialog");
    m_inventory->AddItem("characters_player", "items_lost");
    m_inventory->AddItem("characters_player", "items_map");
    EXPECT_EQ(bar.FindIcon("_dialog"), nullptr);
    EXPECT_EQ(log.Count("'_dialog'"), 1) << log.Complaints();
    const st_InventoryIcon* lost = bar.FindIcon("items_lost");
    ASSERT_NE(lost, nullptr) << "the slot stays";
    EXPECT_EQ(lost->element->getMaterialName(), "") << "nothing is drawn there";
    EXPECT_EQ(log.Count("icon_items_lost.dds"), 1) << log.Complaints();
    ASSERT_NE(bar.FindIcon("items_map"), nullptr);
    // Rebuilt, the missing picture is not told again.
    bar.Rebuild();
    EXPECT_EQ(log.Count("icon_items_lost.dds"), 1) << log.Complaints();
    // Three from the document plus "items_lost" and "items_map"; "_dialog" is left out by the
    // rebuild too.
    EXPECT_EQ(bar.GetIcons().size(), 5u);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement("_dialog");
}

TEST(InventoryEase, TheCurveRunsFromZeroToOneThroughAHalf)
{
    struct st_Case
    {
        float t, e;
    };
    // Two parabolas meet at a half: 2 * 0.25 * 0.25 = 0.125 in the first, and 1 - 2 * 0.25 * 0.25
    // = 0.875 at 0.75 in the second.
    for (const st_Case& c : {st_Case{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1.0f, 1.0f}})
        EXPECT_NEAR(cl_InventoryGui::EaseInOutQuad(c.t), c.e, 1e-6f) << c.t;
}
