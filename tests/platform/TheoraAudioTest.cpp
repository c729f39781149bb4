#include "TheoraTestSupport.h"

#include "platform/theora/AudioDownmix.h"
#include "platform/theora/TheoraAudioInterface.h"
#include "platform/theora/TheoraAudioInterfaceFactory.h"

#include <algorithm>
#include <cmath>

namespace
{
struct st_AudioRecord
{
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::vector<std::string> m_events;
    int m_channels = 0;
    int m_frequency = 0;
    std::vector<float> m_samples[2];
    bool m_offMainThread = false;
    double m_mostAhead = -1.0;  // handed seconds minus the clip's time, at its largest
};

class cl_RecordingAudio : public TheoraAudioInterface
{
public:
    cl_RecordingAudio(cl_TheoraVideoClip* clip, int channels, int frequency, st_AudioRecord& record)
        : TheoraAudioInterface(clip, channels, frequency), m_record(record)
    {
    }
    ~cl_RecordingAudio() override { m_record.m_events.push_back("deleted"); }

    void InsertData(const float* const* planes, int sampleCount) override
    {
        if (std::this_thread::get_id() != m_record.m_mainThread)
            m_record.m_offMainThread = true;
        for (int c = 0; c < GetChannelCount(); ++c)
            m_record.m_samples[c].insert(m_record.m_samples[c].end(), planes[c], planes[c] + sampleCount);
        const double handed = static_cast<double>(m_record.m_samples[0].size()) / GetFrequency();
        m_record.m_mostAhead = std::max(m_record.m_mostAhead, handed - GetClip()->GetTimePosition());
    }
    void StopPlayback() override { m_record.m_events.push_back("stop"); }

private:
    st_AudioRecord& m_record;
};

class cl_RecordingFactory : public TheoraAudioInterfaceFactory
{
public:
    explicit cl_RecordingFactory(st_AudioRecord& record) : m_record(record) {}

    TheoraAudioInterface* CreateInstance(cl_TheoraVideoClip* clip, int channelCount, int frequency) override
    {
        m_record.m_events.push_back("created");
        m_record.m_channels = channelCount;
        m_record.m_frequency = frequency;
        return new cl_RecordingAudio(clip, channelCount, frequency, m_record);
    }

private:
    st_AudioRecord& m_record;
};

/** Plays the clip to its end in frame-sized steps (frames are left to be dropped), then until its sound is all handed over. */
void PlaySound(TheoraVideoManager& manager, cl_TheoraVideoClip* clip, const st_AudioRecord& record, size_t expected)
{
    clip->Play();
    for (int step = 0; step < 1000 && !clip->IsDone(); ++step)
    {
        manager.Update(0.02f);
        // Give the worker the chance to keep up, as a real frame would.
        WaitFor([&] { return clip->GetReadyFrameCount() > 0 || clip->IsDone(); });
    }
    ASSERT_TRUE(clip->IsDone());
    EXPECT_TRUE(WaitFor([&] {
        manager.Update(0.0f);
        return record.m_samples[0].size() >= expected;
    }));
}

/** Zero crossings per second of the samples in [from, to) seconds, as a tone frequency. */
double ToneFrequency(const std::vector<float>& samples, int rate, double from, double to)
{
    int crossings = 0;
    const size_t first = static_cast<size_t>(from * rate), last = static_cast<size_t>(to * rate);
    for (size_t i = first + 1; i < last && i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
    return crossings / 2.0 / (to - from);
}

class TheoraAudio : public ::testing::Test
{
protected:
    void SetUp() override { m_manager.setAudioInterfaceFactory(&m_factory); }

    cl_TheoraVideoClip* Open(int frames, int audioChannels)
    {
        return m_manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip(frames, audioChannels))));
    }

    st_AudioRecord m_record;
    cl_RecordingFactory m_factory{m_record};
    TheoraVideoManager m_manager;  // last, so its clips go before the record
};
}  // namespace

