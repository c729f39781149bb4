// The sound actions with the real mixer on OpenAL's null device: volumes,
// unknown sounds, endless sounds held by a background sequence until a stop
// action elsewhere fades them out, restarting and deleting running actions;
// then what the listener hears of volumes and fades.
#include "assets/sequences/SoundSequenceTest.h"
#include "assets/sequences/actions/SoundActions.h"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using SoundActionsTest = cl_SoundSequenceTest;

pugi::xml_node Element(pugi::xml_document& document, const std::string& text)
{
    ParseXml(document, text);
    return document.document_element();
}
}  // namespace

TEST_F(SoundActionsTest, VolumeIsClampedAndTheActionEndsWithItsSound)
{
    struct
    {
        const char* volume;
        float played;
    } cases[] = {{"1.5", 1.0f}, {"-2", 0.0f}, {"0.25", 0.25f}};
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        cl_PlaySoundAction action(Element(document, std::string("<action type=\"PlaySoundAction\" soundid=\"beep\" "
                                                                "volume=\"") + c.volume + "\"/>"));
        action.Start();
        ASSERT_GT(action.GetPlaybackId(), 0) << c.volume;
        cl_PlaybackObject* playback = Mixer().GetPlaybackObject(action.GetPlaybackId());
        ASSERT_NE(playback, nullptr);
        EXPECT_FLOAT_EQ(playback->GetVolume(), c.played) << c.volume;
        EXPECT_FALSE(action.IsDone());
        EXPECT_TRUE(RunUntil({}, [&] { return action.IsDone(); })) << c.volume;
        EXPECT_EQ(action.GetPlaybackId(), -1);
    }
}

TEST_F(SoundActionsTest, UnknownSoundAndUnusedChannelCompleteAtOnce)
{
    cl_SequenceAsset* sequence = m_world.MakeList(
        "s", "<action type=\"PlaySoundAction\" id=\"p\" soundid=\"nothing\"/>"
             "<action type=\"StopSoundAction\" id=\"q\" virtualchannel=\"never\"/>");
    sequence->Start();
    sequence->Update(0.01f);
    sequence->Update(0.01f);
    EXPECT_TRUE(sequence->IsFinished());
}

// An endless sound holds its background sequence; a stop action in another
// sequence fades it out and finishes once it has stopped, while the background
// sequence runs on until it is aborted.
TEST_F(SoundActionsTest, EndlessSoundRunsUntilAStopActionFadesItOut)
{
    cl_SequenceAsset* background =
        m_world.MakeList("bg", "<action type=\"PlaySoundAction\" id=\"amb\" soundid=\"hum\" virtualchannel=\"amb\"/>");
    cl_SequenceAsset* stopper = m_world.MakeList(
        "stop", "<action type=\"StopSoundAction\" id=\"off\" virtualchannel=\"amb\" fadetime=\"0.5\" "
                "fadetype=\"outin\"/>");
    background->Start();
    const int id = Mixer().GetVirtualChannel("amb");
    ASSERT_GT(id, 0);
    // Well past two rounds of the half-second loop, the sequence still waits.
    const auto looped = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    ASSERT_TRUE(RunUntil({background}, [&] { return std::chrono::steady_clock::now() >= looped; }));
    EXPECT_FALSE(background->IsFinished());
    ASSERT_NE(Mixer().GetPlaybackObject(id), nullptr);

    stopper->Start();
    // The sound fades out rather than stopping at once.
    EXPECT_FALSE(stopper->IsFinished());
    EXPECT_FALSE(background->IsFinished());
    EXPECT_NE(Mixer().GetPlaybackObject(id), nullptr);
    ASSERT_TRUE(RunUntil({background, stopper}, [&] { return stopper->IsFinished(); }));
    EXPECT_EQ(Mixer().GetPlaybackCount(), 0u);
    for (int tick = 0; tick < 10; ++tick)
        background->Update(0.1f);
    EXPECT_FALSE(background->IsFinished()) << "the endless sound's action runs until its sequence is aborted";
    background->Abort();
    EXPECT_TRUE(background->IsFinished());
    EXPECT_EQ(m_world.m_log.Count("no playback"), 0);
}

// Started again, the action ends its earlier playback first; deleted, it
// stops the playback it holds without being called back.
TEST_F(SoundActionsTest, RestartAndDeleteLeaveNoSoundBehind)
{
    pugi::xml_document document;
    auto action = std::make_unique<cl_PlaySoundAction>(
        Element(document, "<action type=\"PlaySoundAction\" soundid=\"hum\" virtualchannel=\"amb\"/>"));
    action->Start();
    const int first = action->GetPlaybackId();
    action->Reset();
    action->Start();
    const int second = action->GetPlaybackId();
    EXPECT_NE(first, second);
    EXPECT_TRUE(RunUntil({}, [&] { return Mixer().GetPlaybackCount() == 1; }));
    EXPECT_EQ(Mixer().GetVirtualChannel("amb"), second);
    action.reset();
    EXPECT_TRUE(RunUntil({}, [&] { return Mixer().GetPlaybackCount() == 0; }));
}

