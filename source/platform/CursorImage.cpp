/*
 * Turns the bytes of a cursor file into a top-down RGBA picture with a hotspot, and such a picture
 * back into a file holding one image. Decoding picks one directory entry, hands its byte range to
 * the bitmap reader, and takes the hotspot from the entry, since the bitmap has none. Sizes and
 * row positions are checked against that range before pixels are read. Encoding mirrors the
 * layout, and both directions share the row stride and the list of depths. Failures return false
 * with a reason in the error text.
 */
#include "platform/CursorImage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace
{
using Platform::st_CursorImage;

const std::size_t c_DirectorySize = 6;
const std::size_t c_EntrySize = 16;
const std::size_t c_InfoHeaderSize = 40;
// Largest side the directory can express: its one-byte size fields store 256 as 0. It also bounds
// a decoded picture to 256 * 256 * 4 = 262144 bytes.
const int c_MaxSide = 256;
const std::uint8_t c_AlphaThreshold = 128;

std::uint32_t ReadU16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more
    // shifted by 24 does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

std::size_t RowStride(int width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit words. 33 pixels at 1 bit give (33 + 31) / 32 = 2 words, so
    // 8 bytes; 10 pixels at 24 bits give 271 / 32 = 8 words, so 32 bytes.
    return ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

bool IsSupportedDepth(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24
        || bitsPerPixel == 32;
}

// One directory entry after decoding: a stored side of 0 has already become 256, and the offset
// counts from the start of the file.
struct st_DirectoryEntry
{
    int m_width;
    int m_height;
    int m_hotspotX;
    int m_hotspotY;
    std::uint32_t m_size;
    std::uint32_t m_offset;
};

/** The device-independent bitmap of one cursor image: header, palette, colour rows, mask rows. */
class cl_DibReader
{
public:
    // Keeps only the pointer, so the bytes must outlive the reader.
    cl_DibReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Read(st_CursorImage& image, std::string& error)
    {
        // The order matters: the palette needs the header's size and depth, and the pixels start
        // where the palette ends. The first failing step stops the chain, so its reason is the one
        // reported.
        return ReadHeader(error) && ReadPalette(error) && ReadPixels(image, error);
    }

private:
    bool ReadHeader(std::string& error)
    {
        if (m_size < c_InfoHeaderSize)
            return Fail(error, "image data too short for a bitmap header");
        m_headerSize = ReadU32(m_data);
        // Longer headers are accepted and their extra fields ignored; the palette is then looked
        // for after the stated size, not after 40 bytes.
        if (m_headerSize < c_InfoHeaderSize || m_headerSize > m_size)
            return Fail(error, "unsupported bitmap header size " + std::to_string(m_headerSize));
        // Read as signed, so a negative height, which marks a top-down bitmap, is refused below
        // instead of becoming a huge number.
        const std::int32_t width = static_cast<std::int32_t>(ReadU32(m_data + 4));
        const std::int32_t doubleHeight = static_cast<std::int32_t>(ReadU32(m_data + 8));
        m_bitsPerPixel = static_cast<int>(ReadU16(m_data + 14));
        const std::uint32_t compression = ReadU32(m_data + 16);
        m_coloursUsed = ReadU32(m_data + 32);
        // The height counts the colour rows and the mask rows together.
        if (width <= 0 || width > c_MaxSide || doubleHeight <= 0 || doubleHeight / 2 > c_MaxSide
            || doubleHeight / 2 == 0)
            return Fail(error, "bad image size " + std::to_string(width) + " x " + std::to_string(doubleHeight / 2));
        m_width = width;
        m_height = doubleHeight / 2;
        if (compression != 0)
            return Fail(error, "compressed bitmaps (compression " + std::to_string(compression) + ") are not supported");
        if (!IsSupportedDepth(m_bitsPerPixel))
            return Fail(error, std::to_string(m_bitsPerPixel) + " bits per pixel are not supported");
        return true;
    }

    bool ReadPalette(std::string& error)
    {
        if (m_bitsPerPixel > 8)
            return true;
        const std::uint32_t maxEntries = 1u << m_bitsPerPixel;
        // A count of 0 means the full palette for the depth, such as 16 entries at 4 bits.
        const std::uint32_t entries = m_coloursUsed ? m_coloursUsed : maxEntries;
        if (entries > maxEntries)
            return Fail(error, "palette of " + std::to_string(entries) + " colours is too large");
        if (m_headerSize + entries * 4u > m_size)
            return Fail(error, "palette runs past the image data");
        // Entries are four bytes in the order blue, green, red and one unused byte.
        const std::uint8_t* p = m_data + m_headerSize;
        for (std::uint32_t i = 0; i < entries; ++i, p += 4)
            m_palette.push_back({p[2], p[1], p[0]});
        return true;
    }

    bool ReadPixels(st_CursorImage& image, std::string& error)
    {
        // Above 8 bits the palette is empty, so the colour rows begin right after the header.
        const std::size_t colourOffset = m_headerSize + m_palette.size() * 4;
        const std::size_t colourStride = RowStride(m_width, m_bitsPerPixel);
        const std::size_t maskOffset = colourOffset + colourStride * m_height;
        const std::size_t maskStride = RowStride(m_width, 1);
        // This check and the mask check below keep the row pointers in both loops inside the data.
        if (maskOffset > m_size)
            return Fail(error, "colour rows run past the image data");
        // Only a 32-bit image may lack the mask, as its alpha can take over that job. If its alpha
        // is also zero throughout, every pixel ends up opaque.
        const bool hasMask = maskOffset + maskStride * m_height <= m_size;
        if (!hasMask && m_bitsPerPixel != 32)
            return Fail(error, "image has no AND mask");

        image.m_width = m_width;
        image.m_height = m_height;
        image.m_rgba.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
        bool anyAlpha = false;
        for (int y = 0; y < m_height; ++y)
        {
            // Rows are stored bottom-up.
            const std::uint8_t* colourRow = m_data + colourOffset + colourStride * (m_height - 1 - y);
            for (int x = 0; x < m_width; ++x)
            {
                std::uint8_t* out = &image.m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
                ReadColour(colourRow, x, out);
                // Whether the alpha counts is known only after the last pixel, which is why the
                // mask is applied in a second pass.
                anyAlpha = anyAlpha || out[3] != 0;
            }
        }
        // A 32-bit image with any alpha is drawn by its alpha alone;
        // otherwise the mask decides.
        if (m_bitsPerPixel == 32 && anyAlpha)
            return true;
        for (int y = 0; y < m_height; ++y)
        {
            const std::uint8_t* maskRow = hasMask ? m_data + maskOffset + maskStride * (m_height - 1 - y) : nullptr;
            for (int x = 0; x < m_width; ++x)
            {
                std::uint8_t* out = &image.m_rgba[(static_cast<std::size_t>(y) * m_width + x) * 4];
                // The leftmost pixel is the highest bit: x = 10 tests byte 1 with 0x80 >> 2 =
                // 0x20.
                const bool masked = maskRow && (maskRow[x / 8] & (0x80 >> (x % 8)));
                ApplyMask(masked, out);
            }
        }
        return true;
    }

    void ReadColour(const std::uint8_t* row, int x, std::uint8_t* out) const
    {
        if (m_bitsPerPixel >= 24)
        {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * (m_bitsPerPixel / 8);
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            // The 0 is provisional: a 24-bit image always goes on to the mask pass, which sets the
            // final alpha. The same holds for palette images below.
            out[3] = m_bitsPerPixel == 32 ? p[3] : 0;
            return;
        }
        const int bitOffset = x * m_bitsPerPixel;
        // Leftmost pixels sit in the high bits. At 4 bits, x = 2 has bit offset 8 and shift 4, the
        // high half of byte 1; x = 3 has offset 12 and shift 0, the low half.
        const int shift = 8 - m_bitsPerPixel - bitOffset % 8;
        const std::uint32_t index = (row[bitOffset / 8] >> shift) & ((1u << m_bitsPerPixel) - 1);
        // An index past a short palette is drawn black rather than refused.
        const st_Rgb colour = index < m_palette.size() ? m_palette[index] : st_Rgb{0, 0, 0};
        out[0] = colour.m_red;
        out[1] = colour.m_green;
        out[2] = colour.m_blue;
        out[3] = 0;
    }

    /** Colour under a clear mask bit is opaque; under a set bit black is transparent and anything else inverts, which is drawn black. */
    static void ApplyMask(bool masked, std::uint8_t* out)
    {
        if (!masked)
        {
            out[3] = 255;
            return;
        }
        // Must be worked out before the colour is cleared on the next line.
        const bool inverts = out[0] || out[1] || out[2];
        out[0] = out[1] = out[2] = 0;
        out[3] = inverts ? 255 : 0;
    }

    // Gives back false so that a caller can set the reason and fail in one return statement.
    static bool Fail(std::string& error, const std::string& reason)
    {
        error = reason;
        return false;
    }

    struct st_Rgb
    {
        std::uint8_t m_red;
        std::uint8_t m_green;
        std::uint8_t m_blue;
    };

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::uint32_t m_headerSize = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    std::uint32_t m_coloursUsed = 0;
    std::vector<st_Rgb> m_palette;
};

// Chooses the entry whose listed size is nearest to 32 x 32 and makes sure its image lies within
// the file.
bool ReadDirectory(const std::vector<std::uint8_t>& bytes, st_DirectoryEntry& chosen, std::string& error)
{
    if (bytes.size() < c_DirectorySize)
    {
        error = "file too short for a cursor directory";
        return false;
    }
    const std::uint32_t type = ReadU16(&bytes[2]);
    const std::uint32_t count = ReadU16(&bytes[4]);
    if (ReadU16(&bytes[0]) != 0 || type != 2)
    {
        error = type == 1 ? "file is an icon, not a cursor" : "not a cursor file";
        return false;
    }
    // All entries must fit, not just the first: two entries need 6 + 2 * 16 = 38 bytes.
    if (count == 0 || c_DirectorySize + count * c_EntrySize > bytes.size())
    {
        error = "cursor directory holds no complete entry";
        return false;
    }
    int bestDistance = -1;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint8_t* p = &bytes[c_DirectorySize + i * c_EntrySize];
        const st_DirectoryEntry entry{p[0] ? p[0] : 256, p[1] ? p[1] : 256, static_cast<int>(ReadU16(p + 4)),
                                      static_cast<int>(ReadU16(p + 6)), ReadU32(p + 8), ReadU32(p + 12)};
        // 32 x 32 scores 0, while 16 x 16 and 48 x 48 both score 32. On a tie the earlier entry
        // stays, because only a smaller distance replaces it. Colour depth plays no part.
        const int distance = std::abs(entry.m_width - 32) + std::abs(entry.m_height - 32);
        if (bestDistance < 0 || distance < bestDistance)
        {
            bestDistance = distance;
            chosen = entry;
        }
    }
    // Added in 64 bits, so a large offset plus a large size cannot wrap round and pass. Entries
    // that were not chosen are not checked.
    if (static_cast<std::uint64_t>(chosen.m_offset) + chosen.m_size > bytes.size())
    {
        error = "cursor image runs past the end of the file";
        return false;
    }
    return true;
}

int Clamp(int value, int size)
{
    // Forces the value into 0 to size - 1, so 40 in a side of 32 becomes 31. The size must be at
    // least 1, which the header check ensures.
    return std::max(0, std::min(value, size - 1));
}
}

