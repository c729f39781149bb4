// Movie sound: the stream playback fed with samples, the glue between the
// playback layer and the mixer, and a clip's sound reaching channel 1.
#include "SoundRig.h"

#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoManager.h"
#include "sound/ManualPlaybackObject.h"
#include "sound/SoundPlaybackInterface.h"
#include "sound/SoundPlaybackInterfaceFactory.h"
#include "support/ClipBytes.h"
#include "support/MemoryDataSource.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <limits>

using SoundSynth::Tone;

namespace
{
class MovieSoundTest : public ::testing::Test
{
protected:
    /** Planes of count samples of the value, one per channel. */
    const float* const* Planes(int count, float value)
    {
        for (auto& plane : m_planeData)
            plane.assign(static_cast<size_t>(count), value);
        m_planes[0] = m_planeData[0].data();
        m_planes[1] = m_planeData[1].data();
        return m_planes;
    }
    static ALint SourceValue(ALuint source, ALenum what)
    {
        ALint value = 0;
        alGetSourcei(source, what, &value);
        return value;
    }
    static ALint BufferValue(ALuint buffer, ALenum what)
    {
        ALint value = 0;
        alGetBufferi(buffer, what, &value);
        return value;
    }
    /** OpenAL Soft numbers buffers from 1: those alive among the first few hundred, in order. */
    static std::vector<ALuint> LiveBuffers()
    {
        std::vector<ALuint> alive;
        for (ALuint name = 1; name < 512; ++name)
            if (alIsBuffer(name))
                alive.push_back(name);
        return alive;
    }

    /**
     * Stops or restarts OpenAL's mixing, so that no source plays on while a
     * test looks at how much of its sound is left.
     */
    static bool SetMixing(bool on)
    {
        ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
        if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
            return false;
        const char* name = on ? "alcDeviceResumeSOFT" : "alcDevicePauseSOFT";
        auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, name));
        if (!call)
            return false;
        call(device);
        return true;
    }

    cl_SoundRig m_rig;
    std::vector<float> m_planeData[2];
    const float* m_planes[2] = {nullptr, nullptr};
};
}  // namespace

TEST_F(MovieSoundTest, StreamQueuesABlockOf4096ValuesAndStartsWithTheFirst)
{
    m_rig.Start();
    ASSERT_TRUE(m_rig.Sound().HasDevice());
    const int id = m_rig.Mixer().CreateManualPlayback(2, 44100, 1.0f);
    ASSERT_GT(id, 0);
    cl_ManualPlaybackObject* stream = m_rig.Mixer().FindManualPlayback(id);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetChannel(), m_rig.Sound().GetChannel(cl_Sound::CHANNEL_SPEECH));
    const ALuint source = stream->GetSource();

    EXPECT_TRUE(m_rig.Mixer().FillAudioStream(id, Planes(1000, 0.25f), 1000));
    EXPECT_TRUE(m_rig.Mixer().FillAudioStream(id, Planes(1000, 0.25f), 1000));
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 0);
    EXPECT_NE(SourceValue(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(stream->GetFillCount(), 4000);

    EXPECT_TRUE(m_rig.Mixer().FillAudioStream(id, Planes(1000, 0.25f), 1000));
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceValue(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(stream->GetFillCount(), 1904);
    ASSERT_EQ(LiveBuffers().size(), 1u);
    const ALuint buffer = LiveBuffers().front();
    EXPECT_EQ(BufferValue(buffer, AL_CHANNELS), 2);
    EXPECT_EQ(BufferValue(buffer, AL_BITS), 16);
    EXPECT_EQ(BufferValue(buffer, AL_SIZE), 8192);
    EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), 44100);

    // A mono clip fills mono blocks of 4096 samples.
    const int mono = m_rig.Mixer().CreateManualPlayback(1, 22050, 1.0f);
    ASSERT_GT(mono, id);
    EXPECT_TRUE(m_rig.Mixer().FillAudioStream(mono, Planes(4096, 0.5f), 4096));
    cl_ManualPlaybackObject* monoStream = m_rig.Mixer().FindManualPlayback(mono);
    ASSERT_NE(monoStream, nullptr);
    EXPECT_EQ(monoStream->GetFillCount(), 0);
    EXPECT_EQ(SourceValue(monoStream->GetSource(), AL_BUFFERS_QUEUED), 1);
    ASSERT_EQ(LiveBuffers().size(), 2u);
    const ALuint monoBuffer = LiveBuffers().back();
    EXPECT_EQ(BufferValue(monoBuffer, AL_CHANNELS), 1);
    EXPECT_EQ(BufferValue(monoBuffer, AL_SIZE), 8192);
    EXPECT_EQ(BufferValue(monoBuffer, AL_FREQUENCY), 22050);
    EXPECT_EQ(m_rig.m_log.Lines().size(), 0u);
}

