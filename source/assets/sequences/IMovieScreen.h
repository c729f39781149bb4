#pragma once
/**
 * The full-screen movie player as the movie action of sequences sees it.
 * The video player of the game components implements it; the set-up hands
 * it to the sequence pool.
 */
#include <OgrePrerequisites.h>

class IMovieScreen
{
public:
    /** Plays the movie file; a movie that plays is stopped first. */
    virtual void StartMovie(const Ogre::String& fileName) = 0;
    /** True while a movie plays. */
    virtual bool IsPlaying() const = 0;

protected:
    ~IMovieScreen() = default;
};
