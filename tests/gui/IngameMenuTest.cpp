// The HUD over a location: the pointer's rules and cursors, the pillar
// boxes and the panel layout, the hot-spot markers and their permission,
// the placed texts, the font size and the custom overlays. Built on a real
// overlay system with an injected viewport size.
#include "common/OgreTestFixture.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/Scene.h"
#include "gui/IGuiHost.h"
#include "gui/ITextFormatListener.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"

#include <OgreResourceGroupManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <string>
#include <vector>

namespace
{
// SetUp creates this group and TearDown destroys it, so each test loads its fonts and materials
// afresh.
const char* const GROUP = "INGAMEMENUTEST";

// Replaces the HUD's three outside sources with public fields. A test changes a field in the
// middle of its run, and the HUD has to pick up the new value the next time it reads it.
class cl_TestHud : public cl_IngameMenu
{
public:
    int difficulty = 0;
    Ogre::String hotSpotsPreference;
    std::vector<st_HotSpot> hotSpots;

protected:
    int ReadDifficulty() const override { return difficulty; }
    Ogre::String ReadHotSpotsPreference() const override { return hotSpotsPreference; }
    // Overwrites the whole list, so whatever a test leaves out of hotSpots counts as unseen at the
    // next collection.
    void CollectHotSpots(std::vector<st_HotSpot>& out) const override { out = hotSpots; }
};

// Logs the four cursor calls in the order they arrive. The remaining methods do nothing or return
// a fixed value, so they leave no trace in the log.
class cl_RecordingGuiHost : public IGuiHost
{
public:
    std::vector<std::string> calls;
    void GetCursor(const Ogre::String& name) override { calls.push_back("GetCursor " + name); }
    void SetSmallCursor(bool small) override { calls.push_back(small ? "small" : "normal"); }
    void ParkCursor() override { calls.push_back("park"); }
    void RestoreCursor() override { calls.push_back("restore"); }
    void SetAppState(int) override {}
    int GetAppState() const override { return 3; }
    void RequestQuit() override {}
    void SetCamera(Ogre::Camera*) override {}
    Ogre::Camera* GetPreviousCamera() const override { return nullptr; }
    void ClearPreviousCamera() override {}
};

// Several listeners write into one shared list, which makes the order between them visible. The
// list is held by reference and has to outlive them.
class cl_RecordingFormatListener : public ITextFormatListener
{
public:
    cl_RecordingFormatListener(std::vector<std::string>& calls, std::string name) : m_calls(calls), m_name(name) {}
    void OnTextFormatChanged() override { m_calls.push_back(m_name); }

private:
    std::vector<std::string>& m_calls;
    std::string m_name;
};

// Gives each test a real overlay system with fonts and materials loaded, but no HUD yet. A test
// makes its HUD through Start, or by hand when it needs other settings before Init.
class IngameMenuTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // Ogre's overlay system creates the overlay and font managers, so it has to exist before
        // the element factory is registered and before the font scripts are parsed.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        for (const char* folder : {"/data/fonts", "/data/interface/materials", "/data/interface/textures"})
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + folder, "FileSystem", GROUP);
        // Scripts are parsed here, from the locations known at this moment, so all three folders
        // must have been added before.
        groups.initialiseResourceGroup(GROUP);
        // The texts measure themselves by the viewport overlays were last drawn into.
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        // The listener must already be attached when this frame is drawn, or the overlay system
        // would not learn of the viewport.
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
    }
    void TearDown() override
    {
        // The HUD goes first, while the overlay manager that owns its elements is still alive. The
        // check covers a test that ended before it made a HUD.
        if (m_hud)
            m_hud->Shutdown();
        m_hud.reset();
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        OgreTestFixture::TearDown();
    }

    // Makes a fresh HUD for the given viewport and may be called repeatedly within one test. Each
    // call destroys the previous HUD, so references returned earlier must not be used any more.
    cl_TestHud& Start(int width = 1024, int height = 768)
    {
        // The new HUD is constructed before the assignment deletes the old one. Shutting the old
        // one down first keeps the two from meeting over the same element names.
        if (m_hud)
            m_hud->Shutdown();
        m_hud = std::make_unique<cl_TestHud>();
        // The size is set before Init, so that the pillar boxes and panels are laid out for this
        // viewport. The font size follows after Init, which matters for the inventory's place
        // checked below.
        m_hud->SetViewportSize(width, height);
        m_hud->Init();
        m_hud->SetFontSize(0.03375f);
        m_hud->SetSubtitles(true);
        return *m_hud;
    }

    // Asks whether the element exists before fetching it, so a missing one comes back as null and
    // a test can check that something was removed.
    static Ogre::OverlayElement* Element(const std::string& name)
    {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        return overlays.hasOverlayElement(name) ? overlays.getOverlayElement(name) : nullptr;
    }
    // Null both when the element is missing and when it is of another type, such as a plain panel
    // under the same name.
    static cl_VrelTextAreaOverlayElement* Text(const std::string& name)
    {
        return dynamic_cast<cl_VrelTextAreaOverlayElement*>(Element(name));
    }
    // An overlay that does not exist counts as not shown, so a false result alone does not prove
    // that it was made.
    static bool OverlayShown(const std::string& name)
    {
        Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().getByName(name);
        return overlay && overlay->isVisible();
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    std::unique_ptr<cl_TestHud> m_hud;
};
}  // namespace

