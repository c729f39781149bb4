/*
 * Plays an Ogg Vorbis file piece by piece through a queue of OpenAL buffers. Play opens the file,
 * the decoder and the buffers, fills the queue and starts the source; each Update then refills the
 * buffers that have been played and queues them again. FillBuffer does the decoding for both, and
 * ReadStream feeds the decoder from the file. A failed start leaves m_streaming false, which the
 * next Update turns into a normal end through Finish. CloseStream undoes whatever was set up,
 * however far the opening got.
 */
#include "sound/StreamedPlaybackObject.h"

#include "common/Logger.h"
#include "sound/Sound.h"
#include "sound/SoundLoader.h"

#include <OgreResourceGroupManager.h>

#include <cstring>

namespace
{
const char kGameGroup[] = "GAMEDATA";
}

cl_StreamedPlaybackObject::cl_StreamedPlaybackObject(const Ogre::String& fileName)
    : cl_SingleFilePlaybackObject(fileName)
{
}

cl_StreamedPlaybackObject::~cl_StreamedPlaybackObject()
{
    EndForDestruction();
    CloseStream();
}

void cl_StreamedPlaybackObject::Play(ALuint source, cl_SoundChannel* channel,
                                     ISoundPlaybackCallback* callback)
{
    Stop();
    // This must come before the base Play: CloseStream stops and releases the source that is
    // bound, which afterwards would be the new one.
    CloseStream(); // a stream played again starts from the beginning
    cl_PlaybackObject::Play(source, channel, callback);
    if (!OpenStream())
        return; // not streaming: the next update ends it
    if (InitStream())
        VREL_LOG(LOG_INFO, "Playing ogg stream %s", m_fileName.c_str());
    else
        LOG_E("Couldn't Init stream %s", m_fileName.c_str());
}

bool cl_StreamedPlaybackObject::OpenStream()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(kGameGroup) || !groups.resourceExists(kGameGroup, m_fileName))
    {
        LOG_E("Unable to open file '%s'. File not found.", m_fileName.c_str());
        return false;
    }
    try
    {
        m_stream = groups.openResource(m_fileName, kGameGroup, nullptr, false);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Unable to open file '%s': %s", m_fileName.c_str(), error.getDescription().c_str());
        return false;
    }
    // Reset here and not in OpenDecoder, so the count keeps growing when a looping stream starts
    // over and can exceed the file's size.
    m_bytesRead = 0;
    if (!OpenDecoder())
    {
        m_stream.reset();
        return false;
    }
    // Format and rate are read once per opening and used for every buffer filled later, also after
    // a loop has opened the decoder again.
    const vorbis_info* info = ov_info(&m_decoder, -1);
    m_format = info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_rate = info ? info->rate : 0;
    // Clears an older error, so that the check below reports only the buffer creation.
    alGetError();
    alGenBuffers(BUFFER_COUNT, m_buffers);
    if (cl_Sound::CheckForError(""))
        return false;
    // Set only after success, so CloseStream never deletes buffer names that were not created.
    m_buffersMade = true;
    return true;
}

// Static because the decoder calls it as a C function; the last argument is the object given to
// ov_open_callbacks. It returns whole items like fread, and 0 means end of file to the decoder.
size_t cl_StreamedPlaybackObject::ReadStream(void* pointer, size_t size, size_t count, void* playback)
{
    cl_StreamedPlaybackObject& self = *static_cast<cl_StreamedPlaybackObject*>(playback);
    if (self.m_lastPageRead || size == 0)
        return 0;
    const size_t read = self.m_stream->read(pointer, size * count);
    self.m_bytesRead += read;
    if (self.m_pagesOpen && read > 0)
    {
        // The same bytes go into a second page parser that only looks for the end-of-stream mark.
        // The block holding that last page still reaches the decoder whole; the next read returns
        // 0.
        if (char* copy = ogg_sync_buffer(&self.m_pages, static_cast<long>(read)))
        {
            std::memcpy(copy, pointer, read);
            ogg_sync_wrote(&self.m_pages, static_cast<long>(read));
            ogg_page page;
            int result;
            // A result of 0 means more data is needed and ends the loop; a negative one means
            // bytes were skipped to find a page, so the search goes on.
            while (!self.m_lastPageRead && (result = ogg_sync_pageout(&self.m_pages, &page)) != 0)
                self.m_lastPageRead = result > 0 && ogg_page_eos(&page);
        }
    }
    return read / size;
}

bool cl_StreamedPlaybackObject::OpenDecoder()
{
    if (m_decoderOpen)
    {
        ov_clear(&m_decoder);
        m_decoderOpen = false;
    }
    m_stream->seek(0);
    if (m_pagesOpen)
        ogg_sync_reset(&m_pages);
    else
        m_pagesOpen = ogg_sync_init(&m_pages) == 0;
    // Must be cleared before ov_open_callbacks, which already reads the headers through ReadStream
    // and would otherwise get an end of file on every reopening.
    m_lastPageRead = false;
    // No seek and no tell: the decoder takes the file as a stream and reads only what it plays.
    ov_callbacks callbacks;
    callbacks.read_func = &cl_StreamedPlaybackObject::ReadStream;
    callbacks.seek_func = nullptr;
    // Without a close function ov_clear leaves m_stream open, so a looping stream can seek to 0
    // and decode it again.
    callbacks.close_func = nullptr;
    callbacks.tell_func = nullptr;
    const int opened = ov_open_callbacks(this, &m_decoder, nullptr, 0, callbacks);
    if (opened < 0)
    {
        LOG_E("Could not open Ogg stream. %s", cl_SoundLoader::GetOggErrorText(opened));
        return false;
    }
    m_decoderOpen = true;
    return true;
}

