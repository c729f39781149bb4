/*
 * Builds a light shaft from XML as one scene node that carries both a camera and a set of
 * billboards, so the two always point the same way. Loading runs in a fixed order: the camera and
 * its clip distances first, then the node, then the billboards, which are sized from the camera's
 * frustum, and last the depth texture, which the camera renders and a listener prepares. Unload
 * takes all this apart again and also serves the destructor.
 */
#include "graphics/effects/LightShaft.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"
#include "graphics/effects/LightDepthMapRttListener.h"
#include "graphics/effects/ShaderConstants.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

namespace
{
const char* const CAMERA_NAME = "LightCamera";
const char* const BILLBOARDS_NAME = "LightBillboardSet";
const char* const DEPTH_TEXTURE = "LightDepthMap";
const char* const SHAFT_MATERIAL = "LightShafts";
constexpr int DEPTH_SIZE = 256;

void SetTextureOfUnit(Ogre::Pass* pass, unsigned short unit, const Ogre::String& texture)
{
    // A missing pass, or a material with too few texture units, is left alone.
    if (pass && pass->getNumTextureUnitStates() > unit)
        pass->getTextureUnitState(unit)->setTextureName(texture, Ogre::TEX_TYPE_2D);
}

float FloatAttribute(pugi::xml_node element, const char* name, float fallback)
{
    float value = fallback;
    const pugi::xml_attribute attribute = element.attribute(name);
    // Text that does not parse counts like a missing attribute, whatever the parser left in the
    // value.
    if (attribute && !Ogre::StringConverter::parse(attribute.value(), value))
        value = fallback;
    return value;
}
} // namespace

Ogre::Pass* cl_LightShaft::GetShaftPass()
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(SHAFT_MATERIAL, Ogre::RGN_AUTODETECT);
    if (!material)
        return nullptr;
    material->load();
    return FirstPass(material);
}

cl_LightShaft::cl_LightShaft(Ogre::String kind, Ogre::String id) : cl_BaseEffect(std::move(kind), std::move(id))
{
}

cl_LightShaft::~cl_LightShaft()
{
    Unload();
}

void cl_LightShaft::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    if (!sceneManager || !CanRenderToTexture(GetId()))
        return;
    // The names are fixed, and Ogre throws for a second object of the same name.
    if (sceneManager->hasCamera(CAMERA_NAME) || sceneManager->hasBillboardSet(BILLBOARDS_NAME) ||
        Ogre::TextureManager::getSingleton().resourceExists(DEPTH_TEXTURE, "General"))
    {
        LOG_E("Light shaft '%s' is refused: the scene has a light shaft already.", GetId().c_str());
        return;
    }
    // Set only after the checks above: Unload does nothing without a scene manager, so a refused
    // shaft leaves the objects of the existing one alone.
    m_sceneManager = sceneManager;
    const pugi::xml_node parentElement = element.child("parent");
    Ogre::String parentName = parentElement ? XmlText(parentElement) : "_game";
    Ogre::SceneNode* parent = FindEffectParent(sceneManager, parentName);
    if (!parent)
        parent = sceneManager->getRootSceneNode();

    m_camera = sceneManager->createCamera(CAMERA_NAME);
    m_camera->setProjectionType(Ogre::PT_PERSPECTIVE);
    // The camera must exist by now, because SetClipDistances passes the far distance on only to a
    // camera that is there, and CreateBillboards later measures its frustum.
    SetClipDistances(FloatAttribute(element, "near", 10.0f), FloatAttribute(element, "far", 400.0f));
    m_camera->setAspectRatio(1.0f);
    m_camera->setFOVy(Ogre::Degree(FloatAttribute(element, "angle", 17.5f)));

    m_lightNode = parent->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    // An Ogre camera looks along its local -Z; pitching the node by -90 degrees turns that to the
    // parent's -Y, which is down for an unrotated parent.
    m_lightNode->pitch(Ogre::Degree(-90.0f), Ogre::Node::TS_LOCAL);
    m_lightNode->attachObject(m_camera);

    m_billboards = sceneManager->createBillboardSet(BILLBOARDS_NAME, 1);
    m_billboards->setAutoextend(true);
    // Ogre throws when the material is unknown. Loading goes on after the log entry, and
    // GetShaftPass returns null from then on.
    try
    {
        m_billboards->setMaterialName(SHAFT_MATERIAL, Ogre::RGN_AUTODETECT);
    }
    catch (const Ogre::Exception&)
    {
        LOG_E("Light shaft '%s': the material '%s' is missing.", GetId().c_str(), SHAFT_MATERIAL);
    }
    m_billboards->setRenderQueueGroup(99);
    m_billboards->setCastShadows(false);
    // Slices across the light, so that together they fill its cone.
    m_billboards->setBillboardType(Ogre::BBT_PERPENDICULAR_COMMON);
    // The common direction is in the node's space, so the slices stand at right angles to the
    // camera's line of sight.
    m_billboards->setCommonDirection(Ogre::Vector3::UNIT_Z);
    m_billboards->setCommonUpVector(Ogre::Vector3::UNIT_Y);
    m_lightNode->attachObject(m_billboards);

    const pugi::xml_attribute count = element.attribute("billboardcount");
    // Without the attribute there are 60 slices; text that is no number reads as 0, which creates
    // none.
    CreateBillboards(count ? static_cast<int>(std::strtol(count.value(), nullptr, 10)) : 60);
    CreateDepthTexture();

    const pugi::xml_node texture = element.child("texture");
    SetTextureOfUnit(GetShaftPass(), 1, texture ? XmlText(texture) : "lightshaft.png");
}

