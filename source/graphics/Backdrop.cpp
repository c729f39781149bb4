/*
 * Lays a picture plane into the 3D scene, keeps the patches drawn over it and drives the camera
 * that looks at it. Setup makes the nodes, SetupCamera derives the plane's place and scale from
 * the exported camera, and Activate puts the patches into the scene. Target, zoom and rotation are
 * shared state: UpdateCamera turns them into a node placement and a projection, then refreshes the
 * patches. The pixel and world conversions read the plane node, so they give useful results only
 * after SetupCamera has placed it.
 */
#include "graphics/Backdrop.h"

#include "common/GameTime.h"
#include "common/ScriptSystem.h"
#include "graphics/LightPatch.h"
#include "graphics/Patch.h"
#include "graphics/TexturePane.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePlane.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const TIME_CHANNEL = "default";
// A patch drawn with depth checking and no queue of its own goes among the scene's objects.
constexpr int SCENE_QUEUE = 70;
// Ogre draws queue groups in rising order, so light patches come after those in the scene queue.
constexpr int LIGHT_QUEUE = 75;
} // namespace

cl_Backdrop::cl_Backdrop(float width, float height, const Ogre::String& name)
    : m_name(name), m_width(width), m_height(height)
{
}

cl_Backdrop::~cl_Backdrop()
{
    Release();
}

bool cl_Backdrop::Setup(Ogre::SceneNode* parent, Ogre::SceneManager* sceneManager, const Ogre::String& cameraName,
                        bool horizontal)
{
    // A repeated Setup first drops the old nodes, patches and clock registration. It also leaves
    // m_setUp false if the scene manager turns out to be null.
    Release();
    m_camera = nullptr;
    m_sceneManager = sceneManager;
    m_cameraName = cameraName;
    m_horizontal = horizontal;
    if (!sceneManager)
        return false;
    m_parentNode = parent ? parent : sceneManager->getRootSceneNode();
    m_rootNode = m_parentNode->createChildSceneNode();
    m_planeNode = m_parentNode->createChildSceneNode();
    // The root node starts detached, so nothing hung on it is drawn until Activate adds it. The
    // plane node stays attached, which lets the pixel conversions work while the backdrop is
    // inactive.
    m_parentNode->removeChild(m_rootNode);
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, TIME_CHANNEL, 0);
    m_setUp = true;
    return true;
}

void cl_Backdrop::Release()
{
    // This makes a second call harmless, such as the destructor's after an explicit Release.
    if (!m_setUp)
        return;
    // The patches go first, while the nodes and the scene manager they were built with still
    // exist.
    m_patches.clear();
    // The root hangs on its parent only while active, so it is detached only then. No
    // "OnDeactivate" script runs on this path.
    if (m_active)
        m_parentNode->removeChild(m_rootNode);
    m_active = false;
    m_sceneManager->destroySceneNode(m_rootNode);
    m_sceneManager->destroySceneNode(m_planeNode);
    m_rootNode = m_planeNode = nullptr;
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    m_setUp = false;
}

