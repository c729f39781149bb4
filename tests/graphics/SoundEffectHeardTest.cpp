// What the listener hears of ambient sound effects: each test runs again in a
// child whose OpenAL output goes to a WAV file, ticks the effects and the
// sound by the wall clock and measures the capture. Times are measured on the
// capture alone (from the first sound heard), whatever lag its writer had
// behind the test's clock.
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
        ASSERT_TRUE(m_rig.Define(sounds));
        m_manager = std::make_unique<cl_EffectManager>();
        ASSERT_TRUE(ParseXml(m_effects, effects));
        m_manager->LoadEffects(nullptr, m_effects.child("effects"));
    }
    /** Where the capture first holds the tone clearly (its level above 0.02 for 0.2 s); -1 when never. */
    double FirstHeard(double frequency) const { return m_capture.Onset(frequency, 0.02, 0.0); }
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
    // The effect starts with its break: the capture, which starts with the device just before
    // the effects load, is silent for about three seconds, then holds two repetitions.
    const double first = FirstHeard(600.0);
    ASSERT_GT(first, 2.7) << "the first break";
    EXPECT_LT(first, 3.3) << "the first break";
    const double full = m_capture.MeanLevel(600.0, first + 0.3, first + 1.7);
    ASSERT_GT(full, 0.05);
    EXPECT_LT(m_capture.MeanLevel(600.0, 0.2, first - 0.2), 0.05 * full) << "the first break";
    const double quiet = m_capture.Offset(600.0, 0.5 * full, first);
    EXPECT_NEAR(quiet - first, 2.0, 0.15) << "two repetitions of a second";
    for (double t = first + 0.2; t < quiet - 0.2; t += 0.05)
        ASSERT_GT(m_capture.Level(600.0, t), 0.5 * full) << "two repetitions without a gap, at " << t - first;
    const double again = m_capture.Onset(600.0, 0.5 * full, quiet);
    EXPECT_NEAR(again - quiet, 3.0, 0.15) << "the second break";
    EXPECT_LT(m_capture.MeanLevel(600.0, quiet + 0.3, again - 0.3), 0.05 * full) << "the second break";
    EXPECT_GT(m_capture.MeanLevel(600.0, again + 0.3, again + 1.7), 0.8 * full);
}

TEST_F(SoundEffectHeardTest, WithoutABreakTheSoundLoopsWithoutAGap)
{
    HEARD_IN_CHILD();
    m_rig.WriteWav("tone.wav", Tone(600.0, 1.0, 0.5, 1, 44100, 0.0, 0.0));
    Start("<sounds><sound id='tone' src='tone.wav'/></sounds>",
          "<effects><effect id='a' type='sound' soundid='tone'/></effects>");
    RunFor(5.6);
    Hear();
    const double first = FirstHeard(600.0);
    ASSERT_GE(first, 0.0) << "the tone is heard";
    const double full = m_capture.MeanLevel(600.0, first + 0.3, first + 0.9);
    ASSERT_GT(full, 0.05);
    // A gap of 20 ms would take 40 % off the level of a 50-ms window.
    for (double t = first + 0.2; t < first + 5.0; t += 0.025)
        ASSERT_GT(m_capture.Level(600.0, t), 0.75 * full) << "at " << t - first;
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
    // Both start as the effects load; the one on the left is heard clearly in the capture.
    const double first = FirstHeard(500.0);
    ASSERT_GE(first, 0.0) << "the sound on the left is heard";
    const double left = m_capture.MeanLevel(500.0, first + 0.3, first + 1.5);
    const double right = m_capture.MeanLevel(700.0, first + 0.3, first + 1.5);
    EXPECT_GT(left, 0.02);
    EXPECT_GT(left, 2.0 * right) << left << " " << right;
}
