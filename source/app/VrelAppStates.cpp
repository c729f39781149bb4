// The run loop, the frame listener, the application states with their enter and leave actions, and the hover pick.
#include "app/VrelApp.h"

#include "app/FrameCap.h"
#include "app/services/Preferences.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "common/OgreGameTime.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SequencePlayer.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/effects/EffectHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>


int VrelApp::ReadFrameCap()
{
    if (m_preferences->GetValue("fpscap").empty())
        m_preferences->SetValue("fpscap", "100");
    return cl_FrameCap::FromText(m_preferences->GetValue("fpscap"));
}

bool VrelApp::Run()
{
    OgreBites::WindowEventUtilities::messagePump();
    if (!Setup())
        return false;
    const int cap = ReadFrameCap();
    m_preferences->Save();

    for (;;)
    {
        const uint32_t start = m_gameTime->GetTimerMilliseconds();
        OgreBites::WindowEventUtilities::messagePump();
        if (!m_root->renderOneFrame())
        {
            DestroyScene();
            return true;
        }
        if (cap > 0)
        {
            const uint32_t sleep = cl_FrameCap::SleepMilliseconds(cap, start, m_gameTime->GetTimerMilliseconds());
            if (sleep > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(sleep * 1000));
        }
    }
}

bool VrelApp::frameStarted(const Ogre::FrameEvent& event)
{
    Platform::SetCursor(m_currentCursor ? (m_smallCursor ? m_currentCursor->small : m_currentCursor->normal)
                                        : nullptr);
    return BaseApplication::frameStarted(event);
}

bool VrelApp::frameEnded(const Ogre::FrameEvent& event)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    if (scenes && scenes->GetCurrentScene() && scenes->GetCurrentScene()->GetBackdrop())
        HoverPick(m_pointerX, m_pointerY);

    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->Update(event.timeSinceLastFrame);

    if (m_startSplashDue)
    {
        m_startSplashDue = false;
        if (m_appState == STATE_LOADING && !m_quitRequested)
            SetAppState(STATE_STARTSPLASH);
    }
    const bool minigameRuns = minigames && minigames->GetCurrentMinigame();
    if (m_appState == STATE_STARTSPLASH && !minigameRuns)
        SetAppState(STATE_MAINMENU);
    if (m_appState == STATE_DIFFICULTY && !minigameRuns)
        SetAppState(STATE_MAINMENU);
    if (m_appState == STATE_INGAME && m_menuAfterEasy && !minigameRuns)
        SetAppState(STATE_MAINMENU);
    if (m_appState == STATE_ENDSPLASH && !minigameRuns)
        return false;
    if (m_quitRequested && m_appState != STATE_ENDSPLASH)
    {
        if (!minigames || !minigames->HasMinigame("endsplash"))
            return false;
        SetAppState(STATE_ENDSPLASH);
    }
    UpdateStats();
    return true;
}

const VrelApp::st_StateActions VrelApp::ms_stateActions[] = {
    {STATE_MAINMENU, &VrelApp::EnterMainMenu, &VrelApp::LeaveMainMenu},
    {STATE_INGAME, &VrelApp::EnterInGame, &VrelApp::LeaveInGame},
    {STATE_STARTSPLASH, &VrelApp::EnterStartSplash, &VrelApp::LeaveSplash},
    {STATE_ENDSPLASH, &VrelApp::EnterEndSplash, &VrelApp::LeaveSplash},
    {STATE_DIFFICULTY, &VrelApp::EnterDifficulty, &VrelApp::StopMinigame},
};

int VrelApp::SetAppState(int state)
{
    if (state == m_appState)
        return m_appState;
    m_menuAfterEasy = false;
    RunLeaveActions(m_appState);
    RunEnterActions(state);
    m_appState = state;
    return m_appState;
}

void VrelApp::RunLeaveActions(int state)
{
    for (const st_StateActions& actions : ms_stateActions)
    {
        if (actions.state == state)
            (this->*actions.leave)();
    }
}

void VrelApp::RunEnterActions(int state)
{
    for (const st_StateActions& actions : ms_stateActions)
    {
        if (actions.state == state)
            (this->*actions.enter)();
    }
}

