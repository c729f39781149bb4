#include "SoundRig.h"

#include "sound/ILipSyncTarget.h"
#include "sound/MultiFilePlaybackObject.h"
#include "sound/PlaybackObject.h"
#include "sound/SpokentextPlaybackObject.h"
#include "sound/StreamedPlaybackObject.h"

using SoundSynth::Tone;

namespace
{
// Keeps the latest mouth opening reported for each speaker, so a test can read it after an update.
class cl_Mouths : public ILipSyncTarget
{
public:
    void SetMouthOpening(const Ogre::String& speakerId, float opening) override { openings[speakerId] = opening; }
    std::map<std::string, float> openings;
};

class SoundMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests of full channels depend on this number: two plays fill channel 2 and a third
        // has to steal.
        m_rig.Preference("maxsoundchannels", "10"); // channel 2 has 2 sources
        m_rig.WriteWav("long.wav", Tone(440.0, 20.0, 0.5, 1, 11025));
        m_rig.WriteWav("short.wav", Tone(660.0, 0.15, 0.5, 1, 11025));
        m_rig.WriteWav("start.wav", Tone(300.0, 0.15, 0.5, 1, 11025));
        m_rig.WriteWav("end.wav", Tone(900.0, 0.15, 0.5, 1, 11025));
        m_rig.WriteOgg("stream.ogg", Tone(440.0, 0.3, 0.5));
        m_rig.WriteRaw("fake.ogg", "not vorbis at all, only text pretending to be a stream");
        m_rig.WriteSpeech("hello_001.wav", Tone(200.0, 3.0, 0.5, 1, 22050));
        m_rig.WriteSpeech("quick_001.wav", Tone(200.0, 0.15, 0.5, 1, 22050));
        m_rig.Start();
        // The ids long, tune and other share one file, so a change of music shows in the id and
        // the playback object, not in the sound. In bookends both files are taken by the start and
        // end params.
        ASSERT_TRUE(m_rig.Define(R"(<sounds>
            <sound id="long" src="long.wav"/><sound id="short" src="short.wav"/>
            <sound id="tune" src="long.wav" loopcount="1"/>
            <sound id="other" src="long.wav"/>
            <sound id="blip" src="short.wav"/>
            <sound id="stream" src="stream.ogg" streamed="true"/>
            <sound id="fake" src="fake.ogg" streamed="true"/>
            <sound id="parts" loopcount="true"><src>long.wav</src><src>end.wav</src>
                <param name="end">true</param></sound>
            <sound id="bookends" loopcount="2"><src>start.wav</src><src>end.wav</src>
                <param name="start">true</param><param name="end">true</param></sound>
        </sounds>)"));
        m_rig.m_log.Clear();
    }

    cl_SoundMixer& Mixer() { return m_rig.Mixer(); }

    cl_SoundRig m_rig;
    cl_EndLog m_ends;
};
} // namespace

TEST_F(SoundMixerTest, APlaybackWithoutASourceIsNeitherKeptNorCounted)
{
    // The play fails for lack of a source after the sound itself was found. The counts below show
    // that the playback made for it was removed from both the mixer and the pool.
    EXPECT_EQ(Mixer().PlaySound("long", &m_ends, 9, 1.0f), 0) << "no such channel";
    EXPECT_EQ(Mixer().GetPlaybackCount(), 0u);
    EXPECT_EQ(m_rig.Pool().GetPlaybackCount(), 0u);
    EXPECT_EQ(Mixer().PlaySound("long", &m_ends, 2, 1.0f), 1) << "the failed one used no id";

    cl_SoundChannel empty(0);
    // A channel with no sources must answer 0, even when asked to steal.
    EXPECT_EQ(empty.GetFreeSubChannel(true), 0u);
    EXPECT_EQ(Mixer().PlaySoundAt("nosuch", nullptr, 1, 2, 3, 1.0f), 0);
    EXPECT_EQ(Mixer().GetPlaybackObject(77), nullptr);
    EXPECT_EQ(m_rig.m_log.Count("There is no playback with id '77'"), 1);
}

