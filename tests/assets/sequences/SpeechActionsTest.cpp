// The spoken lines, on-screen texts and subtitle places of sequences, with
// the real mixer on OpenAL's null device and a stage that records what the
// speakers and the HUD were asked to do.
#include "assets/sequences/ISpeechStage.h"
#include "assets/sequences/SoundSequenceTest.h"
#include "assets/sequences/actions/SpeechActions.h"
#include "assets/sequences/IActionListener.h"

#include <map>
#include <set>

namespace
{
// Keeps two views of what it was asked: the present state in m_speaking, m_mouth and m_shown, and
// the history in m_events, whose order the tests compare.
class cl_RecordingSpeechStage : public ISpeechStage
{
public:
    // Only these two can be resolved. The line of "zoe" therefore has a text but no speaker.
    bool HasSpeaker(const Ogre::String& speaker) override { return speaker == "anna" || speaker == "bert"; }
    bool IsSpeaking(const Ogre::String& speaker) override { return m_speaking.count(speaker) > 0; }
    void BeginSpeech(const Ogre::String& speaker) override
    {
        m_speaking.insert(speaker);
        m_events.push_back("begin " + speaker);
    }
    void EndSpeech(const Ogre::String& speaker) override
    {
        m_speaking.erase(speaker);
        m_events.push_back("end " + speaker);
    }
    // Keeps the last value and adds no event, so that the exact event lists stay free of mouth
    // movements.
    void SetMouthOpening(const Ogre::String& speaker, float opening) override { m_mouth[speaker] = opening; }
    bool SetSubtitleOffset(const Ogre::String& character, int mode, float x, float y) override
    {
        // Ogre's converter writes 0.1 as "0.1", where std::to_string would give "0.100000"; the
        // expected strings rely on the short form.
        m_events.push_back("offset " + character + " " + std::to_string(mode) + " " + Ogre::StringConverter::toString(x) +
                           " " + Ogre::StringConverter::toString(y));
        return true;
    }
    void ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker) override
    {
        m_shown[speaker] = text;
        m_events.push_back("show st_" + speaker);
    }
    void HideSubtitle(const Ogre::String& name) override
    {
        // Takes a speaker or an on-screen slot, since both kinds of text share m_shown. This is
        // the only way an entry leaves it.
        m_shown.erase(name);
        m_events.push_back("hide st_" + name);
    }
    void ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot) override
    {
        m_shown[slot] = text;
        m_events.push_back("show st_" + slot);
    }

    std::set<Ogre::String> m_speaking;
    std::map<Ogre::String, float> m_mouth;
    // Tests ask for a missing text with count(), because operator[] would insert an empty entry.
    std::map<Ogre::String, Ogre::String> m_shown;
    std::vector<std::string> m_events;
};

/** Records how an action ended. */
class cl_EndRecorder : public IActionListener
{
public:
    void OnActivated(cl_SeqAction*) override {}
    void OnStarted(cl_SeqAction*) override { ++m_started; }
    void OnDone(cl_SeqAction*, bool) override { ++m_done; }
    void OnAborted(cl_SeqAction*, bool) override { ++m_aborted; }
    // The counters run on over all lines a test makes with Line(); two finished lines give m_done
    // 2.
    int m_started = 0;
    int m_done = 0;
    int m_aborted = 0;
};

// Adds the spoken texts and the recording stage to the sound fixture. The pools are written before
// the base loads the world, and the stage is connected once that is done.
class SpeechActionsTest : public cl_SoundSequenceTest
{
protected:
    void AddFixtures() override
    {
        // "hello" shares its id with a sound of the base fixture and so has a voice; the others
        // have none. "quiet" is empty to reach the shortest time, and "long" has 100 letters to go
        // beyond it.
        m_world.WritePool("spokentexts",
                          world::Asset("spokentexts.hello", "<content>Guten Tag!</content>", " speakerref=\"anna\"") +
                              world::Asset("spokentexts.quiet", "<content></content>", " speakerref=\"anna\"") +
                              world::Asset("spokentexts.long", "<content>" + std::string(100, 'a') + "</content>",
                                           " speakerref=\"anna\"") +
                              world::Asset("spokentexts.bert", "<content>Hm.</content>", " speakerref=\"bert\"") +
                              world::Asset("spokentexts.nobody", "<content>Wer?</content>", " speakerref=\"zoe\""));
        m_world.WritePool("texts", world::Asset("texts.sign", "<content>Zum Markt</content>"));
    }
    void SetUp() override
    {
        cl_SoundSequenceTest::SetUp();
        m_world.Pool().SetSpeechStage(&m_stage);
    }
    void TearDown() override
    {
        // The stage is a member of this class and is destroyed before the base's world, so the
        // pool must let go of it first.
        m_world.Pool().SetSpeechStage(nullptr);
        cl_SoundSequenceTest::TearDown();
    }

