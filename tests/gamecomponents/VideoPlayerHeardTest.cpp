// What the listener hears of a movie that the video player plays: its tone
// over the speech channel, while the music (channel 0) and the world's sounds
// (channel 2) are paused, and both back once the movie has ended. Heard
// through OpenAL's wave writer in a child process; the clip's tone steps
// 440, 660, 330 Hz on its seconds.
#include "MovieFolder.h"
#include "common/OgreTestFixture.h"
#include "gamecomponents/VideoPlayer.h"
#include "sound/SoundRig.h"
#include "sound/WaveCapture.h"

using SoundSynth::Tone;

namespace
{
class VideoPlayerHeard : public ::testing::Test
{
protected:
    cl_TempFolder m_folder;  // the capture's
};
}  // namespace

TEST_F(VideoPlayerHeard, TheMovieIsHeardWhileMusicAndSoundsArePausedAndBothComeBackAfterIt)
{
    HEARD_IN_CHILD();
    cl_SoundRig rig;
    std::string error;
    ASSERT_NE(StartGlWindow(*rig.m_root, error), nullptr) << error;
    rig.WriteOgg("music.ogg", Tone(250.0, 20.0, 0.4, 2, 44100));
    rig.WriteOgg("hum.ogg", Tone(1250.0, 20.0, 0.3, 1, 44100));
    rig.Start();
    ASSERT_TRUE(rig.Sound().HasDevice());
    const auto origin = std::chrono::steady_clock::now();
    const auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); };
    ASSERT_TRUE(rig.Define("<sounds><sound id=\"music\" src=\"music.ogg\" streamed=\"true\"/>"
                           "<sound id=\"hum\" src=\"hum.ogg\" streamed=\"true\"/></sounds>"));
    rig.Mixer().PlayMusic("music", 0.0f, false, false);  // not looping: no fade-in
    rig.Mixer().PlaySound("hum", nullptr, cl_Sound::CHANNEL_SOUNDS, 1.0f);
    rig.RunFor(0.8);

    cl_MovieFolder movies;
    movies.Write("tone.ogv", 160, 90, 75, 2);  // three seconds
    cl_VideoPlayer player;
    player.StartMovie("tone.ogv");
    ASSERT_TRUE(player.IsPlaying()) << rig.m_log.Complaints();
    const double start = now();
    EXPECT_TRUE(rig.Channel(cl_Sound::CHANNEL_MUSIC).IsPaused());
    EXPECT_TRUE(rig.Channel(cl_Sound::CHANNEL_SOUNDS).IsPaused());
    EXPECT_FALSE(rig.Channel(cl_Sound::CHANNEL_SPEECH).IsPaused());
    // The game's frames: the player on the main thread, then the sound.
    double last = start;
    while (player.IsPlaying() && now() < start + 30.0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double t = now();
        player.Update(static_cast<float>(t - last));
        rig.Sound().Update(static_cast<float>(t - last));
        last = t;
    }
    ASSERT_FALSE(player.IsPlaying());
    const double end = now();
    EXPECT_FALSE(rig.Channel(cl_Sound::CHANNEL_MUSIC).IsPaused());
    EXPECT_FALSE(rig.Channel(cl_Sound::CHANNEL_SOUNDS).IsPaused());
    rig.RunFor(1.0);
    rig.m_sound.reset();

    cl_WaveCapture heard;
    ASSERT_TRUE(heard.Read(cl_WaveCapture::File()));
    // Measured on the capture alone, whatever lag its writer had behind the test's clock: the
    // music falls silent when the movie starts and comes back when it ends.
    const double paused = heard.Offset(250.0, 0.05, 0.3);
    ASSERT_GT(paused, 0.3) << "the music was never paused";
    const double resumed = heard.Onset(250.0, 0.15, paused + 0.2);
    ASSERT_GT(resumed, paused) << "the music never came back";
    EXPECT_NEAR(resumed - paused, end - start, 0.3) << "paused for as long as the movie played";
    EXPECT_NEAR(heard.Onset(440.0, 0.2, paused - 0.5), paused, 0.15) << "the movie is heard from its start";
    EXPECT_GT(heard.MeanLevel(660.0, paused + 1.2, paused + 1.8), 0.2) << "the movie's second second";
    EXPECT_LT(heard.MeanLevel(1250.0, paused + 0.2, resumed - 0.2), 0.02) << "the world's sound paused with it";
    for (const double tone : {250.0, 1250.0})
    {
        EXPECT_GT(heard.MeanLevel(tone, paused - 0.5, paused - 0.1), 0.15) << tone << " before the movie";
        EXPECT_GT(heard.MeanLevel(tone, resumed + 0.2, resumed + 0.7), 0.15) << tone << " back after it";
    }
}
