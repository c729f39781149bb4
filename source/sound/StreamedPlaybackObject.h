#pragma once
/**
 * Streams one Ogg Vorbis file from "GAMEDATA" through 8 queued buffers of
 * 128 KiB, refilled as they are played; a looping stream rewinds its decoder
 * and never ends by itself. Music and streamed definitions play this way. A
 * stream that cannot be opened or started ends at its next update.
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

private:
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
};