TEST_F(SoundMixerTest, AFullChannelStealsInRotationWithOneWarningEach)
{
    // Plays 1 and 2 take sources 0 and 1. Play 3 steals source 0 from 1, play 4 steals source 1
    // from 2, and play 5 steals source 0 from 3. That leaves 5 on source 0 and 4 on source 1.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Mixer().PlaySound("long", &m_ends, 2, 1.0f), i + 1);
    const std::vector<std::pair<int, bool>> ends = {{1, true}, {2, true}, {3, true}};
    EXPECT_EQ(m_ends.ends, ends) << "sources 0, 1, then 0 again";
    EXPECT_EQ(m_rig.m_log.Count("A sound channel needed to be stopped."), 3);
    cl_SoundChannel& channel = m_rig.Channel(2);
    EXPECT_EQ(channel.GetPlaybackAt(0), Mixer().GetPlaybackObject(5));
    EXPECT_EQ(channel.GetPlaybackAt(1), Mixer().GetPlaybackObject(4));
    EXPECT_EQ(m_rig.Pool().GetPlaybackCount(), 2u) << "stolen playbacks are destroyed";
}

TEST_F(SoundMixerTest, TheChannelWalkSurvivesCallbacksThatPlayStopAndSteal)
{
    // The keeper sits on another channel, so that a callback raised while one channel is handled
    // also ends a playback of a different one.
    const int keeper = Mixer().PlaySound("long", nullptr, 3, 1.0f);
    int ended = 0;
    // The callback plays and stops sounds while the mixer may be walking its channels, and a steal
    // inside it calls it again before the outer call has finished. The walk must therefore not
    // rely on entries staying in place.
    m_ends.then = [&](int id, bool) {
        ++ended;
        // The limit ends the chain: the first six ends start new sounds, later ones start none and
        // the rest run out. Without it there would always be something playing and the wait below
        // would time out.
        if (ended > 6)
            return;
        // On every end: start two sounds on the full channel (each steals), stop the keeper.
        Mixer().PlaySound("short", &m_ends, 2, 1.0f);
        Mixer().PlaySound("short", &m_ends, 2, 1.0f);
        if (cl_PlaybackObject* other = Mixer().GetPlaybackObject(keeper))
            other->Stop();
    };
    // These two find free sources, so nothing is stolen yet and the chain begins when one of them
    // ends.
    Mixer().PlaySound("short", &m_ends, 2, 1.0f);
    Mixer().PlaySound("short", &m_ends, 2, 1.0f);
    m_rig.m_log.Clear();
    EXPECT_TRUE(m_rig.RunUntil([&] { return Mixer().GetPlaybackCount() == 0; }, 30.0));
    EXPECT_GE(ended, 7);
    EXPECT_EQ(m_rig.Pool().GetPlaybackCount(), 0u);
}

TEST_F(SoundMixerTest, ASpeakersSecondLineEndsTheFirstAndKeepsTheMusicDucked)
{
    const cl_TestLine hello("hello", "wenna", "hello_001");
    cl_EndLog first, second;
    ASSERT_TRUE(Mixer().PlaySpokenText(hello, &first));
    ASSERT_TRUE(Mixer().PlaySpokenText(hello, &second));
    // A spoken line reports -1 in place of a playback id, and true because it was cut off.
    EXPECT_EQ(first.ends, (std::vector<std::pair<int, bool>>{{-1, true}}));
    EXPECT_TRUE(second.ends.empty());
    // The first line's end and the second line's start must balance to 1. A count that fell to 0
    // would let the music rise while the speaker still talks.
    EXPECT_EQ(Mixer().GetSpeechCount(), 1);
    EXPECT_FLOAT_EQ(Mixer().GetDampingTarget(), 0.3f);

    const cl_TestLine missing("nothing", "wenna", "nothing_001");
    EXPECT_FALSE(Mixer().PlaySpokenText(missing, &first));
    EXPECT_EQ(m_rig.m_log.Count("No Speach file 'nothing_001' found"), 1);
    const cl_TestLine noLeaf("unknown_line", "wenna", "");
    EXPECT_FALSE(Mixer().PlaySpokenText(noLeaf, &first));
    EXPECT_EQ(m_rig.m_log.Count("No Speach file 'unknown_line' found"), 1);
    // Both failed requests name the same speaker, yet the running line goes on: its log gets its
    // single end only from the stop below.
    EXPECT_EQ(Mixer().GetSpeechCount(), 1);

    Mixer().StopSpokenText("wenna");
    EXPECT_EQ(second.ends, (std::vector<std::pair<int, bool>>{{-1, true}}));
    EXPECT_EQ(Mixer().GetSpeechCount(), 0);
    EXPECT_FLOAT_EQ(Mixer().GetDampingTarget(), 1.0f);
}

