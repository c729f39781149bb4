// A character with the demo figure's body and controls in the demo market:
// its walks on the market's navigation mesh, turns, examines, scene
// positions and animations, its focus, speech, idle glances, locations and
// saved state, each told to its initiator once started and once ended.
#include "support/DemoCharacter.h"
#include "DemoScenes.h"

#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/SequencePlayer.h"
#include "common/Random15.h"
#include "graphics/SequenceStage.h"
#include "graphics/navmesh/Navmesh.h"
#include "support/RecordingInitiator.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <functional>
#include <set>

using Ogre::Vector3;

namespace
{
// The name the tester is registered under with the character manager. Sequences refer to it as
// well, and it shows up in the log messages the tests count.
const char* const kTester = "characters_tester";

// The fixture starts in the market and gives each test one figure character standing at
// "sp_default", active, with the market's mesh and an emptied log. The fixture owns the character,
// while the manager knows it by a bare pointer, so SetUp and TearDown must register and unregister
// it in a fixed order.
class CharacterActs : public DemoScenesTest
{
protected:
    void SetUp() override
    {
        DemoScenesTest::SetUp();
        StartIn(1);
        // The market's intro walks the (bodiless) player into a talk with the trader; it is left.
        for (int frame = 0; frame < 1800 && !m_game->GetSequencePlayer()->GetQueue(cl_SequencePlayer::FOREGROUND)->empty();
             ++frame)
            m_world->Tick(1.0f / 60.0f);
        // The loop above gives up after 1800 ticks, 30 seconds of game time, so an intro that does
        // not end cannot hang the test. The talk is left before the character is made, so the
        // tests run outside the dialog.
        m_game->GetDialogSystem()->ExitDialog();
        m_navmesh = m_scenes->GetCurrentScene()->GetActiveNavmesh();
        ASSERT_NE(nullptr, m_navmesh);
        m_tester = demo::MakeFigureCharacter(m_ogre, kTester);
        // The manager gets a bare pointer and m_tester keeps the ownership, so this entry has to
        // be replaced before m_tester is reset.
        m_characters->AddCharacter(kTester, m_tester.get());
        m_tester->SetNavmesh(m_navmesh);
        Place("sp_default");
        m_tester->SetActive(true);
        m_tester->Reset();
        // Cleared last, so that the counts in a test cover what the test itself causes and nothing
        // from the set-up.
        m_world->m_log.Clear();
    }
    void TearDown() override
    {
        // The initiators of the test are gone: nobody is told any more.
        m_tester->ClearInitiator();
        // Made inactive while the manager still knows it, before the pointers to it are replaced
        // below.
        m_tester->SetActive(false);
        // The test of the idle glances makes the tester the current character. The game must be
        // given another one before the tester is destroyed, or it would keep a dangling pointer.
        if (m_game->GetCurrentCharacter() == m_tester.get())
            m_game->SetCurrentCharacter("characters_player");
        // The entry is overwritten with the player's character instead of being removed, so the
        // tester's name no longer leads to the object destroyed on the next line.
        m_characters->AddCharacter(kTester, m_characters->FindCharacter("characters_player"));
        // The character goes before the base class tears down the world that it stands in.
        m_tester.reset();
        DemoScenesTest::TearDown();
    }

    cl_Scene* Scene() const { return m_scenes->GetCurrentScene(); }
    Ogre::SceneNode* Node(const char* name) const { return Scene()->GetSceneNode(name); }
    // The position in the world, not relative to the parent node, so it can be compared with other
    // nodes whatever the character hangs on.
    Vector3 Where() const { return m_tester->GetSceneNode()->_getDerivedPosition(); }
    // A failed assertion in a helper returns from the helper alone: the test that called it is
    // marked as failed but runs on.
    void Place(const char* helper) { ASSERT_TRUE(m_tester->SetLocation(Node(helper))) << helper; }
    /** Places the character at the point, facing along the direction. */
    void PlaceAt(const Vector3& point, const Vector3& facing = Vector3::UNIT_Z)
    {
        // Hung on the scene's root with the point as its offset. The rotation is the one that
        // carries +Z, the figure's forward, onto the wanted direction.
        m_tester->SetLocation(Scene()->GetSceneRoot(), point, Vector3::UNIT_Z.getRotationTo(facing));
    }

    /** Ticks the game until the condition holds, at most the seconds of 60 frames a second. */
    bool TickUntil(const std::function<bool()>& condition, float seconds = 30.0f)
    {
        // The condition is asked before each tick, so one that already holds costs no game time.
        // The default of 30 seconds allows 1800 ticks.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !condition(); ++frame)
            m_world->Tick(1.0f / 60.0f);
        // Asked once more, because the last permitted tick may be the one that fulfilled it.
        return condition();
    }
    bool TickUntilDone(const cl_RecordingInitiator& initiator, float seconds = 30.0f)
    {
        // A finished action has made two calls, the start and the end. With ">=" a surplus call
        // ends the wait too, and the test's comparison of the whole list then shows it.
        return TickUntil([&] { return initiator.calls.size() >= 2; }, seconds);
    }
    void Tick(float seconds)
    {
        // The product is cut to whole frames: 0.5 seconds give 30 ticks, and a rest shorter than a
        // frame is dropped.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
            m_world->Tick(1.0f / 60.0f);
    }

    // The full record of an action that succeeded: one start, then one end with code 0. Comparing
    // whole lists also catches a missing start or a second end.
    const std::vector<std::string> kStartedAndDone0{"started", "done 0"};
    // The record of an action that failed or was interrupted. An abort is told differently, with
    // code 3.
    const std::vector<std::string> kStartedAndDone2{"started", "done 2"};

    // Borrowed from the current scene. A test that takes the mesh away from the character uses
    // this pointer to give it back.
    cl_Navmesh* m_navmesh = nullptr;
    std::unique_ptr<cl_Character> m_tester;
};

float FlatDistance(const Vector3& a, const Vector3& b)
{
    // The height is left out, so a difference between the mesh and a node's own height does not
    // count: (0, 9, 0) and (3, 0, 4) are 5 apart.
    return Ogre::Vector2(a.x - b.x, a.z - b.z).length();
}

/** The angle (degrees) between the character's forward and the direction. */
float HeadingError(const Ogre::SceneNode* node, const Vector3& direction)
{
    // The figure looks along its local +Z, which is also what PlaceAt assumes.
    Vector3 forward = node->_getDerivedOrientation() * Vector3::UNIT_Z;
    forward.y = 0.0f;
    Vector3 wanted = direction;
    wanted.y = 0.0f;
    // The angle has no sign and lies between 0 and 180: facing +Z with a direction of (1, 0, 1)
    // gives 45, and so does (-1, 0, 1).
    return forward.angleBetween(wanted).valueDegrees();
}
} // namespace

