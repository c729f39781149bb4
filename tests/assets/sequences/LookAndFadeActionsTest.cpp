/*
 * Runs the look, turn, emotion, animation, fade, curtain, visual state and camera actions inside
 * sequences built from XML text, against a stage that notes what it is told. The tests start a
 * sequence, play the performer's part themselves by reporting a start or an end, and call Update
 * where time or completion needs it. A Note("after") behind an action is the probe: its text
 * reaches TakeNotes once the action has let the list go on. Taking the notes empties them, while
 * call lists and the log are cleared by hand between parts that share a world.
 */
#include "assets/sequences/SequenceWorld.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/sequences/SeqAction.h"

#include <gtest/gtest.h>

namespace
{

/** A camera that keeps its shots by name and notes what it is told. */
class cl_RecordingCamera : public IStageCamera
{
public:
    // An unknown name yields the shot the camera stands on, so asking for a missing shot leaves
    // the picture as it is instead of jumping to a default.
    st_Shot GetShot(const Ogre::String& id) const override
    {
        const auto it = m_shots.find(id);
        return it == m_shots.end() ? m_current : it->second;
    }
    void ApplyShot(const st_Shot& shot) override { m_current = shot; }
    // Notes the name even when no such shot is kept; m_current then stays unchanged because
    // GetShot falls back to it.
    void ActivateShot(const Ogre::String& id) override
    {
        m_active = id;
        m_current = GetShot(id);
    }
    void SetDynamic(bool dynamic) override { m_dynamic = dynamic; }

    std::map<std::string, st_Shot> m_shots;
    st_Shot m_current;
    // "start" is not the name of a kept shot, so finding it later proves that ActivateShot was not
    // called. Tests put it back before a part that relies on this.
    std::string m_active = "start";
    bool m_dynamic = true;
};

// Varies just the x of the target, so one coordinate is enough to read how far a blend has come.
st_Shot Shot(float x, float zoom, float rotation)
{
    st_Shot shot;
    shot.target = Ogre::Vector3(x, 0, 0);
    shot.zoom = zoom;
    shot.rotation = rotation;
    return shot;
}
} // namespace

