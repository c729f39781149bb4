// The stone wheels over a location of fakes: turning and its wrap, the kept symbols in
// _globals.mg_stonewheels (other ids' entries survive), the combinations and their conditions,
// the check button's patch animation and its reports, Escape and the edge, the borrowed view,
// late reports and owners that stop or restart the lock inside its events, and bad data.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "graphics/Scene.h"
#include "minigames/MGStoneWheels.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Three wheels of 1 to 4; the combinations as the cases need them.
const char* const kLock = R"(<minigame name="wheels" type="stonewheel" turnsound="turn" buttonsound="press"
    backdrop="wheels" shot="wheels" co_check="cm_check">
  <wheel id="1" nodename="wheel1" co_turn_left="cm_w1_left" co_turn_right="cm_w1_right"><symbols>1 2 3 4</symbols></wheel>
  <wheel id="2" nodename="wheel2" co_turn_left="cm_w2_left" co_turn_right="cm_w2_right"><symbols>1 2 3 4</symbols></wheel>
  <wheel id="3" nodename="wheel3" co_turn_left="cm_w3_left" co_turn_right="cm_w3_right"><symbols>1 2 3 4</symbols></wheel>
  <codes>
    <combination condition="return first" event="a"><wheel id="1">2</wheel><wheel id="2">1</wheel></combination>
    <combination condition="return true" event="b"><wheel id="1">2</wheel></combination>
    <combination event="c"><wheel id="1">3</wheel></combination>
    <combination condition="return 7, true" event="opened"><wheel id="1">4</wheel><wheel id="3">1</wheel></combination>
  </codes>
</minigame>)";

// Compares what the two rotations do to the Z and X axes, not their components: q and -q are the
// same turn with opposite signs. Two axes are needed, since one alone would leave a spin about
// itself unseen. Each turned unit vector may be off by less than 1e-4.
bool SameTurn(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    return (a * Ogre::Vector3::UNIT_Z).distance(b * Ogre::Vector3::UNIT_Z) < 1e-4f &&
           (a * Ogre::Vector3::UNIT_X).distance(b * Ogre::Vector3::UNIT_X) < 1e-4f;
}