// ---- Walks -----------------------------------------------------------------------------------------

TEST_F(CharacterActs, AWalkCloserThanTheNodeDistanceEndsAtOnceAndOneAcrossTheMarketArrivesAtThePathsEnd)
{
    cl_RecordingInitiator near, across;
    // The record is compared without a tick in between, so both calls must have been made before
    // WalkToPoint returns.
    m_tester->WalkToPoint(Where() + Vector3(40, 0, 0), &near);
    EXPECT_EQ(kStartedAndDone0, near.calls) << "40 is within the 50 of a walk to a node";

    const Vector3 goal(250, 0, 540); // along the square's south side, running most of the way
    m_tester->WalkToPoint(goal, &across);
    ASSERT_GE(m_tester->GetPath().size(), 2u);
    // The arrival is measured against the path's last point and not against the goal, as the path
    // need not end exactly on the goal. It is copied before the ticks, while the path is sure to
    // be there.
    const Vector3 end = m_tester->GetPath().back().position;
    // In this state the character waits for its turn control. The walk itself belongs to the next
    // state, STATE_MOVE_WALK.
    EXPECT_EQ(cl_Character::STATE_MOVE_TO, m_tester->GetState()) << "it turns towards the path first";
    ASSERT_TRUE(TickUntilDone(across)) << Where() << " state " << m_tester->GetState();
    EXPECT_EQ(kStartedAndDone0, across.calls);
    // Up to 37.5 units short or past is accepted, since a walk to a point does not settle on an
    // exact pose.
    EXPECT_LE(FlatDistance(Where(), end), 1.5f * 25.0f) << Where() << " end " << end;
    EXPECT_EQ(cl_Character::STATE_IDLE, m_tester->GetState());
    EXPECT_EQ("", Complaints());
}

TEST_F(CharacterActs, AMoveWithoutTolerancesEndsExactlyOnTheNodesPoseAndNegativeOnesCountAsNone)
{
    struct st_Case
    {
        // Both cases must give the same result: a negative distance or angle is treated like 0 and
        // must not make the goal unreachable.
        const char* name;
        float distance, angle;
    } cases[] = {{"zero", 0.0f, 0.0f}, {"negative", -5.0f, -10.0f}};
    Ogre::SceneNode* target = Scene()->GetSceneRoot()->createChildSceneNode(Vector3(-400, 0, 300));
    // The yaw gives the node a heading of its own, so the final turn is put to the test and not
    // just the walk.
    target->yaw(Ogre::Degree(70));
    for (const st_Case& c : cases)
    {
        // The case before ended on the target. Without the way back to the spawn point the second
        // move would have nothing to do.
        Place("sp_default");
        cl_RecordingInitiator move;
        m_tester->MoveTo(target, c.distance, c.angle, &move);
        ASSERT_TRUE(TickUntilDone(move)) << c.name << " state " << m_tester->GetState() << " at " << Where();
        EXPECT_EQ(kStartedAndDone0, move.calls) << c.name;
        // A thousandth of a unit, against the 37.5 allowed to a plain walk: without tolerances the
        // character has to take over the node's position and, below, its orientation.
        EXPECT_TRUE(Where().positionEquals(target->_getDerivedPosition(), 1e-3f)) << c.name << " " << Where();
        EXPECT_TRUE(m_tester->GetSceneNode()->_getDerivedOrientation().equals(target->_getDerivedOrientation(),
                                                                              Ogre::Degree(0.01f)))
            << c.name;
    }
    EXPECT_EQ("", Complaints());
}

TEST_F(CharacterActs, AnExamineKeepsItsDistanceOnlyTurnsWithinItAndStopsEarly)
{
    Ogre::SceneNode* fountain = Node("fountain"); // (-350, 0, 500), 361 from the spawn point
    // Within 280 of the target: only a turn.
    PlaceAt(fountain->_getDerivedPosition() + Vector3(-200, 0, 0), Vector3::NEGATIVE_UNIT_Z);
    cl_RecordingInitiator close;
    // The fountain lies 200 away towards +X while the character looks along -Z, so it starts 90
    // degrees off its target.
    m_tester->Examine(fountain, "fountain", 0.0f, &close);
    EXPECT_EQ(cl_Character::STATE_EXAMINE, m_tester->GetState()) << "inside 280: the last turn at once";
    EXPECT_TRUE(m_tester->GetPath().empty());
    ASSERT_TRUE(TickUntilDone(close));
    EXPECT_EQ(kStartedAndDone0, close.calls);
    // Having started at 90 degrees, an error below 40 shows that it did turn. The examine may end
    // before the heading is exact.
    EXPECT_LT(HeadingError(m_tester->GetSceneNode(), fountain->_getDerivedPosition() - Where()), 40.0f);
    // The place is unchanged within one unit: inside the examine distance no step is taken.
    EXPECT_TRUE(Where().positionEquals(fountain->_getDerivedPosition() + Vector3(-200, 0, 0), 1.0f)) << Where();

    // From far away it walks and stops once within 0.8 times the distance.
    PlaceAt(Vector3(600, 0, -500));
    cl_RecordingInitiator far;
    m_tester->Examine(fountain, "fountain", 0.0f, &far);
    // About 1379 units separate (600, -500) from the fountain, far beyond 280, so a path must be
    // there as soon as the call returns.
    EXPECT_FALSE(m_tester->GetPath().empty());
    ASSERT_TRUE(TickUntilDone(far)) << Where();
    EXPECT_EQ(kStartedAndDone0, far.calls);
    const float distance = FlatDistance(Where(), fountain->_getDerivedPosition());
    // 0.8 times 280 is 224, so the stop must fall between 164 and 229 units from the fountain. The
    // upper bound leaves 5 for the test of the distance, the lower one 60 for the way covered
    // while stopping.
    EXPECT_LE(distance, 0.8f * 280.0f + 5.0f) << Where();
    EXPECT_GE(distance, 0.8f * 280.0f - 60.0f) << "it stopped early, not at the fountain: " << Where();
    EXPECT_EQ("", Complaints());
}

TEST_F(CharacterActs, GoingToAnExitEndsAtItsTargetThenWalksOnToTheSpawnPoint)
{
    cl_RecordingInitiator exit;
    m_tester->GoToPosition("ch01_alley", "undefined", &exit);
    ASSERT_TRUE(TickUntilDone(exit)) << Where();
    // The initiator hears the end at the exit's target node already, not at the spawn point behind
    // it.
    EXPECT_EQ(kStartedAndDone0, exit.calls);
    EXPECT_LE(FlatDistance(Where(), Node("sp_ch01_alley_target")->_getDerivedPosition()), 50.0f + 40.0f) << Where();
    // TickUntilDone returns on the tick that brought the end, so the second walk must already be
    // under way here. It reports to nobody, which is why its end is awaited through the state.
    EXPECT_NE(cl_Character::STATE_IDLE, m_tester->GetState()) << "the walk on to the spawn point";
    ASSERT_TRUE(TickUntil([&] { return m_tester->GetState() == cl_Character::STATE_IDLE; }));
    EXPECT_LE(FlatDistance(Where(), Node("sp_ch01_alley")->_getDerivedPosition()), 50.0f + 40.0f) << Where();
    EXPECT_EQ("", Complaints());
}

