/*
 * Supplies the game clock's millisecond readings from Ogre's root timer, or from a steady clock
 * while no root exists. Update stores a reading once the base class has dispatched, and GetElapsed
 * subtracts that stored reading from a fresh one.
 */
#include "common/OgreGameTime.h"

#include <OgreRoot.h>
#include <OgreTimer.h>

#include <chrono>

namespace
{
// Initialised with the program's static data, so readings count from its start.
const std::chrono::steady_clock::time_point PROGRAM_START = std::chrono::steady_clock::now();
} // namespace

void cl_OgreGameTime::Update(float dt)
{
    // The dispatch comes first, so a listener that asks for GetElapsed during it still measures
    // from the previous update.
    cl_GameTime::Update(dt);
    m_lastUpdate = static_cast<float>(GetTimerMilliseconds());
}

float cl_OgreGameTime::GetElapsed()
{
    return static_cast<float>(GetTimerMilliseconds()) - m_lastUpdate;
}

uint32_t cl_OgreGameTime::GetTimerMilliseconds()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        return static_cast<uint32_t>(root->getTimer()->getMilliseconds());
    const auto elapsed = std::chrono::steady_clock::now() - PROGRAM_START;
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
