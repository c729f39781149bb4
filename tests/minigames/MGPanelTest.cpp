// The symbol panel over a location of fakes: the scoring, the lamps stepping through their patch
// animations with the fake's recording of each initiator, the result once they have settled, the
// button's press, turning and its wrap, the positions in _globals.mg_mastermind, late reports,
// owners that stop or restart the panel inside its events, and bad data.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "graphics/Scene.h"
#include "minigames/MGPanel.h"

#include <gtest/gtest.h>

namespace
{
// Three circles of 1 to 4 that must show 2, 4 and 2; three lamps.
const char* const kPanel = R"(<minigame name="panel" type="panel" backdrop="panel" shot="panel" clickobject="cm_button"
    buttonnode="button" turnsound="turn" buttonsound="press">
  <circle id="1" node="circle1" clickobject="cm_c1" rightsymbol="2"><symbols>1 2 3 4</symbols>
    <scripts><rotateCW>turned = (turned or '') .. ' cw1'</rotateCW><rotateCCW>turned = (turned or '') .. ' ccw1'</rotateCCW></scripts>
  </circle>
  <circle id="2" node="circle2" clickobject="cm_c2" rightsymbol="4"><symbols>1 2 3 4</symbols></circle>
  <circle id="3" node="circle3" clickobject="cm_c3" rightsymbol="2"><symbols>1 2 3 4</symbols></circle>
  <scoreboard sound="lamp">
    <item id="l1" patchitemid="lamp1"><scripts><rotateCCW>lit = (lit or 0) + 1</rotateCCW></scripts></item>
    <item id="l2" patchitemid="lamp2"/>
    <item id="l3" patchitemid="lamp3"/>
  </scoreboard>
</minigame>)";

// The panel is driven from outside: clicks arrive through the fake's pick result, time passes only
// in Tick, and a lamp's animation ends only when a test says so. This lets a test stop between any
// two steps.
class MGPanelTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGPanelTest() : cl_MinigameWorld({"win", "wrong"}), m_fake(m_ogre, m_calls) {}

    void SetUp() override
    {
        // These names must agree with those in kPanel. The button node and its entity are added
        // separately below, and a test can take a lamp away again by erasing it from patchItems.
        for (int i = 1; i <= 3; ++i)
        {
            m_fake.AddNode("circle" + std::to_string(i));
            m_fake.AddClickEntity("cm_c" + std::to_string(i));
            m_fake.patchItems.insert("lamp" + std::to_string(i));
        }
        // The position is deliberately not zero in x and y, so a press that moved the node to an
        // absolute place and not relative to its rest would be noticed.
        m_fake.AddNode("button")->setPosition(10.0f, 5.0f, 0.0f);
        m_fake.AddClickEntity("cm_button");
        m_fake.backdrops.insert("panel");
        st_Shot shot;
        shot.backdrop = "panel";
        m_fake.shots["panel"] = shot;
        // Registering comes before reading the data, because the element looks the panel up by its
        // name. Clearing the log afterwards leaves each test with its own messages only.
        m_panel = new cl_MGPanel(&m_fake);
        m_minigames->RegisterMinigame("panel", m_panel);
        ParseMinigames(kPanel);
        m_world->m_log.Clear();
    }
    void TearDown() override { m_minigames->StopMinigame(); }

    void Start()
    {
        m_minigames->StartMinigame("panel", Owner());
    }
    // The panel reacts to the release, so no press is sent. The picked entity stays set for later
    // mouse calls until a test changes it.
    void Click(const std::string& entity, int button = 0)
    {
        m_fake.picked = entity;
        m_panel->OnMouseReleased(0.5f, 0.5f, button);
    }
    /** Clicks the circle (left turns back, right on) and ticks its turn to the end. */
    void Turn(int circle, int button)
    {
        // 25 ticks of 0.05 s make 1.25 s. A turn stands at 45 of its 90 degrees after 0.5 s, so
        // this is enough to finish it with some time to spare.
        Click("cm_c" + std::to_string(circle), button);
        for (int tick = 0; tick < 25; ++tick)
            Tick(0.05f);
    }
    /** Presses the button and ticks the press to its end (1.5 s), in which the panel evaluates. */
    void Press()
    {
        // 30 ticks of 0.05 s are exactly the 1.5 s of the press, with no spare tick. If the press
        // became longer, the evaluation would not have happened when this returns.
        Click("cm_button");
        for (int tick = 0; tick < 30; ++tick)
            Tick(0.05f);
    }
    // One digit for each lamp in scoreboard order: 0 is red, 1 yellow and 2 green. "100" therefore
    // means the first lamp is yellow and the others are red.
    std::string Lamps() const
    {
        std::string text;
        for (const auto& lamp : m_panel->GetLamps())
            text += std::to_string(lamp->state);
        return text;
    }
    /** The calls except sounds, joined; empties the list. */
    std::string Heard()
    {
        // Searching backwards from position 0 can match only at the start of the call, so this is
        // a test for the prefix. The sounds are left out of the text but are cleared with the
        // rest; a test that wants them uses Take.
        std::string text;
        for (const std::string& call : m_calls)
            if (call.rfind("sound ", 0) != 0)
                text += (text.empty() ? "" : " | ") + call;
        m_calls.clear();
        return text;
    }

    cl_FakeLocation m_fake;
    cl_MGPanel* m_panel = nullptr;
};
} // namespace

