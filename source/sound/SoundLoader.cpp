/*
 * Finds a sound file in the resource groups, decodes it to PCM in memory and hands it to OpenAL as
 * a buffer. GetBuffer answers from the cache, or trims the cache and calls BufferSound, which
 * picks a decoder by file extension; both decoders end in Store. The cache map and the recency
 * list must change together, since a cache entry holds the iterator of its own name in the list.
 * OpenAL keeps its error state between calls, so errors are drained before a call whose own result
 * is to be read. The Ogg helpers and the scratch area are static and work without a loader
 * instance.
 */
#include "sound/SoundLoader.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "sound/Sound.h"

#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>

#include <AL/alut.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
const char kGameGroup[] = "GAMEDATA";
const char kSpeechGroup[] = "SPEACHDATA";
// A decoder that fails this many reads in a row is given up.
const int kMaxFailedReads = 8;

// The group is tested first because Ogre raises an exception when a resource is looked up in a
// group that does not exist.
bool GroupHas(const char* group, const Ogre::String& file)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    return groups.resourceGroupExists(group) && groups.resourceExists(group, file);
}

Ogre::String LowerExtension(const Ogre::String& file)
{
    // Only the text behind the last dot counts, so "Door.Open.OGG" gives "ogg". A name without a
    // dot gives an empty extension, which BufferSound rejects as an unknown format.
    const size_t dot = file.find_last_of('.');
    Ogre::String extension = dot == Ogre::String::npos ? "" : file.substr(dot + 1);
    Ogre::StringUtil::toLowerCase(extension);
    return extension;
}

uint32_t Milliseconds()
{
    // Without a clock the time reads as 0. It serves just the load time in the log, so loading
    // works without one.
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    return clock ? clock->GetTimerMilliseconds() : 0;
}

int BytesPerSample(ALenum format)
{
    return format == AL_FORMAT_MONO8 || format == AL_FORMAT_STEREO8 ? 1 : 2;
}

int Channels(ALenum format)
{
    return format == AL_FORMAT_STEREO8 || format == AL_FORMAT_STEREO16 ? 2 : 1;
}

uint32_t ReadLe32(const char* bytes)
{
    // Copied rather than read through a cast pointer, because a chunk header can lie at an address
    // that is not aligned for a 32-bit value.
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

/**
 * ALUT walks the chunks of a RIFF file without looking at its length, and so
 * reads past the end of a truncated one: such a file must not reach it. True
 * for every other file, and for a RIFF file whose chunks up to "data" (with
 * its samples) lie inside it.
 */
bool WaveChunksFit(const char* bytes, size_t size)
{
    if (size < 4 || std::memcmp(bytes, "RIFF", 4) != 0)
        return true; // not RIFF: ALUT tells by its magic what it is
    if (size < 12)
        return false; // ALUT reads the "WAVE" tag behind the magic unchecked
    // The first chunk starts behind "RIFF", the 4-byte file length and "WAVE". A chunk is a 4-byte
    // tag, a 4-byte length and its content, so 8 more bytes must be there before the length may be
    // read.
    size_t at = 12;
    while (at + 8 <= size)
    {
        const uint32_t length = ReadLe32(bytes + at + 4);
        // The loop condition guarantees at + 8 <= size, so the subtraction cannot wrap. With size
        // 100 and the chunk at 36, up to 56 bytes of samples fit.
        if (std::memcmp(bytes + at, "data", 4) == 0)
            return length <= size - at - 8;
        // RIFF pads chunks of odd length with one byte: a chunk of length 5 moves the position by
        // 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(length) + (length & 1u);
    }
    // No complete "data" header was found before the end, so the file counts as truncated.
    return false;
}

// The decoder's data source is a pointer to the Ogre::DataStreamPtr that holds the stream.
size_t StreamRead(void* pointer, size_t size, size_t count, void* source)
{
    // fread-style callbacks return a number of items, this one a number of bytes. The two agree
    // because vorbisfile asks with an item size of 1.
    Ogre::DataStreamPtr& stream = *static_cast<Ogre::DataStreamPtr*>(source);
    return stream->read(pointer, size * count);
}

// Returning 0 tells vorbisfile that the stream can seek. BufferOgg needs this for the total length
// from ov_pcm_total, and OggRead for its rewind.
int StreamSeek(void* source, ogg_int64_t offset, int whence)
{
    Ogre::DataStreamPtr& stream = *static_cast<Ogre::DataStreamPtr*>(source);
    switch (whence)
    {
    case SEEK_SET:
        stream->seek(static_cast<size_t>(offset));
        break;
    case SEEK_CUR:
        stream->skip(static_cast<long>(offset));
        break;
    case SEEK_END:
        stream->seek(stream->size());
        stream->skip(static_cast<long>(offset));
        break;
    default:
        break;
    }
    return 0;
}

// ov_clear calls this, but the stream belongs to whoever holds the DataStreamPtr, so there is
// nothing to close here.
int StreamClose(void*)
{
    return 0;
}

long StreamTell(void* source)
{
    Ogre::DataStreamPtr& stream = *static_cast<Ogre::DataStreamPtr*>(source);
    return static_cast<long>(stream->tell());
}
} // namespace

