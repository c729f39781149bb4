// The focus control on the demo figure: the head's cone and its out-of-range
// rule, the turn speed, the release and its report, the eyes' limits and
// wandering, and the neck held on this puppet only (its skeleton's tracks
// stay, a second figure keeps its neck animation).
#include "FigureControlsFixture.h"

#include "graphics/puppet/Constraint.h"
#include "graphics/puppet/ConstraintEx.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/ManualBone.h"
#include "graphics/puppet/PuppetAnimWeight.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
/** Where the figure's head bone stands at rest. */
const Ogre::Vector3 kHead(0.0f, 156.0f, 0.0f);

/** A point 5 m from the head, turned by the angles (degrees) to the figure's left and up. */
Ogre::Vector3 Around(float left, float up = 0.0f)
{
    // The pitch angle is negated because a positive turn about +X carries +Z downwards. The point
    // starts straight ahead on +Z and is pitched first, then turned about Y, so Around(90) lies at
    // the head plus (500, 0, 0): the figure's left is +X and a unit is a centimetre.
    const Ogre::Quaternion turn = Ogre::Quaternion(Ogre::Degree(left), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Degree(-up), Ogre::Vector3::UNIT_X);
    return kHead + turn * Ogre::Vector3(0.0f, 0.0f, 500.0f);
}

// The size of a rotation without its direction, from 0 to 180 degrees; a turn by -50 degrees gives
// 50.
float Degrees(const Ogre::Quaternion& q)
{
    // q and -q are the same rotation, hence the absolute value. The min keeps a w slightly above 1
    // from rounding out of acos, which would return NaN. For w = 0.5 the result is 120 degrees.
    return Ogre::Math::RadiansToDegrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))));
}

// The factory that MakeFigure gets to build the controls of a description. It knows a single
// element name and answers null for others.
cl_PuppetControl* MakeFocus(const Ogre::String& kind)
{
    return kind == "focusctrl" ? new cl_FocusTargetControl() : nullptr;
}

// None of the three bones has a constraint here, so the head may be sent to angles that the demo
// description's cone would refuse. The head bone is named by the element's text, the eyes by an
// attribute; both forms are accepted.
const char* kUnlimited = R"(<controls><focusctrl name="focus">
    <headbone>head</headbone><lefteyebone boneref="eye_l"/><righteyebone boneref="eye_r"/>
  </focusctrl></controls>)";
} // namespace

class FocusTargetControlTest : public FigureControlsTest
{
protected:
    // The cast is unchecked: the figure has to be built with MakeFocus and a description whose
    // control is named "focus".
    cl_FocusTargetControl* Focus(cl_ControlledPuppet* figure)
    {
        return static_cast<cl_FocusTargetControl*>(figure->GetControl("focus"));
    }
    // Looks on the figure's own skeleton instance, not on a slave's. Ogre throws for an unknown
    // name, so a misspelt bone ends the test instead of giving null.
    Ogre::Bone* Bone(cl_ControlledPuppet* figure, const char* name)
    {
        return figure->GetSkeleton()->getBone(name);
    }
    /** The neck's turn away from its rest, degrees. */
    float NeckDegrees(cl_ControlledPuppet* figure)
    {
        // The control aims the head by turning the head bone's parent, so the neck is where the
        // turn can be measured.
        Ogre::Bone* neck = Bone(figure, "neck");
        return Degrees(neck->getInitialOrientation().Inverse() * neck->getOrientation());
    }
    /** The eye's turn away from its rest in the head's frame. */
    Ogre::Quaternion EyeTurn(cl_ControlledPuppet* figure, const char* eye)
    {
        Ogre::Bone* bone = Bone(figure, eye);
        // With the inverse rest on the right the difference is expressed in the parent's axes,
        // which are the axes the eye limits refer to. The other order would give it in the eye's
        // own axes.
        return bone->getOrientation() * bone->getInitialOrientation().Inverse();
    }
    // Reads the state back through the XML the control writes. The tests meet three values:
    // "false" without a target, "trying" with a target not yet reached, and "true" once focused.
    std::string Status(cl_ControlledPuppet* figure)
    {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("control");
        Focus(figure)->WriteStatus(element);
        return XmlAttribute(element, "focused");
    }
};

