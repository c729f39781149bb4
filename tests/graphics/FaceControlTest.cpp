// The face control on the demo figure: the blink's shape and the emotion that
// stops it, the mouth while speaking and at lip-sync level 0, emotions for a
// while and for good, what a save keeps of them and the pending one, and the
// three pose and emotion errors.
#include "FigureControlsFixture.h"

#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/PuppetPose.h"

#include <gtest/gtest.h>

namespace
{
// Checks how one control turns blinking, speech and emotions into pose weights on a puppet that
// runs its real update. The fixture builds the figure, then a test sets the control's state, steps
// frames of a chosen length and reads the poses back. Two channels are kept apart throughout:
// blink and mouth movement show in a pose's offset, emotions in its value. Frames of zero length
// apply pending changes without moving any clock, so the expected numbers follow from the later
// steps alone. Loading and error tests feed the control small XML elements and read the captured
// log.
cl_PuppetControl* MakeFace(const Ogre::String& kind)
{
    // Null makes MakeFigure skip the element, so other controls in the description are left off
    // the figure and cannot move its poses.
    return kind == "facectrl" ? new cl_FaceControl() : nullptr;
}
} // namespace

// Gives each test a fresh active figure whose only controls are those MakeFace builds. The two raw
// pointers stay valid until the base TearDown clears m_figures, which owns the figure.
class FaceControlTest : public FigureControlsTest
{
protected:
    void SetUp() override
    {
        FigureControlsTest::SetUp();
        m_figure = MakeFigure(MakeFace);
        // The cast is unchecked. It holds because MakeFace makes nothing but cl_FaceControl.
        m_face = static_cast<cl_FaceControl*>(m_figure->GetControl("face"));
        // One update lets the control be granted before the test body starts, while the zero step
        // leaves blink phase and fades where they were. The qualified name is needed because the
        // two-argument Frames below hides the inherited one.
        FigureControlsTest::Frames(m_figure, 1, 0.0f);
    }
    st_PuppetPose* Pose(const char* name) const { return m_figure->GetPose(name); }
    void Frames(int count, float dt) { FigureControlsTest::Frames(m_figure, count, dt); }

    cl_ControlledPuppet* m_figure = nullptr;
    cl_FaceControl* m_face = nullptr;
};

TEST_F(FaceControlTest, TheDemoDescriptionFindsEveryPoseAndTheControlIsActiveWhileEnabled)
{
    EXPECT_EQ(m_log.Complaints(), "");
    EXPECT_EQ(m_face->GetLeftEyePose(), Pose("eye_l_closed"));
    EXPECT_EQ(m_face->GetRightEyePose(), Pose("eye_r_closed"));
    EXPECT_NE(m_face->GetNarrowPose(), nullptr);
    EXPECT_NE(m_face->GetVowelPose(), nullptr);
    EXPECT_NE(m_face->GetWidePose(), nullptr);
    EXPECT_EQ(m_face->GetBlinkFrequency(), 0.4f);
    // Asserted rather than expected, since the at() calls that follow would throw on a missing
    // key.
    ASSERT_EQ(m_face->GetEmotions().count("smile"), 1u);
    EXPECT_EQ(m_face->GetEmotions().at("smile").autoMouth, 0.6f);
    EXPECT_EQ(m_face->GetEmotions().at("sleepy").autoEyes, 0.0f);
    EXPECT_TRUE(m_face->IsActive());
}

