// The character as sequences drive it: one action at a time, reported to
// its initiator in a fixed order with the character category's log lines;
// and the stage through which the sequence actions find characters.
#include "assets/sequences/NonInstantSeqAction.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "common/XmlHelpers.h"
#include "graphics/SequenceStage.h"
#include "support/LogCapture.h"
#include "support/StoppedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
/** An initiator that notes its callbacks and is named by its id in the character's lines. */
class cl_NotingInitiator : public cl_NonInstantSeqAction
{
public:
    // The base is built from an empty XML node, so nothing is configured from a document. The
    // vector is taken by reference and shared by the initiators of a test, which puts their
    // callbacks into one common order; it has to outlive them.
    cl_NotingInitiator(const std::string& name, std::vector<std::string>& notes)
        : cl_NonInstantSeqAction(pugi::xml_node()), m_notes(notes)
    {
        // With no XML to supply an id, the name is written straight into m_id. The same text then
        // heads the notes and shows up in the character's log lines.
        m_id = name;
    }
    Ogre::String GetTypeName() const override { return "Noting"; }
    void OnActionStarted() override { m_notes.push_back(m_id + " started"); }
    void OnDone(int code) override
    {
        // The note is written before m_whenDone runs, so whatever the callback sets off is noted
        // after it: "first done 0" comes before "second started".
        m_notes.push_back(m_id + " done " + std::to_string(code));
        if (m_whenDone)
            m_whenDone();
    }

    /** What the initiator does when it hears the end: hand out its next action, say. */
    std::function<void()> m_whenDone;

private:
    std::vector<std::string>& m_notes;
};
} // namespace

// Codes in the notes come from how an action ended: 0 for DONE_FINISHED, 1 when a new action
// pushed it out, 2 when the character failed to perform it.
TEST(CharacterActions, ANewActionEndsTheRunningOneAndEveryEndIsReportedInOrder)
{
    cl_LogCapture log;
    std::vector<std::string> notes;
    cl_NotingInitiator first("first", notes), second("second", notes);
    cl_Character anna("characters.anna");
    anna.SetActive(true);

    anna.NewAction(&first, cl_Character::STATE_MOVE_TO);
    EXPECT_EQ(&first, anna.GetCurrentInitiator());
    anna.NewAction(&second, cl_Character::STATE_EXAMINE);
    // An action hears its start before its end. A start may still be outstanding after NewAction
    // has pushed out another action, yet "second started" stands ahead of "second done 0" here.
    anna.ActionDone(IActionInitiator::DONE_FINISHED);
    // This call leaves no trace: four notes come from the two actions above, and the four entries
    // in log.Bits() are accounted for without it.
    anna.ActionDone(IActionInitiator::DONE_FAILED); // idle: nobody to tell

    EXPECT_EQ((std::vector<std::string>{"first started", "first done 1", "second started",
                                        "second done 0"}),
              notes);
    EXPECT_EQ(nullptr, anna.GetCurrentInitiator());
    EXPECT_EQ(cl_Character::STATE_IDLE, anna.GetState());
    EXPECT_EQ(1, log.Count("'characters.anna' received new action 'first'!"));
    EXPECT_EQ(1, log.Count("'characters.anna' aborted processing of action 'first'!"));
    // Bits holds one entry for a logged line, with the category or-ed with the level. The order is
    // new 'first', new 'second', abort of 'first', finish of 'second', so the new action is logged
    // before the abort it causes.
    EXPECT_EQ(1, log.Count("'characters.anna' finished action 'second'!"));
    // A new action is plain news, an abort while processing a warning, a finish information.
    EXPECT_EQ((std::vector<int>{LOG_CHARACTER, LOG_CHARACTER, LOG_CHARACTER | LOG_WARNING, LOG_CHARACTER | LOG_INFO}),
              log.Bits());

    // A bodiless character fails every walk once it has begun it.
    notes.clear();
    // Made from an id alone, anna has no body to walk with. Both calls are over when they return,
    // which is why 'first' ends with 2 (failed) and not with 1 (pushed out by 'second').
    anna.Examine(&first, nullptr, "items.box", 0.0f);
    anna.MoveTo(&second, nullptr, 0.0f, 0.0f);
    EXPECT_EQ((std::vector<std::string>{"first started", "first done 2", "second started",
                                        "second done 2"}),
              notes);
    EXPECT_EQ(1, log.Count("'characters.anna' failed to perform action 'second'!"));
    EXPECT_EQ(LOG_CHARACTER | LOG_WARNING, log.Bits().back());

    // An inactive character still acts, with an error of the character category.
    log.Clear();
    // The log was cleared just before, so Bits()[0] below is the first line of this call: the
    // error comes ahead of whatever the action itself logs.
    anna.SetActive(false);
    anna.MoveToAnimOrigin(true, &first, "sit");
    EXPECT_EQ(1, log.Count("Inactive character 'characters.anna' can't perform actions!"));
    EXPECT_EQ(LOG_CHARACTER | LOG_ERROR, log.Bits()[0]);
}

