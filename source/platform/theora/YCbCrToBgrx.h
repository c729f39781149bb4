#pragma once
/**
 * Turns a decoded Y'CbCr picture (BT.601 studio range; chroma full, halved
 * across, or halved both ways) into rows of B, G, R, 255 bytes. The clip's
 * worker calls it for every frame it keeps.
 */

struct st_YCbCrPicture
{
    const unsigned char* m_planes[3];  // Y', Cb, Cr of the whole coded frame
    int m_strides[3];                  // bytes from row to row
    int m_chromaShiftX;                // 1 when chroma is halved across (4:2:0, 4:2:2)
    int m_chromaShiftY;                // 1 when chroma is halved down (4:2:0)
    int m_pictureX;                    // the shown picture inside the coded frame
    int m_pictureY;
    int m_width;
    int m_height;
};

/** Writes width x height pixels; rows start outputStride pixels apart. */
void ConvertYCbCrToBgrx(const st_YCbCrPicture& picture, unsigned char* output, int outputStride);