TEST(MGPanelScore, GreensThenYellowsForSymbolsStillMissingThenReds)
{
    // The targets belong to the lamps and not to the circles: greens fill the row from the front,
    // then yellows, then reds. A lamp does not tell which circle is right.
    struct st_Case
    {
        std::vector<int> shown, right, targets;
    };
    // In the first case only the 3 is in place, one green. The 1 and the 2 are both shown and both
    // still missing, which gives two yellows. A right symbol is used up once claimed, so against
    // 2, 4, 2 a shown 2, 2, 2 earns two greens and a red.
    const st_Case cases[] = {
        {{2, 1, 3}, {1, 2, 3}, {2, 1, 1}},
        // The 2 in place leaves none missing: the other 2 is red.
        {{2, 2, 1}, {1, 2, 3}, {2, 1, 0}},
        // Two in place are two greens (the scoring's own rule, whatever a yellow would say).
        {{2, 2, 3}, {1, 2, 3}, {2, 2, 0}},
        {{1, 2, 3}, {1, 2, 3}, {2, 2, 2}},
        {{3, 1, 2}, {1, 2, 3}, {1, 1, 1}},
        {{4, 4, 4}, {1, 2, 3}, {0, 0, 0}},
        {{2, 2, 2}, {2, 4, 2}, {2, 2, 0}},
        {{2, 2, 4}, {2, 4, 2}, {2, 1, 1}},
        {{4, 1, 1}, {2, 4, 2}, {1, 0, 0}},
    };
    for (const st_Case& c : cases)
        EXPECT_EQ(cl_MGPanel::Score(c.shown, c.right), c.targets)
            << c.shown[0] << " " << c.shown[1] << " " << c.shown[2];
}