TEST_F(SoundMixerTest, ALineWithoutCallbackIsCountedDownWhenItEnds)
{
    const cl_TestLine quick("quick", "wenna", "quick_001");
    // There is no callback to report the end, so the speech count has to be lowered by the mixer
    // itself.
    ASSERT_TRUE(Mixer().PlaySpokenText(quick, nullptr));
    EXPECT_EQ(Mixer().GetSpeechCount(), 1);
    EXPECT_TRUE(m_rig.RunUntil([&] { return Mixer().GetSpeechCount() == 0; }));
    EXPECT_FLOAT_EQ(Mixer().GetDampingTarget(), 1.0f);
    // The target jumps to 1 at once, while the damping moves there over time. It has to land on
    // exactly 1, as the comparison allows no tolerance.
    EXPECT_TRUE(m_rig.RunUntil([&] { return Mixer().GetDamping() == 1.0f; }));
}

TEST_F(SoundMixerTest, LipSyncFollowsTheLoudnessOfTheLine)
{
    // 22050 Hz speech: 0.3 s at a level of 0.04, then 0.3 s at 0.05.
    SoundSynth::st_Pcm line;
    line.rate = 22050;
    // 13230 samples at 22050 Hz are 0.6 s, so the change at sample 6615 falls at 0.3 s. 1311 /
    // 32768 is about 0.04 and 1639 / 32768 just over 0.05.
    line.samples.assign(13230, 0);
    for (size_t i = 0; i < line.samples.size(); ++i)
        line.samples[i] = static_cast<int16_t>(i < 6615 ? 1311 : 1639);
    m_rig.WriteSpeech("level_001.wav", line);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The location is added again because Ogre lists a folder's files at that moment and this line
    // was written after the start.
    groups.removeResourceLocation(m_rig.m_temp.Path("speech"), "SPEACHDATA");
    groups.addResourceLocation(m_rig.m_temp.Path("speech"), "FileSystem", "SPEACHDATA");

    cl_Mouths mouths;
    m_rig.Sound().SetLipSyncTarget(&mouths);
    ASSERT_TRUE(Mixer().PlaySpokenText(cl_TestLine("level", "wenna", "level_001"), nullptr));
    // The position in the line follows the seconds passed to Update. At 0.25 s the level is 0.04,
    // and 0.04 / 0.05 opens the mouth to 0.8.
    m_rig.Sound().Update(0.25f);
    EXPECT_NEAR(mouths.openings["wenna"], 0.8f, 0.002f);
    // This reaches 0.45 s, well inside the louder half.
    m_rig.Sound().Update(0.2f);
    EXPECT_GE(mouths.openings["wenna"], 1.0f) << "0.05 or more opens the mouth fully";
    EXPECT_NEAR(Mixer().GetSpeakerPlayback("wenna")->GetMouthValue(), 1.0f, 0.002f);
}

TEST_F(SoundMixerTest, TheCurrentTrackAskedForMidFadeIsBackAtOnce)
{
    Mixer().PlayMusic("tune", 0.0f, true, false);
    // The pointer is kept to tell later whether the same playback went on or a new one was started
    // for the same id.
    cl_PlaybackObject* tune = Mixer().GetMusicPlayback();
    ASSERT_NE(tune, nullptr);
    m_rig.Sound().Update(0.05f);
    Mixer().PlayMusic("other", 2.0f, true, false);
    // Half of the 2 s fade has passed: 1 - 1/2 = 0.5.
    m_rig.Sound().Update(1.0f);
    EXPECT_NEAR(m_rig.Channel(0).GetVolume(), 0.5f, 1e-4);
    Mixer().PlayMusic("tune", 3.0f, false, false);
    EXPECT_FLOAT_EQ(m_rig.Channel(0).GetVolume(), 1.0f) << "restored at once, not at the next change";
    // 3 s would have been enough to finish the old fade and switch to other, so the unchanged
    // playback shows that the pending change was dropped.
    m_rig.Sound().Update(3.0f);
    EXPECT_EQ(Mixer().GetMusicPlayback(), tune) << "no fade, no restart";
    EXPECT_EQ(Mixer().GetMusic(), "tune");
    Mixer().PlayMusic("tune", 0.0f, true, true);
    EXPECT_EQ(tune->GetLoopCount(), 1) << "the running track takes the new loop flag";
}

