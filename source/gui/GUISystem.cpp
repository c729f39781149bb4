#include "gui/GUISystem.h"

#include "gui/IMinigameInput.h"
#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"

namespace
{
/** The pointer's place as fractions of the window; 0 for a window without size. */
void PointerFractions(const OIS::MouseState& state, float& x, float& y)
{
    x = state.width > 0 ? static_cast<float>(state.X.abs) / static_cast<float>(state.width) : 0.0f;
    y = state.height > 0 ? static_cast<float>(state.Y.abs) / static_cast<float>(state.height) : 0.0f;
}
}

cl_GUISystem::cl_GUISystem() : m_ingameMenu(new cl_IngameMenu), m_mainMenu(new cl_MainMenu) {}

cl_GUISystem::~cl_GUISystem()
{
    delete m_mainMenu;
    delete m_ingameMenu;
}

void cl_GUISystem::Init(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window, lua_State* lua)
{
    m_sceneManager = sceneManager;
    m_window = window;
    m_lua = lua;
}

bool cl_GUISystem::IsMainMenuShown() const
{
    return m_mainMenu && m_mainMenu->IsShown();
}

bool cl_GUISystem::MouseMoved(const OIS::MouseEvent& event)
{
    const OIS::MouseState& state = event.state;
    PointerFractions(state, m_pointerX, m_pointerY);
    m_pointerDeltaX = state.width > 0 ? static_cast<float>(state.X.rel) / static_cast<float>(state.width) : 0.0f;
    m_pointerDeltaY = state.height > 0 ? static_cast<float>(state.Y.rel) / static_cast<float>(state.height) : 0.0f;
    if (!IsMainMenuShown() && m_minigameInput)
        m_minigameInput->MinigameMouseMoved(m_pointerX, m_pointerY);
    return true;
}

bool cl_GUISystem::MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    float x = 0.0f;
    float y = 0.0f;
    PointerFractions(event.state, x, y);
    // A paused minigame behind the main menu gets no presses, as it gets no releases.
    if (!IsMainMenuShown() && m_minigameInput)
        m_minigameInput->MinigameMousePressed(x, y, static_cast<int>(button));
    return true;
}