// Reads an action from XML, writes it back and looks for a fragment of the result. The cases also
// cover the aliases: PlayAnimationAction comes back as the character or the item variant, and the
// item decides when both are given.
TEST(LookAndFadeActions, EveryKindIsReadAndWrittenBackWithItsDefaults)
{
    cl_SequenceWorld w;
    w.Begin();
    struct
    {
        // Spliced into a tag that already has its id and is closed right behind the text. A case
        // with child elements therefore closes its own action and opens a StubAction, which takes
        // the leftover closing.
        const char* action;
        // One contiguous piece of the output, so it pins the order of the attributes as well as
        // their values. It also shows the fallbacks: a fadetime of "x" is written as "1", and a
        // turn of "True" as "false".
        const char* written;
    } cases[] = {
        {"type=\"EmotionAction\" emotion=\"glad\"",
         "temp=\"false\" fadein=\"0.5\" fadeout=\"0.5\" duration=\"0\" strength=\"1\""},
        {"type=\"PlayAnimationAction\" animationname=\"wave\"",
         "type=\"PlayCharacterAnimationAction\" character=\"avatar\" skip=\"false\" animationname=\"wave\""},
        {"type=\"PlayAnimationAction\" character=\"characters.bob\" item=\"items.box\"",
         "type=\"PlayItemAnimationAction\" item=\"items.box\""},
        {"type=\"PlayItemAnimationAction\" item=\"items.box\" animationname=\"open\"><offset>0 0 0</offset>"
         "<rotation angle=\"90\">0 1 0</rotation></action><action type=\"StubAction\"",
         "<rotation angle=\"90\">0 1 0</rotation>"},
        {"type=\"PlayCharacterAnimationAction\" parent=\"chair\"><offset>1 2 3</offset></action>"
         "<action type=\"StubAction\"",
         "parent=\"chair\"><offset>1 2 3</offset>"},
        {"type=\"FocusAction\" charref=\"characters.bob\" targetref=\"camera\" turn=\"True\" sweepangle=\"12.5\"",
         "charref=\"characters.bob\" targetref=\"camera\" turn=\"false\" turntolerance=\"0\" sweepangle=\"12.5\""},
        {"type=\"TurnToAction\" targetref=\"lamp\" turntolerance=\"4\"",
         "charref=\"\" targetref=\"lamp\" turntolerance=\"4\""},
        {"type=\"UnFocusAction\" charref=\"avatar\"", "charref=\"avatar\""},
        {"type=\"EyeSweepAction\"", "charref=\"avatar\" eyesweepangle=\"0\""},
        {"type=\"FadePatchAction\" patchname=\"glow\" fadetime=\"x\"",
         "patchname=\"glow\" startalpha=\"1\" endalpha=\"0\" fadetime=\"1\""},
        {"type=\"FadeObjectAction\" object=\"items.box\" subEntity=\"2\" pass=\"1\" textureUnit=\"3\" endalpha=\"0.5\"",
         "subEntity=\"2\" pass=\"1\" textureUnit=\"3\" startalpha=\"1\" endalpha=\"0.5\" fadetime=\"1\""},
        {"type=\"FadeToBlackAction\" duration=\"1.5\"", "type=\"FadeToBlackAction\" duration=\"1.5\""},
        {"type=\"FadeFromBlackAction\"", "type=\"FadeFromBlackAction\" duration=\"0\""},
        {"type=\"VisualStateAction\" assetid=\"items.lamp\" visualstate=\"lit\"",
         "assetid=\"items.lamp\" visualstate=\"lit\""},
        {"type=\"CameraControlAction\" shot1=\"a\" shot2=\"b\" focustween=\"easeInQuad\" skip=\"true\"",
         "duration=\"0\" shot1=\"a\" shot2=\"b\" focustween=\"easeInQuad\" skip=\"true\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.action);
        cl_SequenceAsset* sequence =
            w.MakeList("s", std::string("<action id=\"a\" ") + c.action + "/>");
        // Written gives back the first action element alone, so a trailing StubAction cannot
        // supply the match.
        const std::string written = w.Written(sequence);
        EXPECT_NE(std::string::npos, written.find(c.written)) << written;
    }
    // No offset element for a zero offset, no rotation for none.
    const std::string plain = w.Written(
        w.MakeList("s", "<action id=\"a\" type=\"PlayAnimationAction\"><offset>0 0 0</offset></action>"));
    // Searching for the bare word rules out an attribute of that name as well as an element.
    EXPECT_EQ(std::string::npos, plain.find("offset")) << plain;
    EXPECT_EQ(std::string::npos, plain.find("rotation")) << plain;
}

// The actions here name no character, and anna's calls show that they land on her. Most parts
// share her, so the order of the parts and the clearing of her calls matter.
TEST(LookAndFadeActions, FocusFindsItsTargetInOrderAndCompletesOncePerRun)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddItem("items.box");
    w.m_stage.AddNode("loc_bench", Ogre::Vector3(1, 2, 3));
    w.m_stage.AddNode("tree", Ogre::Vector3(4, 5, 6));
    w.m_stage.m_scene.BindGameState(cl_GameState::GetSingleton()); // the document's "scenes.hall"
    // This item has a location but no object on the stage. Focusing it must therefore end at the
    // point of loc_bench, 1 2 3, whereas items.box is handed over as an object.
    w.m_stage.m_scene.SetItemLocation("items.bench", "loc_bench");
    struct
    {
        const char* target;
        const char* call;
    } cases[] = {
        {"camera", "FocusOnPoint 0 100 500"},
        {"items.box", "FocusOn object"},
        {"items.bench", "FocusOnPoint 1 2 3"},
        {"tree", "FocusOnPoint 4 5 6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        // Without this the calls of the previous case would be joined in front of the expected
        // one.
        anna.m_calls.clear();
        cl_SequenceAsset* sequence = w.MakeList(
            "f", std::string("<action type=\"FocusAction\" id=\"f\" targetref=\"") + c.target + "\"/>" +
                     Note("after"));
        sequence->Start();
        EXPECT_EQ(c.call, Join(anna.m_calls));
        EXPECT_EQ("", w.TakeNotes()); // waits for the character
        anna.EndFocus(0);
        // No Update lies between the report and this check: the character's report completes the
        // action and runs the next one within the same call.
        EXPECT_EQ("after", w.TakeNotes());
    }

    // Missing target: logged, and the sequence goes on.
    w.m_log.Clear();
    w.Play(w.MakeList("f", "<action type=\"FocusAction\" id=\"f\" targetref=\"nowhere\"/>" + Note("after")));
    // The first pair of quotes is empty because the message prints the character reference as
    // written, and none was given.
    EXPECT_EQ(1, w.m_log.Count("FocusAction 'f' failed to make '' focus 'nowhere'!"));
    EXPECT_EQ("after", w.TakeNotes());

    // A second focus completes the first (the character ends it with 1).
    cl_SequenceAsset* first = w.MakeList("one", "<action type=\"FocusAction\" id=\"f1\" targetref=\"tree\"/>");
    cl_SequenceAsset* second = w.MakeList("two", "<action type=\"FocusAction\" id=\"f2\" targetref=\"tree\"/>");
    first->Start();
    second->Start();
    // The first sequence finishes although nobody called EndFocus for it; starting the second
    // focus was enough. The second must still wait, since the report went to the first one's
    // initiator.
    first->Update(0.1f);
    EXPECT_TRUE(first->IsFinished());
    EXPECT_FALSE(second->IsFinished());

    // Skipped: aborted at once; the character's later report changes nothing.
    second->SkipRunningActions();
    second->Update(0.1f);
    EXPECT_TRUE(second->IsFinished());
    anna.EndFocus(0);
    EXPECT_TRUE(second->IsFinished());

    // A skip counts as a success: the "OnSuccess" after the action fires, the "OnFailed" does not.
    cl_SequenceAsset* skipped = w.Make(
        "<asset id=\"sk\"><action type=\"FocusAction\" id=\"f\" targetref=\"tree\"/>" + Note("y", "yes") +
        Note("n", "no") +
        "<vrelstructure start=\"f\">"
        "<trigger type=\"OnSuccess\"><input actionid=\"f\"/><output listenerid=\"y\"/></trigger>"
        "<trigger type=\"OnFailed\"><input actionid=\"f\"/><output listenerid=\"n\"/></trigger>"
        "</vrelstructure></asset>");
    skipped->Start();
    // The structure starts at "f" alone, so neither note may run before the focus has an outcome.
    EXPECT_EQ("", w.TakeNotes());
    skipped->SkipRunningActions();
    skipped->Update(0.1f);
    EXPECT_EQ("yes", w.TakeNotes());
    EXPECT_TRUE(skipped->IsFinished());
    // Delivers any report still owed for the skipped focus before the next part begins to record
    // calls.
    anna.EndFocus(0);

    // A normal end keeps the focus; an abort after the focus was reached releases it.
    anna.m_calls.clear();
    cl_SequenceAsset* kept = w.MakeList("k", "<action type=\"FocusAction\" id=\"f\" targetref=\"tree\"/>");
    kept->Start();
    anna.EndFocus(0);
    kept->Update(0.1f);
    EXPECT_TRUE(kept->IsFinished());
    // The exact comparison matters: a ReleaseFocus at the normal end would show up as a second
    // entry.
    EXPECT_EQ("FocusOnPoint 4 5 6", Join(anna.m_calls));
    // The long wait keeps the sequence running after the focus is reached. Without it the sequence
    // would already be finished, as in the part above, and Abort would have no running sequence to
    // end.
    cl_SequenceAsset* aborted = w.MakeList(
        "a", "<action type=\"FocusAction\" id=\"f\" targetref=\"tree\"/><action type=\"WaitAction\" id=\"w\" duration=\"9\"/>");
    anna.m_calls.clear();
    aborted->Start();
    anna.EndFocus(0);
    aborted->Abort();
    EXPECT_EQ("FocusOnPoint 4 5 6 | ReleaseFocus", Join(anna.m_calls));
}

// A performer can hold an initiator longer than the run, or even the action, that handed it out.
// The initiator must therefore outlive both, and a report through it may affect just the run it
// was made for.
TEST(LookAndFadeActions, LateReportsOfAnEarlierRunOrOfAGoneActionChangeNothing)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddNode("tree", Ogre::Vector3(4, 5, 6));
    struct
    {
        const char* action;
        // Selects which of the character's initiator slots this kind of action fills, so that one
        // loop body serves focus, turn and animation.
        IActionInitiator* cl_RecordingCharacter::*held;
    } cases[] = {
        {"<action type=\"FocusAction\" id=\"a\" targetref=\"tree\"/>", &cl_RecordingCharacter::m_focusInitiator},
        {"<action type=\"TurnToAction\" id=\"a\" targetref=\"tree\"/>", &cl_RecordingCharacter::m_initiator},
        {"<action type=\"PlayAnimationAction\" id=\"a\" animationname=\"wave\"/>",
         &cl_RecordingCharacter::m_animationInitiator},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.action);
        cl_SequenceAsset* sequence = w.MakeList("s", c.action + Note("after"));
        sequence->Start();
        IActionInitiator* earlier = anna.*c.held;
        ASSERT_NE(nullptr, earlier);
        // Reset and started again while the character still works for the first run.
        sequence->Start();
        ASSERT_NE(nullptr, anna.*c.held);
        // Different addresses prove two initiators because the first one is still in existence;
        // had it been freed, the new one could have been given the same address.
        EXPECT_NE(earlier, anna.*c.held) << "each run hands out an initiator of its own";
        // Sends the complete late report, start and end, since either half could wrongly be taken
        // for the new run's.
        earlier->OnActionStarted();
        earlier->OnDone(IActionInitiator::DONE_FINISHED);
        sequence->Update(0.1f);
        EXPECT_EQ("", w.TakeNotes()) << "the earlier run's report completed the new one";
        EXPECT_FALSE(sequence->IsFinished());

        IActionInitiator* current = anna.*c.held;
        // The slot is emptied before the report, so the character does not go on holding an
        // initiator whose work is over.
        anna.*c.held = nullptr;
        current->OnActionStarted();
        current->OnDone(IActionInitiator::DONE_FINISHED);
        sequence->Update(0.1f);
        EXPECT_EQ("after", w.TakeNotes());
        EXPECT_TRUE(sequence->IsFinished());
    }

    // An item's animation runs on when its sequence goes; its end then reaches nothing freed.
    cl_RecordingObject& box = w.m_stage.AddItem("items.box");
    // Create leaves ownership with the test, which can then destroy the sequence in mid-run. Make
    // would keep it in the world until the end of the test.
    std::unique_ptr<cl_SequenceAsset> gone = w.Create(
        "<asset id=\"gone\"><action type=\"PlayItemAnimationAction\" id=\"p\" item=\"items.box\" "
        "animationname=\"open\"/></asset>");
    gone->Start();
    // The cast reaches GetInitiatorName, which tells whether the initiator still knows its action:
    // "p" while the action exists, "unknown" once it is gone.
    auto* held = dynamic_cast<ISyncedActionInitiator*>(box.m_animationInitiator);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ("p", held->GetInitiatorName());
    gone.reset();
    // Destroying the sequence must not take the initiator away from the item, whose animation is
    // still running and will report through this pointer.
    ASSERT_EQ(held, box.m_animationInitiator);
    EXPECT_EQ("unknown", held->GetInitiatorName());
    box.StartAnimation();
    box.FinishAnimation(IActionInitiator::DONE_FINISHED);
}