TEST_F(CharacterActs, BadTargetsAndMissingControlsFailWithTheCharactersWarningAndTheNextClickWorks)
{
    // Built without controls: it can be placed and activated, but has nothing that could walk,
    // turn or play an animation for it.
    auto bodiless = demo::MakeFigureCharacter(m_ogre, "characters_stiff", false);
    bodiless->SetNavmesh(m_navmesh);
    bodiless->SetLocation(Node("sp_default"));
    bodiless->SetActive(true);
    struct st_Case
    {
        const char* name;
        // Each case starts one action that cannot work and passes on the initiator that is to hear
        // of it.
        std::function<void(cl_RecordingInitiator&)> act;
    } cases[] = {
        {"unknown node", [&](cl_RecordingInitiator& i) { m_tester->MoveTo(nullptr, 0.0f, 0.0f, &i); }},
        {"examine of nothing", [&](cl_RecordingInitiator& i) { m_tester->Examine(nullptr, "", 0.0f, &i); }},
        {"no controls", [&](cl_RecordingInitiator& i) { bodiless->WalkToPoint(Vector3(0, 0, 0), &i); }},
        {"no controls to turn", [&](cl_RecordingInitiator& i) { bodiless->TurnTo(Vector3(0, 0, 0), 3.0f, &i); }},
        {"no special control", [&](cl_RecordingInitiator& i) { bodiless->PerformAnimation("skeletal/turn/turn_left", &i); }},
    };
    for (const st_Case& c : cases)
    {
        // Emptied for each case, so that the count of exactly one warning belongs to this case
        // alone.
        m_world->m_log.Clear();
        cl_RecordingInitiator initiator;
        c.act(initiator);
        // No tick has passed: such an action starts and fails within the call. The initiator, a
        // local of the loop, has heard everything before it goes out of scope.
        EXPECT_EQ(kStartedAndDone2, initiator.calls) << c.name;
        EXPECT_NE("", Complaints()) << c.name;
        EXPECT_EQ(1, m_world->m_log.Count("failed to perform action 'unknown'!")) << c.name;
    }
    // Placed by the scene manager it stands at the spawn point; without controls it cannot walk in.
    bodiless->PlaceInScene("", "undefined", true);
    EXPECT_TRUE(bodiless->GetSceneNode()->_getDerivedPosition().positionEquals(
        Node("sp_default")->_getDerivedPosition(), 1e-3f));
    EXPECT_EQ(cl_Character::STATE_IDLE, bodiless->GetState());
    EXPECT_TRUE(bodiless->IsActive());

    // The tester has its controls, so the missing mesh alone makes this walk fail. It is given
    // back afterwards because the last click needs it.
    m_tester->SetNavmesh(nullptr);
    cl_RecordingInitiator noMesh;
    m_tester->WalkToPoint(Vector3(0, 0, 0), &noMesh);
    EXPECT_EQ(kStartedAndDone2, noMesh.calls) << "no navigation mesh";
    m_tester->SetNavmesh(m_navmesh);

    cl_RecordingInitiator click;
    // About 224 units away, well over the 50 that would end the walk at once, so success means a
    // real walk after the failures.
    m_tester->WalkToPoint(Where() + Vector3(200, 0, -100), &click);
    ASSERT_TRUE(TickUntilDone(click));
    EXPECT_EQ(kStartedAndDone0, click.calls) << "the next click walks";
}

TEST_F(CharacterActs, EachStepHearsOnlyTheControlItAwaitsAndFailsOnItsFailureOrInterruption)
{
    cl_PuppetControl* movement = m_tester->GetMovementControl();
    cl_PuppetControl* turn = m_tester->GetTurnControl();
    cl_PuppetControl* special = m_tester->GetSpecialControl();
    // Each row holds a state, the control whose events drive it and another control whose events
    // must leave it alone. Examines, moves and walks to an exit pass through several states, and
    // each of these has its own row.
    const struct
    {
        int state;
        cl_PuppetControl* awaited;
        cl_PuppetControl* other;
    } steps[] = {
        {cl_Character::STATE_EXAMINE_WALK, movement, turn},   {cl_Character::STATE_MOVE_TO, turn, movement},
        {cl_Character::STATE_MOVE_WALK, movement, turn},      {cl_Character::STATE_MOVE_FINAL_TURN, turn, movement},
        {cl_Character::STATE_EXAMINE, turn, special},         {cl_Character::STATE_TURN, turn, movement},
        {cl_Character::STATE_ANIMATION, special, turn},       {cl_Character::STATE_EXAMINE_TURN_FIRST, turn, movement},
        {cl_Character::STATE_GO_TO_TURN_FIRST, turn, special}, {cl_Character::STATE_GO_TO_WALK, movement, turn},
    };
    for (const auto& step : steps)
    {
        // Ten states with two codes each make 20 rounds. A failure and an interruption of the
        // awaited control reach the initiator as the same code, 2.
        for (int code : {IPuppetControlListener::CODE_FAILED, IPuppetControlListener::CODE_INTERRUPTED})
        {
            cl_RecordingInitiator initiator;
            // The character is put straight into the state, so the round depends on the events
            // sent by hand below and not on a walk or turn that has to get there first.
            m_tester->NewAction(&initiator, step.state);
            for (int ignored : {0, 1, 2, 4, 5})
                m_tester->OnControlEvent(step.other, ignored);
            // Not even a start may be passed on from the other control, or the initiator would be
            // told of a step that has not begun.
            EXPECT_TRUE(initiator.calls.empty()) << step.state;
            m_tester->OnControlEvent(step.awaited, IPuppetControlListener::CODE_STARTED);
            EXPECT_EQ(std::vector<std::string>{"started"}, initiator.calls) << step.state;
            m_tester->OnControlEvent(step.awaited, code);
            EXPECT_EQ(kStartedAndDone2, initiator.calls) << step.state << " code " << code;
            // The return to idle also lets the next round begin from the same state.
            EXPECT_EQ(cl_Character::STATE_IDLE, m_tester->GetState());
        }
    }
}

// ---- Animations and scene positions --------------------------------------------------------------