TEST_F(TheoraAudio, StereoSoundReachesTheInterfaceOnTheMainThreadInStepWithTheClock)
{
    cl_TheoraVideoClip* clip = Open(75, 2);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->HasAudio());
    EXPECT_EQ(m_record.m_events, std::vector<std::string>{"created"});
    EXPECT_EQ(m_record.m_channels, 2);
    EXPECT_EQ(m_record.m_frequency, 44100);

    // Paused: nothing is heard however long the frames run.
    m_manager.Update(1.0f);
    m_manager.Update(1.0f);
    EXPECT_TRUE(m_record.m_samples[0].empty());

    PlaySound(m_manager, clip, m_record, 3 * 44100);
    EXPECT_FALSE(m_record.m_offMainThread);
    EXPECT_LE(m_record.m_mostAhead, 0.25 + 1e-6);
    EXPECT_EQ(m_record.m_samples[0].size(), 3u * 44100);
    EXPECT_EQ(m_record.m_samples[1].size(), m_record.m_samples[0].size());
    for (int second = 0; second < 3; ++second)
    {
        const double wanted = ClipToneFrequency(second);
        EXPECT_NEAR(ToneFrequency(m_record.m_samples[0], 44100, second + 0.05, second + 0.95), wanted, wanted * 0.03)
            << "second " << second;
        EXPECT_NEAR(ToneFrequency(m_record.m_samples[1], 44100, second + 0.05, second + 0.95), wanted, wanted * 0.03);
    }

    m_manager.DestroyVideoClip(clip);
    EXPECT_EQ(m_record.m_events, (std::vector<std::string>{"created", "stop", "deleted"}));
}

// Sound pages of a second, placed behind the pictures of their time as common
// encoders write them: the sound is still read as far ahead as it is due, so
// it never falls behind the picture, and all of it is heard to the end.
TEST_F(TheoraAudio, SoundInPagesOfASecondKeepsInStepWithThePicture)
{
    st_ClipSpec spec = SmallClip(75, 2);
    spec.m_audioPageSeconds = 1.0f;
    cl_TheoraVideoClip* clip = m_manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(spec)));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->HasAudio());
    clip->Play();
    double mostBehind = 0.0;
    for (int step = 0; step < 1000 && !clip->IsDone(); ++step)
    {
        m_manager.Update(0.02f);
        const double handed = static_cast<double>(m_record.m_samples[0].size()) / 44100.0;
        mostBehind = std::max(mostBehind, clip->GetTimePosition() - handed);
        WaitFor([&] { return clip->GetReadyFrameCount() > 0 || clip->IsDone(); });
    }
    ASSERT_TRUE(clip->IsDone());
    EXPECT_LE(mostBehind, 0.04) << "the sound fell behind the picture";
    EXPECT_TRUE(WaitFor([&] {
        m_manager.Update(0.0f);
        return m_record.m_samples[0].size() >= 3u * 44100;
    }));
    EXPECT_EQ(m_record.m_samples[0].size(), 3u * 44100) << "the sound is played out to its end";
    const double wanted = ClipToneFrequency(2);
    EXPECT_NEAR(ToneFrequency(m_record.m_samples[0], 44100, 2.05, 2.95), wanted, wanted * 0.03);
}

TEST_F(TheoraAudio, AfterTheClockStoodTheSoundResumesBehindTheSilenceThatPlayedOn)
{
    cl_TheoraVideoClip* clip = Open(75, 2);
    ASSERT_NE(clip, nullptr);
    clip->Play();
    for (int step = 0; step < 25; ++step)
    {
        m_manager.Update(0.02f);
        WaitFor([&] { return clip->GetReadyFrameCount() > 0; });
    }
    // The clock stands at 0.5 s for at least 0.3 s of wall time, longer than
    // the quarter second of sound already handed over.
    const size_t ahead = 33074;  // up to 0.75 s, less the float sums' rounding
    const auto standingSince = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] {
        m_manager.Update(0.0f);
        return m_record.m_samples[0].size() >= ahead &&
               std::chrono::steady_clock::now() - standingSince > std::chrono::milliseconds(300);
    }));
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.5f);
    const size_t before = m_record.m_samples[0].size();
    EXPECT_NEAR(before, ahead, 2);

    m_manager.Update(0.02f);
    const size_t silence = 44100 / 4;
    EXPECT_NEAR(m_record.m_samples[0].size(), before + silence + 882, 3);
    for (int c = 0; c < 2; ++c)
    {
        const auto& samples = m_record.m_samples[c];
        ASSERT_GT(samples.size(), before + silence + 100);
        EXPECT_TRUE(std::all_of(samples.begin() + before, samples.begin() + before + silence - 3,
                                [](float v) { return v == 0.0f; }));
        EXPECT_GT(*std::max_element(samples.begin() + before + silence + 3, samples.end()), 0.3f);
    }
}

