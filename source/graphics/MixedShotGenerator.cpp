/*
 * Blends two camera shots by projecting the tracked point onto the line between two scene helpers.
 * The constructor stores only names; nodes and shots are looked up anew on each ComputeShot call,
 * so moving helpers are followed.
 */
#include "graphics/MixedShotGenerator.h"

#include "common/XmlHelpers.h"
#include "graphics/Camera.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

cl_MixedShotGenerator::cl_MixedShotGenerator(pugi::xml_node element)
    : cl_TrackingShotGenerator(element),
      m_helper0(XmlAttribute(element, "helper0")),
      m_helper1(XmlAttribute(element, "helper1")),
      m_shot0(XmlAttribute(element, "shot0")),
      m_shot1(XmlAttribute(element, "shot1"))
{
}

st_Shot cl_MixedShotGenerator::ComputeShot()
{
    const Ogre::Vector3 point = GetTrackedPoint();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    Ogre::SceneNode* first = scene ? scene->GetSceneNode(m_helper0) : nullptr;
    Ogre::SceneNode* second = scene ? scene->GetSceneNode(m_helper1) : nullptr;
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    // A missing scene, helper or camera yields a default-constructed shot.
    if (!first || !second || !camera)
        return st_Shot();
    const Ogre::Vector3 a = first->_getDerivedPosition();
    const Ogre::Vector3 axis = second->_getDerivedPosition() - a;
    // The dot product divided by the squared length gives the share of the way. With helpers at x
    // = 0 and x = 10, a point at x = 4 gives 40 / 100 = 0.4, and x = 15 is clamped to 1.
    const float length = axis.length();
    // Two helpers on one spot: the first shot.
    const float factor = length > 0.0f ? Ogre::Math::Clamp(axis.dotProduct(point - a) / (length * length), 0.0f, 1.0f)
                                       : 0.0f;
    return cl_Camera::InterpolateShot(camera->GetShot(m_shot0), camera->GetShot(m_shot1), factor);
}
