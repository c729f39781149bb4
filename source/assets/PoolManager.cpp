#include "assets/PoolManager.h"

void cl_PoolManager::ReloadAll(IDataLoadListener* listener, const Ogre::String& commonPath,
                               const Ogre::String& chapterPath)
{
    // No pools, so no data steps: the listener is told nothing rather than a count of none.
}