// The minigame world and the fake location write into one m_calls, so sounds, patch animations and
// the owner's events stand there in the order they happened. Take() empties that list; Events()
// only reads it.
class MGStoneWheelsTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // The base is built before m_fake, so m_ogre and m_calls already exist when the fake takes
    // them.
    MGStoneWheelsTest() : cl_MinigameWorld({"opened", "win"}), m_fake(m_ogre, m_calls) {}

    // The lock is registered under "wheels" before the description is parsed, so the parse fills
    // m_lock itself. A test may parse another description of that name and finds its wheels in the
    // same object.
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
        {
            m_fake.AddNode("wheel" + std::to_string(i));
            for (const char* side : {"_left", "_right"})
                m_fake.AddClickEntity("cm_w" + std::to_string(i) + side);
        }
        m_fake.AddClickEntity("cm_check");
        // The check button's place: 50 and 80 come back as the hotspot at 0.5, 0.8 once the check
        // box is attached to this node.
        m_fake.AddNode("co_positions_check")->setPosition(50.0f, 80.0f, 0.0f);
        // Without this entry the lock has no button to animate and checks its combinations at the
        // click; one test clears the set for that.
        m_fake.patchItems.insert(cl_MGStoneWheels::CHECK_BUTTON);
        m_fake.backdrops.insert("wheels");
        st_Shot shot;
        shot.target = Ogre::Vector3(3000.0f, 0.0f, 0.0f);
        shot.backdrop = "wheels";
        m_fake.shots["wheels"] = shot;
        // A value that marks the location's own view, read back after Stop to show that the
        // earlier shot was restored and not a default one.
        m_fake.currentShot.zoom = 1.5f;
        m_lock = new cl_MGStoneWheels(&m_fake);
        m_minigames->RegisterMinigame("wheels", m_lock);
        ParseMinigames(kLock);
        // Drops what the parse logged, so a test's Complaints() speaks of its own run only.
        m_world->m_log.Clear();
    }
    // Runs even after a failed ASSERT, and while m_fake still exists: the fixture's members are
    // destroyed before the base with its minigames. Many tests have stopped the lock by then, so a
    // second stop has to do no harm.
    void TearDown() override { m_minigames->StopMinigame(); }

    // Clears the calls after the start, so what starting itself records is not part of a test's
    // expected events.
    void Start()
    {
        m_minigames->StartMinigame("wheels", Owner());
        m_calls.clear();
    }
    /** The steps of a case, separated by blanks: L1 / R1 click wheel 1's left or right object, C the
     *  check button, E ends its animation, T ticks a turn to its end, Esc, edge and bottom release
     *  at (0.02, 0.5) and (0.5, 0.97), stop. */
    void Play(const std::string& steps)
    {
        // Words are told apart by their first letter only for L and R; the rest of such a word is
        // the wheel's id, so "L1" releases on "cm_w1_left". A word that matches no branch is
        // passed over without an error. T ticks 30 * 0.05 = 1.5 s, longer than the one second of a
        // turn.
        std::istringstream words(steps);
        std::string step;
        while (words >> step)
        {
            if (step[0] == 'L' || step[0] == 'R')
                Release("cm_w" + step.substr(1) + (step[0] == 'L' ? "_left" : "_right"));
            else if (step == "C")
                Release("cm_check");
            else if (step == "E")
                m_fake.EndPatchAnimation(cl_MGStoneWheels::CHECK_BUTTON);
            else if (step == "T")
                for (int tick = 0; tick < 30; ++tick)
                    Tick(0.05f);
            else if (step == "Esc")
                m_lock->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
            else if (step == "edge")
                m_lock->OnMouseReleased(0.02f, 0.5f, 0);
            else if (step == "bottom")
                m_lock->OnMouseReleased(0.5f, 0.97f, 0);
            else if (step == "stop")
                m_minigames->StopMinigame();
        }
    }
    // Releases at the middle of the screen, away from the edges, so the picked entity alone
    // decides. It stays picked afterwards: in "L1 edge" the release at the edge still has wheel
    // 1's left object under it.
    void Release(const std::string& entity)
    {
        m_fake.picked = entity;
        m_lock->OnMouseReleased(0.5f, 0.5f, 0);
    }
    std::string Symbols() const
    {
        std::string text;
        for (const auto& wheel : m_lock->GetWheels())
            text += (text.empty() ? "" : " ") + std::to_string(wheel->currentSymbol);
        return text;
    }
    /** The owner's events of the calls so far, in order. */
    std::string Events()
    {
        // rfind with position 0 matches only at the start of a call, so this keeps calls that
        // begin with "owner " and cuts off those six characters. The list is left as it is, so a
        // later call returns earlier events again, as in "opened opened".
        std::string text;
        for (const std::string& call : m_calls)
            if (call.rfind("owner ", 0) == 0)
                text += (text.empty() ? "" : " ") + call.substr(6);
        return text;
    }

    cl_FakeLocation m_fake;
    cl_MGStoneWheels* m_lock = nullptr;
};
} // namespace