TEST_F(MGPanelTest, LampsStepThroughTheirAnimationsAndTheResultWaitsForTheLast)
{
    Start();
    EXPECT_EQ(m_fake.activeBackdrop, "panel");
    EXPECT_EQ(Heard(), "") << "all red at the start: nothing to step";
    Turn(1, 1); // circle 1 shows 2: green
    EXPECT_EQ(Heard(), "");
    Press();
    // The circles show 2, 1, 1 against 2, 4, 2: the first is in place and a 1 is wanted nowhere.
    EXPECT_EQ(m_panel->GetTargets(), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Heard(), "anim lamp1 r_to_y");
    // The state moves on when an animation starts, not when it ends, so the lamp already counts as
    // yellow while r_to_y still plays. Only the initiator tells that it is busy.
    EXPECT_EQ(Lamps(), "100");
    EXPECT_TRUE(m_panel->GetLamps()[0]->initiator.IsBusy());
    m_fake.EndPatchAnimation("lamp1");
    // The reported end alone does not start the next step: the panel picks it up in its update.
    // Green is two steps from red, so a second animation follows.
    Tick();
    EXPECT_EQ(Heard(), "anim lamp1 y_to_g");
    m_fake.EndPatchAnimation("lamp1");
    EXPECT_EQ(Heard(), "") << "the result comes with the next update";
    Tick();
    EXPECT_EQ(Heard(), "owner wrong");
    EXPECT_EQ(Lamps(), "200");
    EXPECT_EQ(m_fake.Lua("return lit"), "2") << "the lamp's script ran at each change";
    Tick(1.0f);
    EXPECT_EQ(Heard(), "") << "sent once";

    // From yellow to red the lamp passes green: circle 2 shows 2 (yellow), then 1 again.
    Turn(1, 0);
    Turn(2, 1);
    // The circles now show 1, 2, 1. The 2 is wanted but not here, so the first target is yellow.
    // The lamp is green and can only go round from red to yellow to green and back to red, so it
    // takes two steps.
    Press();
    m_fake.EndPatchAnimations();
    Tick();
    m_fake.EndPatchAnimations();
    Tick();
    EXPECT_EQ(Lamps(), "100");
    EXPECT_EQ(Heard(), "anim lamp1 g_to_r | anim lamp1 r_to_y | owner wrong");
    Turn(2, 0);
    Press();
    m_fake.EndPatchAnimations();
    Tick();
    m_fake.EndPatchAnimations();
    Tick();
    EXPECT_EQ(Heard(), "anim lamp1 y_to_g | anim lamp1 g_to_r | owner wrong");

    // Solved: 2, 4, 2.
    Turn(1, 1);
    // Back from the first symbol wraps to the last, which is the 4 that circle 2 needs. One click
    // does what three the other way would.
    Turn(2, 0);
    Turn(3, 1);
    Press();
    // Two rounds would bring the three lamps from red to green, as they step side by side. The
    // further rounds give a repeated result the chance to show up.
    for (int i = 0; i < 8; ++i)
    {
        m_fake.EndPatchAnimations();
        Tick();
    }
    EXPECT_EQ(Lamps(), "222");
    const std::string heard = Heard();
    // "owner win" has nine characters. The text must end with it, and the first place it is found
    // must be that same end, so it was sent only once and nothing followed.
    EXPECT_EQ(heard.substr(heard.size() - 9), "owner win") << heard;
    EXPECT_EQ(heard.find("owner win"), heard.size() - 9) << "sent once";
}

TEST_F(MGPanelTest, WithoutAChangeTheResultComesInTheUpdateThePressEnds)
{
    Start();
    Click("cm_button");
    // 29 ticks are 1.45 s, one tick short of the press's end. All circles show 1, so every target
    // is red, as the lamps already are, and there is no animation to wait for.
    for (int tick = 0; tick < 29; ++tick)
        Tick(0.05f);
    EXPECT_EQ(Heard(), "");
    Tick(0.05f);
    EXPECT_EQ(Heard(), "owner wrong");
}

TEST_F(MGPanelTest, TheButtonSinksTwoUnitsAndComesBackWithinAPressThatBlocksClicks)
{
    Start();
    Ogre::SceneNode* button = m_fake.FindNode("button");
    Click("cm_button");
    EXPECT_EQ(Take(), "sound press");
    float lowest = 5.0f;
    // 15 ticks are 0.75 s, half of the press. The button rests at y = 5, so its lowest point is 3,
    // and x must not move on the way.
    for (int tick = 0; tick < 15; ++tick)
    {
        Tick(0.05f);
        lowest = std::min(lowest, button->getPosition().y);
        EXPECT_FLOAT_EQ(button->getPosition().x, 10.0f);
    }
    EXPECT_NEAR(lowest, 3.0f, 1e-4f) << "2 down at 0.75 s";
    // During the press neither the button nor a circle reacts.
    Click("cm_button");
    Click("cm_c1", 1);
    // Take also returns sounds, so an empty text shows that the refused clicks did not even play
    // one.
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(m_panel->GetCircles()[0]->turning);
    for (int tick = 0; tick < 15; ++tick)
        Tick(0.05f);
    EXPECT_FLOAT_EQ(button->getPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(m_panel->GetPressTimer(), 0.0f);
}

TEST_F(MGPanelTest, TurningWrapsRunsTheScriptsAndEndsOnTheRestingOrientation)
{
    Start();
    Ogre::SceneNode* circle = m_fake.FindNode("circle1");
    Click("cm_c1", 0);
    // The index changes with the click, before the node has turned at all. Code that reads the
    // shown symbol during a turn gets the new one already.
    EXPECT_EQ(m_panel->GetCircles()[0]->index, 3) << "back from the first shows the last";
    Tick(0.5f);
    // Turning the Z axis shows the angle: its x is the sine and its z the cosine. Halfway through
    // a turn back it is at +45 degrees, at the end at +90 with x = 1.
    const Ogre::Vector3 half = circle->getOrientation() * Ogre::Vector3::UNIT_Z;
    EXPECT_NEAR(half.x, std::sin(Ogre::Degree(45.0f).valueRadians()), 1e-4f);
    Click("cm_c1", 1);
    EXPECT_EQ(m_panel->GetCircles()[0]->index, 3) << "a turning circle takes no click";
    for (int tick = 0; tick < 12; ++tick)
        Tick(0.05f);
    EXPECT_NEAR((circle->getOrientation() * Ogre::Vector3::UNIT_Z).x, 1.0f, 1e-4f);
    Turn(1, 1);
    EXPECT_EQ(m_panel->GetCircles()[0]->index, 0) << "on from the last shows the first";
    EXPECT_NEAR((circle->getOrientation() * Ogre::Vector3::UNIT_Z).z, 1.0f, 1e-4f);
    // Button 0 runs the rotateCCW script and button 1 rotateCW. The refused click in the middle of
    // the turn has left no entry.
    EXPECT_EQ(m_fake.Lua("return turned"), " ccw1 cw1");

    // Hover: a circle or the button selects, a turning circle does not; the edge shows the leave pointer.
    m_fake.picked = "cm_c2";
    m_panel->OnMouseMoved(0.5f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_SELECTED]);
    // No tick follows this click, so circle 2 is still turning when the mouse moves over it again.
    Click("cm_c2", 0);
    m_panel->OnMouseMoved(0.5f, 0.5f);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_SELECTED]);
    m_panel->OnMouseMoved(0.97f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);
    m_calls.clear();
    // The picked entity is still circle 2 during both releases, so the exit at the edge does not
    // depend on empty space under the pointer.
    m_panel->OnMouseReleased(0.5f, 0.97f, 0);
    m_panel->OnMouseReleased(0.5f, 0.02f, 1);
    EXPECT_EQ(Heard(), "owner exit") << "the bottom strip is no exit, the top is";
}

