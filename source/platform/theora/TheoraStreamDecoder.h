#pragma once
/**
 * The Ogg side of one clip: finds the first Theora and first Vorbis stream,
 * reads their headers, then hands out one decoded picture at a time and the
 * sound decoded on the way (mixed to one or two channels). A muxer puts a
 * sound page behind the pictures of its time, and a page may hold a second or
 * more: after each picture the pages are read ahead until the sound reaches
 * SOUND_AHEAD seconds past it, the pictures' pages waiting in their stream.
 * The clip reads the headers on the calling thread; everything after runs on
 * the worker.
 */
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <string>
#include <vector>

class TheoraDataSource;

class cl_TheoraStreamDecoder
{
public:
    /** Seconds of sound decoded beyond the end of the last decoded picture, where the data allows. */
    static constexpr double SOUND_AHEAD = 0.5;
    /** Read-ahead for sound stops when the pictures read ahead run this far past the time wanted. */
    static constexpr double MOST_PICTURES_AHEAD = 2.0;

    /** Reads through the source, which the caller keeps alive. */
    explicit cl_TheoraStreamDecoder(TheoraDataSource& source);
    ~cl_TheoraStreamDecoder();
    cl_TheoraStreamDecoder(const cl_TheoraStreamDecoder&) = delete;
    cl_TheoraStreamDecoder& operator=(const cl_TheoraStreamDecoder&) = delete;

    /** False, with the reason in GetError, for data that is no Ogg or holds no usable Theora stream. */
    bool ReadHeaders();
    /** Seconds up to the end of the last frame whose page is whole at the end of the data; below 0 when none is found. */
    double ScanDuration();

    int GetWidth() const { return static_cast<int>(m_info.pic_width); }
    int GetHeight() const { return static_cast<int>(m_info.pic_height); }
    double GetFps() const { return m_fps; }
    bool HasAudio() const { return m_hasVorbis; }
    /** Channels of the sound after the mix-down (1 or 2); 0 without sound. */
    int GetAudioChannels() const;
    int GetAudioRate() const { return m_hasVorbis ? static_cast<int>(m_vorbisInfo.rate) : 0; }
    /** Whether the sound is decoded at all (off: its packets are skipped). */
    void SetAudioEnabled(bool enabled) { m_audioEnabled = enabled && m_hasVorbis; }

    /** Back to the first frame. False when the source cannot be read again. */
    bool Rewind();
    /** Decodes the next picture and gives its number; false at the end of the data or at damage (GetError says which). */
    bool DecodeNextFrame(long& frameNumber);
    /** Writes the last decoded picture as B, G, R, 255 rows stride pixels apart. */
    void ConvertFrame(unsigned char* output, int stride);

    /** Sound decoded since the last ClearAudio, one plane per output channel. */
    std::vector<float>* AudioPlanes() { return m_audio; }
    void ClearAudio();

    const std::string& GetError() const { return m_error; }

private:
    bool NextPage(ogg_page& page);
    void QueuePage(ogg_page& page);
    void DecodeAudioPackets();
    /** Reads and queues pages until the sound decoded reaches the time, its stream ends, or the data does. */
    void ReadSoundAhead(double seconds);
    bool ReadBeginningPages();
    bool ReadRemainingHeaders();
    bool StartDecoders();
    bool Fail(const std::string& reason);

    TheoraDataSource& m_source;
    ogg_sync_state m_sync;
    ogg_stream_state m_theoraStream;
    ogg_stream_state m_vorbisStream;
    bool m_hasTheora = false;
    bool m_hasVorbis = false;
    th_info m_info;
    th_comment m_comment;
    th_setup_info* m_setup = nullptr;
    th_dec_ctx* m_decoder = nullptr;
    vorbis_info m_vorbisInfo;
    vorbis_comment m_vorbisComment;
    vorbis_dsp_state m_vorbisDsp;
    vorbis_block m_vorbisBlock;
    bool m_vorbisStarted = false;
    bool m_audioEnabled = false;
    bool m_pageSeen = false;
    double m_fps = 0.0;
    long m_framesDecoded = 0;
    long long m_soundDecoded = 0;   // samples since the start
    bool m_soundEnded = false;      // the sound's last page, or the end of the data, was read
    double m_picturesReadTo = 0.0;  // the time of the newest picture page read
    std::vector<float> m_audio[2];
    std::string m_error;
};
