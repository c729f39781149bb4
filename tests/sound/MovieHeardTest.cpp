// What the listener hears of a movie: a clip driven as the video player
// drives it (restart, play, an update and a frame each tick, music and world
// sounds paused meanwhile), heard through OpenAL's wave writer in a child
// process. The clip's tone steps 440, 660, 330, 880 Hz on its seconds.
#include "SoundRig.h"
#include "WaveCapture.h"

#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoManager.h"
#include "sound/SoundPlaybackInterfaceFactory.h"
#include "support/ClipBytes.h"
#include "support/MemoryDataSource.h"

using SoundSynth::Tone;

namespace
{
class MovieHeardTest : public ::testing::Test
{
protected:
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }

    /** One frame of the game: the movie's clock (standing when asked), its frame, the sound. */
    void Tick(TheoraVideoManager& manager, cl_TheoraVideoClip* clip, bool clockStands)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double now = Now();
        const float dt = static_cast<float>(now - m_last);
        m_last = now;
        manager.Update(clockStands ? 0.0f : dt);
        if (clip->GetNextFrame())
            clip->PopFrame();
        m_rig.Sound().Update(dt);
    }

    cl_TempFolder m_folder;
    cl_SoundRig m_rig;
    cl_WaveCapture m_capture;
    std::chrono::steady_clock::time_point m_start;
    double m_last = 0.0;
};
}  // namespace

TEST_F(MovieHeardTest, MovieSoundKeepsStepWithTheClipThroughAStandingClockAndASteal)
{
    HEARD_IN_CHILD();
    m_rig.WriteOgg("music.ogg", Tone(250.0, 12.0, 0.5, 2, 44100));
    m_rig.WriteWav("line.wav", Tone(1500.0, 0.3, 0.2));
    m_rig.Start();
    ASSERT_TRUE(m_rig.Sound().HasDevice());
    m_start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"music\" src=\"music.ogg\" streamed=\"true\"/>"
                             "<sound id=\"line\" src=\"line.wav\"/></sounds>"));
    m_rig.Mixer().PlayMusic("music", 0.0f, false, false);  // not looping: no fade-in
    m_rig.RunFor(0.5);

    const std::vector<unsigned char> bytes = MakeClipBytes(SmallClip(100, 2));  // 4 s
    SoundPlaybackInterfaceFactory factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    m_rig.Channel(cl_Sound::CHANNEL_SOUNDS).Pause();
    m_rig.Channel(cl_Sound::CHANNEL_MUSIC).Pause();
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(bytes), TheoraOutputMode::Bgrx, 0, true);
    ASSERT_NE(clip, nullptr);
    clip->Restart();
    clip->Play();
    const double movieStart = Now();
    m_last = movieStart;

    double standingFrom = -1.0, steal = -1.0;
    while (clip->GetTimePosition() < clip->GetDuration() && Now() < movieStart + 30.0)
    {
        if (standingFrom < 0.0 && clip->GetTimePosition() >= 1.5f)
        {
            standingFrom = Now();
            while (Now() < standingFrom + 1.0)
                Tick(manager, clip, true);
        }
        if (steal < 0.0 && clip->GetTimePosition() >= 2.5f)
        {
            // Five lines fill channel 1; the fifth takes the movie's source.
            steal = Now();
            for (int line = 0; line < 5; ++line)
                m_rig.Mixer().PlaySound("line", nullptr, cl_Sound::CHANNEL_SPEECH, 1.0f);
        }
        Tick(manager, clip, false);
    }
    manager.DestroyVideoClip(clip);
    m_rig.Channel(cl_Sound::CHANNEL_SOUNDS).Resume();
    m_rig.Channel(cl_Sound::CHANNEL_MUSIC).Resume();
    const double movieEnd = Now();
    m_rig.RunFor(1.0);
    m_rig.m_sound.reset();
    ASSERT_TRUE(m_capture.Read(cl_WaveCapture::File()));
    ASSERT_GT(standingFrom, 0.0);
    ASSERT_GT(steal, 0.0);

    // Measured on the capture alone, whatever lag its writer had behind the
    // game's clock: the music falls silent when the movie starts.
    const double paused = m_capture.Offset(250.0, 0.05, 0.3);
    ASSERT_GT(paused, 0.3) << "the music was never paused";
    const double resumed = m_capture.Onset(250.0, 0.15, paused + 0.2);
    ASSERT_GT(resumed, paused) << "the music never came back";
    EXPECT_NEAR(resumed - paused, movieEnd - movieStart, 0.3) << "paused for as long as the movie played";

    // The clip's seconds follow each other as written, and the standing
    // clock holds the third back by as long as it stood.
    const double stood = 1.0;
    const double at440 = m_capture.Onset(440.0, 0.2, paused - 0.5);
    EXPECT_NEAR(at440, paused, 0.15) << "the movie is heard from its start";
    const double at660 = m_capture.Onset(660.0, 0.2, at440 + 0.5);
    const double at330 = m_capture.Onset(330.0, 0.2, at660 + 0.5);
    const double at880 = m_capture.Onset(880.0, 0.2, at330 + 0.5);
    ASSERT_GT(at660, 0.0);
    ASSERT_GT(at330, 0.0);
    ASSERT_GT(at880, 0.0);
    EXPECT_NEAR(at660 - at440, 1.0, 0.1);
    EXPECT_NEAR(at330 - at660, 1.0 + stood, 0.15);
    EXPECT_NEAR(at880 - at330, 1.0, 0.1);

    // The standing clock (from the clip's 1.5 s) silences the movie once the
    // quarter second handed on ahead has played.
    EXPECT_LT(m_capture.MeanLevel(660.0, at440 + 1.5 + 0.35, at440 + 1.5 + 0.95), 0.03);

    // The steal (at the clip's 2.5 s, where the lines are heard) costs at
    // most one block (46 ms): no more than two 50-ms windows around it lose
    // the tone.
    const double stolen = m_capture.Onset(1500.0, 0.1, at330);
    ASSERT_GT(stolen, 0.0) << "the lines were never heard";
    EXPECT_NEAR(stolen, at330 + 0.5, 0.15);
    int quiet = 0;
    for (double t = stolen - 0.1; t < stolen + 0.4; t += cl_WaveCapture::WINDOW)
        quiet += m_capture.Level(330.0, t) < 0.25 ? 1 : 0;
    EXPECT_LE(quiet, 2);

    // The paused music is silent under the movie and comes back afterwards.
    EXPECT_GT(m_capture.MeanLevel(250.0, paused - 0.4, paused - 0.1), 0.3);
    EXPECT_LT(m_capture.MeanLevel(250.0, paused + 0.1, resumed - 0.1), 0.02);
    EXPECT_GT(m_capture.MeanLevel(250.0, resumed + 0.3, resumed + 0.8), 0.3);
}