TEST_F(TheoraAudio, SixChannelsArriveAsStereoOfTheRightLength)
{
    cl_TheoraVideoClip* clip = Open(50, 6);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(m_record.m_channels, 2);
    PlaySound(m_manager, clip, m_record, 2 * 44100);
    EXPECT_EQ(m_record.m_samples[0].size(), 2u * 44100);
    for (int c = 0; c < 2; ++c)
    {
        const auto peak = std::max_element(m_record.m_samples[c].begin(), m_record.m_samples[c].end());
        ASSERT_NE(peak, m_record.m_samples[c].end());
        EXPECT_NEAR(*peak, ClipToneAmplitude(), 0.08) << "channel " << c;
    }
}

TEST_F(TheoraAudio, ClipsWithoutSoundOrWithoutFactoryPlayWithoutInterface)
{
    cl_TheoraVideoClip* silent = Open(10, 0);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->HasAudio());
    EXPECT_EQ(silent->GetAudioInterface(), nullptr);
    EXPECT_TRUE(m_record.m_events.empty());

    m_manager.setAudioInterfaceFactory(nullptr);
    cl_TheoraVideoClip* unheard = Open(10, 2);
    ASSERT_NE(unheard, nullptr);
    EXPECT_TRUE(unheard->HasAudio());
    EXPECT_EQ(unheard->GetAudioInterface(), nullptr);
    // With the ring full the due frame is there at once; a worker still busy
    // with an earlier frame could have it shown first, a frame late.
    ASSERT_TRUE(WaitFor([&] { return unheard->GetReadyFrameCount() == 8; }));
    unheard->Play();
    m_manager.Update(0.2f);
    cl_TheoraVideoFrame* frame = WaitForFrame(unheard);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 5);
    EXPECT_TRUE(m_record.m_events.empty());
}

TEST(AudioDownmix, FoldsVorbisChannelOrdersToStereo)
{
    const float side = 0.70710678f;
    const struct
    {
        int m_channels;
        int m_lit;  // the one channel at full scale
        float m_left;
        float m_right;
    } cases[] = {
        {1, 0, 1.0f, 0.0f},                                        // mono stays mono
        {2, 1, 0.0f, 1.0f},                                        // right stays right
        {3, 1, side / (1 + side), side / (1 + side)},              // L C R: centre to both
        {4, 2, side / (1 + side), 0.0f},                           // FL FR RL RR: rear left
        {6, 2, 0.0f, 1.0f / (1 + 2 * side)},                       // FL C FR RL RR LFE: front right
        {6, 5, 0.0f, 0.0f},                                        // the low-frequency channel is left out
        {8, 6, 0.0f, side / (1 + 3 * side)},                       // FL C FR SL SR RL RR LFE: rear right
        {9, 1, 0.0f, 1.0f},                                        // no defined order: the first two
    };
    for (const auto& c : cases)
    {
        std::vector<std::vector<float>> input(c.m_channels, std::vector<float>(4, 0.0f));
        std::vector<const float*> planes;
        for (auto& plane : input)
            planes.push_back(plane.data());
        std::fill(input[c.m_lit].begin(), input[c.m_lit].end(), 1.0f);
        std::vector<float> left(4, -9.0f), right(4, -9.0f);
        float* output[2] = {left.data(), right.data()};
        ASSERT_EQ(DownmixChannelCount(c.m_channels), c.m_channels == 1 ? 1 : 2);
        Downmix(planes.data(), c.m_channels, 4, output);
        EXPECT_NEAR(left[3], c.m_left, 1e-5) << c.m_channels << " channels, channel " << c.m_lit << " lit";
        if (c.m_channels > 1)
        {
            EXPECT_NEAR(right[3], c.m_right, 1e-5) << c.m_channels << " channels, channel " << c.m_lit << " lit";
        }
    }
}
