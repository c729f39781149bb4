/*
 * Opens a movie through Ogre's resource system and serves its bytes by position. A movie that
 * cannot be opened leaves m_stream null, and the object then acts as an empty source of size 0.
 * Read, Seek and Tell share the stream's one position and take no lock, so calls must not overlap.
 */
#include "sound/OgreTheoraDataStream.h"

#include "common/Logger.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

namespace
{
Ogre::DataStreamPtr OpenMovie(const Ogre::String& fileName, const Ogre::String& groupName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr stream;
    if (groups.resourceGroupExists(groupName))
        stream = groups.openResource(fileName, groupName, nullptr, false);
    // Reached when the group does not exist and also when it lacks the file; the stream may still
    // be null after this.
    if (!stream)
        stream = groups.openResource(fileName, Ogre::RGN_AUTODETECT, nullptr, false);
    return stream;
}

// Only a plain file may be read by the playback layer's worker while the
// main thread goes on using the resource system: a stream out of an archive
// shares the archive's state, so its bytes are copied into memory first.
bool IsPlainFile(const Ogre::DataStreamPtr& stream)
{
    return dynamic_cast<Ogre::FileStreamDataStream*>(stream.get()) ||
           dynamic_cast<Ogre::FileHandleDataStream*>(stream.get());
}
}  // namespace

OgreTheoraDataStream::OgreTheoraDataStream(const Ogre::String& fileName, const Ogre::String& groupName)
    : m_fileName(fileName)
{
    try
    {
        m_stream = OpenMovie(fileName, groupName);
        if (m_stream && !IsPlainFile(m_stream))
        {
            // This second pointer keeps the archive's stream alive while m_stream is replaced by
            // the copy, so that it can be closed afterwards.
            Ogre::DataStreamPtr archived = m_stream;
            m_stream.reset(new Ogre::MemoryDataStream(fileName, archived, true, true));
            archived->close();
        }
    }
    catch (const Ogre::Exception& e)
    {
        m_stream.reset();
        LOG_E("Unable to open movie '%s': %s", fileName.c_str(), e.getDescription().c_str());
        // Returns here so that the failure is not logged a second time below.
        return;
    }
    if (!m_stream)
        LOG_E("Unable to open movie '%s'. File not found.", fileName.c_str());
}

OgreTheoraDataStream::~OgreTheoraDataStream()
{
    if (m_stream)
    {
        m_stream->close();
        m_stream.reset();
    }
}

int OgreTheoraDataStream::Read(void* output, int byteCount)
{
    if (!m_stream || byteCount <= 0)
        return 0;
    // Near the end fewer bytes than asked for may come back, so callers must use the returned
    // count.
    return static_cast<int>(m_stream->read(output, static_cast<size_t>(byteCount)));
}

void OgreTheoraDataStream::Seek(unsigned byteIndex)
{
    if (m_stream)
        m_stream->seek(std::min<size_t>(byteIndex, m_stream->size()));
}

unsigned OgreTheoraDataStream::GetSize() const
{
    return m_stream ? static_cast<unsigned>(m_stream->size()) : 0;
}

unsigned OgreTheoraDataStream::Tell() const
{
    return m_stream ? static_cast<unsigned>(m_stream->tell()) : 0;
}