TEST_F(CharacterActs, AnAnimationAtAPositionPlacesTheCharacterAtItsStartAndAFailurePutsItBack)
{
    cl_RecordingInitiator missing;
    m_tester->PlayAnimation("skeletal/turn/turn_left", "nowhere", Vector3::ZERO, Ogre::Quaternion::IDENTITY, &missing);
    // An unknown position is noticed within the call: the action fails without a tick and the log
    // names both the position and the animation.
    EXPECT_EQ(kStartedAndDone2, missing.calls);
    EXPECT_EQ(1, m_world->m_log.Count(
                     "PlayAnimation couldn't find the position 'nowhere' to play animation 'skeletal/turn/turn_left' at!"));

    // Still the spawn point of SetUp, as the failed call has not moved the character. The last
    // part of the test expects to come back here.
    const Vector3 before = Where();
    const Vector3 offset(10, 0, 20);
    cl_RecordingInitiator played;
    m_tester->PlayAnimation("skeletal/turn/turn_left", "fountain", offset, Ogre::Quaternion::IDENTITY, &played);
    // Waits for the start and not for the end, because the place is checked while the animation is
    // running.
    ASSERT_TRUE(TickUntil([&] { return !played.calls.empty(); }));
    EXPECT_TRUE(Where().positionEquals(Node("fountain")->_getDerivedPosition() + offset, 1.0f)) << Where();
    m_tester->AbortAnimation();
    // An abort on request is told as code 3, which lets the initiator tell it from the failure
    // with code 2 below.
    EXPECT_EQ((std::vector<std::string>{"started", "done 3"}), played.calls) << "aborted in state 9";

    cl_RecordingInitiator broken;
    // Back to the spawn point first, since a failure returns the character to where it stood when
    // the animation was requested.
    m_tester->SetLocation(Node("sp_default"));
    m_tester->PlayAnimation("skeletal/turn/turn_left", "fountain", offset, Ogre::Quaternion::IDENTITY, &broken);
    ASSERT_TRUE(TickUntil([&] { return !broken.calls.empty(); }));
    // Stopped at the control and not through AbortAnimation, so the character learns of it as an
    // interruption. That ends the action with code 2 and undoes the move to the fountain.
    m_tester->GetSpecialControl()->StopAnimation(); // the animation is interrupted
    EXPECT_EQ(kStartedAndDone2, broken.calls);
    EXPECT_TRUE(Where().positionEquals(before, 1.0f)) << "back where it stood: " << Where();

    m_tester->AbortAnimation(); // idle: nothing to abort
    EXPECT_EQ(cl_Character::STATE_IDLE, m_tester->GetState());
}

TEST_F(CharacterActs, PlacingInTheSceneHandsOverItsEnvironmentAndWalksInFromTheSpawnPoint)
{
    cl_MovementControl* movement = m_tester->GetMovementControl();
    cl_TurnControl* turn = m_tester->GetTurnControl();
    // Mode and permission are first set to values the market does not have, so the checks below
    // can pass only if PlaceInScene has written them.
    movement->SetSteeringMode(0);
    movement->SetRunningAllowed(false);
    m_tester->PlaceInScene("", "undefined", false);
    EXPECT_EQ(cl_Scene::ENVIRONMENT_OPEN, movement->GetSteeringMode());
    EXPECT_EQ(cl_Scene::ENVIRONMENT_OPEN, turn->GetEnvironmentType());
    EXPECT_TRUE(movement->IsRunningAllowed()) << "the market lets characters run";
    EXPECT_EQ(cl_Character::STATE_IDLE, m_tester->GetState()) << "no walk in";

    // Moved away, so that standing at the spawn point afterwards is the work of PlaceInScene.
    PlaceAt(Vector3(0, 0, 0));
    m_tester->PlaceInScene("ch01_alley", "undefined", true);
    EXPECT_TRUE(Where().positionEquals(Node("sp_ch01_alley")->_getDerivedPosition(), 1e-3f)) << Where();
    // The reverse of GoToPosition: it is set on the spawn point at the exit and walks from there
    // to the exit's target node.
    EXPECT_NE(cl_Character::STATE_IDLE, m_tester->GetState()) << "it walks in";
    ASSERT_TRUE(TickUntil([&] { return m_tester->GetState() == cl_Character::STATE_IDLE; }));
    EXPECT_LE(FlatDistance(Where(), Node("sp_ch01_alley_target")->_getDerivedPosition()), 50.0f + 40.0f);

    // A tight market without running, as the chapter data may bring it.
    pugi::xml_document tight;
    // A copy of the scene's element is edited, so the element the scene holds stays as it is until
    // the copy is parsed.
    tight.append_copy(Scene()->GetElement());
    pugi::xml_node environment = tight.document_element().child("environment");
    XmlSetAttribute(environment, "type", "tight");
    XmlSetAttribute(environment, "running", "false");
    m_scenes->Parse(tight.document_element(), "CHAPTERDATA", false);
    // Asked for again after the parse instead of using m_navmesh, so the character has the mesh
    // the scene holds now.
    m_tester->SetNavmesh(Scene()->GetActiveNavmesh());
    m_tester->PlaceInScene("", "undefined", false);
    EXPECT_EQ(cl_Scene::ENVIRONMENT_TIGHT, movement->GetSteeringMode());
    EXPECT_EQ(cl_Scene::ENVIRONMENT_TIGHT, turn->GetEnvironmentType());
    EXPECT_FALSE(movement->IsRunningAllowed());

    // The alley is narrow.
    m_scenes->SwitchScene("ch01_alley", "default", false, false);
    m_tester->PlaceInScene("ch01_market", "undefined", false);
    EXPECT_EQ(cl_Scene::ENVIRONMENT_NARROW, movement->GetSteeringMode());
    EXPECT_EQ(cl_Scene::ENVIRONMENT_NARROW, turn->GetEnvironmentType());
}

// ---- Focus ---------------------------------------------------------------------------------------