TEST(LookAndFadeActions, TurnEmotionAndEyeSweepHandTheirWorkToTheCharacter)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddNode("tree", Ogre::Vector3(4, 5, 6));

    // A refused turn towards the camera ends with 2 and is logged; the sequence goes on.
    anna.m_canTurn = false;
    w.Play(w.MakeList("t", "<action type=\"TurnToAction\" id=\"t\" targetref=\"camera\"/>" + Note("after")));
    // The refusal is reported back to the character as an ending with 2; the turn stopped by Abort
    // further down ends with 3.
    EXPECT_EQ("NewAction 8 | TurnTowards 0 100 500 | ActionDone 2", Join(anna.m_calls));
    EXPECT_EQ(1, w.m_log.Count("TurnToAction 't' failed because '' could not turn towards 'camera'!"));
    EXPECT_EQ("after", w.TakeNotes());

    w.m_log.Clear();
    w.Play(w.MakeList("t", "<action type=\"TurnToAction\" id=\"t\" targetref=\"nothing\"/>" + Note("after")));
    // An unresolved target has a message of its own, distinct from that of a refused turn, and
    // still does not hold up the list.
    EXPECT_EQ(1, w.m_log.Count("TurnToAction 't' failed to make '' turn towards 'nothing' because the "
                               "target couldn't be resolved!"));
    EXPECT_EQ("after", w.TakeNotes());

    // An accepted turn waits for the character; the end of the sequence stops it silently.
    anna.m_canTurn = true;
    anna.m_calls.clear();
    cl_SequenceAsset* turn = w.MakeList("t", "<action type=\"TurnToAction\" id=\"t\" targetref=\"tree\"/>");
    turn->Start();
    // A turn ignores the skip and keeps waiting. It takes the Abort below to end it.
    turn->SkipRunningActions();
    EXPECT_FALSE(turn->IsFinished());
    turn->Abort();
    EXPECT_EQ("NewAction 8 | TurnTowards 4 5 6 | ActionDone 3", Join(anna.m_calls));

    anna.m_calls.clear();
    w.Play(w.MakeList("e", "<action type=\"EmotionAction\" id=\"e\" emotion=\"glad\" duration=\"3\" fadeout=\"0.25\"/>"
                           "<action type=\"EmotionAction\" id=\"e\" emotion=\"sad\" temp=\"true\" duration=\"3\" fadeout=\"0.25\"/>"
                           "<action type=\"EyeSweepAction\" id=\"s\" eyesweepangle=\"30\"/>"));
    // Both emotions carry duration 3 and fadeout 0.25, but these count for the temporary one
    // alone. Without temp="true" the character gets -1 and 0 instead, so "glad" has no end of its
    // own.
    EXPECT_EQ("emotion glad -1 0 | emotion sad 3 0.25 | sweep 30", Join(anna.m_calls));
    // Makes the character turn the emotion down, which has to be logged without stopping the
    // sequence.
    anna.m_hasFace = false;
    w.Play(w.MakeList("e", "<action type=\"EmotionAction\" id=\"e\" emotion=\"glad\"/>" + Note("after")));
    EXPECT_EQ(1, w.m_log.Count("EmotionAction 'e' failed to make '' seem 'glad'!"));
    EXPECT_EQ("after", w.TakeNotes());
}

