/**
 * vrel_makecursor: writes a Windows ".cur" cursor file from a text picture,
 * so that the game's cursors can be kept and changed as text.
 *
 *   vrel_makecursor [--bpp N] PICTURE.txt OUTPUT.cur
 *
 * The picture file has lines of these kinds ('#' starts a comment line):
 *   size W H          canvas size (default: the size of the art)
 *   hotspot X Y       the point that clicks (default 0 0)
 *   colour C RRGGBB   the character C stands for that colour
 *   colour C none     the character C is transparent
 *   art               every later line is one row of the picture
 * Predefined: '.' and ' ' transparent, 'X' black, 'o' white. The art sits in
 * the top left corner of the canvas. --bpp picks 1, 4, 8, 24 or 32 bits a
 * pixel (32 by default).
 */
#include "platform/CursorImage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct st_Picture
{
    int m_width = 0;
    int m_height = 0;
    int m_hotspotX = 0;
    int m_hotspotY = 0;
    std::map<char, std::uint32_t> m_colours;  // 0xAARRGGBB
    std::vector<std::string> m_rows;
};

bool Fail(const std::string& message)
{
    std::fprintf(stderr, "vrel_makecursor: %s\n", message.c_str());
    return false;
}

bool ParseColour(const std::string& text, std::uint32_t& colour)
{
    if (text == "none")
    {
        colour = 0;
        return true;
    }
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    colour = 0xff000000u | static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

bool ReadPicture(const std::string& path, st_Picture& picture)
{
    std::ifstream file(path);
    if (!file)
        return Fail("cannot open '" + path + "'");
    picture.m_colours = {{'.', 0}, {' ', 0}, {'X', 0xff000000u}, {'o', 0xffffffffu}};
    bool inArt = false;
    bool sizeGiven = false;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (inArt)
        {
            if (!picture.m_rows.empty() && line.size() != picture.m_rows[0].size())
                return Fail(where + "every row of the art must be as long as the first");
            for (const char c : line)
                if (!picture.m_colours.count(c))
                    return Fail(where + "no colour given for '" + std::string(1, c) + "'");
            picture.m_rows.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        std::string rest;
        if (keyword == "art")
            inArt = true;
        else if (keyword == "size" && words >> picture.m_width >> picture.m_height && !(words >> rest))
            sizeGiven = true;
        else if (keyword == "hotspot" && words >> picture.m_hotspotX >> picture.m_hotspotY && !(words >> rest))
            continue;
        else if (keyword == "colour")
        {
            std::string name, value;
            std::uint32_t colour = 0;
            if (!(words >> name >> value) || name.size() != 1 || !ParseColour(value, colour) || words >> rest)
                return Fail(where + "write colours as 'colour C RRGGBB' or 'colour C none'");
            picture.m_colours[name[0]] = colour;
        }
        else
            return Fail(where + "cannot read '" + line + "'");
    }
    if (picture.m_rows.empty() || picture.m_rows[0].empty())
        return Fail(path + ": no art");
    const int artWidth = static_cast<int>(picture.m_rows[0].size());
    const int artHeight = static_cast<int>(picture.m_rows.size());
    if (!sizeGiven)
    {
        picture.m_width = artWidth;
        picture.m_height = artHeight;
    }
    if (artWidth > picture.m_width || artHeight > picture.m_height)
        return Fail(path + ": the art is larger than the canvas");
    if (picture.m_hotspotX < 0 || picture.m_hotspotX >= picture.m_width || picture.m_hotspotY < 0
        || picture.m_hotspotY >= picture.m_height)
        return Fail(path + ": the hotspot lies outside the canvas");
    return true;
}

/** The canvas with the art drawn in. */
Platform::st_CursorImage Render(const st_Picture& picture)
{
    Platform::st_CursorImage image;
    image.m_width = picture.m_width;
    image.m_height = picture.m_height;
    image.m_hotspotX = picture.m_hotspotX;
    image.m_hotspotY = picture.m_hotspotY;
    image.m_rgba.assign(static_cast<std::size_t>(image.m_width) * image.m_height * 4, 0);
    for (std::size_t y = 0; y < picture.m_rows.size(); ++y)
        for (std::size_t x = 0; x < picture.m_rows[y].size(); ++x)
        {
            const std::uint32_t colour = picture.m_colours.at(picture.m_rows[y][x]);
            if (!(colour >> 24))
                continue;
            std::uint8_t* p = &image.m_rgba[(y * image.m_width + x) * 4];
            p[0] = (colour >> 16) & 0xff;
            p[1] = (colour >> 8) & 0xff;
            p[2] = colour & 0xff;
            p[3] = colour >> 24;
        }
    return image;
}

int Usage()
{
    std::fprintf(stderr, "usage: vrel_makecursor [--bpp N] PICTURE.txt OUTPUT.cur\n");
    return 2;
}
}

int main(int argc, char** argv)
{
    int bitsPerPixel = 32;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--bpp" && i + 1 < argc)
        {
            char* end = nullptr;
            const char* value = argv[++i];
            bitsPerPixel = static_cast<int>(std::strtol(value, &end, 10));
            if (!end || *end || end == value)
                return Usage();
        }
        else if (!argument.empty() && argument[0] == '-')
            return Usage();
        else
            files.push_back(argument);
    }
    if (files.size() != 2)
        return Usage();

    st_Picture picture;
    if (!ReadPicture(files[0], picture))
        return 1;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!Platform::EncodeCursorFile(Render(picture), bitsPerPixel, bytes, error))
        return Fail(files[0] + ": " + error), 1;
    std::ofstream out(files[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        return Fail("cannot write '" + files[1] + "'"), 1;
    return 0;
}
