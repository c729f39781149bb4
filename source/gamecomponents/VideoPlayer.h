#pragma once
/**
 * Plays one Ogg Theora movie at a time full screen. The application asks
 * whether a movie plays and skips it on Escape; the command "StartMovie"
 * hands it a file. This form plays no movies: it keeps the file it was
 * given and none is ever playing.
 */
#include <OgrePrerequisites.h>

class cl_VideoPlayer
{
public:
    cl_VideoPlayer() = default;
    virtual ~cl_VideoPlayer() = default;

    /** True exactly while a clip exists. */
    virtual bool IsPlaying() const { return false; }
    virtual void StartMovie(const Ogre::String& file) { m_lastFile = file; }
    /** Ends the running movie; nothing while none plays. */
    virtual void StopMovie() {}
    /** The file the last StartMovie named. */
    const Ogre::String& GetLastFile() const { return m_lastFile; }

private:
    Ogre::String m_lastFile;
};