TEST(LookAndFadeActions, AnimationsWaitForThePerformerAndHonourSkip)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);

    // The named character is not on the stage, so the action has nobody to wait for and must
    // complete by itself after logging.
    w.Play(w.MakeList("p", "<action type=\"PlayAnimationAction\" id=\"p\" character=\"characters.ghost\" "
                           "animationname=\"wave\"/>" + Note("after")));
    EXPECT_EQ(1, w.m_log.Count("PlayAnimationAction 'p' failed to make 'characters.ghost' play 'wave'!"));
    EXPECT_EQ("after", w.TakeNotes());

    // Played to its end; "Animation %s started" when the performer begins.
    cl_SequenceAsset* plain = w.MakeList(
        "p", "<action type=\"PlayAnimationAction\" id=\"p\" animationname=\"wave\"/>" + Note("after"));
    plain->Start();
    anna.StartAnimation();
    EXPECT_EQ(1, w.m_log.Count("Animation wave started"));
    plain->SkipRunningActions(); // not skippable
    EXPECT_EQ("", w.TakeNotes());
    anna.FinishAnimation(0);
    plain->Update(0.1f);
    EXPECT_EQ("after", w.TakeNotes());
    // Without a parent the character is told to "perform"; with one, as in the next part, it is
    // told to "play" at that parent with an offset, 0 0 0 by default. No "abort" here proves that
    // the skip was ignored.
    EXPECT_EQ("perform wave", Join(anna.m_calls));

    // Skippable, skipped before it began: aborted as soon as it starts, and once only.
    anna.m_calls.clear();
    cl_SequenceAsset* early = w.MakeList(
        "p", "<action type=\"PlayAnimationAction\" id=\"p\" skip=\"true\" animationname=\"bow\" parent=\"chair\"/>");
    early->Start();
    // The skip comes before the performer has begun, so it can only be remembered. The call list
    // stays at the one "play" until StartAnimation, which then brings the abort.
    early->SkipRunningActions();
    EXPECT_EQ("play bow at chair 0 0 0", Join(anna.m_calls));
    w.m_log.Clear();
    anna.StartAnimation();
    EXPECT_EQ("play bow at chair 0 0 0 | abort", Join(anna.m_calls));
    EXPECT_EQ(0, w.m_log.Count("Canceled")); // the abort's report is no failure
    early->Update(0.1f);
    EXPECT_TRUE(early->IsFinished());

    // The other two skips: during a skippable animation it is aborted at once;
    // before an animation without "skip" began it changes nothing.
    struct
    {
        const char* skip;
        // Whether the animation begins before the skip or after it.
        bool startFirst;
        const char* calls;
        // What has been noted one Update after the skip, before the performer reports any end.
        const char* notesAtOnce;
    } skips[] = {
        {"true", true, "perform nod | abort", "after"},
        {"false", false, "perform nod", ""},
    };
    for (const auto& c : skips)
    {
        SCOPED_TRACE(c.skip);
        anna.m_calls.clear();
        w.m_log.Clear();
        cl_SequenceAsset* sequence = w.MakeList(
            "p", std::string("<action type=\"PlayAnimationAction\" id=\"p\" skip=\"") + c.skip +
                     "\" animationname=\"nod\"/>" + Note("after"));
        sequence->Start();
        if (c.startFirst)
            anna.StartAnimation();
        sequence->SkipRunningActions();
        // Runs in both rows. In the first it is a repeated start, which must not cause a second
        // abort; in the second it is the first start, which must not be aborted because of the
        // earlier skip.
        anna.StartAnimation();
        sequence->Update(0.1f);
        EXPECT_EQ(c.calls, Join(anna.m_calls));
        EXPECT_EQ(c.notesAtOnce, w.TakeNotes());
        anna.FinishAnimation(0);
        sequence->Update(0.1f);
        EXPECT_TRUE(sequence->IsFinished());
        // The first row had its "after" at the skip, so the performer's own end adds nothing. The
        // second row gets it here for the first time.
        EXPECT_EQ(c.startFirst ? "" : "after", w.TakeNotes()) << "told once per run";
        EXPECT_EQ(0, w.m_log.Count("Canceled"));
    }

    // A failure report is logged; a report after the run changes nothing.
    cl_SequenceAsset* failing =
        w.MakeList("p", "<action type=\"PlayAnimationAction\" id=\"p\" animationname=\"jump\"/>" + Note("after"));
    failing->Start();
    // Taken before the report so that the same initiator can be told a second time once the run is
    // over.
    IActionInitiator* initiator = anna.m_animationInitiator;
    anna.FinishAnimation(2);
    EXPECT_EQ(1, w.m_log.Count("PlayAnimationAction 'p' failed to make 'avatar' play 'jump'!"));
    // The contradicting second report must neither complete the action again nor run the note
    // twice; a single "after" is expected below.
    initiator->OnDone(0);
    failing->Update(0.1f);
    EXPECT_EQ("after", w.TakeNotes());

    // An item only in the item records plays through its object; a patch item through its patch.
    cl_RecordingObject& chest = *(w.m_stage.m_records["items.chest"] = std::make_unique<cl_RecordingObject>());
    w.m_stage.m_patchItems.insert("items.flag");
    cl_SequenceAsset* items = w.MakeList(
        "p", "<action type=\"PlayItemAnimationAction\" id=\"p\" item=\"items.chest\" animationname=\"open\"/>"
             "<action type=\"PlayItemAnimationAction\" id=\"q\" item=\"items.flag\" animationname=\"wave\"/>");
    items->Start();
    EXPECT_EQ("perform open", Join(chest.m_calls));
    chest.FinishAnimation(0);
    items->Update(0.1f);
    // The second animation reaches the stage after the chest has reported its end, since the
    // actions of a list run one after the other.
    EXPECT_EQ("patch items.flag wave", Join(w.m_stage.m_placed));
    w.m_stage.m_patchInitiator->OnDone(0);
    items->Update(0.1f);
    EXPECT_TRUE(items->IsFinished());
}