void cl_Backdrop::SetupCamera(const st_BackdropCamera& record, Ogre::Camera* camera)
{
    m_record = record;
    m_hasCamera = true;
    m_camera = camera;
    m_cameraNode = camera ? camera->getParentSceneNode() : nullptr;
    if (camera)
    {
        // The height test avoids a division by zero, and the cast keeps the ratio from being cut
        // to a whole number.
        if (const Ogre::Viewport* viewport = camera->getViewport(); viewport && viewport->getActualHeight() > 0)
            camera->setAspectRatio(static_cast<float>(viewport->getActualWidth()) / viewport->getActualHeight());
        camera->setNearClipDistance(m_nearClip);
        camera->setFarClipDistance(m_farClip);
    }

    m_baseCameraPosition = record.position;
    // The plane is pushed out to ten times the exported target distance along the same line. With
    // the camera at (0, 0, 0) and the target at (0, 0, -100), the plane's middle is at (0, 0,
    // -1000) and dist is 1000.
    m_baseTarget = record.position + (record.target - record.position) * 10.0f;
    const float dist = (m_baseTarget - m_baseCameraPosition).length();
    const float width = m_width > 0 ? m_width : 1.0f;
    if (m_horizontal)
    {
        m_fieldOfView = record.fov;
        // World units per picture pixel: the width seen at distance dist, divided by the picture
        // width. For 90 degrees, dist 1000 and a picture 1000 wide this is 2 * 1 * 1000 / 1000 =
        // 2.
        m_planeScale = 2.0f * std::tan(m_fieldOfView / 2.0f) * dist / width;
    }
    else
    {
        // The exported angle is the vertical one of a 4:3 picture; the plane grows towards its edges.
        m_fieldOfView = 2.0f * std::atan(std::tan(record.fov / 2.0f) / 0.75f);
        // The same units-per-pixel formula as in the horizontal case, with the converted angle: an
        // exported 60 degrees becomes about 75.2 degrees across.
        const float s = 2.0f * std::tan(m_fieldOfView / 2.0f) * dist / width;
        // The enlargement depends on the exported angle. For 60 degrees, 1 / cos(30) is about
        // 1.155, so the factor is 0.155 * 0.6 + 1, about 1.093.
        m_planeScale = ((1.0f / std::cos(record.fov / 2.0f) - 1.0f) * 0.6f + 1.0f) * s;
    }

    if (m_planeNode)
    {
        m_planeNode->setPosition(m_baseTarget);
        m_planeNode->setScale(m_planeScale, m_planeScale, m_planeScale);
        m_planeNode->setOrientation(record.planeOrientation);
    }
    m_planeXAxis = record.planeOrientation * Ogre::Vector3::UNIT_X;
    m_planeYAxis = record.planeOrientation * Ogre::Vector3::UNIT_Y;
    // The steered values start at the base ones. The base target stays as it is afterwards, since
    // the lens shift is measured from it.
    m_target = m_baseTarget;
    m_cameraPosition = m_baseCameraPosition;
    m_cameraOrientation = record.cameraOrientation;
    // Has an effect only if the backdrop is already active; otherwise Activate makes the first
    // update.
    UpdateCamera();
}

// Only stores the distances; the camera gets them at the next SetupCamera or Activate.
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
    if (m_active)
        return;
    // Set before the script and the update below, because UpdateCamera returns at once while this
    // is false.
    m_active = true;
    if (m_rootNode)
        m_parentNode->addChild(m_rootNode);
    if (m_camera)
    {
        m_camera->setNearClipDistance(m_nearClip);
        m_camera->setFarClipDistance(m_farClip);
    }
    // Runs before the camera update, so a target or rotation set by the script is already in the
    // first view.
    RunScript("OnActivate");
    UpdateCamera();
}

void cl_Backdrop::Deactivate()
{
    if (!m_active)
        return;
    if (m_rootNode)
        m_parentNode->removeChild(m_rootNode);
    // Cleared before the script runs, so a zoom or turn made by "OnDeactivate" is stored but no
    // longer moves the camera.
    m_active = false;
    RunScript("OnDeactivate");
}

void cl_Backdrop::RunScript(const Ogre::String& event) const
{
    const auto found = m_scripts.find(event);
    if (found == m_scripts.end() || found->second.empty())
        return;
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString(found->second);
}

// Called by the game clock from Setup until Release. There is no test of m_active, so patches get
// their ticks while hidden too.
void cl_Backdrop::Update(float dt)
{
    for (const std::unique_ptr<cl_Patch>& patch : m_patches)
        patch->Update(dt);
}

// -------------------------------------------------------------------------------------------------
// The location camera

void cl_Backdrop::UpdateCamera()
{
    if (!m_setUp || !m_active || !m_camera)
        return;
    PlaceCamera();
    UpdateLensShift();
    ApplyProjection();
    // The roll is relative to the node's present orientation. PlaceCamera has just set that
    // afresh, so the rotation does not add up from one update to the next.
    if (Ogre::SceneNode* node = OwnCameraNode())
        node->roll(Ogre::Radian(m_rotation));
    for (const std::unique_ptr<cl_Patch>& patch : m_patches)
        patch->Refresh();
    RunScript("OnUpdate");
}

Ogre::SceneNode* cl_Backdrop::OwnCameraNode() const
{
    // The location camera hangs on a node of its own, which carries its placement. While "AttachTo"
    // has hung it on another node, that node is the scene's and is not moved.
    Ogre::SceneNode* node = m_camera->getParentSceneNode();
    // If the camera hung on no node at SetupCamera, whatever node carries it now counts as its
    // own.
    return node && (!m_cameraNode || node == m_cameraNode) ? node : nullptr;
}