// Covers re-entry: ActionDone calls OnDone, which calls NewAction on the same character before
// ActionDone has returned.
TEST(CharacterActions, AnInitiatorMayHandOutTheNextActionWhenItHearsTheEnd)
{
    cl_LogCapture log;
    std::vector<std::string> notes;
    cl_NotingInitiator first("first", notes), second("second", notes);
    cl_Character anna("characters.anna");
    // The callback runs inside ActionDone. The character must have let go of 'first' by then and
    // must not reset its state afterwards, or it would wipe out 'second'. The single "first done
    // 0" also shows that the nested NewAction does not end 'first' a second time.
    first.m_whenDone = [&] { anna.NewAction(&second, cl_Character::STATE_EXAMINE); };

    anna.NewAction(&first, cl_Character::STATE_MOVE_TO);
    anna.ActionDone(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(&second, anna.GetCurrentInitiator()) << "the end of the first leaves the second in place";
    EXPECT_EQ(cl_Character::STATE_EXAMINE, anna.GetState());
    // This ends 'second', the action handed out from within the callback. Its m_whenDone is empty,
    // so the chain stops here and the character is left with no initiator.
    anna.ActionDone(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ((std::vector<std::string>{"first started", "first done 0", "second started", "second done 0"}), notes);
    EXPECT_EQ(nullptr, anna.GetCurrentInitiator());
}

TEST(CharacterActions, TheStageFindsTheControlledAndTheLoadedCharacters)
{
    // The stage further down is built without arguments, so it reaches these two objects through
    // shared state. Both have to exist before it is asked for anything.
    cl_GameComponents game;
    cl_CharacterManager characters;
    cl_Character anna("characters.anna"), bob("characters.bob");
    characters.AddCharacter("characters.anna", &anna);
    characters.AddCharacter("characters.bob", &bob);
    game.SetCurrentCharacter("characters.anna");

    cl_SequenceStage stage;
    EXPECT_EQ(&anna, stage.GetCurrentCharacter());
    EXPECT_EQ(&bob, stage.GetCharacter("characters.bob"));
    // "avatar" is an alias that FindSceneObject understands and GetCharacter does not.
    // FindSceneObject takes the empty name as the controlled character too, so an empty target
    // means anna here and not "no object".
    EXPECT_EQ(nullptr, stage.GetCharacter("avatar"));
    // The cast gives the address of the character's IStageObject part, the type in which the stage
    // hands out scene objects; with several base classes it can differ from the address of the
    // character.
    EXPECT_EQ(static_cast<IStageObject*>(&anna), stage.FindSceneObject("avatar"));
    EXPECT_EQ(static_cast<IStageObject*>(&anna), stage.FindSceneObject(""));
    EXPECT_EQ(static_cast<IStageObject*>(&bob), stage.FindSceneObject("characters.bob"));
    EXPECT_EQ(nullptr, stage.FindSceneObject("items.box"));
    // With no scene current the stage answers null or false, so a sequence action that asks has to
    // cope with both.
    EXPECT_EQ(nullptr, stage.GetCurrentSceneAsset());
    EXPECT_FALSE(stage.PlaceItem("items.box", "void"));
    EXPECT_FALSE(stage.IsInCurrentInventory("items.box"));
}

TEST(CharacterActions, WithoutFocusTurnOrFaceControlsTheCharacterAnswersAsOneWithoutThem)
{
    cl_LogCapture log;
    std::vector<std::string> notes;
    cl_NotingInitiator look("look", notes), again("again", notes), turn("turn", notes),
        wave("wave", notes);
    cl_Character anna("characters.anna");
    cl_Character box("characters.box"); // any scene object will do as a target

    // A focus begins at once; a second one ends the first with 1; without a
    // focus control the pending one is ended with 1 at the next update.
    anna.FocusOn(&box, &look, true, 5.0f, 0.0f);
    EXPECT_TRUE(anna.IsFocusLocked());
    anna.FocusOnPoint(Ogre::Vector3(1, 2, 3), false, &again, 0.0f, 0.0f);
    // Two updates in a row, but "again done 1" is noted once: the first one reports the end and
    // forgets the initiator, the second finds nobody to tell.
    anna.UpdateFocus();
    anna.UpdateFocus();
    EXPECT_EQ((std::vector<std::string>{"look started", "look done 1", "again started", "again done 1"}),
              notes);
    anna.ReleaseFocus();
    // Ending the initiator does not unlock the focus; ReleaseFocus does.
    EXPECT_FALSE(anna.IsFocusLocked());

    // A turn is refused (code 2), an animation cannot be played (code 2), a face shows nothing.
    notes.clear();
    // Even a refused action is announced first: "turn started" precedes "turn done 2", so an
    // initiator can rely on the pair.
    anna.TurnTo(&turn, Ogre::Vector3(0, 0, 10), 3.0f);
    anna.PerformAnimation("wave", &wave);
    EXPECT_EQ((std::vector<std::string>{"turn started", "turn done 2", "wave started", "wave done 2"}),
              notes);
    // The face calls take no initiator, so their refusal comes back as the return value.
    EXPECT_FALSE(anna.ActivateEmotionTemporary("glad", -1.0f, 1.0f, 0.5f, 0.0f));
    EXPECT_FALSE(anna.SetEyeSweepAngle(10.0f));
    EXPECT_EQ(nullptr, anna.GetCurrentInitiator());
}

TEST(CharacterActions, TheManagersFrameEndsAFocusThatNoControlCanReach)
{
    cl_StoppedClock clock;
    cl_CharacterManager manager;
    std::vector<std::string> notes;
    cl_NotingInitiator look("look", notes);
    cl_Character anna("characters.anna");
    cl_Character box("characters.box"); // any scene object will do as a target
    manager.AddCharacter("characters.anna", &anna);
    // The start is told inside FocusOn, the end is not; the notes are compared before and after
    // the clock moves to tell the two apart.
    anna.FocusOn(&box, &look, false, 0.0f, 0.0f);
    EXPECT_EQ((std::vector<std::string>{"look started"}), notes);
    // No direct call to UpdateFocus is made here. Moving the clock by 0.1 is enough to run the
    // frame that ends the pending focus.
    clock.Update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"look started", "look done 1"}), notes);
    EXPECT_TRUE(anna.IsFocusLocked()); // it still looks that way until released
}