TEST(LookAndFadeActions, PatchAndObjectFadesRunOverTheirTimeAndEndWhenTheTargetGoes)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingObject& box = w.m_stage.AddItem("items.box");
    // Full alpha differs from the fade's startalpha, so the 0.25 seen after Start proves that the
    // first value is set without waiting for an Update.
    w.m_stage.m_patches["glow"] = 1.0f;

    cl_SequenceAsset* fade = w.MakeList(
        "f", "<action type=\"FadePatchAction\" id=\"f\" patchname=\"glow\" startalpha=\"0.25\" endalpha=\"1\" "
             "fadetime=\"2\"/>" + Note("after"));
    fade->Start();
    EXPECT_FLOAT_EQ(0.25f, w.m_stage.m_patches["glow"]);
    fade->Update(1.0f);
    // Half of the two seconds has passed: 0.25 + (1 - 0.25) * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(0.625f, w.m_stage.m_patches["glow"]);
    EXPECT_EQ("", w.TakeNotes());
    fade->Update(1.0f);
    EXPECT_FLOAT_EQ(1.0f, w.m_stage.m_patches["glow"]);
    EXPECT_EQ("after", w.TakeNotes());

    cl_SequenceAsset* instant = w.MakeList(
        "f", "<action type=\"FadeObjectAction\" id=\"f\" object=\"items.box\" submesh=\"lid\" pass=\"1\" "
             "fadetime=\"0\"/>" + Note("after"));
    instant->Start();
    // Even a fade without time shows its start value first; the jump to the end value, 0 by
    // default, comes with the first Update, however short.
    EXPECT_FLOAT_EQ(1.0f, box.m_alpha);
    instant->Update(0.01f);
    EXPECT_FLOAT_EQ(0.0f, box.m_alpha);
    // The submesh name is followed by the three indices; the given pass is the 1 in the middle,
    // and those left out are 0.
    EXPECT_EQ("lid 0 1 0", box.m_alphaTarget);
    EXPECT_EQ("after", w.TakeNotes());

    w.Play(w.MakeList("f", "<action type=\"FadePatchAction\" id=\"f\" patchname=\"none\"/>" + Note("after")));
    EXPECT_EQ(1, w.m_log.Count("unable to fade patch with name none. Patch was not found!"));
    EXPECT_EQ("after", w.TakeNotes());
    w.Play(w.MakeList("f", "<action type=\"FadeObjectAction\" id=\"f\" object=\"items.none\"/>" + Note("after")));
    EXPECT_EQ(1, w.m_log.Count("unable to fade object with name items.none. Object was not found!"));
    EXPECT_EQ("after", w.TakeNotes());

    // The patch goes with its scene while fading: done at the next update.
    cl_SequenceAsset* orphan = w.MakeList(
        "f", "<action type=\"FadePatchAction\" id=\"f\" patchname=\"glow\" fadetime=\"5\"/>" + Note("after"));
    orphan->Start();
    w.m_stage.m_patches.clear();
    // Only 0.1 of the 5 seconds has passed, so it is the missing patch and not the clock that ends
    // the fade.
    orphan->Update(0.1f);
    EXPECT_EQ("after", w.TakeNotes());
}