TEST_F(CharacterActs, AFocusEndsWhenTheHeadPointsAtItsTargetOrFailsAfterTwoSeconds)
{
    cl_RecordingInitiator none;
    // The cast picks the overload for scene objects. Without a target there is nothing to turn to,
    // so the focus counts as reached within the call.
    m_tester->FocusOn(static_cast<cl_SceneObject*>(nullptr), false, 40.0f, 0.0f, &none);
    EXPECT_EQ(kStartedAndDone0, none.calls) << "no target: at once";

    PlaceAt(Vector3(0, 0, 0), Vector3::UNIT_Z);
    cl_RecordingInitiator ahead;
    // 60 to the side at 400 ahead is about 8.5 degrees, more than the 5 that count as reached, so
    // the head has to move a little first.
    m_tester->FocusOnPoint(Vector3(60, 160, 400), false, 40.0f, 0.0f, &ahead);
    EXPECT_TRUE(m_tester->IsFocusLocked());
    ASSERT_TRUE(TickUntilDone(ahead, 3.0f));
    EXPECT_EQ(kStartedAndDone0, ahead.calls) << "within 5 degrees";

    cl_RecordingInitiator behind;
    m_tester->FocusOnPoint(Vector3(0, 160, -400), false, 40.0f, 0.0f, &behind);
    // The point lies straight behind, out of the head's reach. After 1.9 seconds the attempt must
    // still be running, and the wait below allows one more second, so the failure has to come
    // between 1.9 and 2.9.
    Tick(1.9f);
    EXPECT_EQ(std::vector<std::string>{"started"}, behind.calls);
    ASSERT_TRUE(TickUntilDone(behind, 1.0f));
    EXPECT_EQ(kStartedAndDone2, behind.calls);
    EXPECT_EQ(1, m_world->m_log.Count("Focus failed!"));

    // Locked: a plain focus request changes nothing and still succeeds.
    const Vector3 locked = m_tester->GetFocusControl()->GetTargetPoint();
    EXPECT_TRUE(m_tester->SetFocusPosition(Vector3(500, 0, 0), 0.0f));
    EXPECT_EQ(locked, m_tester->GetFocusControl()->GetTargetPoint());
    m_tester->ReleaseFocus();
    EXPECT_TRUE(m_tester->SetFocusPosition(Vector3(500, 0, 0), 0.0f));
    EXPECT_EQ(Vector3(500, 0, 0), m_tester->GetFocusControl()->GetTargetPoint());

    // The focus's weight is the eyes' jitter; an eye sweep keeps its own amplitude beside it.
    m_tester->SetEyeSweepAngle(12.0f);
    EXPECT_TRUE(m_tester->SetFocusPosition(Vector3(400, 0, 0), 7.0f));
    // The second argument of SetFocusPosition arrives here as 7, while the 12 of the sweep stays
    // in the other amplitude: neither call may overwrite the other's value.
    EXPECT_EQ(7.0f, m_tester->GetFocusControl()->GetEyeJitterAmplitude());
    EXPECT_EQ(12.0f, m_tester->GetFocusControl()->GetSecondJitterAmplitude());
}

TEST_F(CharacterActs, AFocusStartedWhenTheLastOneEndsRunsToItsOwnEnd)
{
    PlaceAt(Vector3(0, 0, 0), Vector3::UNIT_Z);
    // An initiator that starts the next action from within OnDone, while the character is still
    // busy reporting the end of the last one.
    struct cl_Chaining : cl_RecordingInitiator
    {
        std::function<void()> next;
        void OnDone(int code) override
        {
            // Recorded first, so the end of this focus is on the list before the next one begins.
            cl_RecordingInitiator::OnDone(code);
            // The exchange empties the member before the call, so the follow-up runs once even if
            // OnDone should be entered again meanwhile.
            if (next)
                std::exchange(next, nullptr)();
        }
    } first;
    cl_RecordingInitiator second;
    first.next = [&] { m_tester->FocusOnPoint(Vector3(-60, 160, 400), false, 40.0f, 0.0f, &second); };
    m_tester->FocusOnPoint(Vector3(60, 160, 400), false, 40.0f, 0.0f, &first);
    ASSERT_TRUE(TickUntilDone(first, 3.0f));
    // If the character cleared its focus action after telling the initiator, it would wipe out the
    // one just started, and the second initiator would wait in vain.
    ASSERT_TRUE(TickUntilDone(second, 3.0f)) << "the chained focus is not lost";
    EXPECT_EQ(kStartedAndDone0, first.calls);
    EXPECT_EQ(kStartedAndDone0, second.calls);
}

// ---- Speech and the subtitle's place ---------------------------------------------------------

TEST_F(CharacterActs, SpeechHoldsTheAutoActionsAndTheMouthFollowsTheClampedLevel)
{
    cl_AutoActionControl* action = m_tester->GetAutoActionControl();
    cl_FaceControl* face = m_tester->GetFaceControl();
    // Switched on with the timer at 5, so that both effects of BeginSpeech can be seen: the flag
    // goes off and the timer falls to 0.
    action->SetAuto(true);
    action->SetTimer(5.0f);
    m_tester->BeginSpeech();
    EXPECT_TRUE(face->IsSpeaking());
    EXPECT_FALSE(action->IsAuto());
    EXPECT_EQ(0.0f, action->GetTimer()) << "a running auto timer restarts";
    // Levels outside 0 to 1 are cut to the nearer end: 1.7 becomes 1 and -0.2 becomes 0.
    m_tester->SetMouthOpening(1.7f);
    EXPECT_EQ(1.0f, face->GetLipSyncLevel());
    m_tester->SetMouthOpening(-0.2f);
    EXPECT_EQ(0.0f, face->GetLipSyncLevel());
    action->SetTimer(3.0f);
    m_tester->EndSpeech();
    EXPECT_FALSE(face->IsSpeaking());
    // The flag comes back as it was before the speech. The character has to remember it, since the
    // control itself was switched off meanwhile.
    EXPECT_TRUE(action->IsAuto());
    EXPECT_EQ(0.0f, action->GetTimer()) << "the flag changed back: the timer restarts";
    m_tester->EndSpeech(); // not speaking: nothing
    EXPECT_TRUE(action->IsAuto());

    action->SetAuto(false);
    m_tester->BeginSpeech();
    // With the flag off all along, ending the speech changes nothing. The timer restarts on a
    // change of the flag alone, so the 2 stays.
    action->SetTimer(2.0f);
    m_tester->EndSpeech();
    EXPECT_FALSE(action->IsAuto());
    EXPECT_EQ(2.0f, action->GetTimer()) << "the flag was off before and after";
}

