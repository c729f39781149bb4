/*
 * Pulls Ogg pages from a data source, sorts them into one Theora and one Vorbis stream, and
 * decodes one picture a call with the sound that goes beside it. ReadHeaders must succeed first;
 * then DecodeNextFrame advances by a picture, ConvertFrame writes out the one the decoder holds,
 * and sound gathers in m_audio until ClearAudio. Both streams share one read position and one sync
 * buffer, so reading for either may queue pages for the other. Rewind keeps the headers but makes
 * a new Theora decoder.
 */
#include "platform/theora/TheoraStreamDecoder.h"

#include "platform/theora/AudioDownmix.h"
#include "platform/theora/TheoraDataSource.h"
#include "platform/theora/YCbCrToBgrx.h"

#include <algorithm>
#include <cstring>

namespace
{
const int k_readSize = 4096;
// Data that shows no Ogg page in its first bytes is taken for no movie.
const unsigned k_searchLimit = 65536;
// Pictures above these are refused, so that hostile headers cannot ask for
// gigabytes of frame ring (4096 x 2304 still fits a 4K movie).
const unsigned k_maxPictureSide = 4096;
// This is 9437184 pixels, so 4096 x 4096 passes the side limit but fails this one.
const unsigned long k_maxPictureArea = 4096ul * 2304ul;

// Theora sets the top bit of the first byte in header packets only. An empty packet is no header:
// it stands for a repeated picture.
bool IsTheoraHeader(const ogg_packet& packet)
{
    return packet.bytes > 0 && (packet.packet[0] & 0x80) != 0;
}

// Vorbis header packets have the odd types 1, 3 and 5; sound packets have the lowest bit clear.
bool IsVorbisHeader(const ogg_packet& packet)
{
    return packet.bytes > 0 && (packet.packet[0] & 0x01) != 0;
}
}  // namespace

// These calls pair with the unconditional clears in the destructor, so an object whose ReadHeaders
// failed or never ran can still be destroyed.
cl_TheoraStreamDecoder::cl_TheoraStreamDecoder(TheoraDataSource& source) : m_source(source)
{
    ogg_sync_init(&m_sync);
    th_info_init(&m_info);
    th_comment_init(&m_comment);
    vorbis_info_init(&m_vorbisInfo);
    vorbis_comment_init(&m_vorbisComment);
}

cl_TheoraStreamDecoder::~cl_TheoraStreamDecoder()
{
    // The block and the synthesis state refer to m_vorbisInfo, so they go before it.
    if (m_vorbisStarted)
    {
        vorbis_block_clear(&m_vorbisBlock);
        vorbis_dsp_clear(&m_vorbisDsp);
    }
    vorbis_comment_clear(&m_vorbisComment);
    vorbis_info_clear(&m_vorbisInfo);
    if (m_decoder)
        th_decode_free(m_decoder);
    if (m_setup)
        th_setup_free(m_setup);
    th_comment_clear(&m_comment);
    th_info_clear(&m_info);
    // The flag also tells whether the stream state was ever set up and is still owned.
    if (m_hasTheora)
        ogg_stream_clear(&m_theoraStream);
    if (m_hasVorbis)
        ogg_stream_clear(&m_vorbisStream);
    ogg_sync_clear(&m_sync);
}

int cl_TheoraStreamDecoder::GetAudioChannels() const
{
    return m_hasVorbis ? DownmixChannelCount(m_vorbisInfo.channels) : 0;
}

bool cl_TheoraStreamDecoder::Fail(const std::string& reason)
{
    m_error = reason;
    return false;
}