TEST_F(SoundMixerTest, ACallbackSetByIdAndAVirtualChannelFindTheSoundAgain)
{
    const int id = Mixer().PlaySound("short", nullptr, 2, 1.0f);
    ASSERT_NE(id, 0);
    // A virtual channel is a name under which a playback id is stored; a name that was never set
    // gives 0.
    Mixer().SetVirtualChannel("door", id);
    EXPECT_EQ(Mixer().GetVirtualChannel("door"), id);
    EXPECT_EQ(Mixer().GetVirtualChannel("window"), 0);
    // The sound has been started but no update has run, so the callback is in place before its end
    // can be reported.
    EXPECT_TRUE(Mixer().SetPlaybackCallback(Mixer().GetVirtualChannel("door"), &m_ends));
    EXPECT_FALSE(Mixer().SetPlaybackCallback(99, &m_ends));
    EXPECT_TRUE(m_rig.RunUntil([&] { return !m_ends.ends.empty(); }));
    EXPECT_EQ(m_ends.ends, (std::vector<std::pair<int, bool>>{{id, false}}));
}

TEST_F(SoundMixerTest, ALoopingTrackAfterAFadeOutRisesFromSilence)
{
    Mixer().PlayMusic("other", 0.0f, true, false);
    Mixer().PlayMusic("tune", 1.0f, true, true);
    m_rig.Sound().Update(0.5f);
    EXPECT_NEAR(m_rig.Channel(0).GetVolume(), 0.5f, 1e-4);
    // 1.1 s have passed, so the 1 s fade-out is over and the track has changed. The 0.1 s left
    // over is not used for the fade-in, which still stands at 0.
    m_rig.Sound().Update(0.6f);
    EXPECT_EQ(Mixer().GetMusic(), "tune");
    EXPECT_NEAR(m_rig.Channel(0).GetVolume(), 0.0f, 1e-4) << "the fade-in starts at factor 0";
    // The rise takes 2 s whatever the fade-out took: 1 s gives 0.5, and the 2.5 s reached below
    // are held at 1.
    m_rig.Sound().Update(1.0f);
    EXPECT_NEAR(m_rig.Channel(0).GetVolume(), 0.5f, 1e-4);
    m_rig.Sound().Update(1.5f);
    EXPECT_NEAR(m_rig.Channel(0).GetVolume(), 1.0f, 1e-4);
    EXPECT_EQ(Mixer().GetMusicPlayback()->GetLoopCount(), 1);
}

TEST_F(SoundMixerTest, AnEmptyIdFadesTheMusicOutForGood)
{
    Mixer().PlayMusic("tune", 0.0f, true, false);
    Mixer().PlayMusic("", 1.0f, true, false);
    // Slightly more than the 1 s fade, so the music has stopped and no track is waiting.
    m_rig.Sound().Update(1.05f);
    EXPECT_EQ(Mixer().GetMusicPlayback(), nullptr);
    EXPECT_EQ(Mixer().GetMusic(), "");
    // 140 s are more than the 120 s after which ended music starts again, so a remembered track
    // would be back by now.
    for (int i = 0; i < 14; ++i)
        m_rig.Sound().Update(10.0f);
    EXPECT_EQ(Mixer().GetMusicPlayback(), nullptr) << "no restart";
}

TEST_F(SoundMixerTest, MusicThatEndedStartsAgainAfterTwoMinutesOfSilence)
{
    Mixer().PlayMusic("blip", 0.0f, true, false);
    ASSERT_NE(Mixer().GetMusicPlayback(), nullptr);
    ASSERT_TRUE(m_rig.RunUntil([&] { return Mixer().GetMusicPlayback() == nullptr; }));
    // 110 s of silence are still below the limit. The 10.5 s that follow make at least 120.5 and
    // pass it.
    for (int i = 0; i < 11; ++i)
        m_rig.Sound().Update(10.0f);
    EXPECT_EQ(Mixer().GetMusicPlayback(), nullptr);
    m_rig.Sound().Update(10.5f);
    EXPECT_NE(Mixer().GetMusicPlayback(), nullptr) << "more than 120 s without music";
    EXPECT_EQ(Mixer().GetMusic(), "blip");
}

