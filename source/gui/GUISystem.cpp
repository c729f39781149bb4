#include "gui/GUISystem.h"

#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"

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
