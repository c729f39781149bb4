/*
 * Checks how the sound loader turns WAV and Ogg files into OpenAL buffers: durations, refusal of
 * broken input, the limit on cached files, reading Ogg data in a loop, and loudness values. Tests
 * that load files write them first and start the rig afterwards, then ask the loader by file name.
 * The loudness arithmetic and the Ogg reader are static, so they are called directly on samples or
 * on a decoder opened by the test.
 */
#include "SoundRig.h"

#include <OgreDataStream.h>

#include <cstring>

using SoundSynth::st_Pcm;

namespace
{
/** Samples of a constant level: every first-channel sample holds value. */
st_Pcm Constant(int16_t value, size_t frames, int channels, int rate)
{
    // The sample count is frames times channels, as the channels are interleaved. The same value
    // goes into every channel.
    st_Pcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    pcm.samples.assign(frames * static_cast<size_t>(channels), value);
    return pcm;
}
} // namespace

TEST(SoundLoaderTest, DurationsFollowSizeRateChannelsAndSampleWidth)
{
    cl_SoundRig rig;
    rig.WriteWav("mono16.wav", Constant(1000, 44100, 1, 44100));   // 88200 bytes
    rig.WriteWav("stereo16.wav", Constant(1000, 22050, 2, 44100)); // 88200 bytes
    rig.WriteWav("mono8.wav", Constant(1000, 44100, 1, 44100), 8); // 44100 bytes
    rig.WriteOgg("tone.Ogg", SoundSynth::Tone(440.0, 1.0, 0.5, 2));
    rig.WriteWav("upper.WAV", Constant(1000, 22050, 1, 44100));
    rig.WriteRaw("song.mp3", "ID3");
    rig.Start();
    cl_SoundLoader& loader = rig.Loader();

    // Duration is bytes / (rate x channels x bytes per sample): 88200 / (44100 x 1 x 2) = 1 s,
    // 88200 / (44100 x 2 x 2) = 0.5 s, and 44100 / 44100 = 1 s for 8 bit. Two of the names also
    // show that the case of the extension does not matter.
    const std::pair<const char*, float> durations[] = {
        {"mono16.wav", 1.0f}, {"stereo16.wav", 0.5f}, {"mono8.wav", 1.0f}, {"tone.Ogg", 1.0f}, {"upper.WAV", 0.5f}};
    for (const auto& d : durations)
    {
        EXPECT_NE(loader.GetBuffer(d.first, false), -1) << d.first;
        EXPECT_NEAR(loader.GetDuration(d.first), d.second, 1e-3) << d.first;
    }
    EXPECT_EQ(loader.GetBuffer("song.mp3", false), -1);
    EXPECT_EQ(rig.m_log.Count("Unable to buffer sound 'song.mp3'. Unknown file format."), 1);
    EXPECT_EQ(loader.GetBuffer("missing.wav", false), -1);
    EXPECT_EQ(rig.m_log.Count("Unable to buffer sound 'missing.wav'. File not found."), 1);
    // A file that was never buffered has a duration of -1, which callers must not take for a
    // length.
    EXPECT_FLOAT_EQ(loader.GetDuration("missing.wav"), -1.0f);
    EXPECT_EQ(rig.m_log.Count("OpenAL error"), 0);
}

TEST(SoundLoaderTest, BrokenFilesGiveMinusOneAndLeaveNoBuffer)
{
    cl_SoundRig rig;
    // 30 bytes end inside the format chunk, before any sample data.
    std::string truncated = SoundSynth::WavBytes(Constant(0, 100, 1, 22050)).substr(0, 30);
    rig.WriteRaw("broken.wav", truncated);
    std::string zeroRate = SoundSynth::WavBytes(Constant(0, 100, 1, 22050));
    std::memset(&zeroRate[24], 0, 4); // a sample rate of 0
    rig.WriteRaw("norate.wav", zeroRate);
    // The header still promises 200 bytes of samples, but only 150 follow.
    const std::string whole = SoundSynth::WavBytes(Constant(0, 100, 1, 22050));
    rig.WriteRaw("cut.wav", whole.substr(0, whole.size() - 50)); // samples missing
    rig.WriteRaw("text.ogg", "OggS is not enough to be Vorbis data at all, not even close.");
    // Valid WAV data under an Ogg name: the extension picks the decoder, so this fails as a bad
    // Ogg stream.
    rig.WriteRaw("riff.ogg", SoundSynth::WavBytes(Constant(0, 100, 1, 22050)));
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them.
    rig.WriteRaw("short.wav", std::string("RIFF\x24\0\0\0WA", 10)); // ALUT would read past its end
    std::string hugeRate = SoundSynth::WavBytes(Constant(0, 100, 1, 22050));
    std::memset(&hugeRate[24], 0xff, 4); // 4294967295 Hz: no ALsizei holds it
    rig.WriteRaw("hugerate.wav", hugeRate);
    rig.Start();
    for (const char* file : {"broken.wav", "cut.wav", "norate.wav", "text.ogg", "riff.ogg", "short.wav", "hugerate.wav"})
    {
        EXPECT_EQ(rig.Loader().GetBuffer(file, true), -1) << file;
        // A failed file must not stay in the cache, or a later request would be answered with a
        // buffer that does not exist.
        EXPECT_FALSE(rig.Loader().IsCached(file)) << file;
    }
    EXPECT_GE(rig.m_log.Count("Could not open Ogg stream. "), 2);
    // Three of the files are cut short: broken.wav, cut.wav and short.wav.
    EXPECT_EQ(rig.m_log.Count("The file is truncated."), 3);
    EXPECT_EQ(rig.m_log.Count("Unable to decode sound 'hugerate.wav': sample rate 4.29497e+09 is out of range"), 1);
    EXPECT_EQ(rig.m_log.Count("OpenAL error"), 0);
}

