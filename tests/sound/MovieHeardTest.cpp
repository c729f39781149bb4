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
    const double resumed = Now();
    m_rig.RunFor(1.0);
    m_rig.m_sound.reset();
    ASSERT_TRUE(m_capture.Read(cl_WaveCapture::File()));
    ASSERT_GT(standingFrom, 0.0);
    ASSERT_GT(steal, 0.0);

    // The clip's second s is heard at movieStart + s, and one second later
    // once the clock has stood for a second.
    const double stood = 1.0;
    EXPECT_NEAR(m_capture.Onset(440.0, 0.2, movieStart - 0.2), movieStart, 0.1);
    EXPECT_NEAR(m_capture.Onset(660.0, 0.2, movieStart + 0.5), movieStart + 1.0, 0.1);
    EXPECT_NEAR(m_capture.Onset(330.0, 0.2, movieStart + 1.5), movieStart + 2.0 + stood, 0.1);
    EXPECT_NEAR(m_capture.Onset(880.0, 0.2, movieStart + 3.5), movieStart + 3.0 + stood, 0.1);

    // The standing clock silences the movie once the quarter second handed
    // on ahead has played.
    EXPECT_LT(m_capture.MeanLevel(660.0, standingFrom + 0.35, standingFrom + 0.95), 0.03);

    // The steal costs at most one block (46 ms): no more than two 50-ms
    // windows around it lose the tone.
    int quiet = 0;
    for (double t = steal - 0.1; t < steal + 0.4; t += cl_WaveCapture::WINDOW)
        quiet += m_capture.Level(330.0, t) < 0.25 ? 1 : 0;
    EXPECT_LE(quiet, 2);

    // The paused music is silent under the movie and comes back afterwards.
    EXPECT_GT(m_capture.MeanLevel(250.0, movieStart - 0.4, movieStart - 0.1), 0.3);
    EXPECT_LT(m_capture.MeanLevel(250.0, movieStart + 0.1, resumed - 0.1), 0.02);
    EXPECT_GT(m_capture.MeanLevel(250.0, resumed + 0.3, resumed + 0.8), 0.3);
}
