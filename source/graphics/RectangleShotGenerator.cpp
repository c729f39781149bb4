/*
 * Casts a ray from the backdrop's camera position through the tracked point onto the backdrop
 * plane, then divides the hit's offset from the plane node by the zoom to get the shot's target.
 */
#include "graphics/RectangleShotGenerator.h"

#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <OgreRay.h>
#include <OgreSceneNode.h>

cl_RectangleShotGenerator::cl_RectangleShotGenerator(pugi::xml_node element) : cl_TrackingShotGenerator(element)
{
    m_targetKind = "focusNode";
    m_zoom = XmlAttributeFloat(element, "zoom", m_zoom);
}

st_Shot cl_RectangleShotGenerator::ComputeShot()
{
    const Ogre::Vector3 point = GetTrackedPoint();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    cl_Backdrop* backdrop = scene ? scene->GetBackdrop() : nullptr;
    if (!backdrop || !backdrop->GetPlaneNode())
        return st_Shot();
    const Ogre::Vector3 eye = backdrop->GetCameraPosition();
    const Ogre::Vector3 hit = backdrop->RayToPlane(Ogre::Ray(eye, (point - eye).normalisedCopy()));
    const Ogre::Vector3 centre = backdrop->GetPlaneNode()->_getDerivedPosition();
    st_Shot shot;
    // With zoom 2, a hit 4 units from the centre gives a target 2 units from it. Zoom 0 takes the
    // hit itself, which avoids a division by zero.
    shot.target = m_zoom != 0.0f ? centre + (hit - centre) / m_zoom : hit;
    shot.zoom = m_zoom;
    return shot;
}