TEST(CharacterActions, TheNewActionIsNamedBeforeTheOldOneIsAbortedAndTheOldOneHearsItAllFirst)
{
    cl_LogCapture log;
    std::vector<std::string> notes;
    cl_NotingInitiator a("A", notes), b("B", notes);
    cl_Character c("c");
    c.SetActive(true);
    // Both actions use the same state, so it is the arrival of a new action that ends the old one,
    // not a change of state.
    c.NewAction(&a, cl_Character::STATE_TURN);
    c.NewAction(&b, cl_Character::STATE_TURN);
    const std::vector<std::string>& lines = log.Lines();
    // Yields the first logged line that contains the text, or end() when there is none. The
    // iterators belong to the log's own vector, so they must not be used once the log is cleared
    // further down.
    const auto line = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& logged) { return logged.find(text) != std::string::npos; });
    };
    const auto received = line("'c' received new action 'B'!");
    const auto aborted = line("'c' aborted processing of action 'A'!");
    // Both lines must exist before their positions are compared. A missing abort line would give
    // end(), whose distance is the size of the log, and "less than" would hold without any abort.
    ASSERT_NE(lines.end(), received);
    ASSERT_NE(lines.end(), aborted);
    EXPECT_LT(received - lines.begin(), aborted - lines.begin());
    EXPECT_EQ((std::vector<std::string>{"A started", "A done 1"}), notes) << "B hears nothing yet";
    EXPECT_EQ(&b, c.GetCurrentInitiator());

    // Inactive: an error, yet the action is taken.
    c.SetActive(false);
    log.Clear();
    // 'B' is still running at this point, so the inactive character pushes it out as an active one
    // would. The error is nevertheless the first line logged.
    c.NewAction(&a, cl_Character::STATE_TURN);
    EXPECT_EQ(1, log.Count("Inactive character 'c' can't perform actions!"));
    EXPECT_EQ(LOG_CHARACTER | LOG_ERROR, log.Bits()[0]);
    EXPECT_EQ(&a, c.GetCurrentInitiator());
    EXPECT_EQ(cl_Character::STATE_TURN, c.GetState());
}