TEST_F(SoundMixerTest, ChannelVolumeChangesReachPlaybacksThatDoNotStream)
{
    Mixer().PlayMusic("tune", 0.0f, true, false); // a buffered file, no stream
    const ALuint source = Mixer().GetMusicPlayback()->GetSource();
    ASSERT_TRUE(Mixer().PlaySpokenText(cl_TestLine("hello", "wenna", "hello_001"), nullptr));
    // 2 s of updates are enough for the damping to fall from 1 to 0.3. They are stepped without
    // waiting, so the line of 3 s is still being spoken.
    for (int i = 0; i < 20; ++i)
        m_rig.Sound().Update(0.1f);
    ALfloat gain = 0.0f;
    // The gain is read back from OpenAL, since a right value in the mixer would not prove that the
    // source received it.
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_NEAR(Mixer().GetDamping(), 0.3f, 1e-4);
    EXPECT_NEAR(gain, 0.3f, 1e-4) << "damping reached the source";

    m_rig.Channel(0).Mute();
    m_rig.Sound().Update(0.01f);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.0f);
    // The playback's own volume is changed while the channel is muted. It must be kept and take
    // part in the gain once the channel is heard again.
    Mixer().GetMusicPlayback()->SetVolume(0.5f);
    m_rig.Channel(0).Unmute();
    m_rig.Sound().Update(0.01f);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_NEAR(gain, m_rig.Channel(0).GetVolume() * 0.5f, 1e-4) << "channel x fade x volume";
}

TEST_F(SoundMixerTest, StartAndEndPartsAloneHaveNoMiddleToDivideBy)
{
    const int id = Mixer().PlaySound("bookends", &m_ends, 2, 1.0f);
    ASSERT_NE(id, 0);
    auto* multi = dynamic_cast<cl_MultiFilePlaybackObject*>(Mixer().GetPlaybackObject(id));
    ASSERT_NE(multi, nullptr);
    // With no middle parts the loop count of 2 has nothing to repeat. The end part is queued right
    // behind the start, so the index is 1 and no parts are left before anything has played out.
    EXPECT_EQ(multi->GetCurrentIndex(), 1) << "start queued, then the end";
    EXPECT_EQ(multi->GetPartsLeft(), 0);
    EXPECT_TRUE(m_rig.RunUntil([&] { return !m_ends.ends.empty(); }));
    EXPECT_EQ(m_ends.ends, (std::vector<std::pair<int, bool>>{{id, false}}));
}

TEST_F(SoundMixerTest, ACrossFadeOnAFullChannelTakesTheOtherSoundsSourceNotItsOwn)
{
    cl_EndLog other;
    const int parts = Mixer().PlaySound("parts", &m_ends, 2, 1.0f);
    // The two plays fill the channel: parts holds source 0 and its rival source 1.
    const int rival = Mixer().PlaySound("long", &other, 2, 1.0f);
    ASSERT_NE(parts, 0);
    ASSERT_NE(rival, 0);
    auto* multi = dynamic_cast<cl_MultiFilePlaybackObject*>(Mixer().GetPlaybackObject(parts));
    ASSERT_NE(multi, nullptr);
    const ALuint own = multi->GetSource();

    // A fade of type 2 plays the old part and the end part together and so needs a second source.
    // Plain rotation would pick source 0 next, the one this playback is using, so its own has to
    // be passed over.
    multi->StopWithFade(0.5f, 2, false);
    EXPECT_EQ(other.ends, (std::vector<std::pair<int, bool>>{{rival, true}})) << "the other sound made room";
    EXPECT_TRUE(m_ends.ends.empty());
    EXPECT_EQ(multi->GetSource(), own);
    EXPECT_NE(multi->GetSecondSource(), 0u);
    EXPECT_NE(multi->GetSecondSource(), own);
    EXPECT_EQ(m_rig.Channel(2).GetPlaybackAt(0), multi);
    // With both places filled, the channel knows that neither source is free. The checks after the
    // end show that both are released again.
    EXPECT_EQ(m_rig.Channel(2).GetPlaybackAt(1), multi) << "held under both sources";

    // The end part plays out after the cross-fade, so the end is reported once and as not cut off.
    EXPECT_TRUE(m_rig.RunUntil([&] { return !m_ends.ends.empty(); }));
    EXPECT_EQ(m_ends.ends, (std::vector<std::pair<int, bool>>{{parts, false}}));
    EXPECT_EQ(m_rig.Channel(2).GetPlaybackAt(0), nullptr);
    EXPECT_EQ(m_rig.Channel(2).GetPlaybackAt(1), nullptr);
}