TEST_F(CharacterActs, TheSubtitleStandsOverTheSpeechNodeOrAboveTheHeadInThreeModes)
{
    // Uses the scene's own projection, so the expected values follow the camera and need no fixed
    // screen coordinates.
    auto project = [&](const Vector3& point) {
        Ogre::Vector2 screen;
        Scene()->WorldToScreen(point, true, screen.x, screen.y);
        return screen;
    };
    // Brings the focus node up to date before its position is read and used for the expected
    // place.
    m_tester->UpdateFocusNode();
    const Vector3 head = m_tester->GetFocusNode()->_getDerivedPosition();
    EXPECT_GT(head.y, 100.0f) << "the focus node is the head";
    // The subtitle's anchor is 20 units above the head, added in the world before the projection.
    const Ogre::Vector2 above = project(head + Vector3(0, 20, 0));
    EXPECT_TRUE(m_tester->GetSpeachPosition().positionEquals(above, 1e-4f)) << m_tester->GetSpeachPosition();
    // Mode 1 adds the offset to the projected place. Mode 2, below, takes the two numbers as the
    // screen position itself and ignores the head.
    m_tester->SetSubtitleOffset(1, 0.1f, -0.05f);
    EXPECT_TRUE(m_tester->GetSpeachPosition().positionEquals(above + Ogre::Vector2(0.1f, -0.05f), 1e-4f));
    m_tester->SetSubtitleOffset(2, 0.3f, 0.7f);
    EXPECT_EQ(Ogre::Vector2(0.3f, 0.7f), m_tester->GetSpeachPosition());
    // In mode 0 the offset has no effect: the expected place below is the bare projection of the
    // speech node, without the 20 units that are added over a head.
    m_tester->SetSubtitleOffset(0, 0.1f, 0.3f);
    m_tester->SetSpeechNode("fountain");
    EXPECT_TRUE(m_tester->GetSpeachPosition().positionEquals(project(Node("fountain")->_getDerivedPosition()), 1e-4f));
}

TEST_F(CharacterActs, TheSurfaceIsTheTrianglesOrTheMeshsDefaultAndNoneWithoutAMesh)
{
    EXPECT_EQ(m_navmesh->GetDefaultSurfaceId(), m_tester->GetSurface());
    // Marks the triangles around the character with surface 3. The next check shows that this goes
    // before the mesh's default.
    m_navmesh->SetSurfaceInBox(3, Where(), Vector3(200, 200, 200));
    EXPECT_EQ(3, m_tester->GetSurface());
    m_tester->SetNavmesh(nullptr);
    EXPECT_EQ(0, m_tester->GetSurface());
}

// ---- Idle ------------------------------------------------------------------------------------------

TEST_F(CharacterActs, IdleGlancesFallOnEveryHotSpotButTheGlancerAndTheCamera)
{
    // Only the current character glances about. The next test leaves the tester as it is and gets
    // no glance.
    m_game->SetCurrentCharacter(kTester);
    ASSERT_EQ(m_tester.get(), m_game->GetCurrentCharacter());
    // Glances drawn with seeds 1 to 299: what the head aims at, and how often the camera.
    auto glance = [&](std::vector<Vector3>& aims) {
        int camera = 0;
        for (uint32_t seed = 1; seed < 300; ++seed)
        {
            // Forgets the last glance, so that the state and the target read after the tick come
            // from this seed alone.
            m_tester->Reset();
            cl_Random15::Shared().Seed(seed);
            // Makes a glance due on the next tick, so each of the 299 seeds needs one tick and the
            // outcome depends on the seeded draw.
            m_tester->SetIdleTimer(6.5f);
            m_world->Tick(1.0f / 60.0f);
            // A glance at the camera shows as an examine, one at a hot spot as a target of the
            // focus control. A draw that gives neither is not counted.
            if (m_tester->GetState() == cl_Character::STATE_EXAMINE)
                ++camera;
            else if (m_tester->GetFocusControl()->HasTarget())
                aims.push_back(m_tester->GetFocusControl()->GetTargetPoint());
        }
        return camera;
    };
    auto aimedAt = [](const std::vector<Vector3>& aims, const Vector3& point) {
        return std::count_if(aims.begin(), aims.end(), [&](const Vector3& aim) { return aim.positionEquals(point, 1.0f); });
    };
    auto placeOf = [](const st_HotSpotTarget& spot) {
        // A hot spot is either a scene object, aimed at by its focus node, or a bare node with
        // nothing but its position.
        if (!spot.object)
            return spot.node->_getDerivedPosition();
        spot.object->UpdateFocusNode();
        return spot.object->GetFocusNode()->_getDerivedPosition();
    };

    std::vector<st_HotSpotTarget> spots;
    Scene()->GetHotSpotPositions(spots);
    ASSERT_EQ(3u, spots.size()) << "the trader, the lamp and the chest";
    std::vector<Vector3> aims;
    // A third of 299 draws is about 100, so 60 leaves room for chance. If some 200 glances go to
    // three hot spots, each gets about 66, far above the 15 asked for below.
    EXPECT_GT(glance(aims), 60) << "about a third look at the camera";
    EXPECT_GT(aims.size(), 60u);
    for (const st_HotSpotTarget& spot : spots)
        EXPECT_GT(aimedAt(aims, placeOf(spot)), 15) << spot.assetId << ": each about a third of the hot-spot glances";

    // Standing in for the trader, the glancer is a hot spot of its own: it never looks at itself.
    cl_Character* trader = m_characters->FindCharacter("characters_ch01_trader");
    m_characters->AddCharacter("characters_ch01_trader", m_tester.get());
    // Collected while the tester holds the trader's name, which makes the first hot spot the
    // tester itself. The trader is put back at once and swapped out again for the glances.
    Scene()->GetHotSpotPositions(spots);
    m_characters->AddCharacter("characters_ch01_trader", trader);
    ASSERT_EQ(3u, spots.size());
    ASSERT_EQ(m_tester.get(), spots.front().object);
    m_characters->AddCharacter("characters_ch01_trader", m_tester.get());
    // The lambda only appends, so the aims of the first round must go before the second is
    // counted.
    aims.clear();
    glance(aims);
    // Besides restoring the scene this takes the last bare pointer under the trader's name away,
    // as TearDown replaces the one under the tester's name.
    m_characters->AddCharacter("characters_ch01_trader", trader);
    EXPECT_EQ(0, aimedAt(aims, placeOf(spots.front()))) << "never the glancer itself";
    EXPECT_GT(aimedAt(aims, placeOf(spots[1])), 15);
    EXPECT_GT(aimedAt(aims, placeOf(spots[2])), 15) << "the last target is drawn as often as the others";
}

