// What the stage interfaces do where an implementer has nothing better.
#include "assets/IActionInitiator.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"

#include <OgreSceneNode.h>

Ogre::Vector3 ISequenceStage::GetNodePosition(Ogre::SceneNode* node)
{
    // A null node gives the origin, so callers need no check of their own.
    return node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

void IStageObject::PerformAnimation(const Ogre::String&, IActionInitiator* initiator)
{
    // Failure is reported inside the call itself, so whoever waits on the initiator is not left
    // waiting; a null initiator means there is nobody to tell.
    if (initiator)
        initiator->OnDone(IActionInitiator::DONE_FAILED);
}

void IStageObject::PlayAnimation(const Ogre::String& animation, const Ogre::String&,
                                 const Ogre::Vector3&, const Ogre::Quaternion&,
                                 IActionInitiator* initiator)
{
    PerformAnimation(animation, initiator);
}

void IStageCharacter::TurnTo(IActionInitiator* initiator, const Ogre::Vector3& point,
                             float toleranceDegrees)
{
    // The new action is registered before the turn is tried, so a refused turn can be ended
    // through ActionDone.
    NewAction(initiator, STATE_TURN_TO);
    if (!TurnTowards(point, toleranceDegrees))
        ActionDone(IActionInitiator::DONE_FAILED);
}
