// The altar table over a location of fakes: the globals it reads and writes, the button patches'
// frames, the discs' and the cylinder's nodes, the events to the owner in order with the sounds
// between them, and what it does when the owner stops or restarts it inside an event.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "minigames/MGTable.h"

#include <OgreTextureUnitState.h>

#include <gtest/gtest.h>

namespace
{
// From the outer disc to the inner one. The tests and the globals count discs from 1, so disc 1 is
// entry 0.
const char* const kDiscs[] = {"ao_AltarScheibe_aussen", "ao_AltarScheibe_Mitte", "ao_AltarScheibe_innen"};
// The click entity of each button index (1 to 10).
const char* const kButtons[] = {"co_button01", "co_button02", "co_button03", "co_button04", "co_button05",
                                "co_button10", "co_button06", "co_button07", "co_button08", "co_button09"};
const std::vector<std::string> kEvents = {"start", "lose", "zylinder", "zylinder_use", "buttons", "juhuu",
                                          "wrong_buttons", "wheel1", "wheel2", "part2", "win"};
// Eight sounds with short values, which are what the call log shows: a press on disc 1 reads
// "sound w1". The last test gives one of the eight and counts seven warnings.
const std::string kElement = R"xml(
<minigame name="table" scene="scenes_a"><sounds>
  <wheel1>w1</wheel1><wheel2>w2</wheel2><wheel3>w3</wheel3><wheels>ws</wheels>
  <button_on>on</button_on><button_off>off</button_off><button_switch>switch</button_switch><cylinder>cyl</cylinder>
</sounds></minigame>)xml";

