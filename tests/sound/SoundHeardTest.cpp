// What the listener hears: each test runs again in a child process whose
// OpenAL output goes to a WAV file, plays in real time and measures the
// capture. Levels are relative to the tone's full level in the same capture;
// times are measured on the capture alone: a moment the test must know (a
// fade's start, a line's end) is marked by a short high tone on the interface
// channel, so the capture holds it whatever lag its writer had behind the
// test's clock.
#include "SoundRig.h"
#include "WaveCapture.h"

#include "sound/MultiFilePlaybackObject.h"
#include "sound/PlaybackObject.h"

using SoundSynth::Tone;

namespace
{
class SoundHeardTest : public ::testing::Test
{
protected:
    static constexpr double MARKER = 2500.0;

    void Start()
    {
        m_rig.WriteWav("marker.wav", Tone(MARKER, 0.25, 0.3, 1, 44100, 0.0, 0.0));
        m_rig.Start();
        ASSERT_TRUE(m_rig.Sound().HasDevice());
        ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"marker\" src=\"marker.wav\"/></sounds>"));
    }
    /** Marks this moment in the capture. */
    void Mark() { EXPECT_NE(m_rig.Mixer().PlaySound("marker", nullptr, cl_Sound::CHANNEL_INTERFACE, 1.0f), 0); }
    /** Where the capture holds the first mark at or after the time; -1 when none. */
    double Marked(double from = 0.0) const { return m_capture.Onset(MARKER, 0.05, from); }
    /** Closes the device (finishing the file) and reads the capture. */
    void Hear()
    {
        m_rig.m_sound.reset();
        ASSERT_TRUE(m_capture.Read(cl_WaveCapture::File()));
    }
    /**
     * An endless part (500 Hz, 1 s) with an outro (900 Hz, 3 s) at the
     * volume; after 1.5 s it is stopped with a 2-second fade of the type
     * (marked). Runs to the end. The playback id.
     */
    int PlayPartsAndStop(int fadeType, float volume, cl_EndLog& ends)
    {
        m_rig.WriteWav("a.wav", Tone(500.0, 1.0, 0.5, 1, 44100, 0.0, 0.0));
        m_rig.WriteWav("outro.wav", Tone(900.0, 3.0, 0.5, 1, 44100, 0.0, 0.0));
        Start();
        EXPECT_TRUE(m_rig.Define("<sounds><sound id=\"parts\" loopcount=\"true\"><src>a.wav</src><src>outro.wav</src>"
                                 "<param name=\"end\">true</param></sound></sounds>"));
        const int id = m_rig.Mixer().PlaySound("parts", &ends, 2, volume);
        EXPECT_NE(id, 0);
        m_rig.RunFor(1.5);
        Mark();
        if (cl_PlaybackObject* playback = m_rig.Mixer().GetPlaybackObject(id))
            playback->StopWithFade(2.0f, fadeType, false);
        EXPECT_TRUE(m_rig.RunUntil([&] { return !ends.ends.empty(); }));
        return id;
    }

    /** The tone's level at the time, as a share of full. */
    double Share(double frequency, double time, double full) const { return m_capture.Level(frequency, time) / full; }

    cl_TempFolder m_folder;
    cl_SoundRig m_rig;
    cl_WaveCapture m_capture;
};
} // namespace