TEST_F(MGPanelTest, PositionsAreKeptForOtherIdsTooAndTheRestoreSendsNothing)
{
    // This puts a foreign entry into the table before the panel writes to it. Creating the table
    // anew at the stop would lose it.
    m_fake.Lua("_globals.mg_mastermind = { other = { symbol = 3, degree = 90 } }");
    Start();
    Turn(1, 1);
    Turn(2, 0);
    m_minigames->StopMinigame();
    EXPECT_EQ(m_fake.activeBackdrop, "default");
    // The kept symbol is the index counted from 0, not the symbol itself: circle 1 has 1 for its
    // symbol 2, circle 2 has 3 for its 4. The degrees are -90 for one turn on and 90 for one turn
    // back.
    EXPECT_EQ(m_fake.Lua("local m = _globals.mg_mastermind return m.other.symbol .. ' ' .. m[1].symbol .. ' ' .. "
                         "m[1].degree .. ' ' .. m[2].symbol .. ' ' .. m[2].degree .. ' ' .. m[3].symbol"),
              "3 1 -90 3 90 0");
    m_calls.clear();

    // Started again: the circles show their kept symbols with the nodes as they are, and the lamps
    // move towards them (2 and 4 against 2, 4, 2: green, green, red) without a result.
    const Ogre::Quaternion before = m_fake.FindNode("circle1")->getOrientation();
    Start();
    EXPECT_EQ(m_panel->GetCircles()[0]->ShownSymbol(), 2);
    EXPECT_EQ(m_panel->GetCircles()[1]->ShownSymbol(), 4);
    // The nodes have kept their orientation over the stop, so turning them again by the kept
    // degrees would count the turn twice.
    EXPECT_EQ(m_fake.FindNode("circle1")->getOrientation(), before);
    for (int i = 0; i < 6; ++i)
    {
        m_fake.EndPatchAnimations();
        Tick();
    }
    EXPECT_EQ(Lamps(), "220");
    EXPECT_EQ(Heard(), "anim lamp1 r_to_y | anim lamp2 r_to_y | anim lamp1 y_to_g | anim lamp2 y_to_g");
    EXPECT_EQ(m_panel->GetPendingResult(), "");
    // Turned back to index 0, circle 1 rests as the node was before its first turn.
    Turn(1, 0);
    EXPECT_NEAR((m_fake.FindNode("circle1")->getOrientation() * Ogre::Vector3::UNIT_Z).z, 1.0f, 1e-4f);
}