// X shows the turn about the vertical axis and Y shows that the node has not tilted. Angles a full
// turn apart are equal here, so 320 matches -40 and 360 matches 0.
bool Turned(Ogre::SceneNode* node, float degrees)
{
    // Compared by where the node's axes point: the quaternions' own test is too coarse near 0.
    const Ogre::Quaternion expected(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion& actual = node->getOrientation();
    return (actual * Ogre::Vector3::UNIT_X).distance(expected * Ogre::Vector3::UNIT_X) < 1e-4f &&
           (actual * Ogre::Vector3::UNIT_Y).distance(expected * Ogre::Vector3::UNIT_Y) < 1e-4f;
}

// Sounds, skips and owner events share one call log, and most expectations compare it as a whole
// string. An additional event or a changed order fails a test just as a missing one does.
class MGTableTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGTableTest() : cl_MinigameWorld(kEvents), m_fake(m_ogre, m_calls) {}

    void SetUp() override
    {
        // The table's element names scenes_a, so that scene is defined and made current before a
        // table is registered or started.
        ParseSections(R"(<scene assetref="scenes_a"><osmdata><helpers><helper name="sp_default"/></helpers></osmdata></scene>)");
        m_scenes->SwitchScene("scenes_a", "default", false, false);
        SettleCurtain();
        for (const char* disc : kDiscs)
            m_fake.AddEntity(disc);
        m_cylinder = m_fake.AddEntity(cl_MGTable::CYLINDER);
        m_unit = m_fake.AddTextureUnit(cl_MGTable::CYLINDER);
        for (int index = 1; index <= 10; ++index)
        {
            m_fake.AddAnimatedPatch("knopf" + std::to_string(index));
            // Buttons 3 and 8 have no glow, and the table must not complain about that: the first
            // test expects an empty log.
            if (index != 3 && index != 8)
                m_fake.AddPatch("knopf" + std::to_string(index) + "_glow");
            m_fake.AddClickEntity(kButtons[index - 1]);
            // The node's name is the entity's with "positions_" put after "co_": co_button10 sits
            // on co_positions_button10.
            m_fake.AddNode("co_positions_" + std::string(kButtons[index - 1]).substr(3));
        }
        // The asset is known but has no state yet. In that condition the cylinder stays hidden, as
        // the first test checks.
        m_fake.assets.insert(cl_MGTable::CANDLE_HOLDER);
        m_table = new cl_MGTable(&m_fake);
        m_minigames->RegisterMinigame("table", m_table);
        // Read after the table is registered, since the element reaches it by the name "table".
        ParseMinigames(kElement);
        m_world->m_log.Clear();
    }
    // The table runs on the fake location: it stops before the fake goes.
    void TearDown() override { m_minigames->StopMinigame(); }

    void Start()
    {
        m_minigames->StartMinigame("table", Owner());
    }
    // Only switches on: buttons set earlier stay as they are. The table reads these globals at its
    // start, so call this before Start().
    void SetButtons(std::initializer_list<int> on)
    {
        for (int index : on)
            m_fake.SetBool("mg_table_knopf_" + std::to_string(index), true);
    }
    // Looking up a missing global this way creates it. Tests that ask whether a press wrote a
    // global at all use count() instead.
    bool Button(int index) { return m_fake.globals["mg_table_knopf_" + std::to_string(index)].asBool; }
    int Frame(int index) { return m_fake.Animated("knopf" + std::to_string(index))->GetCurrentFrame(); }
    void Press(const std::string& entity, float x = 0.5f, float y = 0.5f)
    {
        m_fake.picked = entity;
        m_table->OnMousePressed(x, y, 0);
    }
    // Takes the index, not the number in the entity's name: 6 presses co_button10, 7 presses
    // co_button06 and 10 presses co_button09.
    void PressButton(int index) { Press(kButtons[index - 1]); }
    // The patches move first, so the table's update already sees the frame reached in this tick.
    void Tick(float seconds = 0.05f)
    {
        m_fake.TickPatches(seconds);
        m_minigames->Update(seconds);
    }
    /** Ticks until nothing animates (at most 60 s of ticks). */
    void Settle()
    {
        // Ends at the first moment when nothing moves. The transition into stage 2 runs through in
        // one call because each step starts the next without an idle tick between them.
        for (int tick = 0; tick < 1200 && Animating(); ++tick)
            Tick();
    }
    // Anything new that the table animates has to be added here, or Settle() returns while it is
    // still running.
    bool Animating() const
    {
        return !m_table->GetDiscRotations().empty() || !m_table->GetButtonAnimations().empty() ||
               m_table->GetCylinderMove() || m_table->GetTextureScroll();
    }
    Ogre::SceneNode* Disc(int disc) { return m_fake.FindEntityNode(kDiscs[disc - 1]); }
    /** The first pattern (2, 5, 7, 9, 10 on) but for the last button, and the discs at 0. */
    void AlmostFirstPattern() { SetButtons({2, 5, 7, 9}); }

    cl_FakeLocation m_fake;
    cl_MGTable* m_table = nullptr;
    Ogre::SceneNode* m_cylinder = nullptr;
    Ogre::TextureUnitState* m_unit = nullptr;
};
} // namespace

TEST_F(MGTableTest, WithNoGlobalsItStartsInStageZeroWithEveryButtonUp)
{
    Start();
    // The buttons are checked at the start too: none is on, so the owner hears "wrong_buttons"
    // right after "start".
    EXPECT_EQ(Take(), "owner start | owner wrong_buttons");
    EXPECT_EQ(m_table->GetStage(), 0);
    for (int index = 1; index <= 10; ++index)
    {
        EXPECT_EQ(Frame(index), 0) << index;
        EXPECT_EQ(m_fake.AttachedTo(kButtons[index - 1]), "co_positions_" + std::string(kButtons[index - 1]).substr(3));
    }
    for (int disc = 1; disc <= 3; ++disc)
        EXPECT_TRUE(Turned(Disc(disc), 0.0f)) << disc;
    EXPECT_EQ(m_fake.materials[std::string(cl_MGTable::CYLINDER) + "/1"], "Altar_zylinder_top");
    EXPECT_EQ(m_fake.materials[std::string(kDiscs[0]) + "/0"], "scheibe_aus");
    EXPECT_FALSE(m_fake.IsVisible(cl_MGTable::CYLINDER)) << "the candle holder is not on the table";
    EXPECT_FALSE(m_fake.inventoryMayOpen);
    EXPECT_TRUE(m_fake.partyHidden);
    EXPECT_EQ(m_world->m_log.Complaints(), "");

    m_minigames->StopMinigame();
    EXPECT_TRUE(m_fake.inventoryMayOpen);
    EXPECT_FALSE(m_fake.partyHidden);
}