// Each row runs start, steps and stop on the same fixture, so whatever a row could leave behind is
// reset by hand before or after it.
TEST_F(MGStoneWheelsTest, TurnsKeptSymbolsCombinationsAndExitsAsOneTable)
{
    struct st_Case
    {
        const char* name;
        const char* stored; // Lua run before the start
        const char* steps;
        const char* symbols;
        const char* events;
        const char* check;    // a Lua expression read after the steps
        const char* expected; // its value as text
    };
    // With four symbols a step is 90 degrees, left positive and right negative. "R1 T" gives 2 1
    // 1, which fits both a and b; a stands first, so a false "first" sends nothing although b's
    // condition holds. "L1 T" gives 4 1 1, which fits the last combination: it names wheels 1 and
    // 3 only, so wheel 2 does not matter, and "return 7, true" counts as true because 7 is
    // skipped.
    const st_Case cases[] = {
        {"back from the first shows the last", "", "L1 T", "4 1 1", "", "", ""},
        {"on from the last shows the first", "_globals.mg_stonewheels = { [2] = { symbol = 4 } }", "R2 T", "1 1 1", "",
         "", ""},
        {"the right object at 4 stores 1", "_globals.mg_stonewheels = { [1] = { symbol = 4, degree = 0 } }",
         "R1 T stop", "1 1 1", "", "_globals.mg_stonewheels[1].symbol", "1"},
        {"a stored symbol the wheel lacks stays", "_globals.mg_stonewheels = { [3] = { symbol = 7 } }", "R3 T L3 T",
         "1 1 7", "", "", ""},
        {"only the first match counts, its false condition sends nothing", "first = false", "R1 T C E", "2 1 1", "",
         "", ""},
        {"the first match with a true condition sends", "first = true", "R1 T C E", "2 1 1", "a", "", ""},
        {"a match without a condition sends nothing", "", "R1 T R1 T C E", "3 1 1", "", "", ""},
        {"the first bool result decides", "", "L1 T C E", "4 1 1", "opened", "", ""},
        {"two presses within the animation send once", "", "L1 T C C E E", "4 1 1", "opened", "", ""},
        {"no combination matches", "", "L2 T C E", "1 4 1", "", "", ""},
        {"Escape does nothing while a wheel turns", "", "L1 Esc T Esc", "4 1 1", "exit", "", ""},
        {"a release near the edge while a wheel turns is ignored", "", "L1 edge R1 T", "4 1 1", "", "", ""},
        {"the bottom strip is no exit", "", "bottom edge", "1 1 1", "exit", "", ""},
        {"other ids' entries survive Stop", "_globals.mg_stonewheels = { other = { symbol = 3, degree = 90 } }",
         "R1 T stop", "2 1 1", "", "_globals.mg_stonewheels.other.symbol .. ' ' .. _globals.mg_stonewheels[1].symbol",
         "3 2"},
        {"the degree is the resting yaw", "", "L1 T R2 T stop", "4 2 1", "",
         "_globals.mg_stonewheels[1].degree .. ' ' .. _globals.mg_stonewheels[2].degree", "90 -90"},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh _globals drops the symbols the previous row kept, so a wheel without a stored
        // entry starts at its first symbol. Setting "first" to nil undoes the two rows that give
        // it a value.
        m_fake.Lua(std::string("_globals = {} first = nil ") + c.stored);
        m_fake.picked.clear();
        // The lock takes a node as it stands at the start and turns it from there. Without this
        // reset the turns of earlier rows would add up and the row that expects "90 -90" would
        // read other angles.
        for (int i = 1; i <= 3; ++i)
            m_fake.FindNode("wheel" + std::to_string(i))->setOrientation(Ogre::Quaternion::IDENTITY);
        Start();
        Play(c.steps);
        EXPECT_EQ(Symbols(), c.symbols);
        EXPECT_EQ(Events(), c.events);
        // Read before the stop below, so the rows with a check carry a "stop" of their own as the
        // last step.
        if (*c.check)
        {
            EXPECT_EQ(m_fake.Lua(std::string("return ") + c.check), c.expected);
        }
        m_minigames->StopMinigame();
        // Ends animations a row left playing, such as a press without its E, after the lock has
        // stopped, so none of them reaches into the next row.
        m_fake.EndPatchAnimations();
        EXPECT_EQ(m_world->m_log.Complaints(), "");
    }
}

TEST_F(MGStoneWheelsTest, ATurnTakesOneSecondAndEndsOnTheRestingOrientation)
{
    Start();
    Ogre::SceneNode* wheel = m_fake.FindNode("wheel1");
    Release("cm_w1_left");
    EXPECT_EQ(Take(), "sound turn");
    EXPECT_TRUE(m_lock->IsTurning());
    // 10 * 0.05 = 0.5 s, the middle of the turn.
    for (int tick = 0; tick < 10; ++tick)
        Tick(0.05f);
    // Half a second: half of the quarter turn, towards the previous symbol (positive yaw).
    EXPECT_TRUE(SameTurn(wheel->getOrientation(), Ogre::Quaternion(Ogre::Degree(45.0f), Ogre::Vector3::UNIT_Y)));
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_WAIT]);
    // Eleven ticks and not ten: the sum is 1.05 s, so rounding in the added 0.05 steps cannot
    // leave the turn just short of its end.
    for (int tick = 0; tick < 11; ++tick)
        Tick(0.05f);
    EXPECT_FALSE(m_lock->IsTurning());
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_WAIT]);
    EXPECT_TRUE(SameTurn(wheel->getOrientation(), Ogre::Quaternion(Ogre::Degree(90.0f), Ogre::Vector3::UNIT_Y)));

    // A symbol the wheel lacks: the node comes back to its base after each turn.
    m_minigames->StopMinigame();
    // Changes the kept entry between two runs, since the start is where it is read. 9 is not among
    // the symbols 1 to 4.
    m_fake.Lua("_globals.mg_stonewheels[1].symbol = 9");
    Start();
    const Ogre::Quaternion base = wheel->getOrientation();
    Release("cm_w1_right");
    // Looks at the node in mid-turn: it does move, so the later equality with the base means that
    // it came back and not that it stood still.
    Tick(0.5f);
    EXPECT_FALSE(SameTurn(wheel->getOrientation(), base));
    for (int tick = 0; tick < 12; ++tick)
        Tick(0.05f);
    EXPECT_TRUE(SameTurn(wheel->getOrientation(), base));
}