namespace Platform
{
bool ParseCursorFile(const std::vector<std::uint8_t>& bytes, st_CursorImage& image, std::string& error)
{
    st_DirectoryEntry entry{};
    if (!ReadDirectory(bytes, entry, error))
        return false;
    const std::uint8_t* data = bytes.data() + entry.m_offset;
    static const std::uint8_t c_PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, so the comparison never reads past a shorter image.
    if (entry.m_size >= 8 && std::equal(c_PngSignature, c_PngSignature + 8, data))
    {
        error = "PNG-compressed cursor images are not supported";
        return false;
    }
    st_CursorImage decoded;
    if (!cl_DibReader(data, entry.m_size).Read(decoded, error))
        return false;
    // A hotspot outside the picture would make the X server refuse the cursor.
    decoded.m_hotspotX = Clamp(entry.m_hotspotX, decoded.m_width);
    decoded.m_hotspotY = Clamp(entry.m_hotspotY, decoded.m_height);
    // The caller's picture is replaced only here, so a failed parse leaves it as it was.
    image = std::move(decoded);
    return true;
}

bool ReadCursorFile(const std::string& path, st_CursorImage& image, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open '" + path + "'";
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!ParseCursorFile(bytes, image, error))
    {
        // Puts the path in front of the parser's reason. An empty file also arrives here, as too
        // short for a directory.
        error = "'" + path + "': " + error;
        return false;
    }
    return true;
}