TEST_F(CharacterActs, WithoutAutoEachGlanceTriggersOneActionButNotWhileSpeaking)
{
    cl_AutoActionControl* action = m_tester->GetAutoActionControl();
    // The test rests on this: with the flag on, actions would not depend on the idle timer set
    // below.
    ASSERT_FALSE(action->IsAuto());
    m_tester->SetIdleTimer(6.5f);
    m_world->Tick(1.0f / 60.0f);
    // Either answer will do, because the control may have begun the action within the same tick.
    EXPECT_TRUE(action->IsTriggered() || action->IsActive()) << "one auto action";
    EXPECT_EQ(0.0f, m_tester->GetIdleTimer());
    // The new interval is taken from the action's trigger time, not drawn for a glance.
    EXPECT_EQ(action->GetTriggerTime(), m_tester->GetIdleInterval()) << "not the player: no glance";

    m_tester->Reset();
    m_tester->BeginSpeech();
    m_world->Tick(1.0f / 60.0f);
    // Well past the 6.5 that brought an action above, so the speech alone can be what holds it
    // back.
    m_tester->SetIdleTimer(8.5f);
    m_world->Tick(1.0f / 60.0f);
    EXPECT_FALSE(action->IsTriggered() || action->IsActive()) << "lip-syncing";
    m_tester->EndSpeech();

    // The timer starts again after an action and after activation.
    m_tester->SetIdleTimer(3.0f);
    m_tester->ActionDone(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(0.0f, m_tester->GetIdleTimer());
    m_tester->SetActive(false);
    // Set while inactive, so the 0 after SetActive(true) shows that activation itself restarts the
    // timer.
    m_tester->SetIdleTimer(3.0f);
    m_tester->SetActive(true);
    EXPECT_EQ(0.0f, m_tester->GetIdleTimer());
    m_world->Tick(0.5f);
    EXPECT_NEAR(0.5f, m_tester->GetIdleTimer(), 1e-4f);
    // While the busy count is above 0 the timer is not merely paused: the 0.5 gathered so far is
    // lost and it is held at 0.
    m_tester->SetBusyCount(1);
    m_world->Tick(0.5f);
    EXPECT_EQ(0.0f, m_tester->GetIdleTimer()) << "held by a sequence";
}

// ---- Locations, status and saves -----------------------------------------------------------------

TEST_F(CharacterActs, LocationsByNameFallBackToTheOffPositionAndTheRememberedPlace)
{
    m_tester->SetCustomOP("fountain");
    PlaceAt(Vector3(100, 0, 100));
    // Remembers scene and place, here (100, 0, 100). The character is then moved on, so a return
    // to it can be noticed.
    m_tester->StoreLocation();
    EXPECT_EQ("ch01_market", m_tester->GetStoredScene());
    PlaceAt(Vector3(300, 0, 0));
    EXPECT_TRUE(m_tester->SetLocation("positions_inactive_pc_ch01_alley"));
    EXPECT_TRUE(Where().positionEquals(Node("fountain")->_getDerivedPosition(), 1e-3f)) << "the off-position first";
    // The call succeeds even for a name that no node has, since the remembered place serves
    // instead.
    EXPECT_TRUE(m_tester->SetLocation("nowhere"));
    EXPECT_TRUE(Where().positionEquals(Vector3(100, 0, 100), 1e-3f)) << "then the remembered place: " << Where();
    EXPECT_TRUE(m_tester->SetLocation("sp_default"));
    EXPECT_TRUE(Where().positionEquals(Node("sp_default")->_getDerivedPosition(), 1e-3f));
    EXPECT_EQ("", Complaints());

    cl_RecordingInitiator walk;
    m_tester->WalkToPoint(Vector3(600, 0, -500), &walk);
    // A move from outside during an action is logged as a warning but carried out all the same.
    m_tester->SetLocation(Node("fountain"));
    EXPECT_EQ(1, m_world->m_log.Count("External call to SetLocation while processing an action!"));
    EXPECT_TRUE(Where().positionEquals(Node("fountain")->_getDerivedPosition(), 1e-3f)) << "yet it moves";
}

TEST_F(CharacterActs, TheStatusNamesTheStateTheCallerAndTheFocus)
{
    pugi::xml_document document;
    m_tester->WriteStatus(document.append_child("character"));
    EXPECT_STREQ("2", document.child("character").child("state").attribute("value").value());
    EXPECT_STREQ("idle", document.child("character").child("state").attribute("cat").value());
    EXPECT_FALSE(document.child("character").child("caller"));

    cl_RecordingInitiator walk;
    m_tester->WalkToPoint(Vector3(600, 0, -500), &walk);
    // The focus runs beside the walk and has no initiator of its own, so the caller in the status
    // must still be that of the walk.
    m_tester->FocusOnPoint(Vector3(1, 2, 3), false, 40.0f, 0.0f, nullptr);
    pugi::xml_document busy;
    m_tester->WriteStatus(busy.append_child("character"));
    pugi::xml_node status = busy.child("character");
    EXPECT_STREQ("performing", status.child("state").attribute("cat").value());
    EXPECT_STREQ("unknown", status.child("caller").attribute("type").value());
    // The scene object's "focus" (its bone) comes first, then the character's.
    const pugi::xml_node focus = status.find_child_by_attribute("focus", "locked", "true");
    EXPECT_STREQ("1 2 3", focus.attribute("target").value());
    // No tick has passed since the focus began, so its time is still 0.
    EXPECT_STREQ("0", focus.attribute("time").value());
}

TEST_F(CharacterActs, TheSaveHoldsThePlaceScaleDistancesAndEveryControlAndLoadsBack)
{
    PlaceAt(Vector3(100, 0, 200));
    m_tester->SetScale(1.5f);
    m_tester->SetCustomOP("fountain");
    pugi::xml_document document;
    pugi::xml_node saved = document.append_child("characters_tester");
    m_tester->SaveState(saved);
    EXPECT_STREQ("280", saved.attribute("exDist").value());
    EXPECT_STREQ("1.5", saved.attribute("scale").value());
    EXPECT_STREQ("100 0 200", saved.attribute("offset").value());
    // PlaceAt hung the character on the scene's root, which is written under this name. The offset
    // above is relative to it.
    EXPECT_STREQ("_game", saved.attribute("parent").value());
    EXPECT_STREQ("ch01_market", saved.attribute("scene").value());
    EXPECT_STREQ("fountain", saved.attribute("customOP").value());
    EXPECT_STREQ("head", saved.child("focus").attribute("bone").value());
    for (const char* control : {"action", "face", "focus", "graph", "idle", "move", "special", "turn"})
        EXPECT_STREQ("true", saved.child("controls").child(control).attribute("enabled").value()) << control;

    // A control whose name no element can carry is left out, with an error naming it.
    m_tester->GetControlledPuppet()->AddControl("bad name", new cl_SpecialAnimationControl);
    // Saved a second time, now with the badly named control. The first save, made before it was
    // added, is the one loaded further down.
    pugi::xml_document second;
    m_tester->SaveState(second.append_child("characters_tester"));
    EXPECT_EQ(1, m_world->m_log.Count("The control 'bad name' of 'characters_tester' has a name no save can hold"));
    pugi::xml_document reread;
    EXPECT_TRUE(ParseXml(reread, XmlToString(second, false)));
    // The text parses again and holds the eight usual controls, so the bad name was left out and
    // did not spoil the rest.
    EXPECT_EQ(8, std::distance(reread.first_child().child("controls").begin(),
                                reread.first_child().child("controls").end()));

    // From here on everything the save holds is changed, so each check after LoadState can pass
    // only through the loaded value.
    m_tester->GetMovementControl()->SetEnabled(false);
    // A control the character does not have: it is logged and skipped, and the other controls
    // still load.
    saved.child("controls").append_child("zz");
    saved.remove_attribute("exDist");
    m_tester->SetScale(1.0f);
    m_tester->SetCustomOP("");
    PlaceAt(Vector3(0, 0, 0));
    m_tester->LoadState(saved);
    EXPECT_TRUE(Where().positionEquals(Vector3(100, 0, 200), 1e-3f)) << Where();
    EXPECT_EQ(1.5f, m_tester->GetSceneNode()->getScale().x);
    EXPECT_EQ("fountain", m_tester->GetCustomOP());
    EXPECT_EQ(280.0f, m_tester->GetExamineDistance()) << "no \"exDist\": 280";
    EXPECT_TRUE(m_tester->GetMovementControl()->IsEnabled());
    EXPECT_EQ(1, m_world->m_log.Count("Control 'zz' not found in."));

    // Unlike the examine distance, a missing scale has no default to return to: the 2 set just
    // before the load must survive it.
    saved.remove_attribute("scale");
    m_tester->SetScale(2.0f);
    m_tester->LoadState(saved);
    EXPECT_EQ(2.0f, m_tester->GetSceneNode()->getScale().x) << "no \"scale\": unchanged";
}

TEST_F(CharacterActs, TheSavedVisualStatesAddThoseOnlyItsControlsKnowInNameOrder)
{
    pugi::xml_document document;
    ParseXml(document, "<visualstates><visualstate name=\"sad\"><emo name=\"smile\" strength=\"0\"/></visualstate>"
                       "</visualstates>");
    cl_VisualStateHolder::LoadVisualStatesFromXml(document.document_element(), m_tester.get());
    pugi::xml_document saved;
    pugi::xml_node states = saved.append_child("visualstates");
    m_tester->SaveVisualStates(states);
    std::vector<std::string> names;
    for (pugi::xml_node vs : states.children("vs"))
        names.push_back(vs.attribute("name").value());
    // The loaded "sad" comes first, although it would sort last. The states known to the controls
    // alone follow it, sorted by name among themselves.
    EXPECT_EQ((std::vector<std::string>{"sad", "default", "nodding"}), names);
}

TEST_F(CharacterActs, ScalingReachesItsTargetOverTheDurationAndAZeroDurationJumps)
{
    m_tester->ScaleTo(2.0f, 1.0f);
    Tick(0.5f);
    // Halfway from 1 to 2 after half the duration. The tolerance of 0.02 covers one tick, which
    // changes the scale by about 0.017.
    EXPECT_NEAR(1.5f, m_tester->GetSceneNode()->getScale().x, 0.02f);
    EXPECT_TRUE(m_tester->IsScaling());
    Tick(0.6f);
    // 1.1 seconds have passed, which would give 2.1 if the scaling ran on. It has to stop exactly
    // at its target.
    EXPECT_EQ(2.0f, m_tester->GetSceneNode()->getScale().x);
    EXPECT_FALSE(m_tester->IsScaling());
    m_tester->ScaleTo(0.5f, 0.0f);
    // Even with no duration the new scale is looked for after a tick, not right after the call.
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(0.5f, m_tester->GetSceneNode()->getScale().x);
}

// ---- Sequence actions on the real character ------------------------------------------------------

TEST_F(CharacterActs, TheWalkingLookingAndFacialActionsOfSequencesEndOnTheCharactersReports)
{
    cl_SequenceStage stage;
    cl_SequencePool& pool = m_world->m_pools.GetSequencePool();
    // The pool keeps a pointer to this local stage, so it is taken away again at the end, before
    // the stage goes out of scope.
    pool.SetStage(&stage);
    cl_SequencePlayer& player = *m_game->GetSequencePlayer();
    // The walking action names its character in another attribute than the other actions do, hence
    // two prefixes for the same name.
    const std::string who = std::string("movingcharacter=\"") + kTester + "\" ";
    const std::string charref = std::string("charref=\"") + kTester + "\" ";
    struct st_Case
    {
        std::string actions;
        std::function<bool()> holds;
        const char* what;
    } cases[] = {
        {"<action type=\"MoveToPositionAction\" id=\"walk\" " + who + "locationref=\"fountain\"/>",
         [&] { return Where().positionEquals(Node("fountain")->_getDerivedPosition(), 1e-3f); },
         "an exact walk ends on the node"},
        {"<action type=\"TurnToAction\" id=\"turn\" " + charref + "targetref=\"sp_default\" turntolerance=\"5\"/>",
         [&] { return HeadingError(m_tester->GetSceneNode(), Node("sp_default")->_getDerivedPosition() - Where()) < 5.5f; },
         "a turn faces the node"},
        {"<action type=\"FocusAction\" id=\"look\" " + charref + "targetref=\"sp_default\"/>",
         [&] { return m_tester->IsFocusLocked() && m_tester->GetFocusControl()->IsFocused(); },
         "a focus ends once the head points at it"},
        {"<action type=\"UnFocusAction\" id=\"away\" " + charref + "/>",
         [&] { return !m_tester->IsFocusLocked() && !m_tester->GetFocusControl()->HasTarget(); }, "unfocused"},
        {"<action type=\"EmotionAction\" id=\"glad\" " + charref + "emotion=\"smile\" strength=\"0.8\"/>",
         [&] { return m_tester->GetFaceControl()->GetCurrentEmotionName() == "smile"; }, "the face smiles"},
        {"<action type=\"EyeSweepAction\" id=\"sweep\" " + charref + "eyesweepangle=\"12\"/>",
         [&] { return m_tester->GetFocusControl()->GetSecondJitterAmplitude() == 12.0f; }, "the eyes sweep"},
    };
    // Keeps each sequence alive beyond its own round, as the player was handed a bare pointer to
    // it.
    std::vector<std::unique_ptr<cl_SequenceAsset>> sequences;
    // The cases build on each other: the turn starts at the fountain where the walk ended, and the
    // last focus is what the unfocus has to undo.
    for (const st_Case& c : cases)
    {
        pugi::xml_document document;
        ASSERT_TRUE(ParseXml(document, "<asset id=\"sequences_test\">" + c.actions + "</asset>"));
        sequences.emplace_back(pool.CreateSequence(document.document_element()));
        player.PlaySequence(sequences.back().get(), cl_SequencePlayer::FOREGROUND, false);
        // The queue empties once the action has ended, so a report the character fails to make
        // shows up here as a wait of 30 seconds.
        ASSERT_TRUE(TickUntil([&] { return player.GetQueue(cl_SequencePlayer::FOREGROUND)->empty(); })) << c.what;
        EXPECT_TRUE(c.holds()) << c.what << " at " << Where();
    }
    EXPECT_EQ("", Complaints());
    pool.SetStage(nullptr);
}
