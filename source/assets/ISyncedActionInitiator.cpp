/*
 * Supplies the defaults: a no-group token, and a test needing a live cl_SyncManager.
 */
#include "assets/ISyncedActionInitiator.h"

SyncToken ISyncedActionInitiator::GetSyncToken()
{
    return SyncToken(-1, -1);
}

bool ISyncedActionInitiator::IsSynchronised()
{
    cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    return sync && sync->IsValid(GetSyncToken());
}