// The near distance places the first slice and goes to the shader, while the camera itself clips
// at 1, so objects between the light and the first slice are still rendered into the depth
// texture. Slices already created keep their places, as only CreateBillboards lays them out.
void cl_LightShaft::SetClipDistances(float nearDistance, float farDistance)
{
    m_near = nearDistance;
    m_far = farDistance;
    if (m_camera)
    {
        m_camera->setNearClipDistance(1.0f);
        m_camera->setFarClipDistance(farDistance);
    }
    const Ogre::GpuProgramParametersSharedPtr parameters = FragmentParameters(GetShaftPass());
    SetShaderConstant(parameters, "uLightFarClipDistance", farDistance);
    SetShaderConstant(parameters, "uLightNearClipDistance", nearDistance);
}

// Spreads the slices evenly from near towards far, each larger than the one before. With near 10,
// far 400 and 60 slices the spacing is 390 / 60 = 6.5, so they lie from z = -10 to z = -393.5; the
// far distance itself gets none.
void cl_LightShaft::CreateBillboards(int count)
{
    if (count <= 0)
        return;
    // The node was only just created and turned, so its derived transform must be brought up to
    // date before the camera's world corners are read.
    m_lightNode->_update(true, true);
    const Ogre::Vector3* corners = m_camera->getWorldSpaceCorners();
    // Ogre lists the near plane's corners as 0 to 3 and the far plane's as 4 to 7, so these edges
    // measure the frustum at the far distance.
    const float width = corners[4].distance(corners[5]);
    const float height = corners[5].distance(corners[6]);
    const float spacing = (m_far - m_near) / count;
    // A frustum widens in proportion to distance: a far width of 123 at 400 gives about 3.1 at 10.
    // The same start serves for the height because the aspect ratio is 1.
    const float start = width * m_near / m_far;
    const float widthStep = (width - start) / count;
    const float heightStep = (height - start) / count;
    for (int i = 0; i < count; ++i)
    {
        Ogre::Billboard* billboard =
            m_billboards->createBillboard(Ogre::Vector3(0.0f, 0.0f, -m_near - i * spacing), Ogre::ColourValue::White);
        billboard->setDimensions(start + i * widthStep, start + i * heightStep);
    }
}

void cl_LightShaft::CreateDepthTexture()
{
    m_depthTexture = Ogre::TextureManager::getSingleton().createManual(
        DEPTH_TEXTURE, "General", Ogre::TEX_TYPE_2D, DEPTH_SIZE, DEPTH_SIZE, 0, Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* target = m_depthTexture->getBuffer()->getRenderTarget();
    Ogre::Viewport* viewport = target->addViewport(m_camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour(Ogre::ColourValue::White);
    viewport->setOverlaysEnabled(false);
    viewport->setSkiesEnabled(false);
    viewport->setShadowsEnabled(false);
    // This scheme makes Ogre pick the techniques that the listener looks up or creates, so both
    // must use the same name.
    viewport->setMaterialScheme("LSD");
    // The render target keeps only a raw pointer; the listener must outlive its registration
    // there.
    m_listener = std::make_unique<LightDepthMapRttListener>(m_sceneManager, this);
    target->addListener(m_listener.get());
    SetTextureOfUnit(GetShaftPass(), 0, DEPTH_TEXTURE);
}

// An inactive target is skipped by Ogre's automatic updates, so a shaft that is off costs no depth
// render and its listener is not called.
void cl_LightShaft::OnActiveChanged(bool on)
{
    if (m_depthTexture)
        m_depthTexture->getBuffer()->getRenderTarget()->setActive(on);
    if (m_billboards)
        m_billboards->setVisible(on);
}

// The node lets go of the camera and the billboards before they are destroyed, and the target
// drops its listener before the listener is freed. Clearing the pointers at the end makes a second
// call return at once, as when the destructor follows an explicit Unload.
void cl_LightShaft::Unload()
{
    if (!m_sceneManager)
        return;
    if (m_lightNode)
    {
        m_lightNode->detachAllObjects();
        m_sceneManager->destroySceneNode(m_lightNode);
    }
    if (m_camera)
        m_sceneManager->destroyCamera(m_camera);
    if (m_billboards)
        m_sceneManager->destroyBillboardSet(m_billboards);
    if (m_depthTexture)
    {
        Ogre::RenderTarget* target = m_depthTexture->getBuffer()->getRenderTarget();
        target->removeAllViewports();
        target->removeAllListeners();
        Ogre::TextureManager::getSingleton().remove(m_depthTexture);
    }
    m_depthTexture.reset();
    m_listener.reset();
    m_camera = nullptr;
    m_billboards = nullptr;
    m_lightNode = nullptr;
    m_sceneManager = nullptr;
}
