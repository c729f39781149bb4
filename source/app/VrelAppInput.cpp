// Keyboard and mouse routing to the menus, the minigames, the dialog and the scene.
#include "app/VrelApp.h"

#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/VideoPlayer.h"
#include "graphics/Character.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"

#include <OgreRenderWindow.h>

namespace
{
const uint32_t WALKABLE_QUERY_MASK = 4;
}

// Escape is handled first, then the quit combination, the running minigame and the GUI. No step
// consumes the key, so an Escape that stopped a movie still reaches the minigame and the GUI.
bool VrelApp::keyPressed(const OIS::KeyEvent& event)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();

    if (event.key == OIS::KC_ESCAPE)
    {
        // The branches exclude each other, so one press undoes one thing: a playing movie goes
        // first, and only a further Escape can touch the menu or a dialog.
        if (game && game->GetVideoPlayer()->IsPlaying())
            game->GetVideoPlayer()->StopMovie();
        else if (m_appState == STATE_MAINMENU)
        {
            // Without a current scene there is no game to return to, so Escape leaves the menu
            // open.
            if (scenes && scenes->GetCurrentScene())
                SetAppState(STATE_INGAME);
        }
        else if (m_appState == STATE_INGAME && game)
        {
            // An active dialog takes Escape before the menu can. The menu opens only with no
            // minigame running and interaction allowed; while "easy" runs, the state stays as it
            // is and just the flag is set.
            if (game->GetDialogSystem()->IsActive())
                game->GetDialogSystem()->ChooseExitTopic();
            else if (!(minigames && minigames->GetCurrentMinigame()) && game->IsInteractionAllowed())
                SetAppState(STATE_MAINMENU);
            else if (minigames && minigames->GetCurrentMinigame() == minigames->FindMinigame("easy"))
                m_menuAfterEasy = true; // "easy" stands for the menu's choice: the menu follows it
        }
    }
    // The event's own keyboard is preferred, with the application's as the fallback. The test
    // reads held keys instead of event.key, so Q and the left Windows key may go down in either
    // order.
    const OIS::Keyboard* keyboard = event.device ? static_cast<const OIS::Keyboard*>(event.device) : m_keyboard;
    if (keyboard && keyboard->isKeyDown(OIS::KC_Q) && keyboard->isKeyDown(OIS::KC_LWIN))
        RequestQuit();
    if (minigames && minigames->GetCurrentMinigame())
        minigames->GetCurrentMinigame()->OnKeyPressed(event.key);
    return gui ? gui->KeyPressed(event) : true;
}

bool VrelApp::keyReleased(const OIS::KeyEvent& event)
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    if (minigames && minigames->GetCurrentMinigame())
        minigames->GetCurrentMinigame()->OnKeyReleased(event.key);
    return gui ? gui->KeyReleased(event) : true;
}

// Calls ShowCursor only until the count changes sign. From 0, entering the window needs one hide,
// which gives -1; further moves inside call nothing, and leaving shows once to get back to 0. Both
// loops rely on ShowCursor returning the new count.
void VrelApp::UpdateDesktopPointer(const OIS::MouseState& state)
{
    // The last count ShowCursor gave; the desktop pointer shows while it is 0 or more.
    static int displayCount = 0;
    // On the window's edge or past it (the X input system does not clamp the position) is outside.
    const bool inside = state.X.abs > 0 && state.X.abs < state.width && state.Y.abs > 0 && state.Y.abs < state.height;
    if (inside)
    {
        while (displayCount >= 0)
            displayCount = Platform::ShowCursor(false);
    }
    else
    {
        while (displayCount < 0)
            displayCount = Platform::ShowCursor(true);
    }
}

bool VrelApp::mouseMoved(const OIS::MouseEvent& event)
{
    PlaceAtEvent(event);
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    const OIS::MouseState& state = event.state;
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    // With a hardware cursor, or before there is a HUD, the desktop pointer's count is left alone.
    if (hud && !hud->GetHardwareCursor())
        UpdateDesktopPointer(state);
    // The pointer is kept as a fraction of the window: 960 of 1280 pixels gives 0.75. Without a
    // scene that has a backdrop it keeps its last value, and the size test prevents a division by
    // zero.
    if (scenes && scenes->GetCurrentScene() && scenes->GetCurrentScene()->GetBackdrop() && state.width > 0 &&
        state.height > 0)
    {
        m_pointerX = static_cast<float>(state.X.abs) / static_cast<float>(state.width);
        m_pointerY = static_cast<float>(state.Y.abs) / static_cast<float>(state.height);
    }
    return gui ? gui->MouseMoved(event) : true;
}