cl_SoundLoader::~cl_SoundLoader()
{
    for (auto& entry : m_cache)
        alDeleteBuffers(1, &entry.second.buffer);
    // Discards an error left by the deletions, so that it is not taken for the fault of a later
    // OpenAL call.
    alGetError();
    m_cache.clear();
    m_recent.clear();
}

// loudnessWanted matters at the moment of loading: a cache hit returns the existing buffer and
// measures nothing anew.
ALint cl_SoundLoader::GetBuffer(const Ogre::String& file, bool loudnessWanted)
{
    auto found = m_cache.find(file);
    if (found != m_cache.end())
    {
        // splice moves the list node itself, so the iterator stored in the cache entry stays
        // valid.
        m_recent.splice(m_recent.end(), m_recent, found->second.recent);
        return static_cast<ALint>(found->second.buffer);
    }
    // Logged once: a file that failed stays broken for the run, and a sound that keeps being
    // started must not log a line at every try.
    if (m_failed.count(file) != 0)
        return -1;
    TrimCache();
    const ALint buffer = BufferSound(file, loudnessWanted);
    if (buffer == -1)
        m_failed.insert(file);
    return buffer;
}

void cl_SoundLoader::TrimCache()
{
    // Room for one more; a name whose buffer still plays moves to the newest
    // end, and each name is tried once, so the list may stay longer.
    size_t tries = m_recent.size();
    // The try count is what ends the loop when nothing can be freed: with 30 names that all still
    // play, each is moved to the back once, and the list then grows to 31.
    while (m_recent.size() >= static_cast<size_t>(CACHE_SIZE) && tries-- > 0)
        UnbufferSound(m_recent.front());
}

void cl_SoundLoader::UnbufferSound(const Ogre::String& file)
{
    auto found = m_cache.find(file);
    if (found == m_cache.end())
    {
        LOG_E("The sound '%s' couldn't be unbuffered b/c it was not found anomg buffered sounds",
              file.c_str());
        return;
    }
    // Clears older errors, since the code read after the deletion decides whether the entry is
    // dropped or kept.
    alGetError();
    alDeleteBuffers(1, &found->second.buffer);
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
    {
        // The parameter may refer to the string inside this very list node, as TrimCache passes
        // m_recent.front(). It must not be used after this erase, so the map entry goes by
        // iterator and not by name.
        m_recent.erase(found->second.recent);
        m_cache.erase(found);
        return;
    }
    // Still attached to a source (or another fault): kept, and newest now.
    m_recent.splice(m_recent.end(), m_recent, found->second.recent);
    // AL_INVALID_OPERATION is the normal answer for a buffer still attached to a source, so it is
    // not logged.
    if (error != AL_INVALID_OPERATION)
        LOG_E("OpenAL error was raised: %s", cl_Sound::GetAlErrorName(error));
}

bool cl_SoundLoader::FileExists(const Ogre::String& file)
{
    if (file.empty())
        return false;
    return GroupHas(kGameGroup, file) || GroupHas(kSpeechGroup, file);
}

