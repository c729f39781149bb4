#pragma once
/**
 * A movie file read through Ogre's resource system, as the playback layer's
 * data source. The video player opens one per movie and hands it to
 * TheoraVideoManager::createVideoClip, whose clip then owns it. A missing
 * file is logged and gives an empty source (reads give 0, size 0).
 */
#include "platform/theora/TheoraDataSource.h"

#include <OgreDataStream.h>
#include <OgrePrerequisites.h>

class OgreTheoraDataStream : public TheoraDataSource
{
public:
    /** Opens the resource in the group, else in whichever group holds it. */
    OgreTheoraDataStream(const Ogre::String& fileName, const Ogre::String& groupName);
    ~OgreTheoraDataStream() override;

    int Read(void* output, int byteCount) override;
    std::string GetName() const override { return m_fileName; }
    void Seek(unsigned byteIndex) override;
    unsigned GetSize() const override;
    unsigned Tell() const override;

    bool IsOpen() const { return static_cast<bool>(m_stream); }

private:
    Ogre::String m_fileName;
    Ogre::DataStreamPtr m_stream;
};