// Gives the next whole page of whatever stream, topping up the sync buffer when it runs dry. The
// page points into that buffer, so the caller must queue or drop it before calling again.
bool cl_TheoraStreamDecoder::NextPage(ogg_page& page)
{
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_sync, &page);
        if (result == 1)
        {
            m_pageSeen = true;
            return true;
        }
        if (result < 0)
            continue;  // bytes skipped up to the next page
        // The limit holds only until the first page; later gaps are searched to the end of the
        // data.
        if (!m_pageSeen && m_source.Tell() >= k_searchLimit)
            return false;
        char* buffer = ogg_sync_buffer(&m_sync, k_readSize);
        const int read = buffer ? m_source.Read(buffer, k_readSize) : 0;
        if (read <= 0)
            return false;
        ogg_sync_wrote(&m_sync, read);
    }
}

// Copies the page into the stream with its serial number; pages of other streams are dropped.
// Pictures wait there until asked for, while sound is decoded at once when its decoder runs, which
// keeps m_soundDecoded current for ReadSoundAhead.
void cl_TheoraStreamDecoder::QueuePage(ogg_page& page)
{
    const int serial = ogg_page_serialno(&page);
    if (m_hasTheora && serial == m_theoraStream.serialno)
    {
        ogg_stream_pagein(&m_theoraStream, &page);
        // A negative granule position means that no packet ends on the page, so it tells no time.
        if (m_decoder && ogg_page_granulepos(&page) >= 0)
            m_picturesReadTo = std::max(m_picturesReadTo, th_granule_time(m_decoder, ogg_page_granulepos(&page)));
    }
    else if (m_hasVorbis && serial == m_vorbisStream.serialno)
    {
        if (ogg_page_eos(&page))
            m_soundEnded = true;
        ogg_stream_pagein(&m_vorbisStream, &page);
        if (m_vorbisStarted)
            DecodeAudioPackets();
    }
}

bool cl_TheoraStreamDecoder::ReadHeaders()
{
    return ReadBeginningPages() && ReadRemainingHeaders() && StartDecoders();
}

// The stream-start pages come first in an Ogg file; the first Theora and the
// first Vorbis stream among them are kept, every other stream is skipped.
bool cl_TheoraStreamDecoder::ReadBeginningPages()
{
    ogg_page page;
    for (;;)
    {
        if (!NextPage(page))
            return Fail(m_hasTheora ? "the data ends in the headers" : "no Ogg Theora stream in the data");
        if (!ogg_page_bos(&page))
        {
            // The first page that starts no stream may already carry the next headers, so it is
            // queued, not dropped.
            QueuePage(page);
            break;
        }
        ogg_stream_state stream;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        bool kept = false;
        if (ogg_stream_packetpeek(&stream, &packet) == 1)
        {
            if (!m_hasTheora && th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) > 0)
            {
                ogg_stream_packetout(&stream, &packet);
                // The plain copy hands the stream's buffers to the member; the local one must then
                // not be cleared, which is what kept prevents.
                m_theoraStream = stream;
                m_hasTheora = kept = true;
            }
            else if (!m_hasVorbis && vorbis_synthesis_headerin(&m_vorbisInfo, &m_vorbisComment, &packet) == 0)
            {
                ogg_stream_packetout(&stream, &packet);
                m_vorbisStream = stream;
                m_hasVorbis = kept = true;
            }
            else if (!m_hasVorbis)
            {
                // A failed first packet may leave the info half filled.
                vorbis_info_clear(&m_vorbisInfo);
                vorbis_info_init(&m_vorbisInfo);
            }
        }
        if (!kept)
            ogg_stream_clear(&stream);
    }
    return m_hasTheora ? true : Fail("no Ogg Theora stream in the data");
}