// Checks the values read from the fixture's default description, which the later tests rely on
// when they calculate with a cone of 45 degrees.
TEST_F(FocusTargetControlTest, TheDemoDescriptionGivesTheHeadACone)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    ASSERT_NE(focus->GetHeadBone(), nullptr);
    EXPECT_EQ(focus->GetHeadBone()->GetBoneName(), "head");
    // The getter returns the common base, so the cast also proves which kind of constraint the
    // element produced: a cone for the head, separate axis limits for the eyes.
    auto* cone = dynamic_cast<const cl_FocusTargetControl::cl_Constraint*>(focus->GetHeadConstraint());
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->GetMaxAngle(), 45.0f);
    auto* limits = dynamic_cast<const cl_FocusTargetControl::cl_ConstraintEx*>(focus->GetLeftEyeConstraint());
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->GetRight(), 20.0f);
    EXPECT_EQ(limits->GetUp(), 30.0f);
    EXPECT_NE(focus->GetRightEyeConstraint(), nullptr);
    EXPECT_EQ(m_log.Complaints(), "");
    EXPECT_EQ(Status(figure), "false");
}

TEST_F(FocusTargetControlTest, FarOutsideTheConeTheHeadRestsAndTheEyesLookStraight)
{
    // The cone is stretched by a factor that depends on the situation. Beyond 45 x 1.75 = 78.75
    // degrees the target counts as out of range and the head's goal becomes its rest.
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(100.0f));
    Frames(figure, 10, 0.1f);
    EXPECT_TRUE(focus->IsActive());
    EXPECT_TRUE(focus->IsTargetOutOfRange()) << "100 > 45 x 1.75";
    EXPECT_EQ(focus->GetRemainingHeadAngle(), 0.0f);
    // The comparison is exact on purpose: the bones must hold their rest orientation itself, not
    // something close to it.
    for (const char* bone : {"neck", "eye_l", "eye_r"})
        EXPECT_EQ(Bone(figure, bone)->getOrientation(), Bone(figure, bone)->getInitialOrientation()) << bone;
    // Out of range does not mean released. The target is kept, so the control goes on trying and
    // can pick it up when it moves.
    EXPECT_EQ(Status(figure), "trying");
    // Back within 1.75 times the cone, the head turns again.
    focus->SetTargetPoint(Around(70.0f));
    // One short frame is enough to see the decision change, since 70 is below 78.75, and too short
    // for the head to arrive.
    Frames(figure, 1, 0.01f);
    EXPECT_FALSE(focus->IsTargetOutOfRange());
    EXPECT_GT(focus->GetRemainingHeadAngle(), 0.0f);
}

TEST_F(FocusTargetControlTest, FromRestTheConeAllowsOnePointTwoTimesThenOnePointFour)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(60.0f));
    // A frame of a whole second lets the head cover its allowed way in a single step, so what
    // stops it is the cone and not the turn speed.
    Frames(figure, 1, 1.0f);
    EXPECT_NEAR(NeckDegrees(figure), 54.0f, 0.01f) << "45 x 1.2 while the head was at rest";
    // The remaining angle is the one found at the start of the frame, before the head moves. That
    // is why it still reads 54 although the neck has just covered those 54 degrees.
    EXPECT_NEAR(Ogre::Math::RadiansToDegrees(focus->GetRemainingHeadAngle()), 54.0f, 0.01f);
    EXPECT_FALSE(focus->IsFocused()) << "6 degrees off";
    // The head is no longer at rest, so this frame uses the wider factor 1.4 and the last 6
    // degrees become reachable.
    Frames(figure, 1, 1.0f);
    EXPECT_NEAR(NeckDegrees(figure), 60.0f, 0.01f) << "below 45 x 1.4 = 63";
    EXPECT_TRUE(focus->IsFocused());
    EXPECT_EQ(Status(figure), "true");
}

TEST_F(FocusTargetControlTest, TheHeadIsFocusedBelowFiveDegreesFromTheTarget)
{
    // From rest the cone lets the head reach 54 degrees: targets a little beyond stay a few degrees off.
    const std::pair<float, bool> cases[] = {{54.0f, true}, {58.9f, true}, {59.1f, false}, {62.0f, false}};
    for (const auto& c : cases)
    {
        // A new figure for each target, because the factor 1.2 applies to a head at rest. A reused
        // figure would start with the wider limit.
        cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
        cl_FocusTargetControl* focus = Focus(figure);
        focus->SetTarget(Around(c.first));
        // Exactly one frame: a second would allow 63 degrees, and all four targets would be
        // reached.
        Frames(figure, 1, 1.0f);
        ASSERT_NEAR(NeckDegrees(figure), 54.0f, 0.01f) << c.first;
        // The head stops at 54, so 58.9 leaves 4.9 degrees and counts as focused, while 59.1
        // leaves 5.1 and does not.
        EXPECT_EQ(focus->IsFocused(), c.second) << c.first;
        EXPECT_EQ(Status(figure), c.second ? "true" : "trying") << c.first;
    }
}