void cl_Backdrop::PlaceCamera()
{
    Ogre::SceneNode* node = OwnCameraNode();
    if (!node)
        return;
    const Ogre::Vector3 a = m_cameraOrientation * Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 b = m_cameraOrientation * Ogre::Vector3::UNIT_Y;
    const Ogre::Vector3 z = m_cameraOrientation * Ogre::Vector3::UNIT_Z;
    node->_setDerivedPosition(m_cameraPosition);
    // Builds the node's axes from the exported ones: X stays, Y is the old -Z and Z is the old Y.
    // An Ogre camera looks along its node's -Z, so an identity orientation looks along world -Y.
    // m_target plays no part here: panning is done by the lens shift, not by turning the camera.
    node->_setDerivedOrientation(Ogre::Quaternion(a, -z, b));
}

void cl_Backdrop::UpdateLensShift()
{
    const Ogre::Vector3 normal = m_record.planeOrientation * Ogre::Vector3::UNIT_Z;
    const Ogre::Plane plane(normal, m_baseTarget);
    const Ogre::Vector3 direction = m_target - m_cameraPosition;
    const std::pair<bool, Ogre::Real> hit = Ogre::Ray(m_cameraPosition, direction).intersects(plane);
    // The hit distance counts in lengths of direction, which is not normalised, so the product is
    // right as it stands. A line of sight that misses the plane falls back to the base target,
    // which means no shift.
    const Ogre::Vector3 point = hit.first ? m_cameraPosition + direction * hit.second : m_baseTarget;
    const Ogre::Vector3 offset = point - m_baseTarget;
    const float m = (m_baseTarget - m_cameraPosition).length();
    // The offset on the plane divided by the camera's distance. A hit 100 units along the plane's
    // X axis at distance 1000 gives -0.1; the same offset along Y gives +0.1.
    m_lensShiftX = m > 0 ? -m_planeXAxis.dotProduct(offset) / m : 0.0f;
    m_lensShiftY = m > 0 ? m_planeYAxis.dotProduct(offset) / m : 0.0f;
}

void cl_Backdrop::ApplyProjection()
{
    // The custom matrix must be off before the projection is read below. Otherwise the previous
    // shift and zoom would come back and be multiplied in again.
    m_camera->setCustomProjectionMatrix(false);
    Ogre::Matrix4 shift = Ogre::Matrix4::IDENTITY;
    // Placed in the depth column, the shift moves a point sideways in proportion to its depth,
    // which amounts to a fixed angle.
    shift[0][2] = m_lensShiftX;
    shift[1][2] = m_lensShiftY;
    Ogre::Matrix4 zoom = Ogre::Matrix4::IDENTITY;
    // A zoom of 2 scales the view by 0.5, so twice as much is seen in each direction. Zero counts
    // as 1.
    const float scale = m_zoom != 0 ? 1.0f / m_zoom : 1.0f;
    zoom[0][0] = scale;
    zoom[1][1] = scale;
    // The rightmost matrix acts first: a view point is scaled by the zoom, then shifted, then
    // projected. The shift itself is therefore not scaled.
    m_camera->setCustomProjectionMatrix(true, m_camera->getProjectionMatrix() * shift * zoom);
}

void cl_Backdrop::SetZoom(float zoom)
{
    m_zoom = zoom;
    UpdateCamera();
}

void cl_Backdrop::RotateView(float yaw, float pitch)
{
    // Only the target swings around the camera, at an unchanged distance. Both angles are in
    // radians and add to any earlier turn.
    Ogre::Vector3 d = m_target - m_cameraPosition;
    d = Ogre::Quaternion(Ogre::Radian(yaw), m_planeYAxis) * d;
    d = Ogre::Quaternion(Ogre::Radian(pitch), m_planeXAxis) * d;
    m_target = m_cameraPosition + d;
    UpdateCamera();
}

// -------------------------------------------------------------------------------------------------
// The plane

Ogre::Vector3 cl_Backdrop::RayToPlane(const Ogre::Ray& ray) const
{
    if (!m_planeNode)
        return ray.getOrigin();
    const Ogre::Plane plane(m_planeNode->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z,
                            m_planeNode->_getDerivedPosition());
    const std::pair<bool, Ogre::Real> hit = ray.intersects(plane);
    // Without a hit, which includes a plane behind the ray, the distance 0 yields the ray's
    // origin.
    return ray.getPoint(hit.first ? hit.second : 0.0f);
}

Ogre::Vector2 cl_Backdrop::WorldToPixel(const Ogre::Vector3& point) const
{
    if (!m_planeNode)
        return Ogre::Vector2::ZERO;
    // Undoes the node's position, orientation and scale in turn, which leaves plane units equal to
    // pixels. On a 1000 x 500 picture the plane's middle gives pixel (500, 250), and the local
    // point (100, 0) gives (400, 250), as the axes run opposite to the pixels.
    const Ogre::Vector3 v = (m_planeNode->_getDerivedOrientation().Inverse() *
                             (point - m_planeNode->_getDerivedPosition())) /
                            m_planeNode->_getDerivedScale();
    return Ogre::Vector2(m_width * 0.5f - v.x, m_height * 0.5f - v.y);
}

