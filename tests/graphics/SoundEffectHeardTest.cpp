// What the listener hears of ambient sound effects: each test runs again in a
// child whose OpenAL output goes to a WAV file, ticks the effects and the
// sound by the wall clock and measures the capture.
#include "graphics/EffectManager.h"
#include "sound/SoundRig.h"
#include "sound/WaveCapture.h"

using SoundSynth::Tone;

namespace
{
class SoundEffectHeardTest : public ::testing::Test
{
protected:
    /** Starts the sound and loads the effects; the capture starts with the device. */
    void Start(const std::string& sounds, const std::string& effects)
    {
        m_rig.Start();
        ASSERT_TRUE(m_rig.Sound().HasDevice());
        m_start = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_rig.Define(sounds));
        m_manager = std::make_unique<cl_EffectManager>();
        ASSERT_TRUE(ParseXml(m_effects, effects));
        m_manager->LoadEffects(nullptr, m_effects.child("effects"));
        m_loaded = Now();
    }
    double Now() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    /** Ticks the effects, then the sound, by the wall clock for the seconds. */
    void RunFor(double seconds)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        Clock::time_point last = Clock::now();
        while (Clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const Clock::time_point now = Clock::now();
            const float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
            last = now;
            m_manager->Update(dt);
            m_rig.Sound().Update(dt);
        }
    }
    void Hear()
    {
        m_manager.reset();
        m_rig.m_sound.reset();
        ASSERT_TRUE(m_capture.Read(cl_WaveCapture::File()));
    }

    cl_TempFolder m_folder;
    cl_SoundRig m_rig;
    cl_WaveCapture m_capture;
    pugi::xml_document m_effects;
    std::unique_ptr<cl_EffectManager> m_manager;
    std::chrono::steady_clock::time_point m_start;
    double m_loaded = 0.0;
};
} // namespace

TEST_F(SoundEffectHeardTest, RepetitionsPlayBackToBackBetweenBreaksOfSilence)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("tone.wav", Tone(600.0, 1.0, 0.5, 1, 44100, 0.0, 0.0));
    Start("<sounds><sound id='tone' src='tone.wav'/></sounds>",
          "<effects><effect id='a' type='sound' soundid='tone'><repeat min='2' max='2'/>"
          "<break min='3' max='3'/></effect></effects>");
    RunFor(10.6);
    Hear();
    const double t0 = m_loaded;
    const double full = m_capture.MeanLevel(600.0, t0 + 3.3, t0 + 4.7);
    ASSERT_GT(full, 0.05);
    EXPECT_LT(m_capture.MeanLevel(600.0, t0 + 0.2, t0 + 2.8), 0.05 * full) << "the first break";
    EXPECT_NEAR(m_capture.Onset(600.0, 0.5 * full, t0), t0 + 3.0, 0.15);
    for (double t = t0 + 3.2; t < t0 + 4.8; t += 0.05)
        ASSERT_GT(m_capture.Level(600.0, t), 0.5 * full) << "two repetitions without a gap, at " << t - t0;
    EXPECT_LT(m_capture.MeanLevel(600.0, t0 + 5.3, t0 + 7.7), 0.05 * full) << "the second break";
    EXPECT_NEAR(m_capture.Onset(600.0, 0.5 * full, t0 + 5.5), t0 + 8.0, 0.15);
    EXPECT_GT(m_capture.MeanLevel(600.0, t0 + 8.3, t0 + 9.7), 0.8 * full);
}

TEST_F(SoundEffectHeardTest, WithoutABreakTheSoundLoopsWithoutAGap)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("tone.wav", Tone(600.0, 1.0, 0.5, 1, 44100, 0.0, 0.0));
    Start("<sounds><sound id='tone' src='tone.wav'/></sounds>",
          "<effects><effect id='a' type='sound' soundid='tone'/></effects>");
    RunFor(5.6);
    Hear();
    const double t0 = m_loaded;
    const double full = m_capture.MeanLevel(600.0, t0 + 0.3, t0 + 0.9);
    ASSERT_GT(full, 0.05);
    // A gap of 20 ms would take 40 % off the level of a 50-ms window.
    for (double t = t0 + 0.2; t < t0 + 5.2; t += 0.025)
        ASSERT_GT(m_capture.Level(600.0, t), 0.75 * full) << "at " << t - t0;
}

TEST_F(SoundEffectHeardTest, ARandomDirectionOfNinetyDegreesIsHeardOnTheLeft)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("left.wav", Tone(500.0, 3.0, 0.5, 1, 44100, 0.0, 0.0));
    m_rig.WriteWav("right.wav", Tone(700.0, 3.0, 0.5, 1, 44100, 0.0, 0.0));
    Start("<sounds><sound id='left' src='left.wav'/><sound id='right' src='right.wav'/></sounds>",
          "<effects><effect id='l' type='sound' soundid='left'><randomposition min='90' max='90'/></effect>"
          "<effect id='r' type='sound' soundid='right'><randomposition min='270' max='270'/></effect></effects>");
    RunFor(2.0);
    Hear();
    // The capture holds the left channel: the sound at 90 degrees is much louder there.
    const double left = m_capture.MeanLevel(500.0, m_loaded + 0.5, m_loaded + 1.8);
    const double right = m_capture.MeanLevel(700.0, m_loaded + 0.5, m_loaded + 1.8);
    EXPECT_GT(left, 0.02);
    EXPECT_GT(left, 2.0 * right) << left << " " << right;
}