TEST_F(FocusTargetControlTest, TheHeadTurnsFasterTheMoreItHasToGo)
{
    // Degrees to go and the expected speed in degrees per second. The values lie on a line that
    // starts at 45 and gains 155 / 90 per degree, flat at 200 from 90 degrees on: for 9 degrees 45
    // + 15.5 = 60.5, for 45 degrees 45 + 77.5 = 122.5.
    const std::pair<float, float> cases[] = {{9.0f, 60.5f}, {45.0f, 122.5f}, {90.0f, 200.0f}, {120.0f, 200.0f}};
    for (const auto& c : cases)
    {
        // The demo cone would put 90 and 120 degrees out of range and the head would not turn at
        // all, so this figure has no limits.
        cl_ControlledPuppet* figure = MakeFigure(MakeFocus, kUnlimited);
        cl_FocusTargetControl* focus = Focus(figure);
        focus->SetTarget(Around(c.first));
        // In a hundredth of a second the neck covers a hundredth of the speed, such as 0.605
        // degrees at 60.5, so none of the cases arrives and cuts its step short.
        Frames(figure, 1, 0.01f);
        EXPECT_NEAR(focus->GetHeadTurnSpeed(), c.second, 0.05f) << c.first << " degrees to go";
        EXPECT_NEAR(NeckDegrees(figure), c.second * 0.01f, 0.01f) << c.first << " degrees to go";
    }
}

TEST_F(FocusTargetControlTest, AfterTheReleaseTheControlReportsOnlyOnceTheHeadIsExactlyAtRest)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(30.0f, 10.0f));
    // One second in small steps, enough to bring the head onto the target before it is released.
    Frames(figure, 20, 0.05f);
    ASSERT_TRUE(focus->IsFocused());
    // Set before the release so that the way back is reported to the listener, which records each
    // report as the control's name and a code.
    focus->SetListenerWaiting(true);
    focus->ReleaseTarget();
    EXPECT_EQ(focus->GetTargetPoint(), Ogre::Vector3::ZERO);
    int frames = 0;
    // The frame limit keeps a head that fails to come back from hanging the test; the check after
    // the loop then fails.
    while (focus->IsActive() && frames < 100)
    {
        // Emptied before each frame, so the calls seen below belong to this frame alone.
        m_listener.calls.clear();
        Frames(figure, 1, 0.02f);
        ++frames;
        const bool finished = !m_listener.calls.empty() && m_listener.calls.front() == "focus 1";
        // Tests both directions: code 1 must not come while the head still has a way to go, and
        // must not be missing in the frame that finds it at rest.
        EXPECT_EQ(finished, focus->GetRemainingHeadAngle() == 0.0f) << "frame " << frames;
    }
    EXPECT_FALSE(focus->IsActive());
    EXPECT_GT(frames, 5) << "the head comes back at its own speed";
    // The list was emptied before the last frame, so both codes came in that one frame and in this
    // order: first the head's return, then the end of the control's activity.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"focus 1", "focus 5"}));
    EXPECT_EQ(Bone(figure, "neck")->getOrientation(), Bone(figure, "neck")->getInitialOrientation());
    EXPECT_TRUE(Bone(figure, "neck")->isManuallyControlled()) << "the neck stays held";
    EXPECT_FALSE(Bone(figure, "eye_l")->isManuallyControlled()) << "the eyes go back to animation";
}

TEST_F(FocusTargetControlTest, AnInterruptionDropsTheTargetWithCodeFour)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(30.0f));
    Frames(figure, 5, 0.05f);
    // Drops what the approach to the target may have reported, so that the list below holds the
    // interruption's report alone.
    m_listener.calls.clear();
    focus->SetListenerWaiting(true);
    // The request just sets a mark. The target is dropped and the report sent in the next frame's
    // update.
    focus->SetDeactivationRequested(true);
    Frames(figure, 1, 0.05f);
    EXPECT_FALSE(focus->HasTarget());
    // Code 5 must not appear here yet, since the control stays active until the head is back at
    // rest.
    EXPECT_EQ(m_listener.calls, std::vector<std::string>{"focus 4"});
    EXPECT_TRUE(focus->IsActive()) << "the head still has to come back";
}

