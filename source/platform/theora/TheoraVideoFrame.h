#pragma once
/**
 * One decoded picture of a clip in bytes B, G, R, 255 per pixel (Ogre's
 * PF_X8R8G8B8), stride x height pixels; columns past the width are black.
 * The clip keeps a ring of them; the video player copies the due one into
 * its texture and releases it with cl_TheoraVideoClip::PopFrame.
 */
#include <vector>

class cl_TheoraVideoFrame
{
public:
    cl_TheoraVideoFrame(int width, int height, int stride)
        : m_width(width), m_height(height), m_stride(stride),
          m_pixels(static_cast<size_t>(stride) * height * 4, 0)
    {
    }

    const unsigned char* GetBuffer() const { return m_pixels.data(); }
    unsigned char* GetBuffer() { return m_pixels.data(); }
    /** Bytes in the buffer: stride x height x 4. */
    size_t GetBufferSize() const { return m_pixels.size(); }
    /** Pixels from one row to the next (the width, or the next power of two when the clip asked for it). */
    int GetStride() const { return m_stride; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /** The frame's number in the clip, from 0. */
    long GetFrameNumber() const { return m_frameNumber; }
    /** When the frame is due, in seconds of the clip. */
    double GetTime() const { return m_time; }

    void SetFrameNumber(long number, double time)
    {
        m_frameNumber = number;
        m_time = time;
    }

private:
    int m_width;
    int m_height;
    int m_stride;
    std::vector<unsigned char> m_pixels;
    long m_frameNumber = -1;
    double m_time = 0.0;
};
