/*
 * Start looks the item up in the item pool and sends it the interaction through the pool manager,
 * all within one call, so the action never waits for an answer.
 */
#include "assets/sequences/actions/InteractSeqAction.h"

#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/sequences/SeqXml.h"

cl_InteractSeqAction::cl_InteractSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "itemref", m_itemId);
    seqxml::ReadString(element, "handitemref", m_heldItemId);
    seqxml::ReadString(element, "interactionmode", m_mode);
}

void cl_InteractSeqAction::Start()
{
    NotifyStarted();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    // With no pool manager or an unknown item nothing is sent, and the action still completes.
    if (cl_Asset* item = pools ? pools->GetItemPool().Find(m_itemId) : nullptr)
    {
        cl_Argument data;
        // An empty id leaves the argument unset instead of sending an empty string.
        if (!m_heldItemId.empty())
            data.SetString(m_heldItemId);
        pools->SendToAsset(item, m_mode, &data, 0.0f);
    }
    Done(true);
}

void cl_InteractSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "itemref", m_itemId);
    seqxml::SetString(element, "handitemref", m_heldItemId);
    seqxml::SetString(element, "interactionmode", m_mode);
}