bool cl_StreamedPlaybackObject::InitStream()
{
    if (m_streaming)
    {
        LOG_W("Tried to init a stream that already is playing.");
        return false;
    }
    int filled = 0;
    // A short file fills fewer buffers: 300 KiB of sound without looping gives 128, 128 and 44
    // KiB, so three are queued. The unused ones are just deleted at the close.
    while (filled < BUFFER_COUNT && FillBuffer(m_buffers[filled]))
        ++filled;
    if (filled == 0)
        return false;
    alSourceQueueBuffers(m_source, filled, m_buffers);
    if (cl_Sound::CheckForError(""))
        return false;
    // A looping source would repeat its queue and never report a buffer as played, so nothing
    // would be refilled.
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
    alSourcePlay(m_source);
    if (cl_Sound::CheckForError(""))
        return false;
    m_streaming = true;
    return true;
}

bool cl_StreamedPlaybackObject::FillBuffer(ALuint buffer)
{
    if (!m_decoderOpen)
        return false;
    char* pcm = cl_SoundLoader::StreamScratch();
    long bytes = cl_SoundLoader::OggRead(&m_decoder, pcm, cl_SoundLoader::STREAM_CHUNK, false);
    // A looping stream goes on from the start; one opened again that gives nothing ends.
    bool rewound = false;
    // Fills the rest of the chunk from the start of the file, so the loop has no gap. If the file
    // ends after 28 KiB, the next 100 KiB come from the reopened decoder; a very short file may go
    // round several times for one buffer. A pass that yields nothing leaves rewound true and stops
    // the loop.
    while (m_loop != 0 && bytes < cl_SoundLoader::STREAM_CHUNK && !rewound)
    {
        rewound = true;
        if (!OpenDecoder())
            break;
        const long more = cl_SoundLoader::OggRead(&m_decoder, pcm + bytes, cl_SoundLoader::STREAM_CHUNK - bytes, false);
        if (more > 0)
            rewound = false;
        bytes += more;
    }
    if (bytes <= 0)
        return false;
    // OpenAL copies the data, so the scratch memory can be used for the next buffer right away.
    alBufferData(buffer, m_format, pcm, static_cast<ALsizei>(bytes), static_cast<ALsizei>(m_rate));
    cl_Sound::CheckForError("");
    return true;
}

bool cl_StreamedPlaybackObject::Refill()
{
    const ALint processed = CountPlayedBuffers();
    if (processed > BUFFER_COUNT)
        return false;
    // Stays true when no buffer has been played yet, so Update lets the stream go on. It turns
    // false when a played buffer could not be filled; that buffer stays out of the queue.
    bool more = true;
    UnqueueBuffers(processed, [this, &more](ALuint buffer) {
        more = FillBuffer(buffer);
        if (more)
        {
            alSourceQueueBuffers(m_source, 1, &buffer);
            cl_Sound::CheckForError("");
        }
    });
    return more;
}

void cl_StreamedPlaybackObject::Update(float seconds)
{
    if (!IsBound())
        return;
    m_gainChanged = true;
    // Skips the single-file update, because the end of a stream is decided below from the decoder
    // and the queue.
    cl_PlaybackObject::Update(seconds);
    if (!m_streaming)
    {
        // It could not be opened or started: it ends now.
        Finish();
        return;
    }
    const bool more = Refill();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    const bool stopped = state == AL_STOPPED || state == AL_INITIAL;
    if (more)
    {
        if (stopped)
            alSourcePlay(m_source); // it ran dry before the refill
        return;
    }
    // The file is used up but the source still plays: the buffers left in the queue must be heard
    // before the stream ends.
    if (!stopped)
    {
        ALint queued = 0;
        alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
        cl_Sound::CheckForError("");
        if (queued > 0)
            return;
        alSourceStop(m_source);
    }
    Finish();
}

void cl_StreamedPlaybackObject::Finish()
{
    // Taken before CloseStream, which releases the binding. Nothing touches a member after
    // ReportFinished, neither here nor in Update.
    cl_SoundChannel* channel = m_channel;
    CloseStream();
    VREL_LOG(LOG_INFO, "Plaback of stream '%s' finished", m_fileName.c_str());
    ReportFinished(channel, false);
}

void cl_StreamedPlaybackObject::SetLoopCount(int loop)
{
    // FillBuffer only tests for non-zero and counts nothing down, so 1 and 5 both loop without
    // end.
    m_loop = loop;
    if (IsBound())
    {
        alSourcei(m_source, AL_LOOPING, AL_FALSE);
        cl_Sound::CheckForError("");
    }
}

// The order matters: stopping marks the queued buffers as played, so they can be unqueued, and
// OpenAL refuses to delete buffers still attached to a source. The source is released last because
// the steps before need it. Each step is guarded by its own flag, so calling this twice or after a
// partial opening is fine.
void cl_StreamedPlaybackObject::CloseStream()
{
    if (IsBound())
    {
        alSourceStop(m_source);
        cl_Sound::CheckForError("");
        UnqueueAll();
    }
    if (m_buffersMade)
    {
        alDeleteBuffers(BUFFER_COUNT, m_buffers);
        cl_Sound::CheckForError("");
        m_buffersMade = false;
    }
    if (m_decoderOpen)
    {
        ov_clear(&m_decoder);
        m_decoderOpen = false;
    }
    m_stream.reset();
    if (m_pagesOpen)
        ogg_sync_clear(&m_pages);
    m_pagesOpen = false;
    m_streaming = false;
    if (IsBound())
        cl_PlaybackObject::Release(true);
}