TEST_F(SoundMixerTest, AStreamThatCannotOpenEndsAtItsNextUpdate)
{
    // The play still gives an id although the data is no Ogg stream. The caller learns of the
    // failure through an ordinary end at the next update, after which the pool is empty.
    const int id = Mixer().PlaySound("fake", &m_ends, 2, 1.0f);
    ASSERT_NE(id, 0);
    EXPECT_EQ(m_rig.m_log.Count("Could not open Ogg stream. "), 1);
    m_rig.Sound().Update(0.01f);
    EXPECT_EQ(m_ends.ends, (std::vector<std::pair<int, bool>>{{id, false}}));
    EXPECT_EQ(m_rig.Pool().GetPlaybackCount(), 0u);
}

// Junk behind the last page: the decoder reads the file front to back and
// never searches the junk for an end, and the sound still plays out.
TEST(SoundStreamTest, AStreamWithJunkBehindItsLastPageOpensWithoutReadingTheJunk)
{
    cl_SoundRig rig;
    cl_EndLog ends;
    const std::string sound = SoundSynth::OggBytes(Tone(440.0, 0.3, 0.5));
    // 16 MiB of junk follow the sound, far more than the 1 MiB of reading beyond it that the check
    // below allows.
    rig.WriteRaw("junk.ogg", sound + std::string(size_t(16) << 20, 'j'));
    rig.Start();
    ASSERT_TRUE(rig.Define(R"(<sounds><sound id="junk" src="junk.ogg" streamed="true"/></sounds>)"));
    for (int loop : {0, 1})
    {
        const int id = rig.Mixer().PlaySound("junk", &ends, 2, 1.0f);
        ASSERT_NE(id, 0);
        auto* stream = dynamic_cast<cl_StreamedPlaybackObject*>(rig.Mixer().GetPlaybackObject(id));
        ASSERT_NE(stream, nullptr);
        EXPECT_TRUE(stream->IsStreaming());
        // Checked right after the start, so the number covers opening the stream and filling its
        // first buffers.
        EXPECT_LT(stream->GetBytesRead(), sound.size() + (size_t(1) << 20)) << "the open read the junk";
        if (loop == 0)
        {
            EXPECT_TRUE(rig.RunUntil([&] { return !ends.ends.empty(); }));
            EXPECT_EQ(ends.ends, (std::vector<std::pair<int, bool>>{{id, false}}));
            continue;
        }
        // Looping, it goes on past several rounds of its 0.3 s, each opened again at the start.
        stream->SetLoopCount(1);
        rig.RunFor(1.0);
        // The one entry is from the first pass of the loop, so the looping stream has added none.
        EXPECT_EQ(ends.ends.size(), 1u) << "a looping stream never ends by itself";
        EXPECT_TRUE(stream->IsStreaming());
        stream->Stop();
    }
    // Only the stream that ran out by itself logs this line; the looping one was stopped.
    EXPECT_EQ(rig.m_log.Count("Plaback of stream 'junk.ogg' finished"), 1);
    EXPECT_EQ(rig.m_log.Count("Could not open Ogg stream"), 0);
}

TEST_F(SoundMixerTest, AShortStreamPlaysOutOnceOrLoops)
{
    // Two streams of the same file run side by side, each with its own place in the data. They use
    // both sources of the channel, so neither is stolen.
    const int once = Mixer().PlaySound("stream", &m_ends, 2, 1.0f);
    const int looped = Mixer().PlaySound("stream", &m_ends, 2, 1.0f);
    ASSERT_NE(once, 0);
    ASSERT_NE(looped, 0);
    Mixer().GetPlaybackObject(looped)->SetLoopCount(1);
    EXPECT_TRUE(m_rig.RunUntil([&] { return !m_ends.ends.empty(); }));
    EXPECT_EQ(m_ends.ends, (std::vector<std::pair<int, bool>>{{once, false}}));
    // Another 0.5 s takes the looping stream past the end of its 0.3 s file again. Its finished
    // message must stay absent, so the log holds just the one of the other stream.
    m_rig.RunFor(0.5);
    EXPECT_EQ(m_ends.ends.size(), 1u) << "a looping stream never ends by itself";
    EXPECT_EQ(m_rig.m_log.Count("Plaback of stream 'stream.ogg' finished"), 1);
    EXPECT_EQ(m_rig.m_log.Count("OpenAL error"), 0);
}
