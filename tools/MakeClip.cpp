/**
 * vrel_makeclip: writes an Ogg Theora clip with optional Vorbis sound, for
 * the demo data's movies and for tests that need clips of a given kind.
 *
 *   vrel_makeclip [options] OUTPUT.ogv
 *     --size WxH        picture size (160x90)
 *     --fps N[/D]       frame rate (25)
 *     --frames N        frame count (50)
 *     --format F        420, 422 or 444 (420)
 *     --channels N      sound channels, 0 for none (0)
 *     --rate N          sound sample rate (44100)
 *     --quality N       picture quality 0 to 63 (48)
 *     --audio-quality Q sound quality -0.1 to 1 (0.1)
 *
 * Frame k is a flat colour from a table of twelve; the sound is a tone
 * whose pitch changes every second.
 */
#include "ClipWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: vrel_makeclip [--size WxH] [--fps N[/D]] [--frames N] [--format 420|422|444]\n"
                 "                     [--channels N] [--rate N] [--quality N] [--audio-quality Q] OUTPUT.ogv\n");
    return 2;
}

bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParsePair(const std::string& text, char separator, int& first, int& second)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos)
        return false;
    return ParseInt(text.substr(0, at), first) && ParseInt(text.substr(at + 1), second);
}

bool ParseOption(const std::string& name, const std::string& value, st_ClipSpec& spec)
{
    if (name == "--size")
        return ParsePair(value, 'x', spec.m_width, spec.m_height);
    if (name == "--fps")
    {
        spec.m_fpsDenominator = 1;
        return value.find('/') != std::string::npos
                   ? ParsePair(value, '/', spec.m_fpsNumerator, spec.m_fpsDenominator)
                   : ParseInt(value, spec.m_fpsNumerator);
    }
    if (name == "--frames")
        return ParseInt(value, spec.m_frames);
    if (name == "--format")
    {
        spec.m_format = value == "420"   ? ClipPixelFormat::YCbCr420
                        : value == "422" ? ClipPixelFormat::YCbCr422
                                         : ClipPixelFormat::YCbCr444;
        return value == "420" || value == "422" || value == "444";
    }
    if (name == "--channels")
        return ParseInt(value, spec.m_audioChannels);
    if (name == "--rate")
        return ParseInt(value, spec.m_audioRate);
    if (name == "--quality")
        return ParseInt(value, spec.m_quality);
    if (name == "--audio-quality")
    {
        char* end = nullptr;
        spec.m_audioQuality = std::strtof(value.c_str(), &end);
        return !value.empty() && *end == '\0';
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    st_ClipSpec spec;
    std::string output;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0)
        {
            if (i + 1 >= argc || !ParseOption(argument, argv[i + 1], spec))
            {
                std::fprintf(stderr, "vrel_makeclip: bad option %s\n", argument.c_str());
                return Usage();
            }
            ++i;
        }
        else if (output.empty())
            output = argument;
        else
            return Usage();
    }
    if (output.empty())
        return Usage();
    std::string error;
    if (!WriteClipFile(spec, output, error))
    {
        std::fprintf(stderr, "vrel_makeclip: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
