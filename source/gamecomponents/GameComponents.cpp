#include "gamecomponents/GameComponents.h"

#include "assets/GameState.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/SequencePlayer.h"
#include "gamecomponents/VideoPlayer.h"

cl_GameComponents::cl_GameComponents()
    : m_inventory(new cl_Inventory),
      m_sequencePlayer(new cl_SequencePlayer(m_inventory)),
      m_dialogSystem(new cl_DialogSystem),
      m_saveGameManager(new cl_SaveGameManager),
      m_videoPlayer(new cl_VideoPlayer)
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
    m_sequencePlayer->GetListeners().push_back(this);
}

cl_GameComponents::~cl_GameComponents()
{
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    delete m_videoPlayer;
    delete m_saveGameManager;
    delete m_inventory;
    delete m_dialogSystem;
    delete m_sequencePlayer;
}

void cl_GameComponents::OnReset()
{
    m_sequencePlayer->Clear();
}

void cl_GameComponents::OnPathChanged()
{
    // The pools are about to be reloaded: nothing may go on running their sequences.
    m_sequencePlayer->Clear();
}

bool cl_GameComponents::IsInteractionAllowed() const
{
    // No scene change or avatar switch can hold the party yet.
    return m_sequencePlayer->IsForegroundInterruptible() && !GetVideoPlayer()->IsPlaying();
}

bool cl_GameComponents::OnLeftClick()
{
    return false;
}

void cl_GameComponents::OnRightClick() {}

void cl_GameComponents::SetHoveredItem(cl_ItemAsset* item)
{
    if (GetDialogSystem()->IsActive() || item == m_hoveredItem)
        return;
    m_hoveredItem = item;
    UpdateHoverText();
    NotifyHoveredItemChanged(item);
}

void cl_GameComponents::SetHeldItem(cl_ItemAsset* item)
{
    m_heldItem = item;
    NotifyHeldItemChanged(item);
}

void cl_GameComponents::UpdateHoverText()
{
    // Hover texts come from the text pool with the items; until then there is no text to show.
}

void cl_GameComponents::NotifyHoveredItemChanged(cl_ItemAsset* item)
{
    for (IGameComponentListener* listener : m_listeners)
        listener->OnHoveredItemChanged(item);
}

void cl_GameComponents::NotifyHeldItemChanged(cl_ItemAsset* item)
{
    for (IGameComponentListener* listener : m_listeners)
        listener->OnHeldItemChanged(item);
}

void cl_GameComponents::SetCurrentCharacter(const Ogre::String& id)
{
    m_avatar = m_characterDirectory && !id.empty() ? m_characterDirectory->FindCharacter(id) : nullptr;
    if (cl_GameState* state = cl_GameState::GetSingletonPtr(); state && state->GetDocument())
        state->SetCurrentCharacter(id);
    // A copy: a listener may leave while it is told.
    const std::list<IGameComponentListener*> listeners = m_listeners;
    for (IGameComponentListener* listener : listeners)
        listener->OnCurrentCharacterChanged(id);
}