TEST_F(MGStoneWheelsTest, StartAndStopBorrowTheViewAndAStoppedTurnIsDropped)
{
    Start();
    EXPECT_EQ(m_fake.activeBackdrop, "wheels");
    EXPECT_EQ(m_fake.currentShot.target, Ogre::Vector3(3000.0f, 0.0f, 0.0f));
    Release("cm_w2_right");
    // Only 0.3 s of the one-second turn, so the node is still on its way when Stop comes. Stop has
    // to bring it to the full -90 degrees, because symbol 2 is already the one that is kept.
    Tick(0.3f);
    m_minigames->StopMinigame();
    EXPECT_EQ(m_fake.activeBackdrop, "default");
    EXPECT_FLOAT_EQ(m_fake.currentShot.zoom, 1.5f);
    EXPECT_FALSE(m_lock->IsTurning());
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_WAIT]);
    // Only looked for within the recorded calls, because stopping may record others around it.
    EXPECT_NE(Take().find("showhud"), std::string::npos);
    // The dropped turn's node rests where its kept symbol shows.
    EXPECT_TRUE(SameTurn(m_fake.FindNode("wheel2")->getOrientation(),
                         Ogre::Quaternion(Ogre::Degree(-90.0f), Ogre::Vector3::UNIT_Y)));
    EXPECT_EQ(m_fake.Lua("return _globals.mg_stonewheels[2].symbol .. ' ' .. _globals.mg_stonewheels[2].degree"),
              "2 -90");
    // Started again, it shows the kept symbol with the node as it is.
    Start();
    EXPECT_EQ(Symbols(), "1 2 1");
    // One step back from symbol 2 leads from -90 to 0 degrees. Had the second start turned the
    // node for its kept symbol once more, it would not end at the identity.
    Release("cm_w2_left");
    for (int tick = 0; tick < 25; ++tick)
        Tick(0.05f);
    EXPECT_TRUE(SameTurn(m_fake.FindNode("wheel2")->getOrientation(), Ogre::Quaternion::IDENTITY));
}

TEST_F(MGStoneWheelsTest, HoverMarkerAndTheCheckButtonsReports)
{
    Start();
    m_fake.picked = "cm_w3_right";
    m_lock->OnMouseMoved(0.5f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_SELECTED]);
    EXPECT_EQ(m_fake.lastMask, 4u);
    m_fake.picked = "floor";
    m_lock->OnMouseMoved(0.02f, 0.5f);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_SELECTED]);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);

    // Starts with two entries to show that the lock replaces the list it is given: with no place
    // for its button the list comes back empty, not with the old spots.
    std::vector<st_HotSpot> spots(2);
    m_lock->AdjustHotspots(spots);
    EXPECT_TRUE(spots.empty()) << "the check box hangs on no node yet";
    m_fake.AttachClickEntity("cm_check", "co_positions_check");
    m_lock->AdjustHotspots(spots);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].assetId, "mg_stonewheels_startbutton");
    EXPECT_EQ(spots[0].interactionMode, "use");
    EXPECT_FLOAT_EQ(spots[0].x, 0.5f);
    EXPECT_FLOAT_EQ(spots[0].y, 0.8f);

    // The press plays "in"; an animation that cannot play checks at once (2), a replaced one does not (1).
    Play("L1 T");
    m_calls.clear();
    // The fake's key is the item and the animation, joined by a blank. The attempt is still
    // recorded, and the owner's event follows it without any E step.
    m_fake.failingAnimations.insert(std::string(cl_MGStoneWheels::CHECK_BUTTON) + " in");
    Play("C");
    EXPECT_EQ(Take(), "sound press | anim ao_mg_check_button in | owner opened");
    m_fake.failingAnimations.clear();
    Play("C");
    // An aborted animation reports too, but must not count as a finished press. The symbols are
    // still 4 1 1 here, so a check would have sent "opened".
    m_fake.EndPatchAnimation(cl_MGStoneWheels::CHECK_BUTTON, IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    EXPECT_EQ(Events(), "");

    // A report after Stop finds nothing to check; Stop ended the press that reported to the lock.
    Play("C");
    m_minigames->StopMinigame();
    EXPECT_TRUE(m_fake.patchPlays.empty());
    // The wheels still show a combination that would open the lock, so the empty events prove that
    // the late report was ignored and not merely without a match.
    m_lock->OnDone(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGStoneWheelsTest, WithoutTheCheckButtonTheCombinationsAreCheckedAtOnce)
{
    // Has to come before the start. There is no E in the steps below, as no animation plays whose
    // end could be waited for.
    m_fake.patchItems.clear();
    Start();
    Play("L1 T C");
    EXPECT_EQ(Events(), "opened");
    Play("C");
    EXPECT_EQ(Events(), "opened opened");
    // Two presses, one warning: the missing button is not complained of at each click.
    EXPECT_EQ(m_world->m_log.Count("have no patch item 'ao_mg_check_button'"), 1) << m_world->m_log.Complaints();
}

TEST_F(MGStoneWheelsTest, AnOwnerThatStopsOrRestartsTheLockInsideItsEventFindsItWhole)
{
    // The owner acts while the lock is still inside the call that sent the event. For "opened"
    // that is the report of the button's animation, so the lock is stopped and started again
    // before its own method returns.
    m_heard->onEvent = [this](const std::string& event) {
        if (event == "exit")
            m_minigames->StopMinigame();
        if (event == "opened")
        {
            m_minigames->StopMinigame();
            m_minigames->StartMinigame("wheels", Owner());
        }
    };
    Start();
    Play("L1 T C E");
    // The restarted lock shows 4 1 1 again, a combination that fits, yet sends nothing more: a
    // check takes a new press.
    EXPECT_EQ(Events(), "opened");
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), m_lock);
    EXPECT_EQ(Symbols(), "4 1 1") << "the restart shows the kept symbols";
    EXPECT_EQ(m_fake.activeBackdrop, "wheels");
    m_calls.clear();
    Play("Esc");
    EXPECT_EQ(Events(), "exit");
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_EQ(m_fake.activeBackdrop, "default");
    // The game is no longer current, but its object lives on and may still get a report or a tick;
    // neither may reach the owner.
    m_lock->OnDone(IActionInitiator::DONE_FINISHED);
    m_lock->Update(0.1f);
    EXPECT_EQ(Events(), "exit");
}