// Writes a directory with one entry, then header, palette, colour rows and mask rows. The output
// is cleared only after the checks have passed, so a refused picture leaves it unchanged.
bool EncodeCursorFile(const st_CursorImage& image, int bitsPerPixel, std::vector<std::uint8_t>& bytes,
                      std::string& error)
{
    const int width = image.m_width;
    const int height = image.m_height;
    if (!IsSupportedDepth(bitsPerPixel))
    {
        error = std::to_string(bitsPerPixel) + " bits per pixel are not supported";
        return false;
    }
    if (width < 1 || width > c_MaxSide || height < 1 || height > c_MaxSide
        || image.m_rgba.size() != static_cast<std::size_t>(width) * height * 4)
    {
        error = "image size and pixel data do not match";
        return false;
    }
    if (image.m_hotspotX < 0 || image.m_hotspotX >= width || image.m_hotspotY < 0 || image.m_hotspotY >= height)
    {
        error = "hotspot lies outside the image";
        return false;
    }

    auto pixel = [&](int x, int y) { return &image.m_rgba[(static_cast<std::size_t>(y) * width + x) * 4]; };
    auto colourKey = [](const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    };

    // Palette entry 0 is black: transparent pixels need colour 0 under the mask.
    std::vector<std::uint32_t> palette;
    std::map<std::uint32_t, std::uint32_t> paletteIndex;
    if (bitsPerPixel <= 8)
    {
        palette.push_back(0);
        paletteIndex[0] = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const std::uint8_t* p = pixel(x, y);
                // Transparent pixels use no palette slot, and a colour already listed, black
                // included, is not added twice.
                if (p[3] < c_AlphaThreshold || paletteIndex.count(colourKey(p)))
                    continue;
                paletteIndex[colourKey(p)] = static_cast<std::uint32_t>(palette.size());
                palette.push_back(colourKey(p));
            }
        // Black counts even if no opaque pixel uses it, so 1 bit leaves room for one other colour
        // and 4 bits for 15.
        if (palette.size() > (1u << bitsPerPixel))
        {
            error = "image has " + std::to_string(palette.size()) + " colours (black included), more than "
                + std::to_string(bitsPerPixel) + " bits per pixel hold";
            return false;
        }
        // Filled up to the full size because the header below gives 0 as the number of colours,
        // which readers take as a complete palette.
        palette.resize(1u << bitsPerPixel, 0);
    }

    const std::size_t colourStride = RowStride(width, bitsPerPixel);
    const std::size_t maskStride = RowStride(width, 1);
    std::vector<std::uint8_t> colourRows(colourStride * height, 0);
    std::vector<std::uint8_t> maskRows(maskStride * height, 0);
    for (int y = 0; y < height; ++y)
    {
        // Rows are stored bottom-up, so the picture's top row goes last.
        std::uint8_t* colourRow = &colourRows[colourStride * (height - 1 - y)];
        std::uint8_t* maskRow = &maskRows[maskStride * (height - 1 - y)];
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = pixel(x, y);
            const bool transparent = p[3] < c_AlphaThreshold;
            if (transparent)
                maskRow[x / 8] |= 0x80 >> (x % 8);
            if (bitsPerPixel == 32)
            {
                // At 32 bits a transparent pixel keeps its colour and alpha as well as its mask
                // bit; at the other depths its colour stays 0.
                std::uint8_t* q = colourRow + x * 4;
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = p[3];
            }
            else if (transparent)
                continue;
            else if (bitsPerPixel == 24)
            {
                std::uint8_t* q = colourRow + x * 3;
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
            else
            {
                const int bitOffset = x * bitsPerPixel;
                const int shift = 8 - bitsPerPixel - bitOffset % 8;
                // The lookup finds an entry for each opaque colour, since the first pass listed
                // them. The row starts zeroed, so OR-ing is enough to place the index.
                colourRow[bitOffset / 8] |= static_cast<std::uint8_t>(paletteIndex[colourKey(p)] << shift);
            }
        }
    }

    // For 32 x 32 at 4 bits: 40 + 16 * 4 + 16 * 32 + 4 * 32 = 744 bytes.
    const std::uint32_t imageSize = static_cast<std::uint32_t>(c_InfoHeaderSize + palette.size() * 4
                                                               + colourRows.size() + maskRows.size());
    bytes.clear();
    PutU16(bytes, 0);
    PutU16(bytes, 2);
    PutU16(bytes, 1);
    bytes.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
    bytes.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
    // The colour count is a single byte, so 8 bits and up store 0; 1 bit stores 2 and 4 bits store
    // 16.
    bytes.push_back(static_cast<std::uint8_t>(bitsPerPixel < 8 ? 1u << bitsPerPixel : 0));
    bytes.push_back(0);
    // In a cursor these two fields hold the hotspot; an icon has colour planes and bit depth in
    // the same place.
    PutU16(bytes, static_cast<std::uint32_t>(image.m_hotspotX));
    PutU16(bytes, static_cast<std::uint32_t>(image.m_hotspotY));
    PutU32(bytes, imageSize);
    // The image follows the only entry directly, at offset 6 + 16 = 22.
    PutU32(bytes, static_cast<std::uint32_t>(c_DirectorySize + c_EntrySize));

    PutU32(bytes, c_InfoHeaderSize);
    PutU32(bytes, static_cast<std::uint32_t>(width));
    // Doubled because the height field covers colour and mask rows together; the reader halves it
    // again.
    PutU32(bytes, static_cast<std::uint32_t>(height * 2));
    PutU16(bytes, 1);
    PutU16(bytes, static_cast<std::uint32_t>(bitsPerPixel));
    PutU32(bytes, 0);
    PutU32(bytes, static_cast<std::uint32_t>(colourRows.size() + maskRows.size()));
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    // Number of colours used: 0 stands for the full palette.
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    for (const std::uint32_t colour : palette)
    {
        bytes.push_back(colour & 0xff);
        bytes.push_back((colour >> 8) & 0xff);
        bytes.push_back((colour >> 16) & 0xff);
        bytes.push_back(0);
    }
    // Colour rows go before mask rows, the order in which the reader works out its offsets.
    bytes.insert(bytes.end(), colourRows.begin(), colourRows.end());
    bytes.insert(bytes.end(), maskRows.begin(), maskRows.end());
    return true;
}
}
