/*
 * Sets the worker count of Ogre's default work queue to zero; a queue of another type is left as
 * it is.
 */
#include "common/OgreWorkQueue.h"

#include <OgreRoot.h>
#include <OgreWorkQueue.h>

void KeepOgreWorkOnMainThread(Ogre::Root& root)
{
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root.getWorkQueue()))
        queue->setWorkerThreadCount(0);
}
