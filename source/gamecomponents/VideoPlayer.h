#pragma once
/**
 * Plays one Ogg Theora movie at a time full screen. The application asks
 * whether a movie plays and skips it on Escape. This form plays no movies,
 * so none is ever playing.
 */
class cl_VideoPlayer
{
public:
    cl_VideoPlayer() = default;
    virtual ~cl_VideoPlayer() = default;

    /** True exactly while a clip exists. */
    virtual bool IsPlaying() const { return false; }
    /** Ends the running movie; nothing while none plays. */
    virtual void StopMovie() {}
};