    // The document ends with this function, so the action must have taken what it needs from its
    // element in the constructor. The listener m_ends outlives the actions, which are locals of
    // the tests.
    std::unique_ptr<cl_SpeachSeqAction> Line(const std::string& attributes)
    {
        pugi::xml_document document;
        ParseXml(document, "<action type=\"SpeachAction\" id=\"line\" " + attributes + "/>");
        auto action = std::make_unique<cl_SpeachSeqAction>(document.document_element());
        action->AddListener(&m_ends);
        return action;
    }

    /** Seconds of frames of dt until the action is done; -1 when it is not done within the limit. */
    static float TimeUntilDone(cl_SeqAction& action, float dt, float limit)
    {
        for (float t = dt; t <= limit; t += dt)
        {
            action.Update(dt);
            // Checked after the update, so the result is at least one dt, and an end between two
            // frames is reported at the later one.
            if (action.IsDone())
                return t;
        }
        return -1.0f;
    }

    cl_RecordingSpeechStage m_stage;
    cl_EndRecorder m_ends;
};
}  // namespace

// Without a voice a line stands by its text's length, at least 2 s, with the mouth open.
TEST_F(SpeechActionsTest, LineWithoutVoiceLastsByItsLength)
{
    struct
    {
        const char* text;
        float seconds;
    } cases[] = {{"quiet", 2.0f}, {"long", 7.5f}};
    for (const auto& c : cases)
    {
        // The stage is shared by both cases, and the event list below is compared as a whole.
        m_stage.m_events.clear();
        auto line = Line(std::string("textref=\"spokentexts.") + c.text + "\"");
        line->Start();
        ASSERT_TRUE(line->IsStarted()) << c.text;
        EXPECT_FALSE(line->IsVoicePlaying());
        EXPECT_FLOAT_EQ(m_stage.m_mouth["anna"], 1.0f);
        // The tolerance is a little more than one frame of 0.05 s.
        EXPECT_NEAR(TimeUntilDone(*line, 0.05f, 20.0f), c.seconds, 0.06f) << c.text;
        // The speaker is released before the subtitle is hidden, and each step happens once.
        EXPECT_EQ(m_stage.m_events, (std::vector<std::string>{"begin anna", "show st_anna", "end anna", "hide st_anna"}));
    }
    EXPECT_EQ(m_ends.m_done, 2);
    EXPECT_EQ(m_ends.m_aborted, 0);
}

// With a voice the subtitle goes with the voice, and the line ends "delay" after it.
TEST_F(SpeechActionsTest, LineWithVoiceEndsItsDelayAfterTheVoice)
{
    for (const char* delay : {"0", "0.5"})
    {
        auto line = Line(std::string("textref=\"spokentexts.hello\" delay=\"") + delay + "\"");
        line->Start();
        ASSERT_TRUE(line->IsVoicePlaying()) << m_world.m_log.Complaints();
        EXPECT_EQ(m_stage.m_shown["anna"], "Guten Tag!");
        // With an empty list RunUntil updates only the sound, not the line. The end of the voice
        // thus reaches the line through the sound system, and none of its delay has passed yet.
        ASSERT_TRUE(RunUntil({}, [&] { return !line->IsVoicePlaying(); }));
        EXPECT_EQ(m_stage.m_shown.count("anna"), 0u);
        EXPECT_FALSE(m_stage.IsSpeaking("anna"));
        // Holds even for a delay of 0, because the line ends in its own next update.
        EXPECT_FALSE(line->IsDone());
        // One frame is added for that update: a delay of 0 is measured as 0.01 s and 0.5 as about
        // 0.51 s.
        EXPECT_NEAR(TimeUntilDone(*line, 0.01f, 2.0f), Ogre::StringConverter::parseReal(delay) + 0.01f, 0.015f)
            << delay;
    }
}