cl_IngameMenu* VrelApp::Hud() const
{
    return m_gui ? m_gui->GetIngameMenu() : nullptr;
}

void VrelApp::EnterMainMenu()
{
    HoldSequencesBehindTitle();
    cl_IngameMenu* hud = Hud();
    if (hud && hud->IsHudShown())
        hud->HideHud();
    if (m_gui && m_gui->GetMainMenu())
    {
        const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        m_gui->GetMainMenu()->Show(scenes && scenes->GetCurrentScene() ? "MainPage" : "");
    }
    UpdateLocationVisibility();
}

void VrelApp::LeaveMainMenu()
{
    if (m_gui && m_gui->GetMainMenu())
        m_gui->GetMainMenu()->Hide();
    if (cl_IngameMenu* hud = Hud())
        hud->ShowHud();
    UpdateLocationVisibility();
}

bool VrelApp::IsMainMenuShown() const
{
    return m_gui && m_gui->GetMainMenu() && m_gui->GetMainMenu()->IsShown();
}

void VrelApp::UpdateLocationVisibility()
{
    // The main menu's screen covers the whole window: the location behind it is not drawn, and
    // the window is not cleared either, as the screen's opaque panel overwrites every pixel.
    if (!m_viewport)
        return;
    const bool covered = m_gui && m_gui->GetMainMenu() && m_gui->GetMainMenu()->CoversWindow() &&
                         m_viewport->getCamera() == m_camera;
    m_viewport->setVisibilityMask(covered ? 0 : ~0u);
    m_viewportCover.SetCovered(m_viewport, covered);
}

void VrelApp::EnterInGame()
{
    if (cl_IngameMenu* hud = Hud())
    {
        hud->ResetHud();
        hud->ShowHud();
    }
    SetWorldRunning(true);
}

void VrelApp::LeaveInGame()
{
    if (cl_IngameMenu* hud = Hud())
    {
        hud->ResetHud();
        hud->HideHud();
    }
    SetWorldRunning(false);
}

void VrelApp::HoldSequencesBehindTitle()
{
    // A menu that the game was never left for (the title screen, reached from the set-up or a
    // splash) has the world running behind it. The sequences of a chapter loaded there wait for
    // the player: its intro, with its movie and sounds, begins when the game is entered.
    if (!m_gameTime || m_gameTime->GetTimeGroup("default").timeflow == 0.0f)
        return;
    st_TimeGroup& sequences = m_gameTime->GetTimeGroup(cl_SequencePlayer::TIME_CHANNEL);
    sequences = m_gameTime->GetTimeGroup("default");
    sequences.timeflow = 0.0f;
}

void VrelApp::SetWorldRunning(bool running)
{
    // In the game the world's time flows, sounds and speech are heard and a minigame runs;
    // outside it all of them wait.
    if (m_gameTime)
    {
        st_TimeGroup& world = m_gameTime->GetTimeGroup("default");
        world.timeflow = running ? 1.0f : 0.0f;
        // The sequences keep the world's time (their channel exists once the title held them).
        m_gameTime->GetTimeGroup(cl_SequencePlayer::TIME_CHANNEL) = world;
    }
    if (m_sound)
    {
        // Muted sounds first and speech last; unmuted the other way round.
        const int first = running ? cl_Sound::CHANNEL_SPEECH : cl_Sound::CHANNEL_SOUNDS;
        const int second = running ? cl_Sound::CHANNEL_SOUNDS : cl_Sound::CHANNEL_SPEECH;
        for (const int channel : {first, second})
        {
            cl_SoundChannel* const sounds = m_sound->GetChannel(channel);
            if (sounds && running)
                sounds->Unmute();
            else if (sounds)
                sounds->Mute();
        }
    }
    if (m_minigames && m_minigames->GetCurrentMinigame())
    {
        if (running)
            m_minigames->GetCurrentMinigame()->OnResume();
        else
            m_minigames->GetCurrentMinigame()->OnPause();
    }
}

void VrelApp::EnterStartSplash()
{
    if (cl_IngameMenu* hud = Hud())
        hud->HidePointer();
    if (m_minigames)
        m_minigames->StartMinigame("startsplash", nullptr);
}

