#pragma once
/**
 * An action initiator that can take part in a sync group: performers read
 * its token to start the actions of one group together, tell it when they
 * gave up waiting, and name it in log lines.
 */
#include "assets/IActionInitiator.h"
#include "common/SyncManager.h"

#include <OgrePrerequisites.h>

class ISyncedActionInitiator : public IActionInitiator
{
public:
    ~ISyncedActionInitiator() override = default;

    /** The no-token value unless the initiator belongs to a sync group. */
    virtual SyncToken GetSyncToken();
    virtual bool IsSynchronised();
    /** The performer gave up waiting after the given seconds. */
    virtual void TimeOut(float seconds) = 0;
    virtual Ogre::String GetInitiatorName() { return "unknown"; }
};