TEST_F(SpeechActionsTest, SkipIsIgnoredInTheFirstMomentsAndWhenTheLineForbidsIt)
{
    auto line = Line("textref=\"spokentexts.long\"");
    line->Start();
    line->Update(0.2f);
    line->Skip();
    EXPECT_FALSE(line->IsDone());
    // Brings the line to 0.35 s. A skip at 0.2 s was ignored, and the one that follows is
    // accepted.
    line->Update(0.15f);
    line->Skip();
    EXPECT_TRUE(line->IsDone());
    // A skipped line is done, but its listeners hear of an abort and not of a normal end.
    EXPECT_EQ(m_ends.m_aborted, 1);
    EXPECT_EQ(m_ends.m_done, 0);
    EXPECT_FALSE(m_stage.IsSpeaking("anna"));
    EXPECT_EQ(m_stage.m_shown.count("anna"), 0u);

    // The first line has released the speaker, so this one starts at once instead of waiting.
    auto fixed = Line("textref=\"spokentexts.long\" skip=\"false\"");
    fixed->Start();
    // One second is well past the moment when the first line could be skipped and well short of
    // the text's 7.5 s, so only skip="false" can keep the line going.
    fixed->Update(1.0f);
    fixed->Skip();
    EXPECT_FALSE(fixed->IsDone());
}

// A second line of a speaker waits, says so once, and starts the frame after the first ends.
TEST_F(SpeechActionsTest, SecondLineOfASpeakerWaitsForTheFirst)
{
    auto first = Line("textref=\"spokentexts.quiet\"");
    pugi::xml_document document;
    // Built without Line(), which gives every action the id "line"; the message checked below
    // names the id.
    ParseXml(document, "<action type=\"SpeachAction\" id=\"second\" textref=\"spokentexts.long\"/>");
    cl_SpeachSeqAction second(document.document_element());
    first->Start();
    second.Start();
    EXPECT_FALSE(second.IsStarted());
    EXPECT_EQ(m_world.m_log.Count("The SpeachAction with the Id 'second' found 'anna' allready talking. Waiting..."), 1);
    // Finishing the waiting line leaves the other line's subtitle and speaking alone.
    second.Finish(true);
    EXPECT_TRUE(m_stage.IsSpeaking("anna"));
    EXPECT_EQ(m_stage.m_shown.count("anna"), 1u);

    int frames = 0;
    // The limit of 1000 frames, 50 s, keeps a line that never ends from hanging the test.
    while (frames++ < 1000)
    {
        first->Update(0.05f);
        // Leaves before the second line gets its update. Otherwise it could start in this same
        // frame, and the check after the loop would fail.
        if (first->IsDone())
            break;
        second.Update(0.05f);
    }
    ASSERT_TRUE(first->IsDone());
    EXPECT_FALSE(second.IsStarted());
    second.Update(0.05f);
    EXPECT_TRUE(second.IsStarted());
    // Still one message, although the second line was updated on each frame of the first line's 2
    // s.
    EXPECT_EQ(m_world.m_log.Count("allready talking"), 1);
}

TEST_F(SpeechActionsTest, UnresolvedLineOrSpeakerCompletesAtOnce)
{
    struct
    {
        const char* text;
        const char* message;
    } cases[] = {{"spokentexts.missing", "SpeachAction does nothing because the SpokenText couldn't be resolved!"},
                 {"spokentexts.nobody", "SpeachAction does nothing because the Speaker couldn't be resolved!"}};
    for (const auto& c : cases)
    {
        auto line = Line(std::string("textref=\"") + c.text + "\"");
        line->Start();
        EXPECT_TRUE(line->IsDone()) << c.text;
        EXPECT_EQ(m_world.m_log.Count(c.message), 1) << c.text;
    }
    // Neither line counts as started, and the stage was never called, so nothing has to be cleaned
    // up after them.
    EXPECT_EQ(m_ends.m_started, 0);
    EXPECT_TRUE(m_stage.m_events.empty());
}