bool cl_TheoraStreamDecoder::ReadRemainingHeaders()
{
    int theoraHeaders = 1;
    // Both formats have three header packets. Without sound the count starts as complete, so the
    // Vorbis loop never runs.
    int vorbisHeaders = m_hasVorbis ? 1 : 3;
    ogg_page page;
    for (;;)
    {
        ogg_packet packet;
        // Stopping at three leaves the first picture packet in the stream for DecodeNextFrame.
        while (theoraHeaders < 3)
        {
            const int peeked = ogg_stream_packetpeek(&m_theoraStream, &packet);
            if (peeked == 0)
                break;
            if (peeked < 0 || th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) <= 0)
                return Fail("the Theora headers are damaged");
            ogg_stream_packetout(&m_theoraStream, &packet);
            ++theoraHeaders;
        }
        while (vorbisHeaders < 3)
        {
            const int taken = ogg_stream_packetout(&m_vorbisStream, &packet);
            if (taken == 0)
                break;
            if (taken < 0 || vorbis_synthesis_headerin(&m_vorbisInfo, &m_vorbisComment, &packet) != 0)
            {
                // The picture plays without its damaged sound.
                ogg_stream_clear(&m_vorbisStream);
                m_hasVorbis = false;
                vorbisHeaders = 3;
                break;
            }
            ++vorbisHeaders;
        }
        if (theoraHeaders == 3 && vorbisHeaders == 3)
            return true;
        if (!NextPage(page))
        {
            if (theoraHeaders < 3)
                return Fail("the data ends in the Theora headers");
            // The Theora headers are complete here, so the Vorbis ones are short and their stream
            // is still there to clear. The movie plays without sound.
            ogg_stream_clear(&m_vorbisStream);
            m_hasVorbis = false;
            return true;
        }
        QueuePage(page);
    }
}

bool cl_TheoraStreamDecoder::StartDecoders()
{
    // The coded frame is the picture rounded up to 16 and shifted by at most
    // 255; a larger one would only make the decoder allocate for nothing.
    const unsigned frameSlack = 255 + 16;
    // For 1920 x 1080 the coded frame may be at most 2191 x 1351. The check comes before
    // th_decode_alloc, which takes memory by these sizes.
    if (m_info.pic_width == 0 || m_info.pic_height == 0 || m_info.pic_width > k_maxPictureSide ||
        m_info.pic_height > k_maxPictureSide ||
        static_cast<unsigned long>(m_info.pic_width) * m_info.pic_height > k_maxPictureArea ||
        m_info.frame_width > m_info.pic_width + frameSlack || m_info.frame_height > m_info.pic_height + frameSlack)
        return Fail("the picture size is out of range");
    if (m_info.fps_numerator == 0 || m_info.fps_denominator == 0)
        return Fail("the frame rate is undefined");
    // A rate outside this would hold one picture for minutes or flood the
    // ring: damaged headers, not a movie.
    const double fps = static_cast<double>(m_info.fps_numerator) / m_info.fps_denominator;
    if (fps < 1.0 || fps > 1000.0)
        return Fail("the frame rate is out of range");
    if (m_info.pixel_fmt != TH_PF_420 && m_info.pixel_fmt != TH_PF_422 && m_info.pixel_fmt != TH_PF_444)
        return Fail("the pixel format is unknown");
    m_fps = fps;
    // m_setup is kept afterwards, because Rewind makes another decoder from it.
    m_decoder = th_decode_alloc(&m_info, m_setup);
    if (!m_decoder)
        return Fail("the Theora decoder refuses the headers");
    if (m_hasVorbis)
    {
        // Sound that cannot be started is dropped and does not fail the movie.
        if (m_vorbisInfo.channels <= 0 || m_vorbisInfo.rate <= 0 || vorbis_synthesis_init(&m_vorbisDsp, &m_vorbisInfo) != 0)
        {
            ogg_stream_clear(&m_vorbisStream);
            m_hasVorbis = false;
        }
        else
        {
            vorbis_block_init(&m_vorbisDsp, &m_vorbisBlock);
            m_vorbisStarted = true;
        }
    }
    return true;
}

