#pragma once
/**
 * Windows ".cur" cursor files as plain images: the reader turns a file into
 * RGBA pixels and a hotspot for the X cursors of platform/Cursor.h, the
 * writer makes such files for the cursor tool and the tests. No display or
 * window is needed here.
 */
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
/** A cursor picture: top row first, 4 bytes (R, G, B, A) a pixel, alpha not premultiplied. */
struct st_CursorImage
{
    int m_width = 0;
    int m_height = 0;
    int m_hotspotX = 0;
    int m_hotspotY = 0;
    std::vector<std::uint8_t> m_rgba;
};

/**
 * Reads a cursor file held in memory (directory type 2, uncompressed DIB
 * with 1, 4, 8, 24 or 32 bits a pixel and an AND mask). Of several images
 * the one nearest 32 x 32 is taken. Pixels the AND mask makes transparent
 * get alpha 0; pixels that would invert the screen are shown opaque black.
 * False with a reason in error for anything else (PNG entries included).
 */
bool ParseCursorFile(const std::vector<std::uint8_t>& bytes, st_CursorImage& image, std::string& error);

/** ParseCursorFile on the file's contents; false with a reason when the file cannot be read. */
bool ReadCursorFile(const std::string& path, st_CursorImage& image, std::string& error);

/**
 * Writes the image as a one-image cursor file with the given bits a pixel
 * (1, 4, 8, 24 or 32). Alpha below 128 becomes transparent through the AND
 * mask; 32 bits keep the alpha as well. False with a reason when the image
 * is malformed or has more colours than the palette holds.
 */
bool EncodeCursorFile(const st_CursorImage& image, int bitsPerPixel, std::vector<std::uint8_t>& bytes,
                      std::string& error);
}
