#include "graphics/Character.h"

#include "assets/IActionInitiator.h"

void cl_Character::Fail(IActionInitiator* initiator)
{
    if (!initiator)
        return;
    initiator->OnActionStarted();
    initiator->OnDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                          IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::FocusOn(cl_Character* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                           IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                                 const Ogre::Quaternion& orientation, IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::PerformAnimation(const Ogre::String& path, IActionInitiator* initiator)
{
    Fail(initiator);
}