TEST_F(FocusTargetControlTest, TheEyesKeepTheirLimitsWhileTheHeadCatchesUp)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    // The figure is kept between targets, so the eyes also have to swing from one side to the
    // other and from up to down.
    const std::pair<float, float> targets[] = {{40.0f, 0.0f}, {-40.0f, 0.0f}, {0.0f, 35.0f}, {0.0f, -35.0f},
                                               {30.0f, 30.0f}};
    for (const auto& target : targets)
    {
        focus->SetTarget(Around(target.first, target.second));
        // In this short frame the head moves by about a degree, since its speed is below 200
        // degrees per second. The eyes take up the rest at once and run into their limits.
        Frames(figure, 1, 0.01f);
        for (const char* eye : {"eye_l", "eye_r"})
        {
            // A limited turn is a turn about the head's x (at most 20 degrees) times one about its y (30).
            const Ogre::Quaternion turn = EyeTurn(figure, eye);
            EXPECT_GT(Degrees(turn), 10.0f) << eye << " leads the head";
            // A turn about y leaves the y axis in place, so the pitch read from that axis is
            // exactly the x part of the product. Taking it out leaves the y part, and any roll
            // would show up in what remains.
            const Ogre::Radian aboutX = turn.getPitch(true);
            const Ogre::Quaternion rest = Ogre::Quaternion(aboutX, Ogre::Vector3::UNIT_X).Inverse() * turn;
            EXPECT_LE(std::fabs(aboutX.valueDegrees()), 20.0f + 1e-3f) << eye;
            EXPECT_LE(std::fabs(rest.getYaw(true).valueDegrees()), 30.0f + 1e-3f) << eye;
            EXPECT_NEAR(rest.getRoll(true).valueDegrees(), 0.0f, 1e-3f) << eye << ": no roll";
        }
    }
}

TEST_F(FocusTargetControlTest, TheEyesWanderAtSeededIntervalsAndStayStillWithoutAmplitude)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(10.0f));
    // Two seconds, so that the head is on the target and a later change of the eyes can come from
    // the wandering alone.
    Frames(figure, 40, 0.05f);
    ASSERT_TRUE(focus->IsFocused());
    // Amplitude 0: the eyes fix the target without a move.
    const Ogre::Quaternion still = Bone(figure, "eye_l")->getOrientation();
    for (int frame = 0; frame < 40; ++frame)
    {
        Frames(figure, 1, 0.05f);
        EXPECT_TRUE(Bone(figure, "eye_l")->getOrientation().equals(still, Ogre::Degree(1e-3f))) << frame;
    }
    // With an amplitude the intervals follow the shared draws: (0..99) / 200 + 0.3 seconds.
    focus->SetEyeJitterAmplitude(2.0f);
    // Two amplitudes are in play; the bound on the widest move at the end follows the larger one,
    // 4 degrees.
    focus->SetSecondJitterAmplitude(4.0f);
    // The control draws from the shared generator. Seeding it and a private one alike lets the
    // test predict each draw, as long as both are used in the same order.
    cl_Random15::Shared().Seed(5);
    cl_Random15 expected(5);
    std::vector<float> intervals;
    float widest = 0.0f;
    for (int frame = 0; frame < 400; ++frame)
    {
        Frames(figure, 1, 0.01f);
        // A new point to wander to starts the timer again in the frame's step.
        if (focus->GetJitterTimer() == 0.0f)
        {
            // A timer at zero marks the frame in which a new interval was drawn. A remainder of
            // 50, for example, gives 50 / 200 + 0.3 = 0.55 seconds.
            intervals.push_back(focus->GetJitterInterval());
            EXPECT_FLOAT_EQ(intervals.back(), static_cast<float>(expected.Next() % 100) / 200.0f + 0.3f);
            // The control takes a unit draw with each new point as well. Without discarding it
            // here the two generators would be out of step from the second interval on.
            expected.NextUnit();
        }
        widest = std::max(widest, Degrees(still.Inverse() * Bone(figure, "eye_l")->getOrientation()));
    }
    // The 400 frames last 4 seconds and an interval is at most 99 / 200 + 0.3 = 0.795 seconds, so
    // at least four of them must have started.
    ASSERT_GE(intervals.size(), 4u);
    for (float interval : intervals)
    {
        EXPECT_GE(interval, 0.3f);
        EXPECT_LE(interval, 0.795f);
    }
    EXPECT_GT(widest, 1.0f) << "the eyes move";
    // Half a degree above the amplitude leaves room for rounding and for the eye's own small
    // offset.
    EXPECT_LT(widest, 4.5f) << "by the larger amplitude at most";
}