TEST_F(MGTableTest, TheDiscsTurnByFortyDegreesAndWrapTheirPositions)
{
    // Position 8 is the last of nine, and 8 times 40 degrees is 320.
    m_fake.SetInt("mg_table_wheel_1", 8);
    Start();
    Take();
    EXPECT_TRUE(Turned(Disc(1), 320.0f)) << "restored from the global";

    // Disc 2 runs the other way: 0 wraps to 8 and the node turns by -40 degrees, which is where
    // position 8 lies.
    Press(kDiscs[1]);
    EXPECT_EQ(m_fake.Int("mg_table_wheel_2"), 8) << "disc 2 counts down from 0";
    Press(kDiscs[1]);
    EXPECT_EQ(m_fake.Int("mg_table_wheel_2"), 8) << "a turning disc ignores a press";
    // 0.5 s of 0.75 s is two thirds of the 40 degrees.
    Tick(0.5f);
    EXPECT_TRUE(Turned(Disc(2), -26.6667f)) << "0.75 s for a turn of disc 2";
    Settle();
    EXPECT_TRUE(Turned(Disc(2), -40.0f)) << Disc(2)->getOrientation().getYaw().valueDegrees();

    Press(kDiscs[0]);
    EXPECT_EQ(m_fake.Int("mg_table_wheel_1"), 0) << "disc 1 counts up from 8";
    Settle();
    EXPECT_TRUE(Turned(Disc(1), 360.0f));
    // Three presses but two sounds: the press on the turning disc is silent as well.
    EXPECT_EQ(Take(), "sound w2 | sound w1");
}

TEST_F(MGTableTest, LockedButtonsAndStageOneIgnorePresses)
{
    Start();
    Take();
    PressButton(3);
    PressButton(8);
    // Asks for the keys themselves: a locked button must not even write "off".
    EXPECT_EQ(m_fake.globals.count("mg_table_knopf_3") + m_fake.globals.count("mg_table_knopf_8"), 0u);
    PressButton(4);
    // If this press counted, it would switch the button off again and the next line would fail.
    PressButton(4);
    EXPECT_TRUE(Button(4)) << "an animating button ignores a press";
    // 0.2 s at 14 frames a second is 2.8, so frame 2 is showing, one short of the glow.
    Tick(0.2f);
    EXPECT_EQ(Frame(4), 2) << "14 frames a second";
    EXPECT_FALSE(m_fake.IsPatchShown("knopf4_glow")) << "the glow comes at frame 3";
    Settle();
    EXPECT_EQ(Frame(4), 6);
    EXPECT_TRUE(m_fake.IsPatchShown("knopf4_glow"));
    EXPECT_EQ(Take(), "sound on");

    // In stage 1 nothing reacts.
    m_table->OnKeyPressed(3); // key 2: stage 1 from its first step
    Take();
    // Both would react in stage 0. Here neither may leave a global behind.
    PressButton(5);
    Press(kDiscs[0]);
    EXPECT_EQ(m_fake.globals.count("mg_table_knopf_5"), 0u);
    EXPECT_EQ(m_fake.globals.count("mg_table_wheel_1"), 0u);
}