Ogre::Vector3 cl_Backdrop::PixelToWorld(float x, float y) const
{
    if (!m_planeNode)
        return Ogre::Vector3::ZERO;
    const Ogre::Vector3 v(-(x - m_width * 0.5f), -(y - m_height * 0.5f), 0.0f);
    // Scaling after the rotation matches WorldToPixel as long as the scale is the same on all
    // axes, as SetupCamera sets it.
    return m_planeNode->_getDerivedPosition() +
           m_planeNode->_getDerivedScale() * (m_planeNode->_getDerivedOrientation() * v);
}

Ogre::Matrix4 cl_Backdrop::GetPixelToWorldMatrix() const
{
    if (!m_planeNode)
        return Ogre::Matrix4::IDENTITY;
    // Pixels run against the plane's axes from the picture's middle (PixelToWorld).
    const Ogre::Matrix4 pixels(-1.0f, 0.0f, 0.0f, m_width * 0.5f, 0.0f, -1.0f, 0.0f, m_height * 0.5f, 0.0f, 0.0f, 1.0f,
                               0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    return m_planeNode->_getFullTransform() * pixels;
}

// -------------------------------------------------------------------------------------------------
// Patches made by code

cl_Patch* cl_Backdrop::AddPatch(const Ogre::String& material, float cameraDistance, int renderQueue, int priority,
                                float x, float y, float textureX, float textureY, float width, float height)
{
    m_patches.push_back(std::make_unique<cl_Patch>(this, width, height));
    // The backdrop owns the patch; the returned pointer is good until RemovePatch, Release or a
    // new Setup.
    cl_Patch* patch = m_patches.back().get();
    patch->SetMaterial(Ogre::MaterialManager::getSingleton().getByName(material));
    patch->UpdateMaterial();
    patch->SetPosition(x, y);
    patch->SetTransparent(true);
    patch->Refresh();
    cl_TexturePane* pane = patch->GetPane();
    // A distance above -1 makes a patch that scene objects can cover. With -1 or less it is a flat
    // overlay without depth checking.
    if (cameraDistance > -1)
    {
        patch->SetDepthWrite(false);
        patch->SetDepthCheck(true);
        // Queue 0 means "none given" here and becomes 70; in the overlay branch below, 0 is used
        // as it is.
        pane->SetQueueGroup(renderQueue ? renderQueue : SCENE_QUEUE);
        patch->SetCameraDistance(cameraDistance);
        patch->SetRelativeToPlane(false);
    }
    else
    {
        patch->SetDepthWrite(false);
        patch->SetDepthCheck(false);
        pane->SetQueueGroup(renderQueue);
    }
    pane->SetQueuePriority(static_cast<Ogre::ushort>(priority));
    patch->UpdateMaterial();
    patch->Refresh();
    patch->SetTextureRect(textureX, textureY, width, height);
    return patch;
}

bool cl_Backdrop::RemovePatch(cl_Patch* patch)
{
    // Only addresses are compared, so a pointer that is not in the list is not followed.
    const auto found = std::find_if(m_patches.begin(), m_patches.end(),
                                    [patch](const std::unique_ptr<cl_Patch>& own) { return own.get() == patch; });
    if (!patch || found == m_patches.end())
        return false;
    m_patches.erase(found);
    return true;
}

cl_LightPatch* cl_Backdrop::AddLightPatch(const Ogre::String& material, float x, float y, float textureX,
                                          float textureY, float width, float height)
{
    auto owned = std::make_unique<cl_LightPatch>(this, width, height);
    // The list holds base class pointers, so the light patch's own type is kept here for SetColour
    // and the return value.
    cl_LightPatch* patch = owned.get();
    m_patches.push_back(std::move(owned));
    patch->SetMaterial(Ogre::MaterialManager::getSingleton().getByName(material));
    patch->SetPosition(x, y);
    patch->SetDepthWrite(false);
    // With checking on and writing off, nearer objects hide the light, while the light itself
    // hides nothing drawn later.
    patch->SetDepthCheck(true);
    patch->GetPane()->SetQueuePriority(0);
    patch->GetPane()->SetQueueGroup(LIGHT_QUEUE);
    patch->SetColour(Ogre::ColourValue::White);
    patch->Refresh();
    patch->SetTextureRect(textureX, textureY, width, height);
    return patch;
}