float cl_SoundLoader::GetDuration(const Ogre::String& file) const
{
    auto found = m_cache.find(file);
    return found == m_cache.end() ? -1.0f : found->second.duration;
}

const std::vector<float>& cl_SoundLoader::GetLoudness(const Ogre::String& file) const
{
    // A static empty vector gives the reference something to point at for unknown files. A
    // reference to a real entry holds until that file leaves the cache or is stored again.
    static const std::vector<float> kNone;
    auto found = m_cache.find(file);
    return found == m_cache.end() ? kNone : found->second.loudness;
}

ALint cl_SoundLoader::BufferSound(const Ogre::String& file, bool loudnessWanted)
{
    if (!FileExists(file))
    {
        LOG_E("Unable to buffer sound '%s'. File not found.", file.c_str());
        return -1;
    }
    const Ogre::String extension = LowerExtension(file);
    if (extension == "wav")
        return BufferWAV(file, loudnessWanted);
    if (extension == "ogg")
        return BufferOgg(file, loudnessWanted);
    LOG_E("Unable to buffer sound '%s'. Unknown file format.", file.c_str());
    return -1;
}

Ogre::DataStreamPtr cl_SoundLoader::OpenFile(const Ogre::String& file)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // A failure ends as a null stream whether Ogre returns null or throws; both decoders test for
    // it.
    const char* group = GroupHas(kGameGroup, file) ? kGameGroup : kSpeechGroup;
    try
    {
        return groups.openResource(file, group, nullptr, false);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Unable to open sound '%s': %s", file.c_str(), error.getDescription().c_str());
        return Ogre::DataStreamPtr();
    }
}

ALint cl_SoundLoader::Store(const Ogre::String& file, ALuint buffer, float duration,
                            std::vector<float> loudness)
{
    // An entry exists here when BufferSound was called directly for a cached file; GetBuffer loads
    // only files that are not cached.
    auto found = m_cache.find(file);
    if (found != m_cache.end())
    {
        // Loaded again past the cache: the old buffer goes when nothing plays it.
        alDeleteBuffers(1, &found->second.buffer);
        alGetError();
        m_recent.erase(found->second.recent);
        m_cache.erase(found);
    }
    st_CacheEntry& entry = m_cache[file];
    entry.buffer = buffer;
    entry.duration = duration;
    entry.loudness = std::move(loudness);
    // The name goes in at the newest end, and its iterator is kept so that later moves and
    // removals need no search through the list.
    entry.recent = m_recent.insert(m_recent.end(), file);
    return static_cast<ALint>(buffer);
}

ALint cl_SoundLoader::BufferWAV(const Ogre::String& file, bool loudnessWanted)
{
    const uint32_t start = Milliseconds();
    Ogre::DataStreamPtr stream = OpenFile(file);
    if (!stream)
        return -1;
    std::vector<char> bytes(stream->size());
    // The count really read, not the announced stream size, is what the chunk check and ALUT get,
    // so a short read is judged by the bytes that arrived.
    const size_t read = bytes.empty() ? 0 : stream->read(bytes.data(), bytes.size());
    stream.reset();
    if (!WaveChunksFit(bytes.data(), read))
    {
        LOG_E("Unable to buffer sound '%s'. The file is truncated.", file.c_str());
        return -1;
    }

    ALenum format = 0;
    ALsizei pcmSize = 0;
    ALfloat rate = 0.0f;
    // Empties ALUT's error state, so that an error found after the decode belongs to this file.
    alutGetError();
    ALvoid* pcm = alutLoadMemoryFromFileImage(bytes.data(), static_cast<ALsizei>(read), &format,
                                              &pcmSize, &rate);
    const Ogre::String message = "Unable to decode sound '" + file + "': ";
    if (!pcm || rate <= 0.0f)
    {
        // A file ALUT cannot read has no rate to divide by.
        if (!cl_Sound::CheckForError(message))
            LOG_E("%s", (message + "no sample data").c_str());
        std::free(pcm);
        return -1;
    }
    // OpenAL takes the rate as an ALsizei: a larger one has no value there.
    if (!(static_cast<double>(rate) <= static_cast<double>(std::numeric_limits<ALsizei>::max())))
    {
        LOG_E("%s", (message + "sample rate " + Ogre::StringConverter::toString(rate) + " is out of range").c_str());
        std::free(pcm);
        return -1;
    }
    std::vector<float> loudness;
    // Must happen before the samples are freed; OpenAL offers no way to read them back from the
    // buffer.
    if (loudnessWanted)
        loudness = ComputeLoudness(format, pcm, pcmSize, static_cast<long>(rate));

    cl_Sound::CheckForError("");
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (cl_Sound::CheckForError(""))
    {
        std::free(pcm);
        return -1;
    }
    alBufferData(buffer, format, pcm, pcmSize, static_cast<ALsizei>(rate));
    cl_Sound::CheckForError("");
    // alBufferData has copied the samples, so ALUT's malloc'ed block can go.
    std::free(pcm);

    // Bytes over rate, channels and sample size: 176400 bytes of 16-bit stereo at 44100 Hz give 4,
    // then 2, then 1 second.
    const float duration = static_cast<float>(pcmSize) / rate / static_cast<float>(Channels(format)) /
                           static_cast<float>(BytesPerSample(format));
    Store(file, buffer, duration, std::move(loudness));
    VREL_LOG(LOG_INFO, "Loading in %i ms sound '%s'", static_cast<int>(Milliseconds() - start),
             file.c_str());
    return static_cast<ALint>(buffer);
}