TEST(CharacterActions, OutsideAnySceneThereIsNoExitToGoToAndNoLocationToTake)
{
    cl_LogCapture log;
    std::vector<std::string> notes;
    cl_NotingInitiator exit("exit", notes);
    cl_Character c("c");
    // The initiator gets its start and then code 2 within the call, although there is no scene in
    // which to look for an exit.
    c.GoToPosition("ch01_alley", "undefined", &exit);
    EXPECT_EQ((std::vector<std::string>{"exit started", "exit done 2"}), notes);
    EXPECT_FALSE(c.SetLocation(Ogre::String("positions_nowhere")));
    EXPECT_EQ(1, log.Count("Location 'positions_nowhere' could not be resolved! Nothing changed!"));
    // The pair 0.5, 0.15 is the fallback answer; a caller gets a usable position and no sign of
    // failure.
    EXPECT_EQ(Ogre::Vector2(0.5f, 0.15f), c.GetSpeachPosition()) << "nothing to project in";
}

TEST(CharacterActions, EmotionsOfAVisualStateNeedAFaceControl)
{
    cl_LogCapture log;
    cl_Character c("c");
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, "<visualstates><visualstate name=\"glad\"><emo name=\"smile\" strength=\"0.5\"/>"
                                   "<emo name=\"wink\"/></visualstate></visualstates>"));
    // The character is passed as the holder that receives the states, and loading needs no face.
    // The missing control is noticed when the state is set.
    cl_VisualStateHolder::LoadVisualStatesFromXml(document.document_element(), &c);
    c.SetVisualState("glad");
    EXPECT_EQ(1, log.Count("The Emotion 'smile' could not be set because no FaceCtrl was found!"));
    // The state lists 'smile' and then 'wink'. Setting 'smile' fails and the rest is dropped, so a
    // state with several emotions logs one line and not one for each emotion.
    EXPECT_EQ(0, log.Count("'wink'")) << "it stops at the first";
}