// An on-screen text stands until its time falls below 0.
TEST_F(SpeechActionsTest, OnScreenTextStandsForItsTime)
{
    pugi::xml_document document;
    ParseXml(document, "<action type=\"OnScreenTextAction\" textref=\"texts.sign\"/>");
    cl_OnScreenTextSeqAction text(document.document_element());
    text.Start();
    EXPECT_EQ(m_stage.m_shown["onscreen"], "Zum Markt");
    // The action names no time, so this uses up the default of 2 s. The value is exact as a float,
    // which leaves precisely 0, and 0 is not yet below 0.
    text.Update(2.0f);
    EXPECT_FALSE(text.IsDone());  // exactly at 0
    text.Update(0.01f);
    EXPECT_TRUE(text.IsDone());
    EXPECT_EQ(m_stage.m_shown.count("onscreen"), 0u);

    ParseXml(document, "<action type=\"OnScreenTextAction\" textref=\"texts.none\"/>");
    cl_OnScreenTextSeqAction missing(document.document_element());
    missing.Start();
    // Done without an update, like a line that can't be resolved.
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(m_world.m_log.Count("OnScreenTextAction does nothing because the Text couldn't be resolved!"), 1);
}

TEST_F(SpeechActionsTest, SpeechPositionSetsTheSubtitlePlace)
{
    struct
    {
        const char* type;
        const char* expected;
    } cases[] = {{"absolute", "offset anna 2 0.1 0.8"}, {"relative", "offset anna 1 0.1 0.8"},
                 {"above", "offset anna 0 0.1 0.8"}};
    for (const auto& c : cases)
    {
        m_stage.m_events.clear();
        pugi::xml_document document;
        ParseXml(document, std::string("<action type=\"SpeachPositionAction\" charref=\"anna\" offsettype=\"") +
                               c.type + "\" offsetX=\"0.1\" offsetY=\"0.8\"/>");
        cl_SpeachPositionAction position(document.document_element());
        position.Start();
        // The action has no duration; it is done as soon as Start returns.
        EXPECT_TRUE(position.IsDone());
        EXPECT_EQ(m_stage.m_events, std::vector<std::string>{c.expected});
    }
}

// What the listener hears: the voice for its length with its subtitle, and
// the line's end "delay" after the voice falls silent (the test runs again in
// a child whose OpenAL output goes to a WAV file).
TEST_F(SpeechActionsTest, HeardLineLastsItsVoicePlusItsDelay)
{
    HEARD_IN_CHILD_AT(m_files.Path());
    struct
    {
        const char* delay;
        // The last three fields are filled in while the lines play and are read after the capture
        // is closed.
        double start;
        double end;
        bool subtitledWhileHeard;
    } cases[] = {{"0.5", 0, 0, false}, {"1.2", 0, 0, false}};
    for (auto& c : cases)
    {
        cl_SequenceAsset* talk = m_world.MakeList(
            "talk" + std::to_string(&c - cases),
            std::string("<action type=\"SpeachAction\" id=\"line\" textref=\"spokentexts.hello\" delay=\"") + c.delay +
                "\"/>");
        c.start = SoundTime();
        talk->Start();
        // Half of the voice's 0.4 s, a moment when voice and subtitle must both be there.
        const double voiceHalf = c.start + 0.2;
        ASSERT_TRUE(RunUntil({talk}, [&] { return SoundTime() >= voiceHalf; }));
        c.subtitledWhileHeard = m_stage.m_shown.count("anna") == 1;
        ASSERT_TRUE(RunUntil({talk}, [&] { return talk->IsFinished(); })) << c.delay;
        c.end = SoundTime();
    }
    cl_WaveCapture capture;
    // Closes the sound device, so both lines have to be played before anything is measured.
    ASSERT_TRUE(Hear(capture));

    for (const auto& c : cases)
    {
        // The voice is a tone of 300 Hz. Searching from the case's own start keeps the second case
        // from finding the first one's voice.
        const double onset = capture.Onset(300.0, 0.05, c.start);
        ASSERT_GE(onset, 0.0) << "the voice was heard, delay " << c.delay;
        const double silent = capture.Offset(300.0, 0.05, onset);
        EXPECT_NEAR(silent - onset, 0.4, 0.1) << "the voice plays for its length";
        // Measured from the silence in the capture to the end seen by the clock: with a delay of
        // 1.2 the line may end 1.08 to 1.32 s after the voice.
        EXPECT_NEAR(c.end - silent, Ogre::StringConverter::parseReal(c.delay), 0.12) << "delay " << c.delay;
        EXPECT_TRUE(c.subtitledWhileHeard) << "delay " << c.delay;
    }
}
