#include "graphics/Backdrop.h"

#include "common/ScriptSystem.h"

cl_Backdrop::cl_Backdrop(int width, int height, const Ogre::String& name)
    : m_name(name), m_width(width), m_height(height)
{
}

void cl_Backdrop::Setup(Ogre::SceneNode* root, Ogre::SceneManager* sceneManager, const Ogre::String& cameraName,
                        bool horizontal)
{
    m_cameraName = cameraName;
    m_horizontal = horizontal;
}

void cl_Backdrop::SetupCamera(const st_CameraRecord& record, Ogre::Camera* camera)
{
    m_camera = record;
    m_hasCamera = true;
}

void cl_Backdrop::SetClipDistances(float nearDistance, float farDistance)
{
    m_nearClip = nearDistance;
    m_farClip = farDistance;
}

void cl_Backdrop::SetScript(const Ogre::String& event, const Ogre::String& code)
{
    m_scripts[event] = code;
}

Ogre::String cl_Backdrop::GetScript(const Ogre::String& event) const
{
    const auto found = m_scripts.find(event);
    return found == m_scripts.end() ? Ogre::String() : found->second;
}

void cl_Backdrop::Activate()
{
    m_active = true;
    RunScript("OnActivate");
}

void cl_Backdrop::Deactivate()
{
    m_active = false;
    RunScript("OnDeactivate");
}

void cl_Backdrop::RunScript(const Ogre::String& event) const
{
    const Ogre::String code = GetScript(event);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr(); scripts && !code.empty())
        scripts->ExecuteString(code);
}
