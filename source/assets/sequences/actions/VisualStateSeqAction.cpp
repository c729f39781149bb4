/*
 * Applies one state name to up to three places that may know the id: the item asset, the scene
 * object and the patch item. Each is tried regardless of the others, and an error is logged only
 * if none of them took it.
 */
#include "assets/sequences/actions/VisualStateSeqAction.h"

#include "assets/CharacterPool.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_VisualStateSeqAction::cl_VisualStateSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "assetid", m_assetId);
    seqxml::ReadString(element, "visualstate", m_state);
}

void cl_VisualStateSeqAction::Start()
{
    NotifyStarted();
    Ogre::String id = m_assetId;
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    // "avatar" stands for the current character. Without a game state the word itself is looked up
    // as an id.
    if (id == "avatar" && state)
        id = state->GetCurrentCharacter();

    bool found = false;
    if (cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr())
    {
        cl_Asset* asset = pools->GetCharacterPool().Find(id);
        if (!asset)
            asset = pools->GetItemPool().Find(id);
        // The character pool is asked first, so it wins if both pools know the id. The cast gives
        // null for a missing asset and for one that isn't an item asset; neither counts as found.
        if (cl_ItemAsset* item = dynamic_cast<cl_ItemAsset*>(asset))
        {
            item->SetVisualisation(m_state);
            found = true;
        }
    }
    if (ISequenceStage* stage = GetStage())
    {
        if (IStageObject* object = stage->FindSceneObject(id))
        {
            object->SetVisualState(m_state);
            found = true;
        }
        if (stage->SetPatchItemVisualState(id, m_state))
            found = true;
    }
    if (!found)
        VREL_LOG_AT(LOG_ERROR, "cl_VisualStateSeqAction::Start",
                    "SetVisualStateAction '%s' could not find an asset, character or item called '%s'!",
                    m_id.c_str(), m_assetId.c_str());
    Done(true);
}

void cl_VisualStateSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "assetid", m_assetId);
    seqxml::SetString(element, "visualstate", m_state);
}