// The lids do not move together: at phase 0 the left is already a quarter closed while the right
// is still open. Both are shut at 0.2 and open again by 0.5. Negative phases are the wait between
// blinks, and the rest of the phase up to 1 and beyond leaves the eyes open.
TEST_F(FaceControlTest, TheBlinkClosesBothEyesAroundAFifthOfItsPhase)
{
    const struct
    {
        float phase;
        float left;
        float right;
    } cases[] = {{-0.5f, 0.0f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.1f, 0.75f, 0.67f}, {0.2f, 1.0f, 1.0f},
                 {0.35f, 0.5f, 0.665f}, {0.5f, 0.0f, 0.0f}, {1.05f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        const std::pair<float, float> offsets = cl_FaceControl::BlinkOffsets(c.phase);
        EXPECT_NEAR(offsets.first, c.left, 1e-4f) << c.phase;
        EXPECT_NEAR(offsets.second, c.right, 1e-4f) << c.phase;
    }
    // On the figure: the phase moves by the step times the speed, and the offsets follow.
    m_face->SetBlinkPhase(0.1f);
    // At the demo's speed of 1 the phase goes from 0.1 to 0.1 + 0.1 * 1 = 0.2, the fully closed
    // point of the table.
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(m_face->GetBlinkPhase(), 0.2f);
    EXPECT_FLOAT_EQ(Pose("eye_l_closed")->offset, 1.0f);
    EXPECT_FLOAT_EQ(Pose("eye_r_closed")->offset, 1.0f);
    // Three more steps bring the phase to 0.5, where both lids are open again.
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(Pose("eye_l_closed")->offset, 0.0f);
    EXPECT_FLOAT_EQ(Pose("eye_r_closed")->offset, 0.0f);
}

TEST_F(FaceControlTest, AfterABlinkTheEyesStayOpenForWholeDrawnPeriods)
{
    // The fixture seeded the shared generator with 11 before building the figure, so it is seeded
    // anew here. The private generator with the same seed then predicts each draw, which works
    // only while nothing else in a frame takes a number from the shared one.
    cl_Random15::Shared().Seed(3);
    cl_Random15 expected(3);
    m_face->SetBlinkPhase(1.05f);
    for (int blink = 0; blink < 6; ++blink)
    {
        Frames(1, 0.1f);
        // One draw per finished blink gives 0 to 3 periods of 1 / 0.4 = 2.5. A draw of 2, for
        // example, sets the phase to -5, which at speed 1 is five seconds of open eyes.
        const int periods = expected.Next() % 4;
        EXPECT_FLOAT_EQ(m_face->GetBlinkPhase(), -periods * 1.0f / 0.4f) << blink;
        // Puts the phase past the end again, so the next frame draws at once instead of waiting
        // out the pause.
        m_face->SetBlinkPhase(1.05f);
    }
}

TEST_F(FaceControlTest, AnEmotionThatClosesAnEyeStopsTheBlinking)
{
    const Ogre::String sleepy = "<controls><facectrl name=\"face\"><eyes left=\"eye_l_closed\" "
                                "right=\"eye_r_closed\" speed=\"1\" frequency=\"1\"/><emotions>"
                                "<emotion name=\"wink\"><pose name=\"eye_l_closed\" weight=\"0.3\"/></emotion>"
                                "<emotion name=\"hint\"><pose name=\"eye_l_closed\" weight=\"0.05\"/></emotion>"
                                "</emotions></facectrl></controls>";
    pugi::xml_document document;
    ParseXml(document, sleepy);
    // Loading again replaces the demo's emotions and blink settings. Speed 1 keeps the phase
    // arithmetic simple.
    ASSERT_TRUE(m_face->FromXml(XmlFirstElement(document.document_element())));
    // The weight on the eye pose decides: 0.3 holds back the blink, 0.05 is too slight to. The
    // wink names only the left eye, yet both lids must stop.
    const std::pair<const char*, float> cases[] = {{"wink", 0.0f}, {"hint", 1.0f}};
    for (const auto& c : cases)
    {
        // Zero fade times make the change immediate, so the wink's weight is gone when the hint is
        // tried.
        ASSERT_TRUE(m_face->ActivateEmotionTemporary(c.first, -1.0f, 1.0f, 0.0f, 0.0f));
        m_face->SetBlinkPhase(0.1f);
        Frames(1, 0.1f);
        EXPECT_FLOAT_EQ(Pose("eye_l_closed")->offset, c.second) << c.first;
        EXPECT_FLOAT_EQ(Pose("eye_r_closed")->offset, c.second) << c.first;
    }
}

// The sum of the three mouth offsets is the opening times the lip-sync level, times the emotion's
// autoMouth when one is active. The opening ramps over a second and runs on even at level 0, which
// is why the mouth is fully open by the time the level rises.
TEST_F(FaceControlTest, TheMouthMovesWithTheLipSyncLevelAndNotAtZero)
{
    st_PuppetPose* mouth[] = {Pose("narrow"), Pose("vowel"), Pose("wide")};
    m_face->SetSpeaking(true);
    m_face->SetLipSyncLevel(0.0f);
    for (int frame = 0; frame < 20; ++frame)
    {
        Frames(1, 0.05f);
        for (st_PuppetPose* pose : mouth)
            EXPECT_EQ(pose->offset, 0.0f) << frame;
    }
    EXPECT_FLOAT_EQ(m_face->GetMouthOpening(), 1.0f) << "open after a second of speech";
    m_face->SetLipSyncLevel(2.0f);
    EXPECT_EQ(m_face->GetLipSyncLevel(), 1.0f) << "clamped";
    m_face->SetLipSyncLevel(0.8f);
    float moved = 0.0f;
    float previous = 0.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        Frames(1, 0.05f);
        EXPECT_NEAR(mouth[0]->offset + mouth[1]->offset + mouth[2]->offset, 0.8f, 1e-5f) << "the shares add to h";
        moved = std::max(moved, std::fabs(mouth[0]->offset - previous));
        previous = mouth[0]->offset;
    }
    EXPECT_GT(moved, 0.01f);
    // A smile moves the mouth less; silence closes it within a second.
    ASSERT_TRUE(m_face->ActivateEmotionTemporary("smile", -1.0f, 1.0f, 0.0f, 0.0f));
    Frames(1, 0.05f);
    // The smile's autoMouth of 0.6 scales the level of 0.8, giving 0.48 in total.
    EXPECT_NEAR(mouth[0]->offset + mouth[1]->offset + mouth[2]->offset, 0.8f * 0.6f, 1e-5f);
    m_face->SetSpeaking(false);
    // 21 steps make 1.05 s, just over the second that closing takes, so the opening can be
    // compared with exactly 0.
    Frames(21, 0.05f);
    EXPECT_EQ(m_face->GetMouthOpening(), 0.0f);
    EXPECT_NEAR(mouth[0]->offset + mouth[1]->offset + mouth[2]->offset, 0.0f, 1e-6f);
}

