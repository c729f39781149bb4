#include "graphics/Character.h"

#include "assets/IActionInitiator.h"

void cl_Character::WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator)
{
    if (!initiator)
        return;
    initiator->OnActionStarted();
    initiator->OnDone(IActionInitiator::DONE_FAILED);
}
