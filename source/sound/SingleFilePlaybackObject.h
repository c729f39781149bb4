#pragma once
/**
 * Plays one buffered sound file (WAV or Ogg Vorbis decoded whole) once or
 * looping. A file that cannot be loaded leaves the source unplayed, and the
 * next update ends the playback. The pool makes it for plain definitions;
 * the spoken-text kind builds on it.
 */
#include "sound/PlaybackObject.h"

#include <OgrePrerequisites.h>

class cl_SingleFilePlaybackObject : public cl_PlaybackObject
{
public:
    cl_SingleFilePlaybackObject() = default;
    explicit cl_SingleFilePlaybackObject(const Ogre::String& fileName) : m_fileName(fileName) {}
    ~cl_SingleFilePlaybackObject() override = default;

    void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback) override;
    /** Loops the source for any count but 0. */
    void SetLoopCount(int loop) override;
    void Update(float seconds) override;

    /** A random source file of the sound's definition. */
    virtual void SetSound(const Ogre::String& soundId);
    virtual void SetFileName(const Ogre::String& fileName) { m_fileName = fileName; }
    const Ogre::String& GetFileName() const { return m_fileName; }

protected:
    Ogre::String m_fileName;
    bool m_loudnessWanted = false;
};