TEST_F(FaceControlTest, ATemporaryEmotionFadesAfterItsTimeAndAPermanentOneStays)
{
    st_PuppetPose* smile = Pose("smile");
    // The arguments after the name are duration, strength, fade-in and fade-out. A duration of -1,
    // used further down, means no end.
    ASSERT_TRUE(m_face->ActivateEmotionTemporary("smile", 2.0f, 0.5f, 0.0f, 0.5f));
    Frames(1, 0.0f);
    EXPECT_FLOAT_EQ(smile->value, 0.5f) << "weight 1 times strength 0.5";
    Frames(19, 0.1f);
    EXPECT_EQ(m_face->GetCurrentEmotionName(), "smile") << "1.9 s";
    // Steps from 1.9 s to 2.1 s, so rounding in the summed 0.1 steps cannot decide whether the 2 s
    // are over.
    Frames(2, 0.1f);
    EXPECT_EQ(m_face->GetCurrentEmotion(), nullptr) << "2.1 s";
    EXPECT_EQ(smile->GetTarget(), 0.0f);
    EXPECT_GT(smile->value, 0.0f) << "fading out over 0.5 s";
    // 0.6 s more outlasts the 0.5 s fade-out.
    Frames(6, 0.1f);
    EXPECT_EQ(smile->value, 0.0f);

    ASSERT_TRUE(m_face->ActivateEmotionTemporary("smile", -1.0f, 1.0f, 0.2f, 0.0f));
    Frames(100, 0.1f);
    EXPECT_EQ(m_face->GetCurrentEmotionName(), "smile");
    EXPECT_FLOAT_EQ(smile->value, 1.0f);
    // Another emotion replaces it: the smile fades with the new one's fade-out time.
    ASSERT_TRUE(m_face->ActivateEmotionTemporary("sleepy", -1.0f, 1.0f, 0.0f, 0.0f));
    Frames(1, 0.0f);
    EXPECT_EQ(smile->value, 0.0f);
    EXPECT_FLOAT_EQ(Pose("eyes_closed")->value, 0.6f);
}

