/*
 * Plays generated clips and checks which frame is given at each clock position, by its number and
 * by the colour the clip writer gave it. The clock moves only through the manager's Update, while
 * a worker decodes frames into a ring on its own, so the tests wait for a frame or a filled ring
 * before they look. Popping a frame makes way for the next. The Ogg helpers find the end of the
 * headers or pick out one stream, which lets tests cut, damage or strip a file at a chosen place.
 */
#include "TheoraTestSupport.h"

#include <ogg/ogg.h>

#include <cmath>
#include <ctime>

namespace
{
struct st_PlaybackCase
{
    const char* m_name;
    int m_width;
    int m_height;
    ClipPixelFormat m_format;
    bool m_powerOfTwo;
    // Expected row length in pixels, not bytes. With m_powerOfTwo it is the width rounded up, so
    // 160 gives 256 and 100 gives 128; otherwise it equals the width.
    int m_stride;
};

class PlaybackTable : public ::testing::TestWithParam<st_PlaybackCase>
{
};

/** Plays the clip in half-frame steps to its end; every frame must come once, in order, in its colour. */
void PlayThrough(TheoraVideoManager& manager, cl_TheoraVideoClip* clip, int expectedFrames)
{
    // At 25 frames a second a step is 0.02 s, so each frame's time is visited twice. At 0.04 s
    // frame 1 is due and must be there; at 0.06 s it is still the due one, has been popped
    // already, and no other may be offered.
    const float step = 0.5f / clip->GetFps();
    long shown = -1;
    clip->Play();
    manager.Update(0.0f);
    while (!clip->IsDone())
    {
        const float position = clip->GetTimePosition();
        // The position is a sum of float steps and may end up just below a frame's start. A
        // product of 0.99999 would be cut to frame 0; the small addition makes it frame 1.
        const long due = static_cast<long>(std::floor(position * clip->GetFps() + 1e-4));
        if (due != shown)
        {
            cl_TheoraVideoFrame* frame = WaitForFrame(clip, static_cast<int>(due));
            // A failed ASSERT leaves only this helper; the calling test carries on after it.
            ASSERT_NE(frame, nullptr) << "no frame for " << position << " s";
            ASSERT_EQ(frame->GetFrameNumber(), due);
            ASSERT_TRUE(HasColour(*frame, ClipColour(static_cast<int>(due))));
            clip->PopFrame();
            shown = due;
        }
        else
            ASSERT_EQ(clip->GetNextFrame(), nullptr) << "a frame before its time at " << position << " s";
        manager.Update(step);
    }
    // The loop ends whenever the clip says it is done, so this is what catches a clip that stops
    // before its last frame.
    EXPECT_EQ(shown, expectedFrames - 1);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), clip->GetDuration());
}
}  // namespace

TEST_P(PlaybackTable, GivesEveryFrameInOrderWithItsColourAndEnds)
{
    const st_PlaybackCase& c = GetParam();
    st_ClipSpec spec = SmallClip();
    spec.m_width = c.m_width;
    spec.m_height = c.m_height;
    spec.m_format = c.m_format;
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(spec)),
                                                       TheoraOutputMode::Bgrx, 0, c.m_powerOfTwo);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetWidth(), c.m_width);
    EXPECT_EQ(clip->GetHeight(), c.m_height);
    EXPECT_FLOAT_EQ(clip->GetDuration(), 2.0f);
    EXPECT_FALSE(clip->HasAudio());
    cl_TheoraVideoFrame* first = WaitForFrame(clip);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetStride(), c.m_stride);
    // Four bytes a pixel over the full stride: the PowerOfTwoStride row expects 256 * 90 * 4 =
    // 92160 bytes.
    EXPECT_EQ(first->GetBufferSize(), static_cast<size_t>(c.m_stride) * c.m_height * 4);
    PlayThrough(manager, clip, 50);
    manager.DestroyVideoClip(clip);
    EXPECT_EQ(manager.GetClipCount(), 0);
}

