/*
 * Builds sounds in memory as interleaved 16-bit samples and turns them into complete WAV or Ogg
 * Vorbis file images held in strings. Generators return buffers that can be joined end to end, an
 * encoder then serialises the result, and a separate step puts the bytes on disk. Nothing is
 * shared between calls, so sounds can be made in any order.
 */
#include "sound/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace SoundSynth
{
namespace
{
const double kPi = 3.14159265358979323846;

// Lowest byte first, whatever the host's byte order: 44100 (0xAC44) in four bytes becomes 44 AC 00
// 00.
void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

int16_t ToSample(double value)
{
    // Clamping comes before the conversion because a value beyond 16 bits would not survive the
    // cast. The scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767.
    const double clamped = std::max(-1.0, std::min(1.0, value));
    return static_cast<int16_t>(std::lround(clamped * 32767.0));
}

// With flush, pages are forced out until the stream holds no more packets; without it, only pages
// libogg considers full enough are taken. The page points into the stream's own memory, so its
// bytes are copied before the next call.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}
} // namespace

st_Pcm Tone(double frequency, double seconds, double amplitude, int channels, int rate, double attack,
            double release)
{
    st_Pcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    const long frames = std::lround(seconds * rate);
    pcm.samples.reserve(static_cast<size_t>(frames * channels));
    for (long i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        double envelope = 1.0;
        if (attack > 0.0 && t < attack)
            envelope = t / attack;
        const double toEnd = seconds - t;
        // The smaller ramp wins where attack and release overlap, so a very short tone peaks below
        // its amplitude instead of jumping.
        if (release > 0.0 && toEnd < release)
            envelope = std::min(envelope, toEnd / release);
        const int16_t sample = ToSample(amplitude * envelope * std::sin(2.0 * kPi * frequency * t));
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(sample);
    }
    return pcm;
}

st_Pcm Silence(double seconds, int channels, int rate)
{
    st_Pcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    pcm.samples.assign(static_cast<size_t>(std::lround(seconds * rate) * channels), 0);
    return pcm;
}

st_Pcm Syllables(int count, double baseFrequency, int rate)
{
    st_Pcm pcm = Silence(0.05, 1, rate);
    for (int s = 0; s < count; ++s)
    {
        const double length = 0.16 + 0.05 * (s % 3);
        const long frames = std::lround(length * rate);
        double phase = 0.0;
        for (long i = 0; i < frames; ++i)
        {
            const double u = static_cast<double>(i) / frames;
            // Glides up and back within a syllable: from a base of 200, even ones run 200 to 250
            // to 200, odd ones 210 to 260 to 210.
            const double frequency = baseFrequency * (1.0 + 0.25 * std::sin(kPi * u) + 0.05 * (s % 2));
            // The phase is accumulated because the frequency changes with each sample; computing
            // it from the elapsed time would distort the glide.
            phase += 2.0 * kPi * frequency / rate;
            const double envelope = std::sin(kPi * u); // rises and falls like a syllable
            const double voice = std::sin(phase) + 0.4 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase);
            pcm.samples.push_back(ToSample(0.45 * envelope * voice));
        }
        Append(pcm, Silence(0.04 + 0.03 * (s % 2), 1, rate));
    }
    Append(pcm, Silence(0.1, 1, rate));
    return pcm;
}

void Append(st_Pcm& a, const st_Pcm& b)
{
    a.samples.insert(a.samples.end(), b.samples.begin(), b.samples.end());
}

std::string WavBytes(const st_Pcm& pcm, int bits)
{
    const uint32_t bytesPerSample = bits == 8 ? 1 : 2;
    const uint32_t dataSize = static_cast<uint32_t>(pcm.samples.size()) * bytesPerSample;
    std::string out;
    out.reserve(44 + dataSize);
    out += "RIFF";
    // Counts everything after this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's header, plus the samples.
    PutLe(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, static_cast<uint32_t>(pcm.channels), 2);
    PutLe(out, static_cast<uint32_t>(pcm.rate), 4);
    PutLe(out, static_cast<uint32_t>(pcm.rate * pcm.channels) * bytesPerSample, 4);
    PutLe(out, static_cast<uint32_t>(pcm.channels) * bytesPerSample, 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    out += "data";
    PutLe(out, dataSize, 4);
    for (int16_t sample : pcm.samples)
    {
        // 8-bit WAV is unsigned with silence at 128, so -32768 becomes 0, 0 becomes 128 and 32767
        // becomes 255.
        if (bits == 8)
            out.push_back(static_cast<char>((sample >> 8) + 128));
        else
            PutLe(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

std::string OggBytes(const st_Pcm& pcm, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0)
    {
        // The empty string is the failure signal; the caller's Write reports it and creates no
        // file.
        vorbis_info_clear(&info);
        return "";
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "vrel_makesounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing here ends the header pages, since Vorbis requires audio to begin on a fresh page.
    AppendPages(stream, out, true);

    // Takes every block the encoder can form from the samples so far; what is left waits inside it
    // for the next chunk.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(stream, out, false);
            }
        }
    };
    const size_t frames = pcm.Frames();
    const size_t chunk = 4096;
    const size_t channels = static_cast<size_t>(pcm.channels);
    for (size_t done = 0; done < frames; done += chunk)
    {
        const size_t count = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        // The encoder wants one float array per channel, so the interleaved samples are split up
        // and scaled to -1 to just under 1.
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < channels; ++c)
                buffer[c][i] = pcm.samples[(done + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // Without this zero count the encoder would keep waiting for samples, and the last blocks and
    // the end-of-stream mark would be missing.
    vorbis_analysis_wrote(&dsp, 0); // the end of the data
    drain();
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    // Torn down in reverse order of setup: the block refers to the dsp state, which refers to
    // info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state in which write does nothing, so this test
    // catches that too.
    return static_cast<bool>(file);
}
} // namespace SoundSynth