TEST(SoundLoaderTest, TheThirtyFirstFileUnbuffersTheOldestIdleOne)
{
    cl_SoundRig rig;
    for (int i = 0; i < 32; ++i)
        rig.WriteWav("s" + std::to_string(i) + ".wav", Constant(100, 2205, 1, 22050));
    rig.WriteWav("long.wav", SoundSynth::Tone(440.0, 5.0, 0.5));
    rig.Start();
    cl_SoundLoader& loader = rig.Loader();

    // The oldest file is still playing: it survives the trim and moves to the newest end.
    const ALint playing = loader.GetBuffer("long.wav", false);
    ASSERT_NE(playing, -1);
    ALuint source = 0;
    alGenSources(1, &source);
    // The source is set up by hand, without the mixer. A buffer attached to a source cannot be
    // deleted in OpenAL, so the loader has to pass over this file.
    alSourcei(source, AL_BUFFER, playing);
    alSourcePlay(source);
    // long.wav and these 29 make exactly 30 files, the most that are kept, so nothing is dropped
    // yet.
    for (int i = 0; i < 29; ++i)
        ASSERT_NE(loader.GetBuffer("s" + std::to_string(i) + ".wav", false), -1);
    EXPECT_EQ(loader.GetRecentlyUsed().size(), 30u);

    loader.GetBuffer("s0.wav", false); // used again: now the newest
    // The order before this load is long, s1 to s28, s0. The trim finds long.wav in use and moves
    // it to the newest end, then drops s1. The new file is appended after that, which is why s29
    // is last and the size is 30 again.
    ASSERT_NE(loader.GetBuffer("s29.wav", false), -1);
    EXPECT_TRUE(loader.IsCached("long.wav")) << "attached to a source";
    EXPECT_FALSE(loader.IsCached("s1.wav")) << "the least recently used idle file";
    EXPECT_TRUE(loader.IsCached("s0.wav"));
    EXPECT_EQ(loader.GetRecentlyUsed().size(), 30u);
    EXPECT_EQ(loader.GetRecentlyUsed().back(), "s29.wav");

    alSourceStop(source);
    // Detaching the buffer makes long.wav idle. It could be dropped now, so its survival below is
    // due to its new place in the order alone.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    ASSERT_NE(loader.GetBuffer("s30.wav", false), -1);
    EXPECT_FALSE(loader.IsCached("s2.wav")) << "the oldest now";
    EXPECT_TRUE(loader.IsCached("long.wav")) << "it went to the newest end when it was kept";
    EXPECT_EQ(rig.m_log.Count("couldn't be unbuffered"), 0);
    EXPECT_EQ(rig.m_log.Count("OpenAL error"), 0);
}