// Theora codes whole blocks of 16 by 16 pixels, so a picture of 100 by 60 lies in a coded frame of
// at least 112 by 64 and has to be cut out of it. The 4:2:2 and 4:4:4 rows cover the other chroma
// layouts.
INSTANTIATE_TEST_SUITE_P(
    Clips, PlaybackTable,
    ::testing::Values(st_PlaybackCase{"Plain420", 160, 90, ClipPixelFormat::YCbCr420, false, 160},
                      st_PlaybackCase{"PowerOfTwoStride", 160, 90, ClipPixelFormat::YCbCr420, true, 256},
                      st_PlaybackCase{"PaddedFrameOffsetPicture", 100, 60, ClipPixelFormat::YCbCr420, true, 128},
                      st_PlaybackCase{"Chroma422", 160, 90, ClipPixelFormat::YCbCr422, false, 160},
                      st_PlaybackCase{"Chroma444", 100, 60, ClipPixelFormat::YCbCr444, false, 100}),
    [](const ::testing::TestParamInfo<st_PlaybackCase>& info) { return std::string(info.param.m_name); });

TEST(TheoraPlayback, AnUpdateOfOneSecondGivesTheFrameOfOneSecond)
{
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip())));
    ASSERT_NE(clip, nullptr);
    // A full ring holds frames 0 to 7, so frame 25 is not decoded yet when the clock jumps. The
    // worker has to get past the outdated frames to reach it.
    ASSERT_TRUE(WaitFor([&] { return clip->GetReadyFrameCount() == 8; }));
    clip->Play();
    manager.Update(1.0f);
    cl_TheoraVideoFrame* frame = WaitForFrame(clip, 25);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 25);
    EXPECT_TRUE(HasColour(*frame, ClipColour(25)));
}

// A ring of one frame holds frame 0 alone; with the clock between frames 1
// and 2 that frame is not yet a whole frame late, so it is still shown.
TEST(TheoraPlayback, TheOnlyDecodedFrameIsShownUntilItIsAWholeFrameLate)
{
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip =
        manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip())), TheoraOutputMode::Bgrx, 1);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(WaitFor([&] { return clip->GetReadyFrameCount() == 1; }));
    clip->Play();
    manager.Update(0.06f); // frame 1 is due at 0.04, frame 2 at 0.08
    cl_TheoraVideoFrame* frame = clip->GetNextFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 0);
    EXPECT_TRUE(HasColour(*frame, ClipColour(0)));
}

TEST(TheoraPlayback, PausedClockStandsAndRestartStartsAtFrameZero)
{
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip())));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsPaused());
    // The clip has not been started, so this update must not move its clock.
    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);

    clip->Play();
    // 1.2 s at 25 frames a second makes frame 30 the due one.
    manager.Update(1.2f);
    cl_TheoraVideoFrame* frame = WaitForFrame(clip, 30);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 30);
    clip->PopFrame();

    clip->Restart();
    EXPECT_FLOAT_EQ(clip->GetTimePosition(), 0.0f);
    // The ring may have held frames after number 30 at the restart. Getting number 0 with its
    // colour shows that they were dropped and decoding began again at the start.
    frame = WaitForFrame(clip);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 0);
    EXPECT_TRUE(HasColour(*frame, ClipColour(0)));
    clip->PopFrame();
    manager.Update(0.04f);
    frame = WaitForFrame(clip, 1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFrameNumber(), 1);
}

