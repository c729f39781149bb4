#include "gamecomponents/GameComponents.h"

#include "assets/GameState.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/VideoPlayer.h"

cl_GameComponents::cl_GameComponents()
    : m_dialogSystem(new cl_DialogSystem),
      m_saveGameManager(new cl_SaveGameManager),
      m_videoPlayer(new cl_VideoPlayer)
{
}

cl_GameComponents::~cl_GameComponents()
{
    delete m_dialogSystem;
    delete m_saveGameManager;
    delete m_videoPlayer;
}

bool cl_GameComponents::IsInteractionAllowed() const
{
    // No sequence, scene change or avatar switch can hold the party yet; only a movie could.
    return !GetVideoPlayer()->IsPlaying();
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
