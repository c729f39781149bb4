#pragma once
/**
 * Where the pointer was at each mouse event, in pixels of the game's
 * window, also past its edges. The buffered X mouse hands over a whole
 * capture's events at once; each event's relative motion is the sum of the
 * moves since the capture began, counted from the last move it saw before,
 * so the place of every event follows from the place at the capture's start
 * whenever the capture is handled. Used by the application's input handling.
 */
class cl_PointerTrack
{
public:
    /**
     * Where the X mouse counts its first move from when it does not grab the
     * pointer: the first move's relative motion is the pointer's place minus
     * (6, 6).
     */
    static const int FIRST_MOVE_ORIGIN = 6;

    /** The place of an event of the capture under way, whose relative motion is (relX, relY). */
    int EventX(int relX) const { return m_captureX + relX; }
    int EventY(int relY) const { return m_captureY + relY; }

    /** Ends a capture whose events moved the pointer by (relX, relY) in all: the next one counts from there. */
    void EndCapture(int relX, int relY);

private:
    int m_captureX = FIRST_MOVE_ORIGIN;
    int m_captureY = FIRST_MOVE_ORIGIN;
};
