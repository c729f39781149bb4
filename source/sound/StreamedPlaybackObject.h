#pragma once
/**
 * Streams one Ogg Vorbis file from "GAMEDATA" through 8 queued buffers of
 * 128 KiB, refilled as they are played; a looping stream opens its decoder
 * again at the start and never ends by itself. Music and streamed
 * definitions play this way. A stream that cannot be opened or started ends
 * at its next update. The decoder reads the file front to back only: opened
 * as a seekable file it would search the whole file for its last page first,
 * which takes a minute on the main thread for a file with junk behind it.
 */
#include "sound/SingleFilePlaybackObject.h"

#include <OgreDataStream.h>

#include <vorbis/vorbisfile.h>

class cl_StreamedPlaybackObject : public cl_SingleFilePlaybackObject
{
public:
    static const int BUFFER_COUNT = 8;

    explicit cl_StreamedPlaybackObject(const Ogre::String& fileName);
    ~cl_StreamedPlaybackObject() override;

    void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback) override;
    /** The stream loops by rewinding, the source itself never loops. */
    void SetLoopCount(int loop) override;
    void Update(float seconds) override;

    /** Stops the source, drops the buffers and the decoder; releases the source. */
    virtual void CloseStream();
    bool IsStreaming() const { return m_streaming; }
    /** Bytes the decoder has read from the file since the stream was opened. */
    size_t GetBytesRead() const { return m_bytesRead; }

private:
    /** Opens the decoder on the file from its start, without seeking; false (logged) when it is no Vorbis. */
    bool OpenDecoder();
    /** The decoder's reads: from the file, counted. */
    static size_t ReadStream(void* pointer, size_t size, size_t count, void* playback);
    bool OpenStream();
    bool InitStream();
    bool FillBuffer(ALuint buffer);
    bool Refill();
    void Finish();

    Ogre::DataStreamPtr m_stream;
    OggVorbis_File m_decoder;
    bool m_decoderOpen = false;
    long m_rate = 0;
    ALuint m_buffers[BUFFER_COUNT] = {};
    bool m_buffersMade = false;
    ALenum m_format = 0;
    bool m_streaming = false;
    size_t m_bytesRead = 0;
    /**
     * The pages that went through the decoder's reads: after the last one
     * ("end of stream") the file has ended for the decoder, which would
     * otherwise read whatever follows, looking for another stream.
     */
    ogg_sync_state m_pages;
    bool m_pagesOpen = false;
    bool m_lastPageRead = false;
};