TEST_F(MGPanelTest, AMissingLampTakesItsTargetAtOnceAndLateReportsTouchNothing)
{
    // The lamp must be gone before the start, since its absence is warned of there.
    m_fake.patchItems.erase("lamp1");
    Start();
    Turn(1, 1);
    Press();
    EXPECT_EQ(Lamps(), "200");
    EXPECT_EQ(Heard(), "owner wrong") << "no lamp waits: the result comes with the press's end";
    EXPECT_EQ(m_world->m_log.Count("has no lamp patch item 'lamp1'"), 1) << m_world->m_log.Complaints();

    // A lamp still stepping when the panel stops: its animation ends, a late report sends nothing.
    m_fake.patchItems.insert("lamp1");
    // Circle 2 now shows 2, which is still missing for circle 3, so the second target is yellow.
    // Lamp 1 is at its green already, which leaves one animation to be interrupted.
    Turn(2, 1);
    Press();
    EXPECT_EQ(Heard(), "anim lamp2 r_to_y");
    m_minigames->StopMinigame();
    EXPECT_TRUE(m_fake.patchPlays.empty());
    Tick();
    // This calls the stopped panel directly, past the manager, which might not update it any more.
    // The only call heard is the one that the stop itself made.
    m_panel->Update(0.1f);
    EXPECT_EQ(Heard(), "showhud");
}

TEST_F(MGPanelTest, AnOwnerThatStopsOrRestartsThePanelInsideItsResultFindsItWhole)
{
    // This handler runs while the panel is still sending its event, so the panel is stopped and
    // started again underneath its own update. After sending, it must not go on with the state of
    // the old run.
    m_heard->onEvent = [this](const std::string& event) {
        if (event == "wrong")
        {
            m_minigames->StopMinigame();
            m_minigames->StartMinigame("panel", Owner());
        }
        if (event == "exit")
            m_minigames->StopMinigame();
    };
    Start();
    Press();
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), m_panel);
    // A result left over from the first run would be sent in the second one without any press.
    EXPECT_EQ(m_panel->GetPendingResult(), "");
    EXPECT_EQ(m_fake.activeBackdrop, "panel");
    m_panel->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_EQ(m_fake.activeBackdrop, "default");
    EXPECT_EQ(Heard(), "owner wrong | showhud | owner exit | showhud");
}

TEST_F(MGPanelTest, BadDataIsWarnedOfAndThePanelPlaysWithoutIt)
{
    // Reading again replaces the circles and lamps from SetUp. The second circle stands on the
    // fourth row of this text, which is the row the warning must name.
    ParseMinigames(R"(<minigame name="panel" type="panel" backdrop="panel" shot="panel" clickobject="cm_button"
        buttonnode="nobutton" turnsound="turn" buttonsound="press">
      <circle id="1" node="circle1" clickobject="cm_c1" rightsymbol="2"><symbols>1 2</symbols></circle>
      <circle id="2" node="nocircle" clickobject="cm_c2" rightsymbol="1"><symbols></symbols></circle>
      <circle id="3" node="nocircle" clickobject="cm_c3" rightsymbol="1"><symbols>1 2</symbols></circle>
      <scoreboard sound="lamp"><item id="l1" patchitemid="lamp1"/></scoreboard>
    </minigame>)");
    EXPECT_EQ(m_world->m_log.Count("'test.vrd' (row 4), element 'circle' has no symbols"), 1)
        << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("has 2 circles but 1 lamps"), 1) << m_world->m_log.Complaints();
    // Only the circle without symbols is dropped. The one whose node does not exist stays, because
    // nodes are looked up at the start and not when the data is read.
    ASSERT_EQ(m_panel->GetCircles().size(), 2u);
    m_world->m_log.Clear();
    Start();
    EXPECT_EQ(m_world->m_log.Count("has no circle node 'nocircle'"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("has no button node 'nobutton'"), 1) << m_world->m_log.Complaints();
    Turn(1, 1);
    // Circle 3 can be clicked and turned without a node: with two symbols, back from the first
    // shows 2, which is wrong. The targets are then green and red, and the press still evaluates
    // without its button node.
    Turn(3, 0);
    Press();
    m_fake.EndPatchAnimations();
    Tick();
    m_fake.EndPatchAnimations();
    Tick();
    EXPECT_EQ(Lamps(), "2") << "the second target has no lamp";
    EXPECT_NE(Heard().find("owner wrong"), std::string::npos);
}