TEST_F(SoundHeardTest, MusicFadesOutLinearlyThenTheLoopingTrackRises)
{
    HEARD_IN_CHILD();
    m_rig.WriteOgg("b.ogg", Tone(440.0, 3.0, 0.5, 2, 44100, 0.0, 0.0));
    m_rig.WriteOgg("a.ogg", Tone(660.0, 1.5, 0.5, 2, 44100, 0.0, 0.0));
    Start();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"a\" src=\"a.ogg\" streamed=\"true\"/>"
                             "<sound id=\"b\" src=\"b.ogg\" streamed=\"true\"/></sounds>"));
    m_rig.Mixer().PlayMusic("b", 0.0f, true, true);
    m_rig.RunFor(2.5); // the fade-in of the looping track
    Mark();
    m_rig.Mixer().PlayMusic("a", 2.0f, true, true);
    m_rig.RunFor(6.0);
    Hear();
    const double fadeStart = Marked();
    ASSERT_GT(fadeStart, 0.0);

    const double full = m_capture.MeanLevel(440.0, fadeStart - 0.4, fadeStart);
    ASSERT_GT(full, 0.1);
    for (double x : {0.25, 0.5, 1.0, 1.5})
        EXPECT_NEAR(Share(440.0, fadeStart + x - 0.025, full), 1.0 - x / 2.0, 0.06) << "B at +" << x;
    EXPECT_LT(Share(440.0, fadeStart + 2.2, full), 0.05) << "B is gone";
    EXPECT_LT(Share(660.0, fadeStart + 1.5, full), 0.05) << "A waits for the fade-out";
    for (double x : {0.5, 1.0, 1.5})
        EXPECT_NEAR(Share(660.0, fadeStart + 2.0 + x - 0.025, full), x / 2.0, 0.06) << "A at +" << x;
    for (double t = fadeStart + 4.2; t < fadeStart + 5.8; t += 0.3)
        EXPECT_NEAR(Share(660.0, t, full), 1.0, 0.06) << "A loops at full, at " << t;
}

TEST_F(SoundHeardTest, SpeechDucksMusicThatDoesNotStream)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("tune.wav", Tone(440.0, 2.0, 0.5, 1, 44100, 0.0, 0.0));
    m_rig.WriteSpeech("line_001.wav", Tone(880.0, 1.5, 0.3, 1, 44100));
    Start();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"tune\" src=\"tune.wav\"/></sounds>"));
    m_rig.Mixer().PlayMusic("tune", 0.0f, true, true);
    m_rig.RunFor(2.5);
    Mark();
    ASSERT_TRUE(m_rig.Mixer().PlaySpokenText(cl_TestLine("line", "wenna", "line_001"), nullptr));
    ASSERT_TRUE(m_rig.RunUntil([&] { return m_rig.Mixer().GetSpeechCount() == 0; }));
    Mark();
    m_rig.RunFor(2.8);
    Hear();
    const double lineStart = Marked();
    ASSERT_GT(lineStart, 0.0);
    const double lineEnd = Marked(lineStart + 0.5);
    ASSERT_GT(lineEnd, lineStart);

    const double full = m_capture.MeanLevel(440.0, lineStart - 0.4, lineStart);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(Share(440.0, lineStart + 0.5, full), 1.0 - 0.6 * 0.525, 0.07) << "falls at 0.6 a second";
    EXPECT_NEAR(Share(440.0, lineStart + 1.25, full), 0.3, 0.06) << "down to 0.3 within 1.17 s";
    EXPECT_NEAR(Share(440.0, lineEnd - 0.1, full), 0.3, 0.06);
    EXPECT_NEAR(Share(440.0, lineEnd + 1.0, full), 0.3 + 0.3 * 1.025, 0.07) << "rises at 0.3 a second";
    EXPECT_NEAR(Share(440.0, lineEnd + 2.45, full), 1.0, 0.06) << "back within 2.33 s";
}

TEST_F(SoundHeardTest, MultiPartPlaysIntroMiddlePartsInOrderAndOutro)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("intro.wav", Tone(300.0, 0.4, 0.5, 1, 44100, 0.0, 0.0));
    m_rig.WriteWav("a.wav", Tone(500.0, 0.4, 0.5, 1, 44100, 0.0, 0.0));
    m_rig.WriteWav("b.wav", Tone(700.0, 0.4, 0.5, 1, 44100, 0.0, 0.0));
    m_rig.WriteWav("outro.wav", Tone(900.0, 0.4, 0.5, 1, 44100, 0.0, 0.0));
    Start();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"parts\" loopcount=\"3\">"
                             "<src>intro.wav</src><src>a.wav</src><src>b.wav</src><src>outro.wav</src>"
                             "<param name=\"start\">true</param><param name=\"end\">true</param>"
                             "<param name=\"choose\">inorder</param></sound></sounds>"));
    cl_EndLog ends;
    ASSERT_NE(m_rig.Mixer().PlaySound("parts", &ends, 2, 1.0f), 0);
    ASSERT_TRUE(m_rig.RunUntil([&] { return !ends.ends.empty(); }));
    m_rig.RunFor(0.3);
    Hear();

    const double tones[] = {300.0, 500.0, 700.0, 900.0};
    std::vector<double> heard;
    for (double t = 0.0; t < m_capture.Seconds() - cl_WaveCapture::WINDOW; t += cl_WaveCapture::WINDOW)
    {
        double best = 0.0, level = 0.05;
        for (double f : tones)
            if (m_capture.Level(f, t) > level)
            {
                level = m_capture.Level(f, t);
                best = f;
            }
        if (best > 0.0 && (heard.empty() || heard.back() != best))
            heard.push_back(best);
    }
    EXPECT_EQ(heard, (std::vector<double>{300.0, 500.0, 700.0, 500.0, 900.0}));
    EXPECT_EQ(ends.ends.front().second, false);
}