ALint cl_SoundLoader::BufferOgg(const Ogre::String& file, bool loudnessWanted)
{
    alGetError();
    ALuint buffer = 0;
    // The buffer name is made before the file is opened, so the failure paths below have to delete
    // it again.
    alGenBuffers(1, &buffer);
    if (cl_Sound::CheckForError(""))
        return -1;

    Ogre::DataStreamPtr stream = OpenFile(file);
    OggVorbis_File decoder;
    // The decoder keeps the address of the local stream pointer, so that variable must stay alive
    // and in place until ov_clear. A stream that did not open is turned into OV_EREAD and shares
    // the error path, where a decoder that failed to open needs no ov_clear.
    const int opened = stream ? ov_open_callbacks(&stream, &decoder, nullptr, 0, StreamCallbacks())
                              : OV_EREAD;
    if (opened < 0)
    {
        LOG_E("Could not open Ogg stream. %s", GetOggErrorText(opened));
        alDeleteBuffers(1, &buffer);
        alGetError();
        return -1;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    if (!info || frames < 0 || info->channels < 1)
    {
        LOG_E("Could not open Ogg stream. %s", GetOggErrorText(frames < 0 ? int(frames) : OV_EBADHEADER));
        ov_clear(&decoder);
        alDeleteBuffers(1, &buffer);
        alGetError();
        return -1;
    }
    // Copied out now because info points into the decoder and is invalid after ov_clear.
    const int channels = info->channels;
    const long rate = info->rate;
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    std::vector<char> pcm(static_cast<size_t>(frames) * static_cast<size_t>(channels) * 2u);
    // decoded can be smaller than the space reserved when the data ends early or reads keep
    // failing. The loudness, the duration and the buffer size below therefore use decoded, not
    // pcm.size().
    const long decoded = pcm.empty() ? 0 : OggRead(&decoder, pcm.data(), static_cast<long>(pcm.size()), false);
    ov_clear(&decoder);

    std::vector<float> loudness;
    if (loudnessWanted)
        loudness = ComputeLoudness(format, pcm.data(), decoded, rate);
    const float duration = rate > 0 ? static_cast<float>(decoded) / static_cast<float>(rate) /
                                          static_cast<float>(channels) / 2.0f
                                    : 0.0f;
    cl_Sound::CheckForError("");
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(decoded), static_cast<ALsizei>(rate));
    cl_Sound::CheckForError("");
    return Store(file, buffer, duration, std::move(loudness));
}

