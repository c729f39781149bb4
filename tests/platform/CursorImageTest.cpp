/*
 * Checks the cursor file encoder and parser against each other, then the parser on damaged,
 * two-image and hand-written files. MakePattern builds a picture, Encode turns it into file bytes,
 * and a test either compares what ParseCursorFile reads back or first patches bytes at the c_
 * offsets. Those offsets hold only for a file with one image. The hand-written file catches a
 * mistake that encoder and parser share, which a round trip would hide.
 */
#include "platform/CursorImage.h"

#include <gtest/gtest.h>

#include <array>

using Platform::st_CursorImage;

namespace
{
typedef std::array<std::uint8_t, 4> t_Pixel;

// Pixels are stored as R, G, B, A with the top row first. The coordinates are not checked, so
// callers must stay inside the image.
t_Pixel PixelAt(const st_CursorImage& image, int x, int y)
{
    const std::uint8_t* p = &image.m_rgba[(static_cast<std::size_t>(y) * image.m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SetPixel(st_CursorImage& image, int x, int y, const t_Pixel& pixel)
{
    std::copy(pixel.begin(), pixel.end(), &image.m_rgba[(static_cast<std::size_t>(y) * image.m_width + x) * 4]);
}

/** A pattern with transparent pixels (all bytes 0) and opaque ones in `colours` colours, black and white first. */
st_CursorImage MakePattern(int width, int height, int colours)
{
    st_CursorImage image;
    image.m_width = width;
    image.m_height = height;
    // The hotspot lies inside any size from 1 x 1 up and is (10, 31) for 32 x 32, so swapped
    // coordinates or a flipped row order would show.
    image.m_hotspotX = width / 3;
    image.m_hotspotY = height - 1;
    image.m_rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Pixels (0, 0), (5, 0) and (3, 1) are among the transparent ones. The gaps shift from
            // row to row, so rows read in the wrong order do not match.
            if ((x + 2 * y) % 5 == 0)
                continue;
            // With 2 colours only black and white occur, which a 1-bit image can hold. Index 2
            // gives (74, 253, 23); the first component wraps from index 7 on, but 255 - index
            // keeps the colours distinct.
            const int index = (x * 7 + y * 3) % colours;
            t_Pixel colour{0, 0, 0, 255};
            if (index == 1)
                colour = {255, 255, 255, 255};
            else if (index > 1)
                colour = {static_cast<std::uint8_t>(index * 37), static_cast<std::uint8_t>(255 - index),
                          static_cast<std::uint8_t>(index * 11 + 1), 255};
            SetPixel(image, x, y, colour);
        }
    return image;
}

std::vector<std::uint8_t> Encode(const st_CursorImage& image, int bitsPerPixel)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure
    // the caller still gets whatever bytes there are.
    EXPECT_TRUE(Platform::EncodeCursorFile(image, bitsPerPixel, bytes, error)) << error;
    return bytes;
}

struct st_RoundTripCase
{
    int m_bitsPerPixel;
    int m_width;
    int m_height;
    int m_colours;
};

class CursorRoundTrip : public testing::TestWithParam<st_RoundTripCase>
{
};
}

TEST_P(CursorRoundTrip, ReadsBackPixelsHotspotAndTransparency)
{
    const st_RoundTripCase& c = GetParam();
    st_CursorImage image = MakePattern(c.m_width, c.m_height, c.m_colours);
    // The pattern leaves pixel (0, 0) transparent, so in the 1 x 1 case this is the only visible
    // pixel.
    if (c.m_bitsPerPixel == 32)
        SetPixel(image, 0, 0, {10, 20, 30, 77});  // partial alpha survives only in 32 bits

    st_CursorImage read;
    std::string error;
    ASSERT_TRUE(Platform::ParseCursorFile(Encode(image, c.m_bitsPerPixel), read, error)) << error;
    EXPECT_EQ(read.m_width, c.m_width);
    EXPECT_EQ(read.m_height, c.m_height);
    EXPECT_EQ(read.m_hotspotX, image.m_hotspotX);
    EXPECT_EQ(read.m_hotspotY, image.m_hotspotY);
    // Must stop the test on a mismatch: PixelAt would index past the end of a shorter buffer.
    ASSERT_EQ(read.m_rgba.size(), image.m_rgba.size());
    for (int y = 0; y < c.m_height; ++y)
        for (int x = 0; x < c.m_width; ++x)
            ASSERT_EQ(PixelAt(read, x, y), PixelAt(image, x, y)) << "pixel " << x << ", " << y;
}

// The odd sizes test the padding of rows to four bytes: 7 pixels at 24 bits are 21 bytes stored as
// 24, and a mask row of 33 bits takes 8 bytes. At 4 bits a width of 5 also leaves half a byte
// unused. A width of 256 does not fit the directory's one-byte field, where the format writes it
// as 0.
INSTANTIATE_TEST_SUITE_P(Depths, CursorRoundTrip,
                         testing::Values(st_RoundTripCase{1, 32, 32, 2}, st_RoundTripCase{1, 13, 7, 2},
                                         st_RoundTripCase{4, 32, 32, 16}, st_RoundTripCase{4, 5, 3, 9},
                                         st_RoundTripCase{8, 32, 32, 200}, st_RoundTripCase{8, 33, 2, 40},
                                         st_RoundTripCase{24, 32, 32, 60}, st_RoundTripCase{24, 7, 9, 30},
                                         st_RoundTripCase{32, 32, 32, 60}, st_RoundTripCase{32, 1, 1, 1},
                                         st_RoundTripCase{32, 256, 256, 50}),
                         [](const testing::TestParamInfo<st_RoundTripCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so two cases with the same depth and size would clash. The
                             // second case becomes 1bpp_13x7.
                             return std::to_string(info.param.m_bitsPerPixel) + "bpp_" +
                                    std::to_string(info.param.m_width) + "x" + std::to_string(info.param.m_height);
                         });

namespace
{
// Offsets in a one-image file as EncodeCursorFile writes it.
const std::size_t c_Type = 2, c_Count = 4, c_EntryOffset = 18, c_Dib = 22;
// These fields lie in the 40-byte bitmap header at c_Dib. The 6-byte directory header and one
// 16-byte entry fill the 22 bytes before it.
const std::size_t c_Width = c_Dib + 4, c_Depth = c_Dib + 14, c_Compression = c_Dib + 16;

/** Drops the last bytes of the image and makes the directory entry agree. */
void CutImage(std::vector<std::uint8_t>& bytes, std::size_t count)
{
    bytes.resize(bytes.size() - count);
    const std::size_t size = bytes.size() - c_Dib;
    // The entry keeps the image size in bytes 14 to 17, low byte first. With the size corrected,
    // the cut counts as missing rows and not as an image reaching past the end of the file.
    for (int i = 0; i < 4; ++i)
        bytes[14 + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

struct st_BrokenCase
{
    const char* m_name;
    int m_bitsPerPixel;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*m_break)(std::vector<std::uint8_t>&);
    const char* m_errorPart;
};

// Each change is made to a valid 32 x 32 file. ImagePastEnd turns the offset 22 into 0x4016, and
// HugeWidth turns the width 32 into 65568. The mask comes last and has 32 rows of 4 bytes, so
// cutting 4 * 32 bytes removes exactly the mask; 100 bytes more also take the last 24-bit colour
// row of 96 bytes and part of the one before.
const st_BrokenCase c_BrokenCases[] = {
    {"Empty", 32, [](std::vector<std::uint8_t>& b) { b.clear(); }, "too short"},
    {"Icon", 32, [](std::vector<std::uint8_t>& b) { b[c_Type] = 1; }, "icon"},
    {"NoEntries", 32, [](std::vector<std::uint8_t>& b) { b[c_Count] = 0; }, "no complete entry"},
    {"EntryPastEnd", 32, [](std::vector<std::uint8_t>& b) { b[c_Count] = b[c_Count + 1] = 0xff; }, "no complete entry"},
    {"ImagePastEnd", 32, [](std::vector<std::uint8_t>& b) { b[c_EntryOffset + 1] = 0x40; }, "past the end"},
    {"Png", 32,
     [](std::vector<std::uint8_t>& b) {
         const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
         std::copy(png, png + 8, b.begin() + c_Dib);
     },
     "PNG"},
    {"SixteenBits", 32, [](std::vector<std::uint8_t>& b) { b[c_Depth] = 16; }, "16 bits"},
    {"Compressed", 8, [](std::vector<std::uint8_t>& b) { b[c_Compression] = 1; }, "compressed"},
    {"ZeroWidth", 32, [](std::vector<std::uint8_t>& b) { b[c_Width] = 0; }, "bad image size"},
    {"HugeWidth", 32, [](std::vector<std::uint8_t>& b) { b[c_Width + 2] = 1; }, "bad image size"},
    {"NoMask", 8, [](std::vector<std::uint8_t>& b) { CutImage(b, 4 * 32); }, "no AND mask"},
    {"ColourRowsCut", 24, [](std::vector<std::uint8_t>& b) { CutImage(b, 4 * 32 + 100); }, "colour rows"},
};

class BrokenCursorFile : public testing::TestWithParam<st_BrokenCase>
{
};
}

TEST_P(BrokenCursorFile, IsRefusedWithAReason)
{
    const st_BrokenCase& c = GetParam();
    // Two colours fit the palette of the 8-bit cases too, so encoding succeeds and the refusal
    // comes from m_break.
    std::vector<std::uint8_t> bytes = Encode(MakePattern(32, 32, 2), c.m_bitsPerPixel);
    c.m_break(bytes);
    st_CursorImage image;
    image.m_width = 99;
    std::string error;
    EXPECT_FALSE(Platform::ParseCursorFile(bytes, image, error));
    EXPECT_NE(error.find(c.m_errorPart), std::string::npos) << error;
    EXPECT_EQ(image.m_width, 99) << "a refused file must leave the image alone";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCursorFile, testing::ValuesIn(c_BrokenCases),
                         [](const testing::TestParamInfo<st_BrokenCase>& info) { return info.param.m_name; });

TEST(CursorFile, ThirtyTwoBitsWithoutAlphaFallBackToTheMask)
{
    st_CursorImage image = MakePattern(32, 32, 5);
    std::vector<std::uint8_t> bytes = Encode(image, 32);
    // Clears the fourth byte of each B, G, R, A pixel after the 40-byte header and stops before
    // the mask. Transparency can then come only from the mask, and the pattern's alpha of 0 or 255
    // can be restored in full.
    for (std::size_t i = c_Dib + 40 + 3; i < c_Dib + 40 + 32 * 32 * 4; i += 4)
        bytes[i] = 0;
    st_CursorImage read;
    std::string error;
    ASSERT_TRUE(Platform::ParseCursorFile(bytes, read, error)) << error;
    EXPECT_EQ(read.m_rgba, image.m_rgba);
}

TEST(CursorFile, MaskedNonBlackPixelInvertsAndIsDrawnOpaqueBlack)
{
    st_CursorImage image = MakePattern(32, 32, 2);
    SetPixel(image, 0, 31, {255, 255, 255, 255});  // first pixel of the bottom row, stored first
    std::vector<std::uint8_t> bytes = Encode(image, 1);
    // The mask follows the header, a palette of two 4-byte colours and 32 colour rows of 4 bytes:
    // 22 + 40 + 8 + 128 = 198. The top bit of its first byte belongs to pixel (0, 31).
    const std::size_t maskRows = c_Dib + 40 + 2 * 4 + 32 * 4;
    bytes[maskRows] |= 0x80;
    st_CursorImage read;
    std::string error;
    ASSERT_TRUE(Platform::ParseCursorFile(bytes, read, error)) << error;
    EXPECT_EQ(PixelAt(read, 0, 31), (t_Pixel{0, 0, 0, 255}));
    // The neighbour shares the same mask byte and must not change.
    EXPECT_EQ(PixelAt(read, 1, 31), PixelAt(image, 1, 31));
}

TEST(CursorFile, TakesTheImageNearest32AndItsOwnHotspot)
{
    st_CursorImage small = MakePattern(16, 16, 2);
    small.m_hotspotX = 1;
    st_CursorImage large = MakePattern(32, 32, 60);
    large.m_hotspotX = 7;
    large.m_hotspotY = 9;
    const std::vector<std::uint8_t> smallFile = Encode(small, 1);
    const std::vector<std::uint8_t> largeFile = Encode(large, 32);

    // Two entries: the 16 x 16 image first, each image after the directory.
    std::vector<std::uint8_t> bytes(smallFile.begin(), smallFile.begin() + 6);
    bytes[c_Count] = 2;
    const std::size_t smallOffset = 6 + 2 * 16;
    // The small image takes 40 + 8 + 64 + 64 = 176 bytes, since its 2-byte rows are padded to 4,
    // so the large one starts at 38 + 176 = 214.
    const std::size_t largeOffset = smallOffset + (smallFile.size() - c_Dib);
    for (const auto& entry : {std::make_pair(&smallFile, smallOffset), std::make_pair(&largeFile, largeOffset)})
    {
        // Each copied entry still holds the offset 22 of its own file, so its last four bytes are
        // rewritten. The size field stays right because the images are copied whole.
        std::vector<std::uint8_t> e(entry.first->begin() + 6, entry.first->begin() + c_Dib);
        for (int i = 0; i < 4; ++i)
            e[12 + i] = static_cast<std::uint8_t>(entry.second >> (8 * i));
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    bytes.insert(bytes.end(), smallFile.begin() + c_Dib, smallFile.end());
    bytes.insert(bytes.end(), largeFile.begin() + c_Dib, largeFile.end());

    st_CursorImage read;
    std::string error;
    ASSERT_TRUE(Platform::ParseCursorFile(bytes, read, error)) << error;
    // The small image comes first, so a parser that simply took the first entry would fail here.
    EXPECT_EQ(read.m_width, 32);
    EXPECT_EQ(read.m_hotspotX, 7);
    EXPECT_EQ(read.m_hotspotY, 9);
    EXPECT_EQ(read.m_rgba, large.m_rgba);
}

// The refusals in order: a third colour for a two-colour palette, a depth of 16 bits, a hotspot at
// column 8 of columns 0 to 7, and 255 bytes where 8 x 8 pixels need 256.
TEST(CursorFile, WriterRefusesWhatTheFormatCannotHold)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(Platform::EncodeCursorFile(MakePattern(8, 8, 3), 1, bytes, error));
    EXPECT_NE(error.find("colours"), std::string::npos) << error;
    EXPECT_FALSE(Platform::EncodeCursorFile(MakePattern(8, 8, 2), 16, bytes, error));

    st_CursorImage outside = MakePattern(8, 8, 2);
    outside.m_hotspotX = 8;
    EXPECT_FALSE(Platform::EncodeCursorFile(outside, 32, bytes, error));

    st_CursorImage mismatched = MakePattern(8, 8, 2);
    mismatched.m_rgba.pop_back();
    EXPECT_FALSE(Platform::EncodeCursorFile(mismatched, 32, bytes, error));
}

TEST(CursorFile, MissingFileIsReportedWithItsPath)
{
    st_CursorImage image;
    std::string error;
    EXPECT_FALSE(Platform::ReadCursorFile("/nonexistent/mp_none.cur", image, error));
    EXPECT_NE(error.find("/nonexistent/mp_none.cur"), std::string::npos) << error;
}

TEST(CursorFile, ReadsAHandMadeFileBottomRowFirstAndHighNibbleFirst)
{
    // The image size 68 is 40 for the header, 12 for three palette colours, 8 for two colour rows
    // and 8 for two mask rows, each row padded to four bytes. In 0x20 the left pixel is palette
    // entry 2 and the right one entry 0.
    const std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 1, 0,                                    // directory: cursor, one image
        2, 2, 16, 0, 1, 0, 0, 0, 68, 0, 0, 0, 22, 0, 0, 0,   // 2 x 2, hotspot (1, 0)
        40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 4, 0,     // header: 2 x (2 + 2), 4 bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0,              // palette: black, red, blue (B, G, R, 0)
        0x20, 0, 0, 0, 0x12, 0, 0, 0,                        // bottom row: blue black; top row: red blue
        0x40, 0, 0, 0, 0x00, 0, 0, 0,                        // bottom row's right pixel is transparent
    };
    st_CursorImage image;
    std::string error;
    ASSERT_TRUE(Platform::ParseCursorFile(bytes, image, error)) << error;
    EXPECT_EQ(image.m_hotspotX, 1);
    EXPECT_EQ(image.m_hotspotY, 0);
    EXPECT_EQ(PixelAt(image, 0, 0), (t_Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(image, 1, 0), (t_Pixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(image, 0, 1), (t_Pixel{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(image, 1, 1), (t_Pixel{0, 0, 0, 0}));
}