TEST_F(FaceControlTest, ASaveKeepsOnlyAPermanentEmotionAndOneLoadedWhileDisabledWaits)
{
    // The returned node is only a handle into the document, so the caller's document must outlive
    // it. That is why permanent stays in scope while saved is copied below.
    const auto save = [this](pugi::xml_document& document) {
        pugi::xml_node element = document.append_child("control");
        m_face->SaveState(element);
        return element;
    };
    ASSERT_TRUE(m_face->ActivateEmotionTemporary("smile", 3.0f, 0.7f, 0.0f, 0.0f));
    pugi::xml_document temporary;
    EXPECT_FALSE(save(temporary).attribute("emotion")) << "a temporary emotion is not saved";
    ASSERT_TRUE(m_face->ActivateEmotionTemporary("smile", -1.0f, 0.7f, 0.0f, 0.0f));
    pugi::xml_document permanent;
    const pugi::xml_node saved = save(permanent);
    EXPECT_STREQ(XmlAttribute(saved, "emotion"), "smile");
    EXPECT_FLOAT_EQ(static_cast<float>(XmlAttributeDouble(saved, "strength")), 0.7f);
    EXPECT_STREQ(XmlAttribute(saved, "enabled"), "true");

    // A fresh figure loads it while its face is disabled: pending until enabled.
    cl_ControlledPuppet* other = MakeFigure(MakeFace);
    auto* face = static_cast<cl_FaceControl*>(other->GetControl("face"));
    pugi::xml_document disabled;
    // The saved element is copied and only the copy's flag changed. This figure is active, so the
    // disabled flag alone is what makes the emotion wait.
    disabled.append_copy(saved).attribute("enabled").set_value("false");
    face->LoadState(disabled.first_child());
    EXPECT_FALSE(face->IsEnabled());
    EXPECT_TRUE(face->IsEmotionPending());
    EXPECT_EQ(face->GetCurrentEmotion(), nullptr);
    FigureControlsTest::Frames(other, 5, 0.1f);
    EXPECT_EQ(other->GetPose("smile")->value, 0.0f);
    face->SetEnabled(true);
    // Enabling does not show the emotion by itself; the next update does. With a zero step the
    // fade starts from 0, which the 0.25 s check relies on.
    FigureControlsTest::Frames(other, 1, 0.0f);
    EXPECT_FALSE(face->IsEmotionPending()) << "shown once the control is granted";
    EXPECT_EQ(face->GetCurrentEmotionName(), "smile");
    FigureControlsTest::Frames(other, 1, 0.25f);
    EXPECT_NEAR(other->GetPose("smile")->value, 0.35f, 1e-4f) << "half of 0.7 after half of the 0.5-s fade";
    FigureControlsTest::Frames(other, 2, 0.25f);
    EXPECT_FLOAT_EQ(other->GetPose("smile")->value, 0.7f);
    EXPECT_EQ(face->GetEmotionTimeLeft(), -1.0f);
}

// An enabled control on an inactive figure also holds a loaded emotion as pending. That pending
// copy has to survive the reset on activation, or a loaded game would lose the expression.
TEST_F(FaceControlTest, AnEmotionLoadedBeforeTheFigureEntersItsSceneOutlivesTheEntrysReset)
{
    // As the character manager does: the saved state first, then the scene's activation (which resets the controls).
    m_figure->SetActive(false);
    pugi::xml_document saved;
    pugi::xml_node state = saved.append_child("control");
    state.append_attribute("enabled").set_value("true");
    state.append_attribute("emotion").set_value("smile");
    state.append_attribute("strength").set_value("0.6");
    m_face->LoadState(state);
    EXPECT_TRUE(m_face->IsEmotionPending());
    // Saved again before it showed, it is kept.
    pugi::xml_document again;
    pugi::xml_node resaved = again.append_child("control");
    m_face->SaveState(resaved);
    EXPECT_STREQ(XmlAttribute(resaved, "emotion"), "smile");
    EXPECT_FLOAT_EQ(static_cast<float>(XmlAttributeDouble(resaved, "strength")), 0.6f);
    m_figure->SetActive(true);
    Frames(1, 0.0f);
    EXPECT_EQ(m_face->GetCurrentEmotionName(), "smile");
    EXPECT_FALSE(m_face->IsEmotionPending());
    // 0.75 s passes the 0.5 s fade, so the value settles at the loaded strength of 0.6.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(Pose("smile")->value, 0.6f);
    EXPECT_EQ(m_face->GetEmotionTimeLeft(), -1.0f);
    // On an active control a loaded emotion shows at once.
    state.attribute("emotion").set_value("sleepy");
    // No frame is run before the checks: the control is already granted, so LoadState itself makes
    // the emotion current.
    m_face->LoadState(state);
    EXPECT_EQ(m_face->GetCurrentEmotionName(), "sleepy");
    EXPECT_FALSE(m_face->IsEmotionPending());
}

