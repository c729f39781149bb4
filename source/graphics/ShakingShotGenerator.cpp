/*
 * Fetches the source shot anew on each request and moves only its target, by the current readings
 * of the named value sources. No displacement is stored, so one call's shake does not build on the
 * last one.
 */
#include "graphics/ShakingShotGenerator.h"

#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/Camera.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

cl_ShakingShotGenerator::cl_ShakingShotGenerator(pugi::xml_node element, bool planar)
    : m_planar(planar),
      m_sourceShot(XmlAttribute(element, "srcshot")),
      m_x(XmlAttribute(element, "xshakesrc")),
      m_y(XmlAttribute(element, "yshakesrc")),
      m_z(planar ? "" : XmlAttribute(element, "zshakesrc"))
{
}

st_Shot cl_ShakingShotGenerator::ComputeShot()
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    // Without a camera there is no source to shake, so the default shot is returned.
    if (!camera)
        return st_Shot();
    st_Shot shot = camera->GetShot(m_sourceShot);
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    const float x = values ? values->GetValue(m_x) : 0.0f;
    const float y = values ? values->GetValue(m_y) : 0.0f;
    if (m_planar)
    {
        cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
        // A planar shake without a scene or backdrop returns the source shot unshaken.
        if (cl_Backdrop* backdrop = scene ? scene->GetBackdrop() : nullptr)
        {
            // A target at pixel (100, 50) with readings 3 and -2 becomes the world point of pixel
            // (103, 48).
            const Ogre::Vector2 pixel = backdrop->WorldToPixel(shot.target);
            shot.target = backdrop->PixelToWorld(pixel.x + x, pixel.y + y);
        }
        return shot;
    }
    const float z = values ? values->GetValue(m_z) : 0.0f;
    shot.target += Ogre::Vector3(x, y, z);
    return shot;
}