TEST_F(MovieSoundTest, SamplesBecomeClamped16BitValues)
{
    const struct
    {
        float m_sample;
        int16_t m_value;
    } cases[] = {
        {0.5f, 16383}, {-0.5f, -16383}, {-1.0f, -32767}, {1.0f, 32767},       {1.5f, 32767},
        {-1.5f, -32767}, {0.0f, 0},     {1e-5f, 0},      {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cl_ManualPlaybackObject::ToSample(c.m_sample), c.m_value) << c.m_sample;
}

TEST_F(MovieSoundTest, ReleaseStopsAndDeletesEveryBufferWithoutAnOpenAlError)
{
    m_rig.Start();
    ASSERT_TRUE(m_rig.Sound().HasDevice());
    const int id = m_rig.Mixer().CreateManualPlayback(2, 44100, 1.0f);
    cl_ManualPlaybackObject* stream = m_rig.Mixer().FindManualPlayback(id);
    ASSERT_NE(stream, nullptr);
    // Three blocks: one playing, two waiting unplayed.
    m_rig.Mixer().FillAudioStream(id, Planes(3 * 2048, 0.25f), 3 * 2048);
    const ALuint source = stream->GetSource();
    ASSERT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 3);
    EXPECT_EQ(LiveBuffers().size(), 3u);

    alGetError();
    stream->Release(true);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FALSE(stream->IsBound());
    EXPECT_EQ(SourceValue(source, AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(stream->GetFreeBufferCount(), 0u);
    EXPECT_EQ(LiveBuffers().size(), 0u);
    EXPECT_EQ(m_rig.m_log.Count("OpenAL error"), 0);
}

TEST_F(MovieSoundTest, InterfaceOpensAStreamAndReplacesAStolenOneWithItsNextBlock)
{
    m_rig.WriteWav("line.wav", Tone(500.0, 2.0, 0.5));
    m_rig.Start();
    ASSERT_TRUE(m_rig.Define("<sounds><sound id=\"line\" src=\"line.wav\"/></sounds>"));
    SoundPlaybackInterfaceFactory factory;
    std::unique_ptr<TheoraAudioInterface> made(factory.CreateInstance(nullptr, 2, 44100));
    auto* glue = dynamic_cast<SoundPlaybackInterface*>(made.get());
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(glue->GetPlaybackId(), -1);
    EXPECT_EQ(glue->GetChannelCount(), 2);
    EXPECT_EQ(glue->GetFrequency(), 44100);

    // Nothing plays meanwhile, and the timer moves only where the test moves
    // it: what the lost stream had left is known to the frame.
    ASSERT_TRUE(SetMixing(false));
    glue->InsertData(Planes(2048, 0.25f), 2048);
    const int first = glue->GetPlaybackId();
    ASSERT_GT(first, 0);
    cl_ManualPlaybackObject* stream = m_rig.Mixer().FindManualPlayback(first);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SourceValue(stream->GetSource(), AL_BUFFERS_QUEUED), 1);

    // Speech fills channel 1's five sources; the fifth line takes the stream's.
    for (int line = 0; line < 5; ++line)
        EXPECT_GT(m_rig.Mixer().PlaySound("line", nullptr, cl_Sound::CHANNEL_SPEECH, 1.0f), 0);
    EXPECT_EQ(m_rig.Mixer().FindManualPlayback(first), nullptr);
    m_rig.m_log.Clear();
    m_rig.m_clock.milliseconds += 10;

    glue->InsertData(Planes(2048, 0.25f), 2048);
    const int second = glue->GetPlaybackId();
    EXPECT_GT(second, first);
    // One warning of the stream's loss, no error; the new stream in turn takes
    // a source from the full channel, which the channel warns of.
    EXPECT_EQ(m_rig.m_log.Count("Stream " + std::to_string(first) + " has stopped unintentionally!"), 1);
    EXPECT_EQ(m_rig.m_log.Count("A sound channel needed to be stopped."), 1);
    EXPECT_EQ(m_rig.m_log.Lines().size(), 2u);
    EXPECT_EQ(std::count(m_rig.m_log.Bits().begin(), m_rig.m_log.Bits().end(), LOG_ERROR), 0);
    cl_ManualPlaybackObject* replacement = m_rig.Mixer().FindManualPlayback(second);
    ASSERT_NE(replacement, nullptr);
    // The new stream got the block and, before it, what the lost stream had
    // not played yet of the first block, less the 10 ms that passed since:
    // 2048 + 2048 - 441 frames.
    EXPECT_EQ(replacement->GetUnplayedFrames(), 3655);
    EXPECT_TRUE(SetMixing(true));
    glue->InsertData(Planes(2048, 0.25f), 2048);
    EXPECT_EQ(glue->GetPlaybackId(), second);
    EXPECT_EQ(m_rig.m_log.Lines().size(), 2u);

    glue->StopPlayback();
    EXPECT_EQ(glue->GetPlaybackId(), -1);
    EXPECT_EQ(m_rig.Mixer().FindManualPlayback(second), nullptr);
    EXPECT_EQ(m_rig.m_log.Lines().size(), 2u);
}

TEST_F(MovieSoundTest, ClipSoundPlaysOnTheSpeechChannelUntilTheClipIsDestroyed)
{
    m_rig.Start();
    ASSERT_TRUE(m_rig.Sound().HasDevice());
    const std::vector<unsigned char> bytes = MakeClipBytes(SmallClip(25, 2));
    SoundPlaybackInterfaceFactory factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(bytes));
    ASSERT_NE(clip, nullptr);
    auto* glue = dynamic_cast<SoundPlaybackInterface*>(clip->GetAudioInterface());
    ASSERT_NE(glue, nullptr);
    clip->Restart();
    clip->Play();
    const size_t before = m_rig.Mixer().GetPlaybackCount();
    ASSERT_TRUE(m_rig.RunUntil([&] {
        manager.Update(0.02f);
        return glue->GetPlaybackId() > 0;
    }));
    cl_ManualPlaybackObject* stream = m_rig.Mixer().FindManualPlayback(glue->GetPlaybackId());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetChannel(), m_rig.Sound().GetChannel(cl_Sound::CHANNEL_SPEECH));
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), before + 1);

    manager.DestroyVideoClip(clip);
    EXPECT_EQ(m_rig.Mixer().GetPlaybackCount(), before);
    EXPECT_EQ(m_rig.m_log.Count("OpenAL error"), 0);
}