TEST(LookAndFadeActions, CurtainFadesCompleteOnTheCurtainsReportAndLeaveItWhenDone)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCurtain curtain;
    w.m_stage.m_curtain = &curtain;

    // No time: the curtain reports inside the start.
    cl_SequenceAsset* atOnce = w.MakeList("c", "<action type=\"FadeToBlackAction\" id=\"c\"/>" + Note("after"));
    // There is no Update after this: the report arrives while Start is still running, and the
    // action must already be able to complete at that point.
    atOnce->Start();
    EXPECT_TRUE(curtain.m_closed);
    EXPECT_EQ("after", w.TakeNotes());
    EXPECT_TRUE(curtain.m_listeners.empty());

    cl_SequenceAsset* open = w.MakeList(
        "c", "<action type=\"FadeFromBlackAction\" id=\"c\" duration=\"1\"/>" + Note("after"));
    open->Start();
    // The one listener is the waiting action. It has to be gone again after the report, or the
    // curtain would keep telling an action that is done.
    EXPECT_EQ(1u, curtain.m_listeners.size());
    EXPECT_EQ("", w.TakeNotes());
    curtain.End();
    EXPECT_EQ("after", w.TakeNotes());
    EXPECT_TRUE(curtain.m_listeners.empty());

    // Skipped: black and aborted; clear and done.
    cl_SequenceAsset* toBlack = w.MakeList(
        "c", "<action type=\"FadeToBlackAction\" id=\"c\" duration=\"1\"/>" + Note("after"));
    toBlack->Start();
    toBlack->SkipRunningActions();
    EXPECT_TRUE(curtain.m_closed);
    // The skip must not leave the fade running: the curtain is closed, at rest and without a
    // listener straight away.
    EXPECT_FALSE(curtain.m_fading);
    EXPECT_TRUE(curtain.m_listeners.empty());
    cl_SequenceAsset* fromBlack = w.MakeList(
        "c", "<action type=\"FadeFromBlackAction\" id=\"c\" duration=\"1\"/>" + Note("after"));
    fromBlack->Start();
    fromBlack->SkipRunningActions();
    EXPECT_FALSE(curtain.m_closed);
    EXPECT_TRUE(curtain.m_listeners.empty());

    // Aborted while it waits: it leaves the curtain, which then tells nobody.
    cl_SequenceAsset* waiting =
        w.MakeList("c", "<action type=\"FadeToBlackAction\" id=\"c\" duration=\"1\"/>");
    waiting->Start();
    // The action has to leave the curtain by itself here, because no report comes that would
    // remove it.
    waiting->Abort();
    EXPECT_TRUE(curtain.m_listeners.empty());
}