TEST_F(SoundHeardTest, StopWithFadeTypeOneFadesOutSwitchesAndFadesIn)
{
    HEARD_IN_CHILD();
    cl_EndLog ends;
    PlayPartsAndStop(1, 1.0f, ends);
    Hear();
    const double fade = Marked();
    ASSERT_GT(fade, 0.0);

    const double full = m_capture.MeanLevel(500.0, fade - 0.4, fade);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(Share(500.0, fade + 0.475, full), 0.5, 0.07) << "half-way down after 0.5 s";
    EXPECT_LT(Share(500.0, fade + 1.1, full), 0.05);
    EXPECT_NEAR(Share(900.0, fade + 1.475, full), 0.5, 0.07) << "the outro rises over the second second";
    EXPECT_NEAR(Share(900.0, fade + 2.3, full), 1.0, 0.06);
}

TEST_F(SoundHeardTest, StopWithFadeTypeTwoCrossFadesIntoTheOutro)
{
    HEARD_IN_CHILD();
    cl_EndLog ends;
    const int id = PlayPartsAndStop(2, 0.8f, ends);
    Mark(); // the end reported
    m_rig.RunFor(0.4);
    Hear();
    const double fade = Marked();
    ASSERT_GT(fade, 0.0);
    const double end = Marked(fade + 0.5);

    const double full = m_capture.MeanLevel(500.0, fade - 0.4, fade) / 0.8;
    ASSERT_GT(full, 0.1);
    for (double x : {0.5, 1.0})
    {
        EXPECT_NEAR(Share(500.0, fade + x - 0.025, full), 0.8 * (1.0 - x / 2.0), 0.07) << "part at +" << x;
        EXPECT_NEAR(Share(900.0, fade + x - 0.025, full), 0.8 * x / 2.0, 0.07) << "outro at +" << x;
    }
    EXPECT_NEAR(Share(900.0, fade + 2.3, full), 0.8, 0.06) << "the outro reaches the volume, not more";
    EXPECT_GT(end - fade, 2.8) << "the playback ends after the outro";
    EXPECT_EQ(ends.ends.front(), std::make_pair(id, false));
}

TEST_F(SoundHeardTest, AShortStreamPlaysAndItsEndIsReportedWithinATick)
{
    HEARD_IN_CHILD();
    m_rig.WriteOgg("short.ogg", Tone(440.0, 0.6, 0.5, 2, 44100, 0.0, 0.0)); // less than 8 buffers
    Start();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"s\" src=\"short.ogg\" streamed=\"true\"/></sounds>"));
    cl_EndLog ends;
    ASSERT_NE(m_rig.Mixer().PlaySound("s", &ends, 2, 1.0f), 0);
    ASSERT_TRUE(m_rig.RunUntil([&] { return !ends.ends.empty(); }));
    Mark(); // the end reported
    m_rig.RunFor(0.3);
    Hear();

    const double onset = m_capture.Onset(440.0, 0.1, 0.0);
    const double reported = Marked(onset);
    ASSERT_GE(onset, 0.0) << "the stream was heard";
    EXPECT_NEAR(reported - onset, 0.6, 0.15) << "reported when it ran out";
}