// Finds the length from the last granule position of the Theora stream, looking at the tail of the
// data and doubling that tail until a position turns up. Its own sync state leaves the pages in
// m_sync alone, and the read position is put back. It needs the decoder from ReadHeaders; -1 means
// that no position was found.
double cl_TheoraStreamDecoder::ScanDuration()
{
    const unsigned size = m_source.GetSize();
    const unsigned keep = m_source.Tell();
    ogg_int64_t last = -1;
    std::vector<char> bytes;
    for (unsigned window = 65536;; window *= 2)
    {
        // With 100000 bytes the first pass starts at 34464 and the second at 0.
        const unsigned start = size > window ? size - window : 0;
        m_source.Seek(start);
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        for (;;)
        {
            char* buffer = ogg_sync_buffer(&sync, k_readSize);
            const int read = buffer ? m_source.Read(buffer, k_readSize) : 0;
            if (read <= 0)
                break;
            ogg_sync_wrote(&sync, read);
            ogg_page page;
            long seek;
            // A negative result counts skipped bytes, a positive one is a page, and 0 asks for
            // more data.
            while ((seek = ogg_sync_pageseek(&sync, &page)) != 0)
            {
                if (seek > 0 && ogg_page_serialno(&page) == m_theoraStream.serialno && ogg_page_granulepos(&page) >= 0)
                    last = ogg_page_granulepos(&page);
            }
        }
        ogg_sync_clear(&sync);
        // The last test stops before another doubling would wrap the window to 0.
        if (last >= 0 || start == 0 || window >= 0x80000000u)
            break;
    }
    m_source.Seek(keep);
    if (last < 0)
        return -1.0;
    // Frames count from 0: a last index of 299 at 30 frames a second gives 10 seconds.
    return (th_granule_frame(m_decoder, last) + 1) / m_fps;
}

bool cl_TheoraStreamDecoder::Rewind()
{
    m_source.Seek(0);
    // Seek returns nothing, so the position shows whether it worked.
    if (m_source.Tell() != 0)
        return Fail("the data cannot be read again");
    // Bytes and packets buffered from the old position would otherwise mix with those from the
    // start.
    ogg_sync_reset(&m_sync);
    ogg_stream_reset(&m_theoraStream);
    if (m_hasVorbis)
        ogg_stream_reset(&m_vorbisStream);
    th_decode_free(m_decoder);
    m_decoder = th_decode_alloc(&m_info, m_setup);
    if (m_vorbisStarted)
        vorbis_synthesis_restart(&m_vorbisDsp);
    m_framesDecoded = 0;
    m_soundDecoded = 0;
    m_soundEnded = false;
    m_picturesReadTo = 0.0;
    ClearAudio();
    m_error.clear();
    return m_decoder != nullptr ? true : Fail("the Theora decoder cannot start again");
}

// Decodes one picture and reads sound to SOUND_AHEAD seconds past its end. When the data simply
// runs out the result is false with m_error empty; damage leaves a reason there.
bool cl_TheoraStreamDecoder::DecodeNextFrame(long& frameNumber)
{
    if (!m_decoder)
        return false;
    // Sound that arrived with the headers waits in its stream until now.
    if (m_vorbisStarted)
        DecodeAudioPackets();
    ogg_page page;
    for (;;)
    {
        ogg_packet packet;
        const int taken = ogg_stream_packetout(&m_theoraStream, &packet);
        if (taken < 0)
            return Fail("picture data is missing");
        if (taken > 0)
        {
            if (IsTheoraHeader(packet))
                continue;  // the headers again after a rewind
            const int result = th_decode_packetin(m_decoder, &packet, nullptr);
            // A repeated picture is a success as well and still takes up its time.
            if (result != 0 && result != TH_DUPFRAME)
                return Fail("picture data is damaged");
            // Every packet is one frame (a repeated one too), so frames are
            // counted: a damaged granule position cannot throw the clock off.
            frameNumber = m_framesDecoded++;
            // At 25 frames a second, frame 49 makes the count 50, so sound is wanted up to 2
            // seconds plus SOUND_AHEAD.
            ReadSoundAhead(m_framesDecoded / m_fps + SOUND_AHEAD);
            return true;
        }
        if (!NextPage(page))
        {
            m_error.clear();
            return false;
        }
        QueuePage(page);
    }
}

