#pragma once
/**
 * Writes Ogg Theora clips with optional Vorbis sound for tests, benchmarks
 * and the demo data: frame k is one flat colour from ClipColour(k) inside
 * its picture (the padding around it a border colour), the sound a tone
 * whose pitch changes every second (ClipToneFrequency). vrel_makeclip is
 * its command-line front.
 */
#include <cstdint>
#include <string>
#include <vector>

enum class ClipPixelFormat
{
    YCbCr420,
    YCbCr422,
    YCbCr444
};

struct st_ClipSpec
{
    int m_width = 160;
    int m_height = 90;
    int m_fpsNumerator = 25;
    int m_fpsDenominator = 1;
    int m_frames = 50;
    ClipPixelFormat m_format = ClipPixelFormat::YCbCr420;
    int m_audioChannels = 0;   // 0: no Vorbis stream
    int m_audioRate = 44100;
    int m_quality = 48;        // Theora quality 0 to 63
    float m_audioQuality = 0.1f;  // Vorbis VBR quality -0.1 to 1
    float m_audioSeconds = -1.0f;  // below 0: as long as the video
    // 0: a sound page per 1024 samples, placed by its start; above 0: pages of
    // that many seconds, placed by their end, as common encoders write them.
    float m_audioPageSeconds = 0.0f;
};

struct st_ClipRgb
{
    std::uint8_t m_r;
    std::uint8_t m_g;
    std::uint8_t m_b;
};

/** The colour of frame k's picture (a table of 12, repeating). */
st_ClipRgb ClipColour(int frame);
/** The colour of the padding around the picture, which no frame uses. */
st_ClipRgb ClipBorderColour();
/** The tone of second s of the sound, in Hz (a table of 4, repeating). */
float ClipToneFrequency(int second);
/** The amplitude of the tone in every channel. */
float ClipToneAmplitude();

/** Encodes the clip into bytes; false (with the reason in error) when the encoders refuse the settings. */
bool WriteClip(const st_ClipSpec& spec, std::vector<unsigned char>& bytes, std::string& error);
/** WriteClip into a file. */
bool WriteClipFile(const st_ClipSpec& spec, const std::string& path, std::string& error);
