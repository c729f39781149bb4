/*
 * Converts pictures with integer sums alone: five tables hold each byte value's contribution in
 * 1/256 steps, and the pixel loop adds them up and clamps the result. The tables are built once at
 * start-up and only read afterwards.
 */
#include "platform/theora/YCbCrToBgrx.h"

#include <algorithm>

namespace
{
// BT.601 studio range in 8.8 fixed point:
// R = 1.164 (Y' - 16) + 1.596 (Cr - 128)
// G = 1.164 (Y' - 16) - 0.391 (Cb - 128) - 0.813 (Cr - 128)
// B = 1.164 (Y' - 16) + 2.018 (Cb - 128)
struct st_Tables
{
    int m_y[256];
    int m_crToR[256];
    int m_cbToG[256];
    int m_crToG[256];
    int m_cbToB[256];

    st_Tables()
    {
        for (int i = 0; i < 256; ++i)
        {
            // The 128 is half a step, so the later shift by 8 rounds to nearest. Y' 16 gives 128
            // >> 8 = 0, and Y' 235 gives 65390 >> 8 = 255.
            m_y[i] = 298 * (i - 16) + 128;
            m_crToR[i] = 409 * (i - 128);
            m_cbToG[i] = 100 * (i - 128);
            m_crToG[i] = 208 * (i - 128);
            m_cbToB[i] = 516 * (i - 128);
        }
    }
};

const st_Tables g_tables;

inline unsigned char Clamp(int value)
{
    // Sums can leave the byte range: Y' 255 with neutral chroma gives 278, which becomes 255.
    return static_cast<unsigned char>(std::clamp(value >> 8, 0, 255));
}
}  // namespace

void ConvertYCbCrToBgrx(const st_YCbCrPicture& picture, unsigned char* output, int outputStride)
{
    const st_Tables& t = g_tables;
    const int sx = picture.m_chromaShiftX;
    const int sy = picture.m_chromaShiftY;
    for (int row = 0; row < picture.m_height; ++row)
    {
        const int y = picture.m_pictureY + row;
        const unsigned char* luma = picture.m_planes[0] + y * picture.m_strides[0] + picture.m_pictureX;
        // The offset is added before the shift because it counts luma rows: with m_pictureY 3 and
        // halved chroma, row 0 reads chroma row 1. Columns work the same way.
        const unsigned char* cb = picture.m_planes[1] + (y >> sy) * picture.m_strides[1];
        const unsigned char* cr = picture.m_planes[2] + (y >> sy) * picture.m_strides[2];
        unsigned char* out = output + static_cast<long>(row) * outputStride * 4;
        for (int column = 0; column < picture.m_width; ++column)
        {
            const int x = (picture.m_pictureX + column) >> sx;
            const int c = t.m_y[luma[column]];
            const int u = cb[x];
            const int v = cr[x];
            out[0] = Clamp(c + t.m_cbToB[u]);
            out[1] = Clamp(c - t.m_cbToG[u] - t.m_crToG[v]);
            out[2] = Clamp(c + t.m_crToR[v]);
            out[3] = 255;
            out += 4;
        }
    }
}