TEST_F(FocusTargetControlTest, TheHeldNeckStaysWhileASecondFigureOfTheSkeletonAnimatesItsNeck)
{
    cl_ControlledPuppet* held = MakeFigure(MakeFocus);
    cl_ControlledPuppet* other = MakeFigure(MakeFocus);
    // The premise of the test: both figures share one skeleton resource, so removing the neck's
    // track from it to hold one neck would also stop the other's.
    ASSERT_EQ(held->GetMainEntity()->getMesh()->getSkeleton(), other->GetMainEntity()->getMesh()->getSkeleton());
    Focus(held)->SetTarget(Around(30.0f));
    Frames(held, 20, 0.05f);
    // Kept to compare exactly after the animation has been applied; even a small contribution from
    // the animation would show.
    const Ogre::Quaternion aimed = Bone(held, "neck")->getOrientation();
    ASSERT_NEAR(NeckDegrees(held), 30.0f, 0.01f);
    // Both look around (the neck turns by 35 degrees at one second), as Ogre applies it before drawing.
    for (cl_ControlledPuppet* figure : {held, other})
    {
        figure->ResolveAnimPath("skeletal/idle/idle")->SetWeight(0.0f, 0.0f);
        figure->ResolveAnimPath("skeletal/idle/idle_look")->SetWeight(1.0f, 0.0f);
    }
    // Ten frames of a tenth bring the look-around animation to the second at which its neck turn
    // is largest for this check.
    Frames(other, 10, 0.1f);
    Frames(held, 10, 0.1f);
    for (cl_ControlledPuppet* figure : {held, other})
        figure->GetSkeleton()->setAnimationState(*figure->GetMainEntity()->getAllAnimationStates());
    EXPECT_GT(NeckDegrees(other), 30.0f) << "the other figure's neck follows its animation";
    EXPECT_EQ(Bone(held, "neck")->getOrientation(), aimed) << "the held neck stays put";
    // Looks at the shared resource itself, since a removed track could go unnoticed in the pose of
    // the held figure.
    Ogre::Animation* look = held->GetMainEntity()->getMesh()->getSkeleton()->getAnimation("idle_look");
    EXPECT_TRUE(look->hasNodeTrack(Bone(held, "neck")->getHandle())) << "the skeleton keeps its tracks";
    // Let go (a new description without a head): the neck is animated again.
    pugi::xml_document document;
    // Reading a description without a head bone into the same control makes it give up the bones
    // it held.
    ParseXml(document, "<focusctrl/>");
    Focus(held)->FromXml(document.document_element());
    // Giving up the neck does not move it. The pose has to be applied again before the animation,
    // still at its one second, can show on it.
    held->GetSkeleton()->setAnimationState(*held->GetMainEntity()->getAllAnimationStates());
    EXPECT_FALSE(Bone(held, "neck")->isManuallyControlled());
    EXPECT_GT(NeckDegrees(held), 30.0f);
}

// Ogre adds animation tracks to a manually controlled bone too, so holding the neck also needs a
// blend mask with a zero at the neck's handle in each state of the entity.
TEST_F(FocusTargetControlTest, StatesLinkedWhileTheNeckIsHeldGetItsMaskToo)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    Focus(figure)->SetTarget(Around(20.0f));
    Frames(figure, 2, 0.05f);
    Ogre::AnimationStateSet* states = figure->GetMainEntity()->getAllAnimationStates();
    const size_t neck = Bone(figure, "neck")->getHandle();
    ASSERT_TRUE(states->getAnimationState("idle_look")->hasBlendMask());
    EXPECT_EQ(states->getAnimationState("idle_look")->getBlendMaskEntry(neck), 0.0f);
    // The neighbouring bone keeps its full weight: the mask silences the neck and not the whole
    // state.
    EXPECT_EQ(states->getAnimationState("idle_look")->getBlendMaskEntry(neck + 1), 1.0f);
    // A state that appears later (as a linked skeleton file adds them) is masked in the next update.
    Ogre::Animation* extra = figure->GetMainEntity()->getMesh()->getSkeleton()->createAnimation("focus_extra", 1.0f);
    // Creating an animation on the skeleton does not give the entity a state for it; this refresh
    // adds it to the set, still without the neck's mask.
    figure->GetMainEntity()->refreshAvailableAnimationState();
    Frames(figure, 1, 0.05f);
    ASSERT_TRUE(states->hasAnimationState("focus_extra"));
    EXPECT_EQ(states->getAnimationState("focus_extra")->getBlendMaskEntry(neck), 0.0f);
    // The skeleton is shared with other figures, so the extra animation is taken out again and
    // cannot turn up in their state sets.
    figure->GetMainEntity()->getMesh()->getSkeleton()->removeAnimation(extra->getName());
}

