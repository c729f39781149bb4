/*
 * Builds an Ogg clip in memory whose content can be computed beforehand: each frame is one colour
 * inside a border, each second of sound one tone. WriteClip opens the encoders, writes the header
 * pages of both streams, then has each encoder turn its whole stream into pages marked with a
 * time, sorts these and joins them. Each encoder keeps its own Ogg stream state, so its calls must
 * run in the order Open, first header, other headers, content. The public Clip functions give the
 * same values the encoders use, so a reader of the clip can tell what to expect.
 */
#include "ClipWriter.h"

#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace
{
const st_ClipRgb k_colours[] = {
    {220, 40, 40},  {40, 200, 60},  {50, 70, 220},   {230, 210, 50},
    {40, 200, 210}, {200, 60, 200}, {250, 250, 250}, {30, 30, 30},
    {240, 140, 30}, {120, 60, 20},  {120, 180, 120}, {90, 90, 160},
};
// Taken from the table, so adding a colour lengthens the cycle without further changes.
const int k_colourCount = sizeof(k_colours) / sizeof(k_colours[0]);
// ClipToneFrequency wraps its index with a literal 4, so the length of this table and that number
// have to change together.
const float k_tones[] = {440.0f, 660.0f, 330.0f, 880.0f};
const double k_pi = 3.14159265358979323846;

struct st_YCbCr
{
    unsigned char m_y;
    unsigned char m_cb;
    unsigned char m_cr;
};

unsigned char ToByte(double value)
{
    // Rounds before clamping. The bounds are long because std::lround returns long and std::clamp
    // takes a single type.
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

// BT.601 with the studio range Theora stores (Y' 16 to 235, chroma 16 to 240).
st_YCbCr ToYCbCr(const st_ClipRgb& rgb)
{
    // White (255, 255, 255) gives Y' 16 + 219 = 235, and both chroma sums cancel to 0, which
    // leaves 128.
    const double r = rgb.m_r, g = rgb.m_g, b = rgb.m_b;
    return {ToByte(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0),
            ToByte(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0),
            ToByte(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0)};
}

/** One Ogg page kept with the time it starts, so the streams can be interleaved. */
struct st_Page
{
    // In seconds. For video it is the time of the frame, for sound the end of the page before, or
    // the page's own end when the clip asks for long pages.
    double m_start;
    int m_stream;  // 0 video, 1 audio: video first at equal times
    std::vector<unsigned char> m_bytes;
};

// The page only points into memory of the Ogg stream, which later calls on that stream reuse, so
// both parts are copied at once.
void Append(std::vector<unsigned char>& bytes, const ogg_page& page)
{
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

// Flushing ends a page even when it is not full, and the loop runs until no packet is left. The
// next packet thus begins on a fresh page, as Ogg needs between headers and data.
void FlushPages(ogg_stream_state& stream, std::vector<unsigned char>& bytes)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0)
        Append(bytes, page);
}

// If one flush gives several pages, all get the same start. The stable sort in WriteClip then
// keeps them in stream order.
void CollectPages(ogg_stream_state& stream, int streamIndex, double start, std::vector<st_Page>& pages)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0)
    {
        st_Page kept{start, streamIndex, {}};
        Append(kept.m_bytes, page);
        pages.push_back(std::move(kept));
    }
}

// The constructor sets up everything except the encoder, so the destructor can clear those parts
// even if Open failed or was never called.
class cl_VideoEncoder
{
public:
    cl_VideoEncoder()
    {
        // The serial number tells the streams of one file apart, so it must differ from the one in
        // cl_AudioEncoder.
        ogg_stream_init(&m_stream, 0x7e0);
        th_info_init(&m_info);
        th_comment_init(&m_comment);
    }
    ~cl_VideoEncoder()
    {
        if (m_encoder)
            th_encode_free(m_encoder);
        th_comment_clear(&m_comment);
        th_info_clear(&m_info);
        ogg_stream_clear(&m_stream);
    }