namespace
{
/** A sync state holding the whole file; the caller clears it. */
void SyncOver(const std::vector<unsigned char>& bytes, ogg_sync_state& sync)
{
    ogg_sync_init(&sync);
    // libogg hands out room in its own buffer; the bytes are copied there, and ogg_sync_wrote then
    // tells it how many of them count. The vector is not needed by the sync state afterwards.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
}

/** Bytes up to the end of the page that holds the last Theora header. */
size_t HeaderBytes(const std::vector<unsigned char>& bytes)
{
    ogg_sync_state sync;
    SyncOver(bytes, sync);
    ogg_stream_state stream;
    // The serial number 0 is provisional; it is replaced once the video stream's start page is
    // found.
    ogg_stream_init(&stream, 0);
    int serial = -1;
    size_t offset = 0;
    int headers = 0;
    ogg_page page;
    long seek;
    // ogg_sync_pageseek returns the size of a page found, the negative count of bytes it skipped,
    // or 0 when it needs more data. Adding up the absolute values therefore gives the position in
    // the file.
    while (headers < 3 && (seek = ogg_sync_pageseek(&sync, &page)) != 0)
    {
        offset += static_cast<size_t>(std::labs(seek));
        if (seek < 0)
            continue;
        // The first Theora packet starts with the byte 0x80 and the word "theora", which tells its
        // start page from that of a sound stream.
        if (serial < 0 && ogg_page_bos(&page) && page.body_len > 1 && page.body[0] == 0x80 && page.body[1] == 't')
        {
            serial = ogg_page_serialno(&page);
            ogg_stream_reset_serialno(&stream, serial);
        }
        if (ogg_page_serialno(&page) != serial)
            continue;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        // Theora header packets have the top bit of their first byte set and frame packets have it
        // clear, so only headers are counted. The loop above stops at three.
        while (ogg_stream_packetout(&stream, &packet) > 0)
            headers += (packet.packet[0] & 0x80) ? 1 : 0;
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return offset;
}
}  // namespace

TEST(TheoraPlayback, FileCutShortEndsAfterItsLastWholeFrame)
{
    std::vector<unsigned char> bytes = MakeClipBytes(SmallClip());
    const size_t headers = HeaderBytes(bytes);
    ASSERT_GT(headers, 0u);
    // Keeps all headers, so that the clip still opens, and six tenths of the bytes after them. The
    // cut may fall in the middle of a page.
    bytes.resize(headers + (bytes.size() - headers) * 6 / 10);
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(bytes));
    ASSERT_NE(clip, nullptr);
    const float duration = clip->GetDuration();
    // The shortened duration must be a whole number of frames. The limits below are wide because
    // frames differ in size, so six tenths of the bytes need not hold 30 of the 50 frames.
    const int frames = static_cast<int>(std::lround(duration * 25.0f));
    EXPECT_NEAR(duration * 25.0f, frames, 1e-3);
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 50);
    PlayThrough(manager, clip, frames);
}

TEST(TheoraPlayback, DamagedDataPlaysToItsLastGoodFrameThenEnds)
{
    cl_TheoraLogCapture log;
    std::vector<unsigned char> bytes = MakeClipBytes(SmallClip());
    // Garbage over the middle of the frames: the pages there fail their checks.
    const size_t middle = HeaderBytes(bytes) + (bytes.size() - HeaderBytes(bytes)) / 2;
    for (size_t i = middle; i < middle + 300; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7919);
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(bytes));
    ASSERT_NE(clip, nullptr);
    clip->Play();
    long last = -1;
    // 200 steps of 0.02 s make 4 s, twice the length of the undamaged clip, so a clip that does
    // not end fails the test instead of hanging it.
    for (int step = 0; step < 200 && !clip->IsDone(); ++step)
    {
        manager.Update(0.02f);
        // Wait until the worker has a frame or has found the end of the good data.
        WaitFor([&] { return clip->GetReadyFrameCount() > 0 || clip->IsDone() || clip->GetDuration() < 2.0f; });
        if (cl_TheoraVideoFrame* frame = clip->GetNextFrame())
        {
            // Only the order is checked, not that numbers follow each other, since late frames may
            // be dropped on the way.
            EXPECT_GT(frame->GetFrameNumber(), last);
            last = frame->GetFrameNumber();
            clip->PopFrame();
        }
    }
    EXPECT_TRUE(clip->IsDone());
    EXPECT_LT(clip->GetDuration(), 2.0f);
    EXPECT_GT(last, 5);
    EXPECT_FALSE(cl_TheoraLogCapture::Taken().empty());
}