TEST_F(FaceControlTest, MissingPosesAndUnknownEmotionsAreErrors)
{
    m_log.Clear();
    pugi::xml_document document;
    ParseXml(document, R"(<facectrl name="face"><eyes left="eye_l_closed" right="lid" speed="1" frequency="1"/>
        <mouth narrow="a" vowel="b" wide="c"/></facectrl>)");
    // Poses that cannot be found are logged but do not fail the load. The element has no emotions,
    // which empties the map and makes the activation below the third error.
    ASSERT_TRUE(m_face->FromXml(document.document_element()));
    EXPECT_FALSE(m_face->ActivateEmotionTemporary("smile", -1.0f, 1.0f, 0.0f, 0.0f)) << "the map was emptied";
    const char* errors[] = {"The specified eye poses are unavailable!", "The required mouth poses are unavailable!",
                            "Emotion with the name 'smile' does not exist!"};
    // Stops here on a wrong count, because the loop indexes the captured lines directly.
    ASSERT_EQ(m_log.Lines().size(), 3u) << m_log.Complaints();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_log.Lines()[i].find(errors[i]), 0u) << m_log.Lines()[i];
        EXPECT_EQ(m_log.Bits()[i] & LOG_ERROR, LOG_ERROR) << errors[i];
    }
    // One mouth pose is enough to keep quiet, not to move the mouth.
    m_log.Clear();
    m_face->SetMouthPoses("narrow", "b", "c");
    EXPECT_EQ(m_log.Complaints(), "");
    m_face->SetSpeaking(true);
    m_face->SetLipSyncLevel(1.0f);
    m_face->SetBlinkPhase(0.1f);
    // The phase ends at 0.4, between the table's half-closed 0.35 and open 0.5, so an offset of 0
    // shows that the blink is off and not merely over.
    Frames(3, 0.1f);
    EXPECT_EQ(Pose("narrow")->offset, 0.0f);
    EXPECT_EQ(Pose("eye_l_closed")->offset, 0.0f) << "no blinking with one eye pose";
}

TEST_F(FaceControlTest, BadFaceElementsAreSkippedWithOneWarningEach)
{
    m_log.Clear();
    pugi::xml_document document;
    ParseXml(document, R"(<facectrl name="face"><eyes left="eye_l_closed" right="eye_r_closed" frequency="0"/>
        <emotions><emotion autoeyes="0"><pose name="smile" weight="1"/></emotion>
        <emotion name="grin"><pose weight="1"/><pose name="smile" weight="0.5"/></emotion></emotions>
        </facectrl>)");
    ASSERT_TRUE(m_face->FromXml(document.document_element()));
    // Speed is absent and frequency is 0, and both end at 1 rather than the demo's earlier values.
    // The pause between blinks is divided by the frequency, so 0 cannot be accepted.
    EXPECT_EQ(m_face->GetBlinkSpeed(), 1.0f);
    EXPECT_EQ(m_face->GetBlinkFrequency(), 1.0f);
    EXPECT_EQ(m_face->GetEmotions().size(), 1u);
    ASSERT_EQ(m_face->GetEmotions().count("grin"), 1u);
    // Only the nameless pose is dropped; the emotion keeps its other one.
    EXPECT_EQ(m_face->GetEmotions().at("grin").poses.size(), 1u);
    EXPECT_EQ(m_log.Count("keeping 1.0!"), 1);
    EXPECT_EQ(m_log.Count("Skipping emotion missing its name!"), 1);
    EXPECT_EQ(m_log.Count("Skipping pose of emotion 'grin' missing its name!"), 1);
    // The three warnings counted above each name the figure and the control. The figure is figure0
    // because it is the first one the fixture made.
    EXPECT_EQ(m_log.Count("(item 'figure0', \"facectrl\" 'face')"), 3);
    EXPECT_FALSE(m_face->FromXml(pugi::xml_node()));
}