// Wheel 1 is dropped while parsing, for want of symbols. Wheel 2 is kept, and its missing node is
// noticed only at the start, so its symbols can still be turned and stored.
TEST_F(MGStoneWheelsTest, BadDataIsWarnedOfAndTheLockPlaysWithoutIt)
{
    ParseMinigames(R"(<minigame name="wheels" type="stonewheel" turnsound="turn" backdrop="nowhere" shot="none"
        co_check="cm_check">
      <wheel id="1" nodename="wheel1" co_turn_left="cm_w1_left" co_turn_right="cm_w1_right"><symbols/></wheel>
      <wheel id="2" nodename="missing" co_turn_left="cm_w2_left" co_turn_right="cm_w2_right"><symbols>5 6</symbols></wheel>
    </minigame>)");
    EXPECT_EQ(m_world->m_log.Count("'test.vrd' (row 3), element 'wheel' has no symbols"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("have no 'buttonsound'"), 1) << m_world->m_log.Complaints();
    ASSERT_EQ(m_lock->GetWheels().size(), 1u);
    // Separates the warnings of the parse from those of the start, which are counted next.
    m_world->m_log.Clear();
    Start();
    EXPECT_EQ(m_world->m_log.Count("finds no backdrop 'nowhere'"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("finds no camera shot 'none'"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("have no wheel node 'missing'"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_fake.activeBackdrop, "default");
    Play("R2 T");
    EXPECT_EQ(Symbols(), "6");
    Play("stop");
    // Stored under the wheel's id, 2, although it is the only wheel left in the list.
    EXPECT_EQ(m_fake.Lua("return _globals.mg_stonewheels[2].symbol"), "6");
}

TEST_F(MGStoneWheelsTest, TheHelpPatchShowsWhileItsConditionHoldsAndGoesAtStop)
{
    ParseMinigames(R"(<minigame name="wheels" type="stonewheel" turnsound="turn" buttonsound="press"
        backdrop="wheels" shot="wheels" co_check="cm_check">
      <help><patch>hint</patch><condition>return 1, hinted</condition></help>
      <wheel id="1" nodename="wheel1" co_turn_left="cm_w1_left" co_turn_right="cm_w1_right"><symbols>1 2</symbols></wheel>
    </minigame>)");
    // The patch is added after the parse and before the start, so the description may name a patch
    // that does not exist yet. It is hidden first, so the start is what makes it visible later.
    cl_Patch* hint = m_fake.AddPatch("hint");
    hint->Hide();
    Start();
    // "hinted" is still nil, so the condition returns 1 and nil; a number does not count as true
    // here, although Lua itself would take it so.
    EXPECT_FALSE(hint->IsVisible()) << "no bool result: hidden";
    m_minigames->StopMinigame();
    // Set between two runs, so the second start finds 1 and true, and the first bool decides.
    m_fake.Lua("hinted = true");
    Start();
    EXPECT_TRUE(hint->IsVisible());
    m_minigames->StopMinigame();
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}