TEST_F(SoundActionsTest, StopActionWritesItsFadeTypeBack)
{
    struct
    {
        const char* read;
        const char* written;
    } cases[] = {{"cross", "cross"}, {"outin", "outin"}, {"fancy", "none"}, {"", "none"}};
    for (const auto& c : cases)
    {
        pugi::xml_document document;
        cl_StopSoundAction action(Element(document, std::string("<action type=\"StopSoundAction\" virtualchannel=\"a\" "
                                                                "fadetime=\"1.5\" preserveCurrent=\"true\" fadetype=\"") +
                                                        c.read + "\"/>"));
        pugi::xml_document out;
        pugi::xml_node element = out.append_child("action");
        action.WriteXml(element);
        EXPECT_STREQ(element.attribute("fadetype").value(), c.written) << c.read;
        EXPECT_STREQ(element.attribute("fadetime").value(), "1.5");
        EXPECT_STREQ(element.attribute("preserveCurrent").value(), "true");
        EXPECT_STREQ(element.attribute("virtualchannel").value(), "a");
    }
    pugi::xml_document document;
    cl_PlaySoundAction play(Element(document, "<action type=\"PlaySoundAction\" soundid=\"beep\" volume=\"7\"/>"));
    pugi::xml_document out;
    pugi::xml_node element = out.append_child("action");
    play.WriteXml(element);
    EXPECT_STREQ(element.attribute("soundid").value(), "beep");
    EXPECT_STREQ(element.attribute("volume").value(), "1");
    EXPECT_FALSE(element.attribute("virtualchannel"));
}

// What the listener hears of the sound actions (each test runs again in a
// child whose OpenAL output goes to a WAV file). Levels are shares of the
// sound's own full level in the same capture.

TEST_F(SoundActionsTest, HeardVolumesAreClampedToTheRangeOfZeroToOne)
{
    HEARD_IN_CHILD_AT(m_files.Path());
    struct
    {
        const char* volume;
        double heard;
        double start;
    } cases[] = {{"1", 1.0, 0.0}, {"1.5", 1.0, 0.0}, {"-2", 0.0, 0.0}, {"0.5", 0.5, 0.0}};
    for (auto& c : cases)
    {
        pugi::xml_document document;
        cl_PlaySoundAction action(Element(document, std::string("<action type=\"PlaySoundAction\" soundid=\"beep\" "
                                                                "volume=\"") + c.volume + "\"/>"));
        c.start = SoundTime();
        action.Start();
        ASSERT_TRUE(RunUntil({}, [&] { return action.IsDone(); })) << c.volume;
        // A pause between the beeps, so that no window hears two of them.
        const double quiet = SoundTime() + 0.2;
        ASSERT_TRUE(RunUntil({}, [&] { return SoundTime() >= quiet; }));
    }
    cl_WaveCapture capture;
    ASSERT_TRUE(Hear(capture));

    // The 0.3-second beep, away from its edges and the output's latency.
    auto level = [&](double start) { return capture.MeanLevel(440.0, start + 0.1, start + 0.25); };
    const double full = level(cases[0].start);
    ASSERT_GT(full, 0.1) << "the beep at volume 1 was heard";
    for (const auto& c : cases)
        EXPECT_NEAR(level(c.start) / full, c.heard, 0.06) << "volume " << c.volume;
}

// The endless sound holds its background sequence, looping at full level,
// until the stop action of another sequence fades it out over its fade time.
TEST_F(SoundActionsTest, HeardEndlessSoundFadesOutOverTheStopActionsFadeTime)
{
    HEARD_IN_CHILD_AT(m_files.Path());
    cl_SequenceAsset* background =
        m_world.MakeList("bg", "<action type=\"PlaySoundAction\" id=\"amb\" soundid=\"hum\" virtualchannel=\"amb\"/>");
    cl_SequenceAsset* stopper = m_world.MakeList(
        "stop", "<action type=\"StopSoundAction\" id=\"off\" virtualchannel=\"amb\" fadetime=\"2\" fadetype=\"cross\"/>");
    const double begin = SoundTime();
    background->Start();
    ASSERT_TRUE(RunUntil({background}, [&] { return SoundTime() >= begin + 1.8; }));
    ASSERT_FALSE(background->IsFinished());
    const double fade = SoundTime();
    stopper->Start();
    ASSERT_TRUE(RunUntil({background, stopper}, [&] { return stopper->IsFinished(); }));
    EXPECT_FALSE(background->IsFinished()) << "it waits to be aborted";
    const double end = SoundTime();
    const double after = end + 0.5;
    ASSERT_TRUE(RunUntil({}, [&] { return SoundTime() >= after; }));
    cl_WaveCapture capture;
    ASSERT_TRUE(Hear(capture));

    const double full = capture.MeanLevel(220.0, fade - 0.4, fade);
    ASSERT_GT(full, 0.1);
    // Three rounds of the half-second part at the same level: it loops.
    EXPECT_NEAR(capture.MeanLevel(220.0, begin + 0.2, begin + 0.7) / full, 1.0, 0.08);
    EXPECT_NEAR(capture.MeanLevel(220.0, begin + 0.7, begin + 1.2) / full, 1.0, 0.08);
    for (double x : {0.5, 1.0, 1.5})
        EXPECT_NEAR(capture.Level(220.0, fade + x - 0.025) / full, 1.0 - x / 2.0, 0.07) << "at +" << x;
    EXPECT_LT(capture.Level(220.0, fade + 2.15) / full, 0.05) << "silent once the fade time is over";
    EXPECT_NEAR(end - fade, 2.0, 0.2) << "the stop action finishes when the fade has ended";
}