namespace
{
/** The pages of one stream of an Ogg file, the others left out. */
std::vector<unsigned char> KeepStream(const std::vector<unsigned char>& bytes, int serial)
{
    std::vector<unsigned char> kept;
    ogg_sync_state sync;
    SyncOver(bytes, sync);
    ogg_page page;
    // ogg_sync_pageout returns 1 for each page, 0 at the end and -1 where it lost its place, which
    // would end the loop too, so the input has to be undamaged. Pages are copied whole, so their
    // checksums stay valid.
    while (ogg_sync_pageout(&sync, &page) == 1)
        if (ogg_page_serialno(&page) == serial)
        {
            kept.insert(kept.end(), page.header, page.header + page.header_len);
            kept.insert(kept.end(), page.body, page.body + page.body_len);
        }
    ogg_sync_clear(&sync);
    return kept;
}

// Returns the serial number in the file's second page, so the data must hold at least two pages.
// The search starts at byte 4 to pass over the first page's own "OggS", and the pattern's
// terminating zero is left out.
int FirstSerialOtherThanVideo(const std::vector<unsigned char>& bytes)
{
    // The clip writer's video stream comes first; the sound's start page second.
    const size_t second = std::search(bytes.begin() + 4, bytes.end(), std::begin("OggS"), std::end("OggS") - 1) -
                          bytes.begin();
    // An Ogg page header stores the serial number in bytes 14 to 17, lowest byte first: 0x2C 0x01
    // 0x00 0x00 reads as 44 + 256 = 300.
    return bytes[second + 14] | bytes[second + 15] << 8 | bytes[second + 16] << 16 | bytes[second + 17] << 24;
}
}  // namespace

TEST(TheoraPlayback, DataThatIsNoTheoraMovieGivesNoClip)
{
    cl_TheoraLogCapture log;
    const std::vector<unsigned char> movie = MakeClipBytes(SmallClip(10, 2));
    const struct
    {
        // Also given to the data source as its name, so that the log line can be searched for it.
        const char* m_name;
        std::vector<unsigned char> m_bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<unsigned char>(200000, 'x')},
        {"sound only", KeepStream(movie, FirstSerialOtherThanVideo(movie))},
        {"cut in the headers", std::vector<unsigned char>(movie.begin(), movie.begin() + 300)},
        {"one frame in 100 s", MakeClipBytes([] {
             st_ClipSpec slow = SmallClip(3);
             slow.m_fpsDenominator = 100;
             return slow;
         }())},
    };
    for (const auto& c : cases)
    {
        TheoraVideoManager manager;
        const size_t before = cl_TheoraLogCapture::Taken().size();
        EXPECT_EQ(manager.createVideoClip(new cl_MemoryDataSource(c.m_bytes, c.m_name)), nullptr) << c.m_name;
        const auto lines = cl_TheoraLogCapture::Taken();
        // A refused file must leave exactly one new line in the log, neither silence nor a series
        // of messages.
        ASSERT_EQ(lines.size(), before + 1) << c.m_name;
        EXPECT_NE(lines.back().find(c.m_name), std::string::npos) << lines.back();
        EXPECT_EQ(manager.GetClipCount(), 0);
    }
    TheoraVideoManager manager;
    EXPECT_EQ(manager.createVideoClip(nullptr), nullptr);
    // The movie itself is good here, so it is the output mode alone that leads to no clip.
    EXPECT_EQ(manager.createVideoClip(new cl_MemoryDataSource(movie), static_cast<TheoraOutputMode>(3)), nullptr);
}

namespace
{
// Counts the processor time of all threads in the process, so the worker's is included; a sleeping
// thread adds nothing.
double ProcessCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}
}  // namespace

TEST(TheoraPlayback, WorkerSleepsWhileRingsAreFullOrNothingPlays)
{
    TheoraVideoManager manager;
    cl_TheoraVideoClip* paused = manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip())));
    ASSERT_NE(paused, nullptr);
    // The ring must be full before measuring starts, or the decoding of the first frames would be
    // counted.
    ASSERT_TRUE(WaitFor([&] { return paused->GetReadyFrameCount() == 8; }));
    // A measuring window, not a wait for the worker: its CPU time must stay flat.
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Allows 10 ms of processor time in a second of waiting, one per cent; a worker spinning on a
    // full ring would use far more.
    EXPECT_LT(ProcessCpuSeconds() - before, 0.010);
}