    bool Open(const st_ClipSpec& spec, std::string& error)
    {
        m_spec = spec;
        // Theora codes frames in blocks of 16, so the size is rounded up: 98 becomes 112, 96 stays
        // 96. With 98 in 112, half the spare width is 7, which the mask below turns into an offset
        // of 6.
        const int frameWidth = (spec.m_width + 15) & ~15;
        const int frameHeight = (spec.m_height + 15) & ~15;
        m_info.frame_width = frameWidth;
        m_info.frame_height = frameHeight;
        m_info.pic_width = spec.m_width;
        m_info.pic_height = spec.m_height;
        // Centred on even offsets, so a picture that is not a multiple of 16
        // also sits away from the frame's corner.
        m_info.pic_x = ((frameWidth - spec.m_width) / 2) & ~1;
        m_info.pic_y = ((frameHeight - spec.m_height) / 2) & ~1;
        m_info.fps_numerator = spec.m_fpsNumerator;
        m_info.fps_denominator = spec.m_fpsDenominator;
        m_info.aspect_numerator = 1;
        m_info.aspect_denominator = 1;
        m_info.colorspace = TH_CS_UNSPECIFIED;
        m_info.pixel_fmt = spec.m_format == ClipPixelFormat::YCbCr420   ? TH_PF_420
                           : spec.m_format == ClipPixelFormat::YCbCr422 ? TH_PF_422
                                                                        : TH_PF_444;
        m_info.quality = spec.m_quality;
        // With no target bitrate the encoder goes by the quality setting.
        m_info.target_bitrate = 0;
        m_encoder = th_encode_alloc(&m_info);
        if (!m_encoder)
        {
            error = "the Theora encoder refuses the picture settings";
            return false;
        }
        // 4:2:0 halves chroma in both directions, 4:2:2 only in width, 4:4:4 in neither. Frame
        // sides are multiples of 16, so the shifts below lose nothing.
        const int xShift = m_info.pixel_fmt == TH_PF_444 ? 0 : 1;
        const int yShift = m_info.pixel_fmt == TH_PF_420 ? 1 : 0;
        for (int p = 0; p < 3; ++p)
        {
            m_buffer[p].width = p == 0 ? frameWidth : frameWidth >> xShift;
            m_buffer[p].height = p == 0 ? frameHeight : frameHeight >> yShift;
            m_buffer[p].stride = m_buffer[p].width;
            m_planes[p].assign(static_cast<size_t>(m_buffer[p].width) * m_buffer[p].height, 0);
            // The encoder reads the picture through this pointer, so m_planes must not be resized
            // after this point.
            m_buffer[p].data = m_planes[p].data();
        }
        m_xShift = xShift;
        m_yShift = yShift;
        return true;
    }

    /** The first header page (alone on its page, as Ogg wants the stream starts first). */
    void WriteFirstHeader(std::vector<unsigned char>& bytes)
    {
        ogg_packet packet;
        // Each call hands out the next header packet. Taking just one here leaves the rest for
        // WriteOtherHeaders, which must therefore run later.
        if (th_encode_flushheader(m_encoder, &m_comment, &packet) > 0)
            ogg_stream_packetin(&m_stream, &packet);
        FlushPages(m_stream, bytes);
    }

    void WriteOtherHeaders(std::vector<unsigned char>& bytes)
    {
        ogg_packet packet;
        // Runs until the encoder has no header left, which has to happen before the first frame
        // goes in.
        while (th_encode_flushheader(m_encoder, &m_comment, &packet) > 0)
            ogg_stream_packetin(&m_stream, &packet);
        FlushPages(m_stream, bytes);
    }