void VrelApp::EnterEndSplash()
{
    if (cl_IngameMenu* hud = Hud())
        hud->HidePointer();
    if (m_minigames)
        m_minigames->StartMinigame("endsplash", nullptr);
}

void VrelApp::LeaveSplash()
{
    if (cl_IngameMenu* hud = Hud())
        hud->ShowPointer();
    StopMinigame();
}

void VrelApp::EnterDifficulty()
{
    if (m_minigames)
        m_minigames->StartMinigame("easy", nullptr);
}

void VrelApp::StopMinigame()
{
    if (m_minigames)
        m_minigames->StopMinigame();
}

cl_CharacterAsset* VrelApp::FindPartyMember(const Ogre::String& id) const
{
    // Party portraits and inventory icons carry the ids of their assets.
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    return dynamic_cast<cl_CharacterAsset*>(pools->GetCharacterPool().Find(id));
}

cl_ItemAsset* VrelApp::FindInventoryItem(const Ogre::String& id) const
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    return dynamic_cast<cl_ItemAsset*>(pools->GetItemPool().Find(id));
}

bool VrelApp::IsHoverPickAllowed() const
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (game && game->GetDialogSystem()->IsActive())
        return false;
    if (minigames && minigames->GetCurrentMinigame())
        return false;
    if (scenes && (scenes->IsSceneChangePending() || scenes->IsAvatarSwitchPending()))
        return false;
    if (IsMainMenuShown())
        return false; // the menu covers the location
    Ogre::Camera* camera = m_viewport ? m_viewport->getCamera() : nullptr;
    return camera && camera->getName() == kLocationCameraName;
}

void VrelApp::HoverPick(float x, float y)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (!game)
        return;
    auto clearPartyMember = [game]() {
        if (game->GetHoveredPartyMember())
        {
            game->SetHoveredPartyMember(nullptr);
            game->UpdateHoverText();
        }
    };

    if (!IsHoverPickAllowed())
    {
        clearPartyMember();
        // Clearing refreshes the hover text and tells the listeners; a dialogue keeps its item.
        game->SetHoveredItem(nullptr);
        return;
    }

    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    const Ogre::String id = hud ? hud->GetHudObjectAt(x, y) : "";
    cl_CharacterAsset* member = FindPartyMember(id);
    if (member)
    {
        if (member != game->GetHoveredPartyMember())
        {
            game->SetHoveredPartyMember(member);
            game->UpdateHoverText();
        }
        game->SetHoveredItem(nullptr);
        return;
    }
    cl_ItemAsset* item = FindInventoryItem(id);
    if (!item && scenes && scenes->GetCurrentScene())
        item = scenes->GetCurrentScene()->PickItem(x, y);
    clearPartyMember();
    game->SetHoveredItem(item);
}

void VrelApp::SetCamera(Ogre::Camera* camera)
{
    if (!m_window || !camera)
        return;
    if (!Ogre::Pass::getDirtyHashList().empty() || !Ogre::Pass::getPassGraveyard().empty())
    {
        for (auto& entry : m_root->getSceneManagers())
        {
            Ogre::RenderQueue* queue = entry.second->getRenderQueue();
            for (auto& group : queue->_getQueueGroups())
            {
                if (group)
                    group->clear(false);
            }
        }
        Ogre::Pass::processPendingPassUpdates();
    }
    OgreLog("SetCamera");
    m_previousCamera = m_viewport ? m_viewport->getCamera() : nullptr;
    // A camera keeps a pointer to the last viewport it was shown in: a camera set up later without
    // the window (a location loaded behind the main menu) must not take that viewport's shape.
    if (m_previousCamera)
        m_previousCamera->_notifyViewport(nullptr);
    // The window keeps its one viewport and shows the camera in it: the location's compositors sit
    // in that viewport's chain, and a new viewport would drop them with every menu, movie or
    // full-screen minigame.
    bool kept = false;
    for (unsigned short i = m_window->getNumViewports(); i-- > 0;)
    {
        Ogre::Viewport* viewport = m_window->getViewport(i);
        if (viewport == m_viewport)
            kept = true;
        else
            m_window->removeViewport(viewport->getZOrder());
    }
    if (kept)
        m_viewport->setCamera(camera);
    else
        m_viewport = m_window->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    UpdateLocationVisibility();
}