void cl_TheoraStreamDecoder::ReadSoundAhead(double seconds)
{
    // With sound switched off m_soundDecoded stands still, and the loop would only pile up picture
    // pages.
    if (!m_vorbisStarted || !m_audioEnabled)
        return;
    const double rate = static_cast<double>(m_vorbisInfo.rate);
    ogg_page page;
    // The pictures' pages wait in their stream; a sound that stops early must not pull in the rest of the file.
    while (!m_soundEnded && static_cast<double>(m_soundDecoded) < seconds * rate &&
           m_picturesReadTo < seconds + MOST_PICTURES_AHEAD)
    {
        if (!NextPage(page))
        {
            // Marking the end keeps later calls from reading again; the pictures already queued
            // are still decoded.
            m_soundEnded = true;
            return;
        }
        QueuePage(page);
    }
}

// Empties the sound stream and appends the mixed-down samples to m_audio. Packets are taken out
// even while sound is off, so that they do not pile up.
void cl_TheoraStreamDecoder::DecodeAudioPackets()
{
    ogg_packet packet;
    int taken;
    while ((taken = ogg_stream_packetout(&m_vorbisStream, &packet)) != 0)
    {
        if (taken < 0 || IsVorbisHeader(packet) || !m_audioEnabled)
            continue;
        if (vorbis_synthesis(&m_vorbisBlock, &packet) != 0 || vorbis_synthesis_blockin(&m_vorbisDsp, &m_vorbisBlock) != 0)
            continue;  // a damaged sound packet is skipped
        float** pcm = nullptr;
        int count;
        while ((count = vorbis_synthesis_pcmout(&m_vorbisDsp, &pcm)) > 0)
        {
            const int channels = GetAudioChannels();
            float* out[2];
            for (int c = 0; c < channels; ++c)
            {
                // The pointer is taken after the resize, which may move the samples.
                const size_t at = m_audio[c].size();
                m_audio[c].resize(at + count);
                out[c] = m_audio[c].data() + at;
            }
            Downmix(pcm, m_vorbisInfo.channels, count, out);
            // Without this the decoder would offer the same samples again and the loop would not
            // end.
            vorbis_synthesis_read(&m_vorbisDsp, count);
            m_soundDecoded += count;
        }
    }
}

void cl_TheoraStreamDecoder::ClearAudio()
{
    m_audio[0].clear();
    m_audio[1].clear();
}

// Needs a live decoder; output stays untouched when the decoder gives no picture.
void cl_TheoraStreamDecoder::ConvertFrame(unsigned char* output, int stride)
{
    th_ycbcr_buffer buffer;
    if (th_decode_ycbcr_out(m_decoder, buffer) != 0)
        return;
    st_YCbCrPicture picture;
    for (int p = 0; p < 3; ++p)
    {
        picture.m_planes[p] = buffer[p].data;
        picture.m_strides[p] = buffer[p].stride;
    }
    // For a 640 x 480 frame the chroma planes are 320 x 240 in 4:2:0, 320 x 480 in 4:2:2 and full
    // size in 4:4:4. StartDecoders admits no other format.
    picture.m_chromaShiftX = m_info.pixel_fmt == TH_PF_444 ? 0 : 1;
    picture.m_chromaShiftY = m_info.pixel_fmt == TH_PF_420 ? 1 : 0;
    // The planes hold the whole coded frame; this offset and the size below pick out the visible
    // part.
    picture.m_pictureX = static_cast<int>(m_info.pic_x);
    picture.m_pictureY = static_cast<int>(m_info.pic_y);
    picture.m_width = GetWidth();
    picture.m_height = GetHeight();
    ConvertYCbCrToBgrx(picture, output, stride);
}