TEST(LookAndFadeActions, VisualStatesReachAssetsObjectsAndPatchItems)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    // Decides whom "avatar" means in the first action below: the state must reach both the asset
    // characters.anna and her figure on the stage.
    cl_GameState::GetSingleton().SetCurrentCharacter("characters.anna");
    w.m_stage.m_patchItems.insert("items.flag");

    w.Play(w.MakeList("v", "<action type=\"VisualStateAction\" id=\"v\" assetid=\"avatar\" visualstate=\"wet\"/>"
                           "<action type=\"VisualStateAction\" id=\"w\" assetid=\"items.flag\" visualstate=\"up\"/>"));
    // The pool returns a more general type, and the visualisation is read through cl_ItemAsset.
    // The assertion stops the test before a failed cast is used.
    cl_ItemAsset* asset = dynamic_cast<cl_ItemAsset*>(w.m_pools.FindAsset("characters.anna"));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("wet", asset->GetVisualisation());
    EXPECT_EQ("state wet", Join(anna.m_calls));
    EXPECT_EQ("patch state items.flag up", Join(w.m_stage.m_placed));

    w.m_log.Clear();
    w.Play(w.MakeList("v", "<action type=\"VisualStateAction\" id=\"v\" assetid=\"items.none\" visualstate=\"x\"/>" +
                               Note("after")));
    EXPECT_EQ(1, w.m_log.Count("SetVisualStateAction 'v' could not find an asset, character or item called 'items.none'!"));
    EXPECT_EQ("after", w.TakeNotes());
}