TEST_F(FocusTargetControlTest, AMovedTurnedAndScaledFigureStillLooksAtTheTarget)
{
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus);
    Ogre::SceneNode* node = figure->GetSceneNode();
    node->setPosition(300.0f, 10.0f, -200.0f);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(90.0f), Ogre::Vector3::UNIT_Y)); // faces +x
    node->setScale(0.5f, 0.5f, 0.5f);
    // 20 degrees to the figure's left of its facing and a little up, 1.5 m from its scaled head.
    const Ogre::Vector3 head = Ogre::Vector3(300.0f, 10.0f + 78.0f, -200.0f);
    // The 110 degrees are the node's 90 plus 20 to the figure's left. The height in head follows
    // from the scale: 156 x 0.5 = 78 above the node's 10.
    const Ogre::Vector3 target =
        head + Ogre::Quaternion(Ogre::Degree(110.0f), Ogre::Vector3::UNIT_Y) * Ogre::Vector3(0.0f, 30.0f, 150.0f);
    Focus(figure)->SetTarget(target);
    Frames(figure, 30, 0.05f);
    EXPECT_TRUE(Focus(figure)->IsFocused());
    // Where Ogre itself puts the head once it updates the scene and the skeleton.
    m_scene->getRootSceneNode()->_update(true, false);
    // The derived bone values read below are taken from this update; without it they could still
    // describe an earlier pose.
    figure->GetSkeleton()->_updateTransforms();
    Ogre::SceneNode* parent = figure->GetMainEntity()->getParentSceneNode();
    Ogre::Bone* bone = Bone(figure, "head");
    // Derived bone positions are relative to the entity, so the parent node's full transform,
    // scale included, takes them into the world.
    const Ogre::Vector3 position = parent->_getFullTransform() * bone->_getDerivedPosition();
    const Ogre::Vector3 looking = parent->_getDerivedOrientation() * bone->_getDerivedOrientation() *
                                  Ogre::Vector3::NEGATIVE_UNIT_Z;
    EXPECT_TRUE(position.positionEquals(head, 1.0f)) << position << ": the neck's turn moves the head a little";
    // Measured from where the head really is after the neck's turn, not from its rest position, so
    // an aim calculated from the wrong point would show.
    EXPECT_LT(looking.angleBetween(target - position).valueDegrees(), 1.0f);
}

