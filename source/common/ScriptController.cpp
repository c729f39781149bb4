#include "common/ScriptController.h"

#include "common/GameTime.h"
#include "common/ScriptSystem.h"

cl_ScriptController::cl_ScriptController(const Ogre::String& script) : m_script(script)
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
}

cl_ScriptController::~cl_ScriptController()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

void cl_ScriptController::Update(float)
{
    // The script may unload the scene and so delete this controller while it
    // runs: it runs from a copy, and nothing of the controller is touched after.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        const Ogre::String script = m_script;
        scripts->ExecuteString(script);
    }
}