// Most of the upper rows set a winning flag together with the next weaker one, which pins the
// order leave, wait, use, take, selected pair by pair. The selected row also forbids interaction,
// showing that selection beats the skip look.
TEST(IngameMenuPointer, TheFirstRuleThatAppliesPicksTheLook)
{
    using State = cl_IngameMenu::st_PointerState;
    // Starts from a default state and applies only the named changes, so each row shows just the
    // flags that matter to it.
    auto state = [](auto change) {
        State s;
        change(s);
        return s;
    };
    struct st_Case
    {
        const char* name;
        State state;
        const char* material;
    };
    // With an item under the pointer the look depends on the hand: empty, the hovered mode "take"
    // gives gui/mp_take; holding an accepted item, "use" gives gui/mp_used_by; holding a refused
    // one gives gui/mp_none. Forbidden interaction wins over a hovered item.
    const st_Case cases[] = {
        {"leave before wait", state([](State& s) { s.leave = s.wait = true; }), "gui/mp_leave"},
        {"wait", state([](State& s) { s.wait = s.use = true; }), "gui/mp_wait"},
        {"use", state([](State& s) { s.use = s.take = true; }), "gui/mp_use"},
        {"take", state([](State& s) { s.take = s.selected = true; }), "gui/mp_take"},
        {"selected", state([](State& s) { s.selected = true; s.interactionAllowed = false; }), "gui/mp_selected"},
        {"dialog option", state([](State& s) { s.dialogOptionHovered = true; }), "gui/mp_selected"},
        {"nothing hovered", state([](State&) {}), "gui/mp_none"},
        {"hovered, nothing held", state([](State& s) { s.itemHovered = true; s.hoveredMode = "take"; }),
         "gui/mp_take"},
        {"held item accepted",
         state([](State& s) { s.itemHovered = s.itemHeld = s.heldItemAccepted = true; s.hoveredMode = "use"; }),
         "gui/mp_used_by"},
        {"held item refused", state([](State& s) { s.itemHovered = s.itemHeld = true; s.hoveredMode = "use"; }),
         "gui/mp_none"},
        {"interaction not allowed", state([](State& s) { s.interactionAllowed = false; s.itemHovered = true; }),
         "gui/mp_skip"},
    };
    for (const st_Case& c : cases)
        EXPECT_EQ(cl_IngameMenu::ChoosePointerMaterial(c.state), c.material) << c.name;
}

