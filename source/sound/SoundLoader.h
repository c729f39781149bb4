#pragma once
/**
 * Turns sound files of the resource system ("GAMEDATA", then "SPEACHDATA")
 * into OpenAL buffers: WAV through ALUT from a copy in memory, Ogg Vorbis
 * decoded whole with vorbisfile over an Ogre data stream. Keeps the 30 most
 * recently used files buffered (more while their buffers play), with each
 * file's duration and, when asked for at load, its loudness per 1/100 s for
 * lip sync. The buffered playbacks get their buffers here; the stream
 * playback decodes through OggRead and the stream callbacks.
 */
#include <OgreDataStream.h>
#include <OgrePrerequisites.h>

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <list>
#include <map>
#include <set>
#include <vector>

class cl_SoundLoader
{
public:
    static const int CACHE_SIZE = 30;
    /** Bytes a stream decodes into one of its buffers. */
    static const int STREAM_CHUNK = 131072;

    cl_SoundLoader() = default;
    virtual ~cl_SoundLoader();
    cl_SoundLoader(const cl_SoundLoader&) = delete;
    cl_SoundLoader& operator=(const cl_SoundLoader&) = delete;

    /** The file's buffer, loaded when not cached; -1 on failure, logged at the first try only. */
    ALint GetBuffer(const Ogre::String& file, bool loudnessWanted);
    /** Loads without looking at the cache; -1 on failure (logged). */
    ALint BufferSound(const Ogre::String& file, bool loudnessWanted);
    /** Drops a file from the cache; a buffer still playing stays (and becomes newest). */
    void UnbufferSound(const Ogre::String& file);
    /** A resource of that name exists in "GAMEDATA", or else in "SPEACHDATA". */
    static bool FileExists(const Ogre::String& file);

    /** Seconds of a cached file; -1 when it is not cached. */
    float GetDuration(const Ogre::String& file) const;
    /** The loudness per 1/100 s of a cached file; empty when absent or not measured. */
    const std::vector<float>& GetLoudness(const Ogre::String& file) const;
    bool IsCached(const Ogre::String& file) const { return m_cache.count(file) != 0; }
    /** Names in use order, oldest first. */
    const std::list<Ogre::String>& GetRecentlyUsed() const { return m_recent; }

    /**
     * Decodes up to size bytes of 16-bit little-endian signed PCM. At the end
     * of the data it rewinds when looping, else stops; it gives up after a
     * few failed reads in a row, and when a rewound stream gives no data.
     */
    static long OggRead(OggVorbis_File* decoder, char* buffer, long size, bool loop);
    /** One value in [0, 1] per 1/100 s of the first channel (rate / 100 frames a window). */
    static std::vector<float> ComputeLoudness(ALenum format, const void* data, long bytes, long rate);
    /** The decoder callbacks over an Ogre::DataStreamPtr given as the data source. */
    static ov_callbacks StreamCallbacks();
    static const char* GetOggErrorText(int code);

    /** A scratch area of STREAM_CHUNK bytes shared by all streams (one thread). */
    static char* StreamScratch();

private:
    struct st_CacheEntry
    {
        std::vector<float> loudness;
        ALuint buffer = 0;
        float duration = 0.0f;
        std::list<Ogre::String>::iterator recent; // its place in m_recent
    };

    void TrimCache();
    ALint BufferWAV(const Ogre::String& file, bool loudnessWanted);
    ALint BufferOgg(const Ogre::String& file, bool loudnessWanted);
    /** Opens the file from the group that holds it; null when it cannot. */
    static Ogre::DataStreamPtr OpenFile(const Ogre::String& file);
    ALint Store(const Ogre::String& file, ALuint buffer, float duration, std::vector<float> loudness);

    std::map<Ogre::String, st_CacheEntry> m_cache;
    std::list<Ogre::String> m_recent; // the cached names, oldest first
    std::set<Ogre::String> m_failed;  // the names GetBuffer could not load
};