    bool EncodeFrames(std::vector<st_Page>& pages, std::string& error)
    {
        // The cast keeps the fraction: 30000/1001 is about 29.97, where integer division would
        // give 29.
        const double fps = static_cast<double>(m_spec.m_fpsNumerator) / m_spec.m_fpsDenominator;
        for (int k = 0; k < m_spec.m_frames; ++k)
        {
            Paint(ClipColour(k));
            if (th_encode_ycbcr_in(m_encoder, m_buffer) != 0)
            {
                error = "the Theora encoder refused a frame";
                return false;
            }
            ogg_packet packet;
            // The flag is true for the final frame only and marks its packet as the end of the
            // stream.
            while (th_encode_packetout(m_encoder, k == m_spec.m_frames - 1, &packet) > 0)
                ogg_stream_packetin(&m_stream, &packet);
            // One page a frame keeps the streams finely interleaved and lets a
            // cut file keep every frame before the cut.
            CollectPages(m_stream, 0, k / fps, pages);
        }
        return true;
    }

private:
    // Fills the whole frame, border included, in each of the three planes.
    void Paint(const st_ClipRgb& colour)
    {
        const st_YCbCr inside = ToYCbCr(colour);
        const st_YCbCr border = ToYCbCr(ClipBorderColour());
        const unsigned char values[2][3] = {{border.m_y, border.m_cb, border.m_cr},
                                            {inside.m_y, inside.m_cb, inside.m_cr}};
        for (int p = 0; p < 3; ++p)
        {
            const int xs = p == 0 ? 0 : m_xShift;
            const int ys = p == 0 ? 0 : m_yShift;
            const int left = static_cast<int>(m_info.pic_x) >> xs;
            const int top = static_cast<int>(m_info.pic_y) >> ys;
            // The right and bottom edges round up, so a chroma sample only half covered by an odd
            // picture edge still gets the inner colour. A width of 99 at offset 6 in 4:2:0 gives
            // (6 + 99 + 1) >> 1 = 53, so columns 3 to 52 are inside. In the luma plane the shift
            // is 0 and nothing is added.
            const int right = static_cast<int>(m_info.pic_x + m_info.pic_width + (1 << xs) - 1) >> xs;
            const int bottom = static_cast<int>(m_info.pic_y + m_info.pic_height + (1 << ys) - 1) >> ys;
            for (int y = 0; y < m_buffer[p].height; ++y)
            {
                unsigned char* row = m_buffer[p].data + static_cast<size_t>(y) * m_buffer[p].stride;
                for (int x = 0; x < m_buffer[p].width; ++x)
                {
                    const bool in = x >= left && x < right && y >= top && y < bottom;
                    row[x] = values[in ? 1 : 0][p];
                }
            }
        }
    }

    st_ClipSpec m_spec;
    ogg_stream_state m_stream;
    th_info m_info;
    th_comment m_comment;
    th_enc_ctx* m_encoder = nullptr;
    th_ycbcr_buffer m_buffer;
    std::vector<unsigned char> m_planes[3];
    int m_xShift = 1;
    int m_yShift = 1;
};

class cl_AudioEncoder
{
public:
    cl_AudioEncoder()
    {
        ogg_stream_init(&m_stream, 0x50d);
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~cl_AudioEncoder()
    {
        // The block and the analysis state exist only once Open got past the encoder setup, so
        // they are cleared only then.
        if (m_open)
        {
            vorbis_block_clear(&m_block);
            vorbis_dsp_clear(&m_dsp);
        }
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
        ogg_stream_clear(&m_stream);
    }

    bool Open(const st_ClipSpec& spec, std::string& error)
    {
        m_spec = spec;
        if (vorbis_encode_init_vbr(&m_info, spec.m_audioChannels, spec.m_audioRate, spec.m_audioQuality) != 0)
        {
            error = "the Vorbis encoder refuses the sound settings";
            return false;
        }
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        m_open = true;
        ogg_packet first, comment, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &first, &comment, &codebooks);
        // Only the first header is queued here, since it needs a page of its own. WriteFirstHeader
        // then just has to flush.
        ogg_stream_packetin(&m_stream, &first);
        // This copies the packet records, not their bytes, which stay with m_dsp. They are good
        // until it is cleared.
        m_headers[0] = comment;
        m_headers[1] = codebooks;
        return true;
    }