TEST(SoundLoaderTest, OggReadWrapsAroundWhenLooping)
{
    cl_SoundRig rig;
    rig.WriteOgg("short.ogg", SoundSynth::Tone(440.0, 0.1, 0.5)); // 4410 frames, 8820 bytes
    rig.WriteOgg("empty.ogg", SoundSynth::Silence(0.0));
    rig.Start();
    for (const bool loop : {false, true})
    {
        // The decoder is given the address of this pointer, so the stream has to live until
        // ov_clear. Each round opens it anew because reading uses it up.
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource("short.ogg", "GAMEDATA");
        OggVorbis_File decoder;
        ASSERT_EQ(ov_open_callbacks(&stream, &decoder, nullptr, 0, cl_SoundLoader::StreamCallbacks()), 0);
        // The buffer is larger than four rounds of the file: 4 x 8820 = 35280 bytes, then 4720 of
        // a fifth. Without looping the read stops at 8820.
        std::vector<char> buffer(40000);
        const long read = cl_SoundLoader::OggRead(&decoder, buffer.data(), static_cast<long>(buffer.size()), loop);
        EXPECT_EQ(read, loop ? 40000 : 8820) << loop;
        ov_clear(&decoder);
    }
    // A stream without samples gives nothing, looping or not, and does not hold the loop.
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource("empty.ogg", "GAMEDATA");
    OggVorbis_File decoder;
    // The decoder may refuse an empty stream at opening, and that is accepted too. Only a decoder
    // that did open needs clearing.
    if (ov_open_callbacks(&stream, &decoder, nullptr, 0, cl_SoundLoader::StreamCallbacks()) == 0)
    {
        std::vector<char> buffer(1000);
        EXPECT_EQ(cl_SoundLoader::OggRead(&decoder, buffer.data(), 1000, true), 0);
        ov_clear(&decoder);
    }
}

TEST(SoundLoaderTest, LoudnessIsMeasuredPerHundredthOfASecondOfTheFirstChannel)
{
    // 22050 Hz: windows of 220 frames; 1000 frames give 4 whole windows and a rest.
    st_Pcm mono = Constant(0, 1000, 1, 22050);
    // 16384 / 32768 gives 0.5. The second window is negative and must still count as about 1, so
    // the sign is dropped. The third and fourth are silent.
    for (size_t i = 0; i < 1000; ++i)
        mono.samples[i] = static_cast<int16_t>(i < 220 ? 16384 : (i < 440 ? -32767 : 0));
    std::vector<float> values = cl_SoundLoader::ComputeLoudness(AL_FORMAT_MONO16, mono.samples.data(), 2000, 22050);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_NEAR(values[0], 0.5f, 1e-3);
    EXPECT_NEAR(values[1], 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(values[2], 0.0f);
    // Exactly 880 frames: the last window is not strictly exceeded, so 3 values.
    EXPECT_EQ(cl_SoundLoader::ComputeLoudness(AL_FORMAT_MONO16, mono.samples.data(), 1760, 22050).size(), 3u);

    // Stereo: only the left channel counts.
    st_Pcm stereo = Constant(0, 1000, 2, 22050);
    // The right channel is at full level and the left is silent, so a mix of both would show up as
    // a value above 0.
    for (size_t i = 0; i < 1000; ++i)
        stereo.samples[2 * i + 1] = 32767;
    values = cl_SoundLoader::ComputeLoudness(AL_FORMAT_STEREO16, stereo.samples.data(), 4000, 22050);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 0.0f);

    // 8 bit: 128 is silence, bytes below it count as far below as above, in [0, 1].
    const struct
    {
        // The value is the distance from 128 divided by 128: 255 gives 127/128, 0 gives 1, and 64
        // and 192 both give 0.5.
        unsigned char byte;
        float loudness;
    } bytes[] = {{128, 0.0f}, {255, 127.0f / 128.0f}, {0, 1.0f}, {64, 0.5f}, {192, 0.5f}};
    for (const auto& b : bytes)
    {
        const std::vector<unsigned char> data(1000, b.byte);
        values = cl_SoundLoader::ComputeLoudness(AL_FORMAT_MONO8, data.data(), 1000, 22050);
        ASSERT_EQ(values.size(), 4u);
        EXPECT_NEAR(values[0], b.loudness, 1e-6) << int(b.byte);
    }
}

TEST(SoundLoaderTest, LoudnessIsKeptOnlyWhenAskedForAtTheFirstLoad)
{
    cl_SoundRig rig;
    rig.WriteSpeech("line.wav", SoundSynth::Tone(300.0, 0.5, 0.5, 1, 22050));
    rig.WriteWav("plain.wav", SoundSynth::Tone(300.0, 0.5, 0.5, 1, 22050));
    rig.Start();
    ASSERT_NE(rig.Loader().GetBuffer("line.wav", true), -1) << "found in SPEACHDATA";
    EXPECT_EQ(rig.Loader().GetLoudness("line.wav").size(), 50u); // 11025 frames: 50 whole windows of 220
    ASSERT_NE(rig.Loader().GetBuffer("plain.wav", false), -1);
    // Loudness is asked for only at this second request. The file is already cached, so it is not
    // decoded again and no values are made.
    ASSERT_NE(rig.Loader().GetBuffer("plain.wav", true), -1);
    EXPECT_TRUE(rig.Loader().GetLoudness("plain.wav").empty()) << "the cache answers first";
}
