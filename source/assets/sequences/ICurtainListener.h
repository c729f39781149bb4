#pragma once

/**
 * Told by the curtain when a fade has ended: the scene manager, the fade
 * actions of sequences and the scene minigames listen.
 */
class ICurtainListener
{
public:
    /** A fade to black has ended: the screen is black. */
    virtual void OnCurtainClosed() = 0;
    /** A fade from black has ended: the screen is clear. */
    virtual void OnCurtainOpened() = 0;

protected:
    ~ICurtainListener() = default;
};