long cl_SoundLoader::OggRead(OggVorbis_File* decoder, char* buffer, long size, bool loop)
{
    long done = 0;
    int failures = 0;
    bool rewound = false; // the last read was a rewind without data since
    while (done < size)
    {
        int section = 0;
        // ov_read may deliver far less than asked, hence the loop. The arguments 0, 2, 1 select
        // little-endian, 16-bit, signed samples.
        const long result = ov_read(decoder, buffer + done, static_cast<int>(size - done), 0, 2, 1, &section);
        if (result > 0)
        {
            done += result;
            failures = 0;
            rewound = false;
        }
        else if (result == 0)
        {
            // A second end without data after a rewind means the stream holds nothing, and without
            // the rewound flag a looping read would spin forever. Normally a request for 100 bytes
            // with 60 left takes the 60, rewinds and takes 40 from the start.
            if (!loop || rewound || ov_raw_seek(decoder, 0) != 0)
                break;
            rewound = true;
        }
        else
        {
            LOG_E("%s", GetOggErrorText(static_cast<int>(result)));
            // Only delivered data resets the count; a rewind does not, so failures on both sides
            // of one add up.
            if (++failures >= kMaxFailedReads)
                break;
        }
    }
    return done;
}

std::vector<float> cl_SoundLoader::ComputeLoudness(ALenum format, const void* data, long bytes, long rate)
{
    std::vector<float> values;
    // 441 frames at 44100 Hz. Below 100 Hz the window would be 0, which would divide by zero in
    // the reserve and never advance the loop, so the result is empty.
    const long window = rate / 100;
    if (window <= 0 || !data || bytes <= 0)
        return values;
    const int channels = Channels(format);
    const int sampleBytes = BytesPerSample(format);
    const long frameBytes = channels * sampleBytes;
    const long windowBytes = window * frameBytes;
    values.reserve(static_cast<size_t>(bytes / windowBytes + 1));
    const unsigned char* bytesIn = static_cast<const unsigned char*>(data);
    long offset = 0;
    // The strict comparison leaves out the last window, whole or partial: one second of 16-bit
    // stereo at 44100 Hz is 100 windows of 1764 bytes and gives 99 values.
    while (bytes - offset > windowBytes)
    {
        long sum = 0;
        for (long frame = 0; frame < window; ++frame)
        {
            const unsigned char* sample = bytesIn + offset + frame * frameBytes;
            // 8-bit samples are unsigned with silence at 128, so the lower half is mirrored
            // upward: 64 becomes 192. The 128 taken off the mean below then makes a steady 64 or
            // 192 a loudness of 0.5.
            if (sampleBytes == 1)
                sum += *sample >= 128 ? *sample : 256 - *sample;
            else
            {
                int16_t value = 0;
                std::memcpy(&value, sample, 2);
                sum += value < 0 ? -static_cast<long>(value) : value;
            }
        }
        const long mean = sum / window;
        values.push_back(sampleBytes == 1 ? static_cast<float>(mean - 128) / 128.0f
                                          : static_cast<float>(mean) / 32767.0f);
        offset += windowBytes;
    }
    return values;
}

ov_callbacks cl_SoundLoader::StreamCallbacks()
{
    // Whoever opens a decoder with these must pass the address of a DataStreamPtr, not the stream
    // itself, because the callbacks cast the source back to that type.
    ov_callbacks callbacks;
    callbacks.read_func = StreamRead;
    callbacks.seek_func = StreamSeek;
    callbacks.close_func = StreamClose;
    callbacks.tell_func = StreamTell;
    return callbacks;
}

const char* cl_SoundLoader::GetOggErrorText(int code)
{
    switch (code)
    {
    case OV_EREAD:
        return "Read from media.";
    case OV_EFAULT:
        return "Internal logic fault (bug or heap/stack corruption.";
    case OV_ENOTVORBIS:
        return "Not Vorbis data.";
    case OV_EBADHEADER:
        return "Invalid Vorbis header.";
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    default:
        return "Unknown Ogg error.";
    }
}

char* cl_SoundLoader::StreamScratch()
{
    // Allocated at the first call and then reused, so its content lasts only until the next user
    // writes to it.
    static std::vector<char> scratch(STREAM_CHUNK);
    return scratch.data();
}