TEST_F(FocusTargetControlTest, ABoneOfASlaveIsTakenOnTheSlavesSkeleton)
{
    // The slave named here does not exist when the description is read, so the control has to look
    // its bones up later.
    cl_ControlledPuppet* figure = MakeFigure(MakeFocus, R"(<controls><focusctrl name="focus">
        <headbone boneref="head" slave="mask"/><lefteyebone boneref="eye_l" slave="nothing"/>
      </focusctrl></controls>)");
    pugi::xml_document slave;
    ParseXml(slave, R"(<slave meshfile="figure_head.mesh" id="mask" position="" assetref="parent"/>)");
    ASSERT_TRUE(figure->SlaveObjectFromXml(slave.document_element()));
    Ogre::SkeletonInstance* mask = figure->FindSlaveObject("mask")->entity->getSkeleton();
    // The slave has a skeleton instance of its own; otherwise the checks on the two necks below
    // could not differ.
    ASSERT_NE(mask, figure->GetSkeleton());
    cl_FocusTargetControl* focus = Focus(figure);
    focus->SetTarget(Around(30.0f));
    Frames(figure, 20, 0.05f);
    EXPECT_TRUE(mask->getBone("neck")->isManuallyControlled());
    EXPECT_FALSE(Bone(figure, "neck")->isManuallyControlled());
    // Reads the orientation without removing a rest, which relies on the neck's rest being
    // unturned.
    EXPECT_NEAR(Degrees(mask->getBone("neck")->getOrientation()), 30.0f, 0.01f);
    EXPECT_TRUE(focus->IsFocused());
    // A slave that does not exist: the puppet's own skeleton.
    EXPECT_TRUE(Bone(figure, "eye_l")->isManuallyControlled());
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(FocusTargetControlTest, BadBoneElementsGiveNoBoneOrNoConstraint)
{
    // One head bone element and what it must lead to: whether a bone and a constraint object
    // exist, how many constraints are skipped with a warning, and how often a missing bone is
    // reported.
    struct st_Case
    {
        const char* head;
        bool bone;
        bool constraint;
        int warnings;
        int missing;
    };
    // A constraint needs a valid maxangle or all four sides. An element without a name gives no
    // bone. A name the skeleton lacks still gives a bone object, and the lack is reported when the
    // control first needs it.
    const st_Case cases[] = {
        {R"(<headbone/>)", false, false, 0, 0},
        {R"(<headbone boneref="">  </headbone>)", false, false, 0, 0},
        {R"(<headbone>head<constraint maxangle="30"/><constraint left="1" right="1" up="1" down="1"/></headbone>)",
         true, true, 0, 0},
        {R"(<headbone boneref="head"><constraint left="1" right="1" up="1"/></headbone>)", true, false, 1, 0},
        {R"(<headbone boneref="head"><constraint maxangle="wide"/></headbone>)", true, false, 1, 0},
        {R"(<headbone boneref="head"><constraint maxangle="-5"/></headbone>)", true, false, 1, 0},
        {R"(<headbone boneref="head"><constraint/></headbone>)", true, false, 1, 0},
        {R"(<headbone boneref="nose"/>)", true, false, 0, 1},
    };
    for (const st_Case& c : cases)
    {
        m_log.Clear();
        const std::string controls =
            std::string("<controls><focusctrl name=\"focus\">") + c.head + "</focusctrl></controls>";
        cl_ControlledPuppet* figure = MakeFigure(MakeFocus, controls.c_str());
        cl_FocusTargetControl* focus = Focus(figure);
        EXPECT_EQ(focus->GetHeadBone() != nullptr, c.bone) << c.head;
        EXPECT_EQ(focus->GetHeadConstraint() != nullptr, c.constraint) << c.head;
        EXPECT_EQ(m_log.Count("Skipping constraint"), c.warnings) << c.head;
        // Whatever the description, a target never breaks the figure.
        focus->SetTarget(Around(30.0f));
        Frames(figure, 3, 0.1f);
        EXPECT_FALSE(focus->IsFocused() && !c.bone) << c.head;
        // Further frames with the bone still missing: the report must stay at one instead of
        // coming with each update.
        Frames(figure, 3, 0.1f);
        EXPECT_EQ(m_log.Count("Couldn't find the bone 'nose' (or its parent) for the focus control"), c.missing)
            << c.head << ": once";
        // Each warning names the puppet and the element.
        EXPECT_EQ(m_log.Count("(item 'figure"), c.warnings + c.missing) << c.head;
    }
}

TEST(FocusConstraints, TheConeClampsTheAngleAboutTheSameAxis)
{
    const cl_FocusTargetControl::cl_Constraint cone(45.0f);
    // Normalised because Ogre's angle and axis constructor gives a unit quaternion just for a unit
    // axis.
    const Ogre::Vector3 axis = Ogre::Vector3(1.0f, 2.0f, 0.5f).normalisedCopy();
    // The limit is 45 times the scale: 60 degrees is cut to 54 at 1.2 and passes at 1.4, where the
    // limit is 63. The -50 case expects 45 because Degrees drops the sign.
    const struct
    {
        float degrees;
        float scale;
        bool changed;
        float result;
    } cases[] = {{30.0f, 1.0f, false, 30.0f}, {60.0f, 1.0f, true, 45.0f},  {60.0f, 1.2f, true, 54.0f},
                 {60.0f, 1.4f, false, 60.0f}, {100.0f, 1.75f, true, 78.75f}, {-50.0f, 1.0f, true, 45.0f}};
    for (const auto& c : cases)
    {
        Ogre::Quaternion q(Ogre::Degree(c.degrees), axis);
        // Apply works on q in place and returns whether it had to clamp.
        EXPECT_EQ(cone.Apply(q, c.scale), c.changed) << c.degrees << " x " << c.scale;
        EXPECT_NEAR(Degrees(q), c.result, 1e-3f) << c.degrees << " x " << c.scale;
        Ogre::Radian angle;
        Ogre::Vector3 turnedAbout;
        q.ToAngleAxis(angle, turnedAbout);
        // A turn by -50 about an axis is also one by 50 about the opposite axis, so either sign of
        // the axis is accepted.
        EXPECT_NEAR(std::fabs(turnedAbout.dotProduct(axis)), 1.0f, 1e-4f) << c.degrees;
    }
}

TEST(FocusConstraints, TheAxisLimitsClampEachTurnAndDropTheRoll)
{
    const cl_FocusTargetControl::cl_ConstraintEx limits(10.0f, 20.0f, 30.0f, 40.0f); // right, left, up, down
    // Right bounds negative turns about x and left positive ones; up bounds negative turns about y
    // and down positive ones. So x = -15 is cut to -10, but passes at scale 2, where the right
    // limit is 20.
    const struct
    {
        float x;
        float y;
        float scale;
        bool changed;
        float resultX;
        float resultY;
    } cases[] = {
        {5.0f, 5.0f, 1.0f, false, 5.0f, 5.0f},      {-15.0f, 0.0f, 1.0f, true, -10.0f, 0.0f},
        {25.0f, 0.0f, 1.0f, true, 20.0f, 0.0f},     {0.0f, -35.0f, 1.0f, true, 0.0f, -30.0f},
        {0.0f, 45.0f, 1.0f, true, 0.0f, 40.0f},     {-15.0f, 45.0f, 2.0f, false, -15.0f, 45.0f},
        {30.0f, -50.0f, 1.0f, true, 20.0f, -30.0f},
    };
    for (const auto& c : cases)
    {
        // The x turn stands to the left of the y turn, the same order in which the result is
        // rebuilt below; swapping one of them would compare different rotations.
        Ogre::Quaternion q = Ogre::Quaternion(Ogre::Degree(c.x), Ogre::Vector3::UNIT_X) *
                             Ogre::Quaternion(Ogre::Degree(c.y), Ogre::Vector3::UNIT_Y);
        const Ogre::Quaternion before = q;
        EXPECT_EQ(limits.Apply(q, c.scale), c.changed) << c.x << ", " << c.y;
        if (!c.changed)
        {
            // Within the limits the quaternion must come back untouched, so this is an exact
            // comparison and not one with a tolerance.
            EXPECT_EQ(q, before);
            continue;
        }
        const Ogre::Quaternion expected = Ogre::Quaternion(Ogre::Degree(c.resultX), Ogre::Vector3::UNIT_X) *
                                          Ogre::Quaternion(Ogre::Degree(c.resultY), Ogre::Vector3::UNIT_Y);
        EXPECT_TRUE(q.equals(expected, Ogre::Degree(0.01f))) << c.x << ", " << c.y;
        EXPECT_NEAR(q.Norm(), 1.0f, 1e-5f);
    }
}

TEST(FocusLookAt, TheHeadLooksAlongItsMinusZAndTheEyesAlongTheirX)
{
    const Ogre::Vector3 from(10.0f, 20.0f, 30.0f);
    // The first target lies straight along the head's starting direction, and the last almost
    // opposite to the +X that the eye starts with, where a turn is hardest to determine.
    const Ogre::Vector3 targets[] = {{10.0f, 20.0f, 500.0f}, {400.0f, 60.0f, 200.0f}, {-300.0f, -50.0f, 40.0f}};
    const Ogre::Quaternion facing(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Y); // -Z towards +z
    for (const Ogre::Vector3& target : targets)
    {
        const Ogre::Vector3 towards = (target - from).normalisedCopy();
        // The axis correction is what makes the head aim its -Z; with the identity in its place,
        // as for the eye below, the same function aims +X.
        const Ogre::Quaternion head =
            cl_FocusTargetControl::LookAt(from, facing, cl_FocusTargetControl::HeadAxisCorrection(), target);
        EXPECT_TRUE((head * Ogre::Vector3::NEGATIVE_UNIT_Z).positionEquals(towards, 1e-4f)) << target;
        const Ogre::Quaternion eye =
            cl_FocusTargetControl::LookAt(from, Ogre::Quaternion::IDENTITY, Ogre::Quaternion::IDENTITY, target);
        EXPECT_TRUE((eye * Ogre::Vector3::UNIT_X).positionEquals(towards, 1e-4f)) << target;
    }
}