bool VrelApp::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    PlaceAtEvent(event);
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    // One bit per button: left (0) gives 1, right (1) gives 2. The mask keeps the shift below the
    // 32 bits of the value.
    const unsigned bit = 1u << (static_cast<unsigned>(button) & 31u);
    // Each press writes its bit anew, set or cleared, so a mark left by a press whose release
    // never arrived cannot spoil the next click.
    if (minigames && minigames->GetCurrentMinigame())
        m_minigamePresses |= bit;
    else
        m_minigamePresses &= ~bit;
    return gui ? gui->MousePressed(event, button) : true;
}

bool VrelApp::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    PlaceAtEvent(event);
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    const OIS::MouseState& state = event.state;
    // A window without size yields 0 instead of dividing by zero.
    const float x = state.width > 0 ? static_cast<float>(state.X.abs) / static_cast<float>(state.width) : 0.0f;
    const float y = state.height > 0 ? static_cast<float>(state.Y.abs) / static_cast<float>(state.height) : 0.0f;
    cl_Minigame* minigame = minigames ? minigames->GetCurrentMinigame() : nullptr;
    const bool menuShown = gui && gui->GetMainMenu() && gui->GetMainMenu()->IsShown();
    // A press that a minigame took and that ended it is the minigame's click: its release must not
    // walk the player or leave the location the minigame gave back.
    const unsigned bit = 1u << (static_cast<unsigned>(button) & 31u);
    // Read and cleared before the menu test, so the mark is used up even when the menu swallows
    // this release.
    const bool pressedInMinigame = (m_minigamePresses & bit) != 0;
    m_minigamePresses &= ~bit;

    // A running minigame gets the release wherever the press began. With none running, a set bit
    // means the press belonged to one that has ended, and the game ignores the release; a clear
    // bit lets it through as an ordinary click.
    if (!menuShown && (minigame || !pressedInMinigame))
    {
        if (button == OIS::MB_Right)
        {
            if (minigame)
                minigame->OnMouseReleased(x, y, 1);
            else if (game)
                game->OnRightClick();
        }
        else if (button == OIS::MB_Left)
        {
            // The order matters: OnLeftClick may use the click up by returning true, and the held
            // item is asked for only afterwards, so the answer includes what the click changed.
            // The player walks only if neither claims the click.
            if (minigame)
                minigame->OnMouseReleased(x, y, 0);
            else if (game && !game->OnLeftClick() && !game->GetHeldItem())
                ClickToMove(x, y);
        }
    }
    // The GUI receives the release in every case, including those the game ignored above.
    return gui ? gui->MouseReleased(event, button) : true;
}

// Takes window fractions, not pixels. The scene's edges come first: a click that HandleEdgeClick
// accepts never becomes a walk.
void VrelApp::ClickToMove(float x, float y)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (!scene || scene->HandleEdgeClick(x, y))
        return;
    const st_ScreenRayResult result = scene->PickScreenRay(x, y, WALKABLE_QUERY_MASK);
    cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
    // Leaving here, before the message, keeps the chart from hearing of a move that has no
    // destination or no walker.
    if (!result.hit || !character)
        return;
    game->SendToCurrentCharacter("character.Move");
    // Asked after "character.Move" has been sent, so a reaction that blocks interaction during
    // that call still prevents the walk. Passing this as the initiator is what brings the walk's
    // end back to OnDone.
    if (game->IsInteractionAllowed())
        character->WalkToPoint(result.position, this);
}

// Activity follows visibility instead of focus, so a window that is no longer visible is set
// inactive.
void VrelApp::windowFocusChange(Ogre::RenderWindow* window)
{
    // The game goes on while another window has the focus.
    if (window)
        window->setActive(window->isVisible());
}
