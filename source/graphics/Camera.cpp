#include "graphics/Camera.h"

#include <OgreCamera.h>
#include <OgreStringConverter.h>

namespace
{
// Wider than 4:3 counts as a wide screen; its shots carry the suffix "_w".
constexpr float WIDESCREEN_ASPECT = 1.3333334f;
} // namespace

void cl_Camera::AddShot(const Ogre::String& id, const Ogre::Vector3& target, float zoom, float rotation,
                        const Ogre::String& backdrop)
{
    st_Shot& shot = m_shots[id];
    shot.target = target;
    shot.zoom = zoom;
    shot.rotation = rotation;
    shot.backdrop = backdrop;
}

bool cl_Camera::HasShot(const Ogre::String& id) const
{
    return (m_widescreen && m_shots.count(id + "_w")) || m_shots.count(id);
}

void cl_Camera::ActivateShot(const Ogre::String& id)
{
    m_currentGeneratorId.clear();
    m_dynamic = false;
    m_currentShotId = id;
    const auto wide = m_widescreen ? m_shots.find(id + "_w") : m_shots.end();
    const auto found = wide != m_shots.end() ? wide : m_shots.find(id);
    if (found != m_shots.end())
        m_currentShot = found->second;
}

void cl_Camera::SelectStartShot(const Ogre::String& backdrop)
{
    const Ogre::String suffix = backdrop == "default" ? "" : "_" + backdrop;
    for (const char* start : {"avatar", "default"})
    {
        if (HasShot(start + suffix))
        {
            ActivateShot(start + suffix);
            return;
        }
    }
    for (const auto& entry : m_shots)
    {
        const bool wide = Ogre::StringUtil::endsWith(entry.first, "_w", false);
        if (entry.second.backdrop == backdrop && wide == m_widescreen)
        {
            ActivateShot(entry.first);
            return;
        }
    }
}

void cl_Camera::SetupForScene(Ogre::Camera* camera, const Ogre::String& activeBackdrop)
{
    m_camera = camera;
    if (camera && camera->getAspectRatio() > WIDESCREEN_ASPECT)
        m_widescreen = true;
    if (!m_pendingShotId.empty())
    {
        ActivateShot(m_pendingShotId);
        m_pendingShotId.clear();
    }
    else
        SelectStartShot(activeBackdrop);
    m_dynamic = true;
}

void cl_Camera::Reset()
{
    m_currentShotId.clear();
    m_dynamic = false;
    m_shots.clear();
}