TEST_F(MGTableTest, TheFirstPatternPlaysTheTransitionIntoStageTwo)
{
    AlmostFirstPattern();
    SetButtons({1}); // wrong: 1 must be off
    Start();
    EXPECT_EQ(Take(), "owner start | owner wrong_buttons");
    // Switches button 1 off. That removes the wrong button, but the pattern still lacks 10, so the
    // owner hears nothing new.
    PressButton(1);
    Settle();
    EXPECT_EQ(Take(), "sound off") << "10 is still off";
    PressButton(10);
    Settle();
    // Completing the pattern with the discs at 0 gives "buttons" and "juhuu" at once. Then the
    // switch sound plays five times and the cylinder's once, and the second "juhuu" comes after
    // "part2", when stage 2 is reached.
    EXPECT_EQ(Take(), "sound on | owner buttons | owner juhuu | sound switch | sound switch | sound switch | "
                      "sound switch | sound switch | sound cyl | owner part2 | owner juhuu");
    EXPECT_EQ(m_fake.Int("mg_table_gamestate"), 2);
    EXPECT_EQ(m_table->GetStage(), 2);
    for (int index = 1; index <= 10; ++index)
    {
        // The transition clears the first pattern, so stage 2 begins with every button off.
        EXPECT_FALSE(Button(index)) << index;
        // The frames at rest differ in stage 2: an unpressed button stands at 10, and 3 and 8 at
        // 4.
        EXPECT_EQ(Frame(index), index == 3 || index == 8 ? 4 : 10) << index;
    }
    EXPECT_NEAR(m_cylinder->getPosition().y, cl_MGTable::CYLINDER_LIFT, 1e-3f);
    EXPECT_NEAR(m_unit->getTextureVScroll(), -1.0f, 1e-4f);
    EXPECT_EQ(m_fake.materials[std::string(kDiscs[2]) + "/0"], "scheibe_an");

    // Stage 2: a disc press turns all three and scrolls the cylinder by a ninth.
    Press(kDiscs[2]);
    EXPECT_EQ(m_table->GetDiscRotations().size(), 3u);
    Settle();
    for (int disc = 1; disc <= 3; ++disc)
        EXPECT_TRUE(Turned(Disc(disc), 40.0f)) << disc;
    // Nine positions make a full round of the discs and one width of the texture, so 40 degrees go
    // with a ninth.
    EXPECT_NEAR(m_unit->getTextureUScroll(), 1.0f / 9.0f, 1e-4f);
    // Stage 2 keeps one common position for the three discs, apart from the globals of the single
    // discs.
    EXPECT_EQ(m_fake.Int("mg_table_wheels"), 1);
    EXPECT_EQ(Take(), "sound ws");

    // The second pattern (4, 5, 7, 8, 10) wins, at every check while it holds.
    for (int index : {4, 5, 7, 8})
        PressButton(index);
    Settle();
    EXPECT_EQ(Take(), "sound on | sound on | sound on | sound on");
    PressButton(10);
    Settle();
    EXPECT_EQ(Take(), "sound on | owner win");
    // Pressed is five frames past the rest frame in stage 2: 10 to 15 here, and 4 to 9 for button
    // 8.
    EXPECT_EQ(Frame(10), 15);
    EXPECT_EQ(Frame(8), 9);
}

TEST_F(MGTableTest, TheDiscHintsFollowTheDifficultyAndReEntryDoesNotCheerAgain)
{
    struct st_Case
    {
        int wheels[3];
        int difficulty;
        const char* events;
        const char* materials; // of discs 1, 2, 3
    };
    // The discs are judged from the first one on. With 1, 0, 0 disc 1 is off its place and nothing
    // lights up; with 0, 3, 0 only disc 1 is right, giving "wheel1"; with 0, 0, 2 the first two
    // are, giving "wheel2". At difficulty 1 the same discs give neither event nor material.
    const st_Case cases[] = {
        {{1, 0, 0}, 0, "owner start | owner buttons", "aus aus aus"},
        {{0, 3, 0}, 0, "owner start | owner buttons | owner wheel1", "an aus aus"},
        {{0, 0, 2}, 0, "owner start | owner buttons | owner wheel2", "an an aus"},
        {{0, 3, 0}, 1, "owner start | owner buttons", "- - -"},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.events);
        // The location is shared by all cases, so globals and materials of the case before have to
        // go.
        m_fake.globals.clear();
        m_fake.materials.clear();
        m_fake.difficulty = c.difficulty;
        AlmostFirstPattern();
        SetButtons({10});
        for (int disc = 0; disc < 3; ++disc)
            m_fake.SetInt("mg_table_wheel_" + std::to_string(disc + 1), c.wheels[disc]);
        Start();
        EXPECT_EQ(Take(), c.events);
        std::string materials;
        for (const char* disc : kDiscs)
        {
            const std::string material = m_fake.materials[std::string(disc) + "/0"];
            // Cuts off "scheibe_", eight characters, and leaves "an" or "aus". A dash stands for a
            // disc that was given no material.
            materials += (materials.empty() ? "" : " ") + (material.empty() ? "-" : material.substr(8));
        }
        EXPECT_EQ(materials, c.materials);
        EXPECT_EQ(m_table->GetStage(), 0);
        m_minigames->StopMinigame();
    }
}

