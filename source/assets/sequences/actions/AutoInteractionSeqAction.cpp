/*
 * Start sends the caller type to the interaction target through the pool manager and completes in
 * the same call, whether or not there was a target to send to.
 */
#include "assets/sequences/actions/AutoInteractionSeqAction.h"

#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/sequences/SequenceAsset.h"

void cl_AutoInteractionSeqAction::Start()
{
    NotifyStarted();
    cl_ItemAsset* target = m_sequence ? m_sequence->GetInteractionTarget() : nullptr;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (target && pools)
    {
        cl_Argument data;
        // m_sequence needs no check here, as a target can only have come from it.
        if (const cl_ItemAsset* held = m_sequence->GetInteractionItem())
            data.SetString(held->GetId());
        pools->SendToAsset(target, m_sequence->GetCallerType(), &data, 0.0f);
    }
    Done(true);
}