    void WriteFirstHeader(std::vector<unsigned char>& bytes) { FlushPages(m_stream, bytes); }

    void WriteOtherHeaders(std::vector<unsigned char>& bytes)
    {
        ogg_stream_packetin(&m_stream, &m_headers[0]);
        ogg_stream_packetin(&m_stream, &m_headers[1]);
        FlushPages(m_stream, bytes);
    }

    void EncodeTone(double seconds, std::vector<st_Page>& pages)
    {
        // Counted in samples per channel: 0.04 s at 44100 Hz is 1764, written as chunks of 1024
        // and 740.
        const long total = std::lround(seconds * m_spec.m_audioRate);
        const int chunk = 1024;
        double phase = 0.0;
        long written = 0;
        while (written < total)
        {
            const int count = static_cast<int>(std::min<long>(chunk, total - written));
            float** planes = vorbis_analysis_buffer(&m_dsp, count);
            for (int i = 0; i < count; ++i)
            {
                const int second = static_cast<int>((written + i) / m_spec.m_audioRate);
                // The phase is summed up sample by sample, not computed from the time, so the wave
                // runs on without a jump when the tone changes at a full second.
                phase += 2.0 * k_pi * ClipToneFrequency(second) / m_spec.m_audioRate;
                const float value = ClipToneAmplitude() * static_cast<float>(std::sin(phase));
                for (int c = 0; c < m_spec.m_audioChannels; ++c)
                    planes[c][i] = value;
            }
            vorbis_analysis_wrote(&m_dsp, count);
            written += count;
            Drain(pages, false);
        }
        // Writing zero samples tells Vorbis that the sound is over. Without it the last blocks
        // would stay in the encoder and no packet would be marked as the end.
        vorbis_analysis_wrote(&m_dsp, 0);
        Drain(pages, true);
    }

private:
    // Moves all blocks that are ready through analysis and bitrate management into the Ogg stream,
    // then cuts pages. Vorbis may not have a block ready after each chunk, so a call can add no
    // page at all.
    void Drain(std::vector<st_Page>& pages, bool last)
    {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1)
        {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet))
            {
                ogg_stream_packetin(&m_stream, &packet);
                // A granule position counts the samples finished up to the end of this packet; a
                // negative one means that none is given.
                if (packet.granulepos >= 0)
                    m_heldUntil = packet.granulepos;
            }
        }
        if (m_spec.m_audioPageSeconds > 0.0f)
        {
            DrainLongPages(pages, last);
            return;
        }
        // The encoder holds samples back, so a page starts at the end of the
        // page before it, not where the samples just written start: placed
        // by that time, the sound comes before the frames it goes with.
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) > 0)
        {
            st_Page kept{static_cast<double>(m_pageStart) / m_spec.m_audioRate, 1, {}};
            Append(kept.m_bytes, page);
            pages.push_back(std::move(kept));
            // A page on which no packet ends has a negative position, so the start stays where it
            // was.
            if (ogg_page_granulepos(&page) >= 0)
                m_pageStart = ogg_page_granulepos(&page);
        }
    }

    /** Pages of the clip's page length, each placed at the time its last sample is due. */
    void DrainLongPages(std::vector<st_Page>& pages, bool last)
    {
        const ogg_int64_t length = static_cast<ogg_int64_t>(m_spec.m_audioPageSeconds * m_spec.m_audioRate);
        // Until enough samples are queued, packets stay in the stream: 0.5 s at 44100 Hz waits for
        // 22050. The last call flushes whatever is left, however short.
        if (!last && m_heldUntil - m_pageStart < length)
            return;
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) > 0)
        {
            const ogg_int64_t end = ogg_page_granulepos(&page) >= 0 ? ogg_page_granulepos(&page) : m_heldUntil;
            // Placed by its end, a page covering 0 to 0.5 s sorts after every frame up to and
            // including the one at 0.5 s.
            st_Page kept{static_cast<double>(end) / m_spec.m_audioRate, 1, {}};
            Append(kept.m_bytes, page);
            pages.push_back(std::move(kept));
            m_pageStart = end;
        }
    }

    st_ClipSpec m_spec;
    ogg_stream_state m_stream;
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    ogg_packet m_headers[2];
    bool m_open = false;
    ogg_int64_t m_pageStart = 0;
    ogg_int64_t m_heldUntil = 0; // the granule position of the last packet handed to the stream
};
}  // namespace