TEST_F(MGTableTest, TheCandleHolderDecidesWhatTheCylinderDoes)
{
    struct st_Case
    {
        std::vector<std::string> states;
        const char* pointer; // take, use or none
        const char* events;
        bool visibleAfter;
    };
    // "tisch" decides whether the cylinder is there at all. With it, "no1" lets the player take
    // the cylinder, which then disappears, and "yes1" lets something be used on it, after which it
    // stays.
    const st_Case cases[] = {
        {{"no1", "tisch"}, "take", "owner zylinder", false},
        {{"yes1", "tisch"}, "use", "owner zylinder_use", true},
        {{"yes1"}, "none", "", false},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.pointer);
        m_fake.states.clear();
        for (const std::string& state : c.states)
            m_fake.states.insert(std::string(cl_MGTable::CANDLE_HOLDER) + ":" + state);
        // Enters stage 2 straight from the global, so the transition does not play.
        m_fake.SetInt("mg_table_gamestate", 2);
        m_fake.SetInt("mg_table_wheels", 3);
        m_fake.materials.clear();
        Start();
        Take();
        const bool rusty = m_fake.materials[std::string(cl_MGTable::CYLINDER) + "/0"] == "Atlar_Zylinder_Seite_rost";
        EXPECT_EQ(rusty, c.states[0] == "no1");
        // The scroll is only checked on the cylinder without rust. Position 3 of 9 is a third of
        // the texture.
        if (!rusty)
        {
            EXPECT_NEAR(m_unit->getTextureUScroll(), 3.0f / 9.0f, 1e-4f);
        }
        // The node is the same in all three rounds, so a lift added at each start would show from
        // the second one on.
        EXPECT_NEAR(m_cylinder->getPosition().y, cl_MGTable::CYLINDER_LIFT, 1e-3f) << "raised once, also on re-entry";
        // The common position 3 gives 3 times 40 degrees.
        EXPECT_TRUE(Turned(Disc(1), 120.0f));
        m_fake.picked = cl_MGTable::CYLINDER;
        m_table->OnMouseMoved(0.5f, 0.5f);
        const std::string pointer = m_fake.pointers[IMinigameLocation::POINTER_TAKE]  ? "take"
                                    : m_fake.pointers[IMinigameLocation::POINTER_USE] ? "use"
                                                                                      : "none";
        EXPECT_EQ(pointer, c.pointer);
        Press(cl_MGTable::CYLINDER);
        EXPECT_EQ(Take(), c.events);
        EXPECT_EQ(m_fake.IsVisible(cl_MGTable::CYLINDER), c.visibleAfter);
        m_minigames->StopMinigame();
        EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_TAKE]);
        EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    }
}

TEST_F(MGTableTest, TheEdgeLosesAndTheMiddleDoesNothing)
{
    Start();
    Take();
    Press("", 0.5f, 0.5f);
    // Close to the bottom, and still no loss, unlike the left edge below.
    Press("", 0.5f, 0.97f);
    EXPECT_EQ(Take(), "");
    m_fake.picked = "";
    m_table->OnMouseMoved(0.02f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);
    EXPECT_EQ(m_fake.lastMask, 9u);
    // The same spot only changed the pointer when hovered; it takes a press to lose.
    Press("", 0.02f, 0.5f);
    EXPECT_EQ(Take(), "owner lose");

    // A running sequence takes the press: it is skipped and nothing else happens.
    m_fake.busy = true;
    // This press lost a moment ago. Now the log may show the skip and no second "lose".
    Press("", 0.02f, 0.5f);
    EXPECT_EQ(Take(), "skip");
}

