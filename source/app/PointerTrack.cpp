/*
 * Moves the capture's origin on: 6 plus a motion of 10 gives 16.
 */
#include "app/PointerTrack.h"

void cl_PointerTrack::EndCapture(int relX, int relY)
{
    m_captureX += relX;
    m_captureY += relY;
}