st_ClipRgb ClipColour(int frame)
{
    // The second modulo brings negative frames into range: frame 14 takes entry 2, and frame -1
    // gives -1 + 12 = 11.
    return k_colours[((frame % k_colourCount) + k_colourCount) % k_colourCount];
}

// In YCbCr this comes to 106, 202 and 222 after rounding.
st_ClipRgb ClipBorderColour()
{
    return {255, 0, 255};
}

float ClipToneFrequency(int second)
{
    // Wraps like ClipColour: second 5 gives 660 Hz, second -1 gives 880 Hz.
    return k_tones[((second % 4) + 4) % 4];
}

float ClipToneAmplitude()
{
    // The peak of the sine in float samples, where 1.0 is full scale.
    return 0.5f;
}

// Zero audio channels means a clip without a sound stream. If it returns false, bytes may already
// hold header pages, so the caller should use them only on true.
bool WriteClip(const st_ClipSpec& spec, std::vector<unsigned char>& bytes, std::string& error)
{
    bytes.clear();
    if (spec.m_width <= 0 || spec.m_height <= 0 || spec.m_frames <= 0 || spec.m_fpsNumerator <= 0 ||
        spec.m_fpsDenominator <= 0 || spec.m_audioChannels < 0)
    {
        error = "size, frame count and rate must be positive";
        return false;
    }
    cl_VideoEncoder video;
    if (!video.Open(spec, error))
        return false;
    cl_AudioEncoder audio;
    const bool withAudio = spec.m_audioChannels > 0;
    if (withAudio && !audio.Open(spec, error))
        return false;

    // Ogg wants the first page of every stream before any other page, so the two first headers are
    // written ahead of the remaining ones.
    video.WriteFirstHeader(bytes);
    if (withAudio)
        audio.WriteFirstHeader(bytes);
    video.WriteOtherHeaders(bytes);
    if (withAudio)
        audio.WriteOtherHeaders(bytes);

    std::vector<st_Page> pages;
    if (!video.EncodeFrames(pages, error))
        return false;
    if (withAudio)
    {
        // A negative length means as long as the picture: 50 frames at 25/1 give 2 s. Zero is a
        // length of its own and writes no samples.
        const double seconds = spec.m_audioSeconds >= 0.0f
                                   ? spec.m_audioSeconds
                                   : spec.m_frames * static_cast<double>(spec.m_fpsDenominator) / spec.m_fpsNumerator;
        audio.EncodeTone(seconds, pages);
    }
    // It has to be stable, because pages of one stream with equal times must stay in the order
    // they were made.
    std::stable_sort(pages.begin(), pages.end(), [](const st_Page& a, const st_Page& b) {
        return a.m_start != b.m_start ? a.m_start < b.m_start : a.m_stream < b.m_stream;
    });
    for (const st_Page& page : pages)
        bytes.insert(bytes.end(), page.m_bytes.begin(), page.m_bytes.end());
    return true;
}

bool WriteClipFile(const st_ClipSpec& spec, const std::string& path, std::string& error)
{
    std::vector<unsigned char> bytes;
    // The clip is finished before the file is opened, so a failed encoding leaves an existing file
    // as it was.
    if (!WriteClip(spec, bytes, error))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is caught here too, since writing to a failed stream leaves
    // it failed.
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