TEST_F(MGTableTest, StopDropsTheAnimationsAndTheNextEntryRestoresFromTheGlobals)
{
    Start();
    Take();
    Press(kDiscs[0]);
    PressButton(2);
    // Stops in the middle of both animations. The globals were written at the presses, so they
    // already hold the final positions.
    Tick(0.2f);
    m_minigames->StopMinigame();
    EXPECT_FALSE(Animating());
    Tick(0.5f); // a late patch tick touches nothing of the table
    Start();
    // Position 1 gives 40 degrees. Starting from the half-turned node would end past that.
    EXPECT_TRUE(Turned(Disc(1), 40.0f)) << "from the loaded orientation, not from where the turn stopped";
    // Frame 6 is the end of the pressed animation in stage 0, shown at once without playing it.
    EXPECT_EQ(Frame(2), 6);
    // A turn left over from before the stop would carry the disc on to another angle here.
    Settle();
    EXPECT_TRUE(Turned(Disc(1), 40.0f));
}

TEST_F(MGTableTest, AnOwnerThatRestartsItInsideAnEventLeavesNoStaleWork)
{
    AlmostFirstPattern();
    Start();
    Take();
    int restarts = 0;
    m_heard->onEvent = [&](const std::string& event) {
        // The restarted table finds the pattern complete and sends "buttons" again. The counter
        // keeps that second event from restarting it once more, without end.
        if (event == "buttons" && restarts++ == 0)
        {
            m_minigames->StopMinigame();
            m_minigames->StartMinigame("table", Owner());
        }
    };
    PressButton(10);
    Settle();
    // The first check ends at the restart; the restarted table plays the transition once. The
    // owner's chart hears the restarted table's events after the event it is in.
    EXPECT_EQ(Take(), "sound on | owner buttons | sound switch | owner start | owner buttons | sound switch | "
                      "sound switch | sound switch | sound switch | sound cyl | owner part2 | owner juhuu");
    EXPECT_EQ(m_table->GetStage(), 2);

    // Stopped inside "part2": the transition ends there, and nothing runs afterwards.
    m_fake.SetInt("mg_table_gamestate", 0);
    m_heard->onEvent = [&](const std::string& event) {
        if (event == "part2")
            m_minigames->StopMinigame();
    };
    AlmostFirstPattern();
    SetButtons({10});
    Start();
    Settle();
    // The stage is saved as 1 when the transition begins and as 2 only after "part2", so a stop
    // inside that event leaves 1.
    EXPECT_EQ(m_fake.Int("mg_table_gamestate"), 1) << "stage 2 is not reached";
    EXPECT_FALSE(Animating());
}

TEST_F(MGTableTest, WhatTheSceneLacksIsWarnedOnceAndLeftOut)
{
    m_fake.RemovePatch("knopf4");
    m_fake.RemovePatch("knopf5_glow");
    // m_table now points to the second table, so PressButton() and Settle() work on it and not on
    // the one from SetUp().
    m_table = new cl_MGTable(&m_fake);
    m_minigames->RegisterMinigame("bare", m_table);
    ParseMinigames(R"(<minigame name="bare" scene="scenes_a"><sounds><wheel1>w1</wheel1></sounds></minigame>)");
    // Eight sounds are expected and only wheel1 is given, which leaves seven.
    EXPECT_EQ(m_world->m_log.Count("The table's sounds in 'test.vrd' (row 1), element 'sounds' give no sound"), 7)
        << m_world->m_log.Complaints();
    m_world->m_log.Clear();
    m_minigames->StartMinigame("bare", Owner());
    EXPECT_EQ(m_world->m_log.Count("The table 'bare' in scene 'workshop' has no button patch 'knopf4'"), 1);
    EXPECT_EQ(m_world->m_log.Count("has no glow patch 'knopf5_glow'"), 1);
    // The total makes sure that the two warnings above are the only ones of their kind.
    EXPECT_EQ(m_world->m_log.Count("has no "), 2) << m_world->m_log.Complaints();
    PressButton(4);
    PressButton(5);
    Settle();
    // A button without its patch or glow still switches its global; only the picture is left out.
    // The pressing is silent because the definition has no button sounds.
    EXPECT_TRUE(Button(4));
    EXPECT_TRUE(Button(5));
    EXPECT_EQ(Take(), "owner start | owner wrong_buttons");
}