TEST(IngameMenuPointer, TheCursorIsWhatFollowsTheFirstSlash)
{
    // Only the first slash cuts, so "a/b/c" keeps "b/c". A slash in first place has no group
    // before it and leaves the name whole, as do a name without a slash and an empty one.
    const std::pair<const char*, const char*> cases[] = {
        {"gui/mp_take", "mp_take"}, {"mp_x", "mp_x"}, {"/x", "/x"}, {"a/b/c", "b/c"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(cl_IngameMenu::CursorName(c.first), c.second) << c.first;
}

TEST_F(IngameMenuTest, TheSoftwarePointerFollowsTheFlagsAndShrinksWhileAButtonIsHeld)
{
    cl_TestHud& hud = Start(1280, 1024);
    Ogre::OverlayElement* pointer = Element("_mousepointer");
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(OverlayShown("_ol_mouse"));
    // Both flags are set at once, so the first look proves that the edge exit outranks blocked
    // input. Clearing the exit then uncovers the wait look.
    hud.SetEdgeExit(true);
    hud.SetInputBlocked(true);
    hud.UpdatePointer();
    EXPECT_EQ(pointer->getMaterialName(), "gui/mp_leave");
    hud.SetEdgeExit(false);
    hud.UpdatePointer();
    EXPECT_EQ(pointer->getMaterialName(), "gui/mp_wait");

    hud.OnPointerMoved(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(pointer->getLeft(), 0.5f);
    EXPECT_FLOAT_EQ(pointer->getTop(), 0.5f);
    // The tag keeps 0.01 to the right of the pointer: 0.5 + 0.01.
    EXPECT_FLOAT_EQ(Element("_mousetag")->getLeft(), 0.51f);
    const float width = pointer->getWidth();
    EXPECT_FLOAT_EQ(width, 0.04f);
    // Sizes are fractions of the viewport, so the height is scaled by 1280 / 1024 = 1.25 to keep
    // the pointer square: 0.04 * 1280 and 0.05 * 1024 are both 51.2 pixels.
    EXPECT_FLOAT_EQ(pointer->getHeight(), 0.04f * 1.25f);
    hud.OnPointerPressed();
    // A press shrinks the width to 0.9 * 0.04 = 0.036, and it stays so until RestorePointerSize is
    // called.
    EXPECT_FLOAT_EQ(pointer->getWidth(), 0.9f * width);
    hud.RestorePointerSize();
    EXPECT_FLOAT_EQ(pointer->getWidth(), width);

    hud.HidePointer();
    EXPECT_FALSE(OverlayShown("_ol_mouse"));
    // The update may choose a new look, but it must not bring the overlay back; that is left to
    // ShowPointer.
    hud.UpdatePointer();
    EXPECT_FALSE(OverlayShown("_ol_mouse")) << "a hidden pointer stays hidden";
    hud.ShowPointer();
    EXPECT_TRUE(OverlayShown("_ol_mouse"));
}

TEST_F(IngameMenuTest, TheHardwareCursorTakesTheLookAndTheSoftwarePointerStaysHidden)
{
    cl_RecordingGuiHost host;
    // Start is not used here because the hardware cursor and the host have to be set before Init,
    // which decides whether the panel is shown.
    m_hud = std::make_unique<cl_TestHud>();
    m_hud->SetViewportSize(1024, 768);
    m_hud->SetHardwareCursor(true);
    m_hud->SetGuiHost(&host);
    m_hud->Init();
    EXPECT_FALSE(OverlayShown("_ol_mouse"));
    m_hud->SetPointerMaterial("gui/mp_take");
    m_hud->OnPointerPressed();
    m_hud->HidePointer();
    // The pointer is parked at this moment, so this look must not reach the host: the expected
    // calls hold no "GetCursor mp_use" between "park" and "restore".
    m_hud->SetPointerMaterial("gui/mp_use");
    m_hud->ShowPointer();
    EXPECT_FALSE(OverlayShown("_ol_mouse")) << "ShowPointer shows the window's cursor, not the panel";
    EXPECT_TRUE(OverlayShown("_ol_mousetag"));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GetCursor mp_take", "small", "park", "restore"}));
    EXPECT_FLOAT_EQ(Element("_mousepointer")->getWidth(), 0.04f) << "the panel does not shrink";
}

// At difficulty 0 the markers are allowed unless the preference is "off"; at 1 they need "always";
// at 2 the default is enough. An empty preference gives the same result as "default" in the rows
// that try both.
TEST_F(IngameMenuTest, HotSpotsAreAllowedByDifficultyAndPreference)
{
    cl_TestHud& hud = Start();
    struct st_Case
    {
        int difficulty;
        const char* preference;
        bool allowed;
    };
    const st_Case cases[] = {{0, "", true},         {0, "default", true}, {0, "off", false}, {0, "always", true},
                             {1, "", false},        {1, "default", false}, {1, "off", false}, {1, "always", true},
                             {2, "default", true}};
    for (const st_Case& c : cases)
    {
        // The same HUD is asked again after each change, so the answer has to be worked out from
        // the current values and not kept from Init.
        hud.difficulty = c.difficulty;
        hud.hotSpotsPreference = c.preference;
        EXPECT_EQ(hud.AreHotSpotsAllowed(), c.allowed) << c.difficulty << " '" << c.preference << "'";
    }
}

TEST_F(IngameMenuTest, PillarBoxesKeepThePictureBetweenFourByThreeAndSixteenByTen)
{
    struct st_Case
    {
        int width, height;
        float side, top;
    };
    // At 1920 x 1080 the widest picture is 1080 * 1.6 = 1728 pixels, leaving 96 on each side, and
    // 96 / 1920 = 0.05. At 1280 x 1024 the tallest is 1280 * 3 / 4 = 960, leaving 32 above and
    // below, and 32 / 1024 = 0.03125. The last two sizes lie exactly on the limits and get no
    // bars.
    const st_Case cases[] = {
        {1920, 1080, 0.05f, 0.0f}, {1280, 1024, 0.0f, 0.03125f}, {1024, 768, 0.0f, 0.0f}, {1680, 1050, 0.0f, 0.0f}};
    for (const st_Case& c : cases)
    {
        // A new HUD for each size, since the bars are checked as Init laid them out.
        cl_TestHud& hud = Start(c.width, c.height);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(hud.GetSideBar(), c.side, 1e-5f) << size;
        EXPECT_NEAR(hud.GetTopBar(), c.top, 1e-5f) << size;
        EXPECT_EQ(Element("_leftpillarbox")->isVisible(), c.side > 0.0f) << size;
        EXPECT_EQ(Element("_rightpillarbox")->isVisible(), c.side > 0.0f) << size;
        EXPECT_EQ(Element("_toppillarbox")->isVisible(), c.top > 0.0f) << size;
        EXPECT_EQ(Element("_bottompillarbox")->isVisible(), c.top > 0.0f) << size;
        if (c.side > 0.0f)
        {
            // 96 pixels and one pixel past the edge.
            EXPECT_NEAR(Element("_leftpillarbox")->getWidth() * c.width, 96.0f + 2.0f * c.width / c.height, 0.01f);
            // The box starts 1 / height before the picture's edge, here 0.95 - 1 / 1080, so no gap
            // can show between the two. Together with the same amount beyond the screen, this
            // makes up the 2 / height added to its width.
            EXPECT_NEAR(Element("_rightpillarbox")->getLeft(), 0.95f - 1.0f / c.height, 1e-5f);
        }
        if (c.top > 0.0f)
        {
            // The same overlap turned by ninety degrees: the extra is 2 / width of the screen's
            // height, so 32 pixels become 32 + 2 * 1024 / 1280 = 33.6.
            EXPECT_NEAR(Element("_toppillarbox")->getHeight() * c.height, 32.0f + 2.0f * c.height / c.width, 0.01f);
            EXPECT_NEAR(Element("_bottompillarbox")->getTop(), 1.0f - 0.03125f - 1.0f / c.width, 1e-5f);
        }
    }

    // Start replaces the HUD, so everything wanted from this layout is read before the second
    // Start below.
    const cl_IngameMenu::st_PanelLayout& layout = Start(1920, 1080).GetPanelLayout();
    EXPECT_NEAR(layout.inventoryX, 0.05f, 1e-5f);
    // The side bars narrow the inventory to 1 - 2 * 0.05 = 0.9, and the party panel stands 0.02
    // inside the bar, at 0.07.
    EXPECT_NEAR(layout.inventoryWidth, 0.9f, 1e-5f);
    // The 0.0375 is the text height in force during Init. Start sets 0.03375 afterwards, and the
    // inventory does not move with it.
    EXPECT_NEAR(layout.inventoryY, 0.875f - 0.0375f, 1e-5f) << "laid out with the text height of Init";
    EXPECT_NEAR(layout.partyX, 0.07f, 1e-5f);
    EXPECT_NEAR(layout.partyY, 0.02f, 1e-5f);
    EXPECT_NEAR(layout.dialogWidth, 0.8f, 1e-5f);
    EXPECT_NEAR(layout.dialogX, 0.1f, 1e-5f);
    EXPECT_NEAR(layout.dialogBottom, 1.0f, 1e-5f);
    // Here the bars lie above and below: the party panel moves down to 0.05125 and the dialog ends
    // at 0.96875, just above the lower bar.
    const cl_IngameMenu::st_PanelLayout& banded = Start(1280, 1024).GetPanelLayout();
    EXPECT_NEAR(banded.partyY, 0.03125f + 0.02f, 1e-5f);
    EXPECT_NEAR(banded.dialogBottom, 1.0f - 0.03125f, 1e-5f);
}

TEST_F(IngameMenuTest, MarkersAreMadeOnFirstSightPulseAndGoWhenUnseen)
{
    cl_TestHud& hud = Start(1024, 768);
    // The last field names the marker's element, "_olc_hotspot_key", and the third its material,
    // "gui/hs_take".
    hud.hotSpots = {{0.5f, 0.5f, "take", "key"}, {0.2f, 0.3f, "examine", "chest"}};
    hud.SetClock(0.0f);
    hud.ShowHotSpotMarkers();
    ASSERT_EQ(hud.GetHotSpotMarkers().size(), 2u);
    Ogre::OverlayElement* key = Element("_olc_hotspot_key");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getMaterialName(), "gui/hs_take");
    struct st_Case
    {
        float clock, width;
    };
    // The samples fit a swing of one fifth around 0.04 that repeats after 1.0 on the clock: 0.04 *
    // 1.2 = 0.048 at a quarter, 0.04 * 0.8 = 0.032 at three quarters, and 0.04 again at the end.
    for (const st_Case& c : {st_Case{0.25f, 0.048f}, st_Case{0.75f, 0.032f}, st_Case{1.0f, 0.04f}})
    {
        hud.SetClock(c.clock);
        hud.UpdateHotSpotMarkers();
        EXPECT_NEAR(key->getWidth(), c.width, 1e-5f) << c.clock;
        // The factor 4 / 3 is 1024 / 768 and keeps the marker square in pixels.
        EXPECT_NEAR(key->getHeight(), c.width * 4.0f / 3.0f, 1e-5f) << c.clock;
        // The left edge has to move along with the width, for instance to 0.5 - 0.024 = 0.476 at
        // the widest, or the marker would pulse to one side.
        EXPECT_NEAR(key->getLeft() + key->getWidth() * 0.5f, 0.5f, 1e-5f) << "centred on its hot spot";
    }

    // One list tries three cases: the key stays but changes place and mode, the chest is gone, and
    // the trader is new.
    hud.hotSpots = {{0.6f, 0.5f, "use", "key"}, {0.1f, 0.1f, "talk", "trader"}};
    hud.UpdateHotSpotMarkers();
    EXPECT_EQ(Element("_olc_hotspot_chest"), nullptr) << "an unseen hot spot loses its marker";
    ASSERT_NE(Element("_olc_hotspot_trader"), nullptr) << "a new one gets one at once";
    // Comparing pointers shows that the marker is matched by the hot spot's name and is updated in
    // place, even though its position and mode have changed.
    EXPECT_EQ(Element("_olc_hotspot_key"), key) << "the marker is kept";
    EXPECT_EQ(key->getMaterialName(), "gui/hs_use");

    // A reset while Space is held leaves no marker on screen.
    hud.SetHotSpotsShown(true);
    hud.ResetHud();
    EXPECT_TRUE(hud.GetHotSpotMarkers().empty());
    // Looked up by name again, because the pointer held above does not survive the marker's
    // removal.
    EXPECT_EQ(Element("_olc_hotspot_key"), nullptr);
    EXPECT_FALSE(hud.AreHotSpotsShown());
}

TEST_F(IngameMenuTest, TheHintAtHardDifficultyDimsTheScreenUntilSpaceIsReleased)
{
    cl_TestHud& hud = Start();
    // Difficulty 1 with an empty preference is a case where the markers are not allowed, and it
    // selects the "hard" hint text.
    hud.difficulty = 1;
    hud.ShowHotSpotHint();
    cl_VrelTextAreaOverlayElement* hint = Text("st_hotspots_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getCaption(), "hotspot_hint_hard") << "the key without a localizer";
    EXPECT_TRUE(hint->isVisible());
    Ogre::OverlayElement* fade = Element("hotspot_hint_fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getMaterialName(), "dimout");
    EXPECT_FLOAT_EQ(fade->getWidth(), 1.0f);
    // Both cover the same part of the screen, so their z-order decides whether the hint stays
    // bright.
    EXPECT_GT(hint->getZOrder(), fade->getZOrder()) << "the hint stands over the dim, not dimmed with the market";
    hud.OnKeyReleased(cl_IngameMenu::KEY_SPACE);
    // The release treats the two differently: the text element is kept and only hidden, so the
    // pointer stays usable, while the fade is destroyed.
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Element("hotspot_hint_fade"), nullptr);

    hud.ShowHotSpotHint();
    hud.HideAllSubtitles();
    EXPECT_FALSE(Text("st_hotspots_hint")->isVisible()) << "the hint is one of the st_ texts";
}

TEST_F(IngameMenuTest, PlaceTextCentresAboveTheAnchorInsideMarginsAndBands)
{
    // This size has side bars of 0.05 but no bars above, so the left limit is 0.05 + 0.02 = 0.07
    // and the upper one just 0.02.
    cl_TestHud& hud = Start(1920, 1080);
    hud.ShowOnScreenText("Guten Morgen", "probe");
    cl_VrelTextAreaOverlayElement* text = Text("st_probe");
    ASSERT_NE(text, nullptr);
    const float charHeight = 0.03375f;
    struct st_Case
    {
        const char* name;
        float anchorX, anchorY;
        float left;  // < 0: centred on the anchor
        // A value that is not negative is compared with the text's top edge, since it stands for
        // the clamped case.
        float bottom;  // < 0: two character heights above the anchor
    };
    // Centred on anchor 0 the text would begin left of the screen, so it is pushed to 0.07. An
    // anchor at height 0 would put its lower edge at -0.0675, so its top is held at 0.02. In the
    // middle nothing is clamped and the lower edge comes to 0.6 - 0.0675 = 0.5325.
    const st_Case cases[] = {
        {"left edge", 0.0f, 0.6f, 0.07f, -1.0f},
        {"middle", 0.5f, 0.6f, -1.0f, -1.0f},
        {"top edge", 0.5f, 0.0f, -1.0f, 0.02f + 0.0f},
    };
    for (const st_Case& c : cases)
    {
        hud.PlaceText(text, c.anchorX, c.anchorY);
        // The width depends on the font, so it is measured and not written into the table. A width
        // of zero would make the centring checks meaningless, hence the assertion.
        const float width = text->GetTextWidth();
        ASSERT_GT(width, 0.0f);
        if (c.left >= 0.0f)
            EXPECT_NEAR(text->getLeft(), c.left, 1e-5f) << c.name;
        else
            EXPECT_NEAR(text->getLeft(), c.anchorX - width * 0.5f, 1e-5f) << c.name;
        if (c.bottom >= 0.0f)
            EXPECT_NEAR(text->getTop(), c.bottom, 1e-5f) << c.name << ": clamped below the margin";
        else
            EXPECT_NEAR(text->getTop() + text->getHeight(), c.anchorY - 2.0f * charHeight, 1e-5f) << c.name;
    }
}

TEST_F(IngameMenuTest, TheFontSizeWidensTheTextBoxesAndTellsTheListenersInOrder)
{
    cl_TestHud& hud = Start();
    // The box is 18 times as wide as the font is high: 18 * 0.03375 = 0.6075, and 18 * 0.05 = 0.9
    // after the change.
    EXPECT_NEAR(hud.GetTextBoxWidth(), 0.6075f, 1e-5f);
    std::vector<std::string> calls;
    cl_RecordingFormatListener first(calls, "first");
    cl_RecordingFormatListener second(calls, "second");
    cl_RecordingFormatListener gone(calls, "gone");
    hud.AddTextFormatListener(&first);
    // Added between the other two and then removed, so the test also shows that a removal from the
    // middle keeps the order of the rest.
    hud.AddTextFormatListener(&gone);
    hud.AddTextFormatListener(&second);
    hud.RemoveTextFormatListener(&gone);
    hud.ShowOnScreenText("Vorher", "probe");
    // The listeners joined after Start had set its own font size, so this is the one change they
    // can report, once each.
    hud.SetFontSize(0.05f);
    EXPECT_NEAR(hud.GetTextBoxWidth(), 0.9f, 1e-5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(Text("st_probe")->getCharHeight(), 0.05f) << "the texts follow";
    EXPECT_FLOAT_EQ(Text("_mouseovertext")->getCharHeight(), 0.05f);
    // The new box width is checked on a text shown after the change; for the text already on
    // screen only the character height was.
    hud.ShowOnScreenText("Nachher", "probe");
    EXPECT_NEAR(Text("st_probe")->getWidth(), 0.9f, 1e-5f);
}

TEST_F(IngameMenuTest, TheMouseOverTextIsCentredAboveTheBottomBand)
{
    cl_TestHud& hud = Start(1280, 1024);
    hud.SetMouseOverText("Truhe");
    cl_VrelTextAreaOverlayElement* text = Text("_mouseovertext");
    ASSERT_NE(text, nullptr);
    const float width = text->GetTextWidth();
    ASSERT_GT(width, 0.0f);
    EXPECT_NEAR(text->getLeft(), (1.0f - width) * 0.5f, 1e-5f);
    // The lower bar and one line of text are taken off the bottom: 1 - 0.03125 - 0.03375 = 0.935.
    EXPECT_NEAR(text->getTop(), 1.0f - 0.03375f - 0.03125f, 1e-5f);
    // The HUD remembers the left edge it worked out for the last centred text, and it has to agree
    // with the element.
    EXPECT_FLOAT_EQ(hud.GetLastCentredX(), text->getLeft());
    // Empty text clears the caption but leaves the element in place.
    hud.SetMouseOverText("");
    EXPECT_EQ(text->getCaption(), "");
}

TEST_F(IngameMenuTest, SubtitlesUseOneElementPerSpeakerAndNoneWhileOff)
{
    cl_TestHud& hud = Start();
    // ShowSubtitle is given only a name, so a character has to be registered under it; its speech
    // position is the anchor used at the end of the test.
    cl_CharacterManager characters;
    cl_Character anna("anna");
    characters.AddCharacter("anna", &anna);

    hud.SetSubtitles(false);
    hud.ShowSubtitle("Psst", "anna");
    EXPECT_EQ(Element("st_anna"), nullptr);
    // Hiding a subtitle that was never made must neither fail nor create the element.
    hud.HideSubtitle("anna");
    EXPECT_EQ(Element("st_anna"), nullptr);

    hud.SetSubtitles(true);
    hud.ShowSubtitle("Guten Tag!", "anna");
    cl_VrelTextAreaOverlayElement* subtitle = Text("st_anna");
    ASSERT_NE(subtitle, nullptr);
    hud.ShowSubtitle("Noch was?", "anna");
    // The second line reuses the speaker's element, so a pointer to it stays good from one line to
    // the next.
    EXPECT_EQ(Text("st_anna"), subtitle);
    EXPECT_EQ(subtitle->getCaption(), "Noch was?");
    EXPECT_TRUE(subtitle->isVisible());
    const Ogre::Vector2 anchor = anna.GetSpeachPosition();
    // The limit of 0.02 applies to the top edge, so for the lower edge it becomes 0.02 plus the
    // height. The larger value wins: with an anchor at 0 the text would stand at the margin, while
    // a low anchor leaves it two character heights above the speaker.
    EXPECT_NEAR(subtitle->getTop() + subtitle->getHeight(), std::max(0.02f + subtitle->getHeight(),
                                                                     anchor.y - 2.0f * 0.03375f),
                1e-5f);
}

TEST_F(IngameMenuTest, CustomOverlaysKeepTheirFirstMaterialAndRefuseNamesInUse)
{
    cl_TestHud& hud = Start();
    cl_LogCapture log;
    hud.AddCustomOverlay("probe", "BaseWhiteNoLighting", 0.25f, 0.25f, 0.5f, 0.5f);
    // A second call with the same name moves and resizes the existing panel, but its material
    // argument has no effect.
    hud.AddCustomOverlay("probe", "dimout", 0.1f, 0.2f, 0.3f, 0.4f);
    Ogre::OverlayElement* probe = Element("probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getMaterialName(), "BaseWhiteNoLighting");
    EXPECT_FLOAT_EQ(probe->getLeft(), 0.1f);
    EXPECT_FLOAT_EQ(probe->getTop(), 0.2f);
    EXPECT_FLOAT_EQ(probe->getWidth(), 0.3f);
    EXPECT_FLOAT_EQ(probe->getHeight(), 0.4f);
    hud.RemoveCustomOverlay("probe");
    EXPECT_EQ(Element("probe"), nullptr);
    // Removing a name that is already gone is allowed and must not be logged, which the empty list
    // of complaints confirms.
    hud.RemoveCustomOverlay("probe");
    EXPECT_EQ(log.Complaints(), "");

    // The name belongs to the HUD's own pointer. The call has to leave that element as it is and
    // write one log entry, without throwing, so a wrong name does not end the game.
    EXPECT_NO_THROW(hud.AddCustomOverlay("_mousepointer", "dimout", 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(Element("_mousepointer")->getMaterialName(), "gui/mp_none");
    EXPECT_EQ(log.Count("'_mousepointer'"), 1) << log.Complaints();

    // A panel named as a subtitle is kept; the subtitle is not shown.
    hud.AddCustomOverlay("st_anna", "dimout", 0.0f, 0.0f, 0.1f, 0.1f);
    // The element under the subtitle's name is a plain panel and not a text. ShowSubtitle has to
    // notice this, log it once and leave the panel with its material.
    EXPECT_NO_THROW(hud.ShowSubtitle("Hallo", "anna"));
    EXPECT_EQ(Element("st_anna")->getMaterialName(), "dimout");
    EXPECT_EQ(log.Count("'st_anna'"), 1) << log.Complaints();
}