TEST(LookAndFadeActions, CameraBlendsEaseFromTheFirstShotToTheSecond)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCamera camera;
    w.m_stage.m_camera = &camera;
    // The two shots differ in target, zoom and rotation, so each can be checked on its own. The
    // current shot's x of 7 matches neither, which tells an untouched camera from a moved one.
    camera.m_shots["shot1"] = Shot(0, 1, 0);
    camera.m_shots["shot2"] = Shot(100, 2, 40);
    camera.m_current = Shot(7, 1, 0);

    w.Play(w.MakeList("c", "<action type=\"CameraControlAction\" id=\"c\" shot1=\"shot1\" shot2=\"shot2\"/>"));
    // Without a duration there is no blend, and the second shot is activated directly.
    EXPECT_EQ("shot2", camera.m_active);

    camera.m_active = "start";
    camera.m_current = Shot(7, 1, 0);
    w.Play(w.MakeList("c", "<action type=\"CameraControlAction\" id=\"c\" shot2=\"shot2\" duration=\"2\"/>" +
                               Note("after")));
    // With a duration but no first shot there is nothing to blend from: the camera keeps its place
    // at 7, and the list goes on.
    EXPECT_EQ("start", camera.m_active);
    EXPECT_FLOAT_EQ(7.0f, camera.m_current.target.x);
    EXPECT_EQ("after", w.TakeNotes());

    cl_SequenceAsset* linear = w.MakeList(
        "c", "<action type=\"CameraControlAction\" id=\"c\" shot1=\"shot1\" shot2=\"shot2\" duration=\"2\"/>");
    linear->Start();
    EXPECT_FALSE(camera.m_dynamic);
    EXPECT_FLOAT_EQ(0.0f, camera.m_current.target.x);
    linear->Update(1.0f);
    // One of two seconds gives the middle of each value: 50 between 0 and 100, 1.5 between 1 and
    // 2, 20 between 0 and 40.
    EXPECT_FLOAT_EQ(50.0f, camera.m_current.target.x);
    EXPECT_FLOAT_EQ(1.5f, camera.m_current.zoom);
    EXPECT_FLOAT_EQ(20.0f, camera.m_current.rotation);
    linear->SkipRunningActions(); // not skippable
    linear->Update(0.5f);
    // At 1.5 of 2 seconds the second shot is not yet active, so the skip was ignored. The next
    // half second completes the blend and activates it.
    EXPECT_EQ("start", camera.m_active);
    linear->Update(0.5f);
    EXPECT_EQ("shot2", camera.m_active);
    linear->Update(0.1f);
    EXPECT_TRUE(linear->IsFinished());

    cl_SequenceAsset* eased = w.MakeList(
        "c", "<action type=\"CameraControlAction\" id=\"c\" shot1=\"shot1\" shot2=\"shot2\" duration=\"2\" "
             "focustween=\"easeInOutQuad\" skip=\"true\"/>");
    eased->Start();
    eased->Update(0.5f);
    EXPECT_FLOAT_EQ(12.5f, camera.m_current.target.x); // 0.5 * (0.5)^2 of the way
    // The tween shapes the target alone. A quarter of the time has passed, so zoom and rotation
    // are a plain quarter of the way: 1 + 0.25 = 1.25 and 40 * 0.25 = 10.
    EXPECT_FLOAT_EQ(1.25f, camera.m_current.zoom);
    EXPECT_FLOAT_EQ(10.0f, camera.m_current.rotation);
    // The linear blend left "shot2" here, which would hide whether the skip activates the shot.
    camera.m_active = "start";
    eased->SkipRunningActions();
    EXPECT_EQ("shot2", camera.m_active);
    eased->Update(0.1f);
    EXPECT_TRUE(eased->IsFinished());
}
