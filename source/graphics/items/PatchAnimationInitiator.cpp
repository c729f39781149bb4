/*
 * Remembers the item by id while its animation is pending, so that the destructor can look it up
 * again and stop it; OnDone clears the id.
 */
#include "graphics/items/PatchAnimationInitiator.h"

#include "graphics/ItemManager.h"
#include "graphics/items/PatchItem.h"

cl_PatchAnimationInitiator::~cl_PatchAnimationInitiator()
{
    if (m_done || m_itemId.empty())
        return;
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (cl_PatchItem* item = items ? items->GetPatchItem(m_itemId) : nullptr)
        item->StopAnimation();
}

void cl_PatchAnimationInitiator::OnDone(int code)
{
    m_done = true;
    m_itemId.clear();
}

void cl_PatchAnimationInitiator::Start(const Ogre::String& itemId, const Ogre::String& animation)
{
    // Set before playing, because PlayAnimation can report a failure before it returns.
    m_done = false;
    m_itemId = itemId;
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (cl_PatchItem* item = items && items->GetRecord(itemId) ? items->GetPatchItem(itemId) : nullptr)
        item->PlayAnimation(animation, this);
}
