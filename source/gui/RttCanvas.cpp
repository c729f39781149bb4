#include "gui/RttCanvas.h"

#include "common/Logger.h"
#include "common/MathHelpers.h"
#include "gui/VrelTextAreaOverlayElement.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <cstdio>
#include <set>

namespace
{
const char* const kCameraName = "RTTCamera";
const char* const kBackPanelName = "_Back";
const char* const kTextElementName = "_pups";
const char* const kHolderName = "_RttCanvas";
const char* const kHolderRootName = "_RttCanvas/Root";

/** The numbers of the canvases that exist; each takes the lowest free one. */
std::set<int>& NumbersInUse()
{
    static std::set<int> numbers;
    return numbers;
}

/**
 * The part of the texture an image item shows: the whole, or the crop of its one parameter
 * "uv_coords", read as the panel reads it; false for any other parameter (or a crop not of four
 * numbers), which only the panel itself can apply.
 */
bool CropOf(const st_RttDrawItem& item, float crop[4])
{
    crop[0] = crop[1] = 0.0f;
    crop[2] = crop[3] = 1.0f;
    if (item.parameters.empty())
        return true;
    if (item.parameters.size() != 1 || item.parameters.begin()->first != "uv_coords")
        return false;
    const std::vector<Ogre::String> numbers = Ogre::StringUtil::split(item.parameters.begin()->second);
    if (numbers.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        crop[i] = Ogre::StringConverter::parseReal(numbers[size_t(i)]);
    return true;
}

void ApplyParameters(Ogre::OverlayElement* element, const std::map<Ogre::String, Ogre::String>& parameters)
{
    for (const auto& parameter : parameters)
        element->setParameter(parameter.first, parameter.second);
}
} // namespace

st_RttDrawItem st_RttDrawItem::WholeImage(const Ogre::String& material)
{
    st_RttDrawItem item;
    item.text = material;
    item.isImage = true;
    item.width = 1.0f;
    item.height = 1.0f;
    return item;
}

cl_RttCanvas::cl_RttCanvas()
{
    std::set<int>& numbers = NumbersInUse();
    while (numbers.count(m_number))
        ++m_number;
    numbers.insert(m_number);
}

cl_RttCanvas::~cl_RttCanvas()
{
    NumbersInUse().erase(m_number);
}

Ogre::String cl_RttCanvas::NameOf(const char* base) const
{
    // The first canvas bears the plain names; one made while it lives (a page of the book while a
    // chapter loads behind it) takes its own.
    return m_number == 0 ? Ogre::String(base) : Ogre::String(base) + "#" + std::to_string(m_number);
}

float cl_RttCanvas::LeftEdge(float x, float width, int alignment)
{
    if (alignment == 1)
        return x - width * 0.5f;
    if (alignment == 2)
        return x - width;
    return x;
}

void cl_RttCanvas::Create(const Ogre::String& textureName, Ogre::SceneManager* sceneManager)
{
    m_sceneManager = sceneManager;
    if (!sceneManager)
    {
        LOG_E("Cannot draw into texture '%s' without a scene manager.", textureName.c_str());
        return;
    }
    try
    {
        CreateCamera();
        if (!FindTexture(textureName))
            return;
        CreateElements();
        Ogre::RenderTarget* target = m_texture->getBuffer(0, 0)->getRenderTarget();
        m_viewport = target->addViewport(m_camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        // BeginFrame clears the texture itself; an update of the whole target would clear it the same
        // way and draw nothing of the scene.
        m_viewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL);
        m_viewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
        m_viewport->setDepthClear(1.0f);
        m_viewport->setOverlaysEnabled(false);
        m_viewport->setSkiesEnabled(false);
        m_viewport->setShadowsEnabled(false);
        m_viewport->setVisibilityMask(0);
    }
    catch (const Ogre::Exception& error)
    {
        // A taken name or a missing font: the canvas draws nothing rather than stop its caller.
        LOG_E("Cannot draw into texture '%s': %s", textureName.c_str(), error.getDescription().c_str());
        m_viewport = nullptr;
    }
}

void cl_RttCanvas::CreateCamera()
{
    m_camera = m_sceneManager->createCamera(NameOf(kCameraName));
    m_camera->setAutoAspectRatio(false);
    m_camera->setAspectRatio(1.0f);
    m_camera->setFOVy(Ogre::Degree(90.0f));
    m_camera->setNearClipDistance(0.01f);
    m_camera->setFarClipDistance(50.0f);
    m_camera->setProjectionType(Ogre::PT_ORTHOGRAPHIC);
    // The elements' vertices run from -1 to 1 on both axes: this projection maps them onto the whole texture.
    m_camera->setCustomProjectionMatrix(true, MakeOrthoMatrix(-1.0f, 1.0f, -1.0f, 1.0f, 0.01f, 1000.0f));
    m_camera->setAspectRatio(1.0f);
    m_cameraNode = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0.0f, 0.0f, 51.0f));
    m_cameraNode->attachObject(m_camera);
    m_cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
}

bool cl_RttCanvas::FindTexture(const Ogre::String& textureName)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(textureName, Ogre::RGN_AUTODETECT);
    if (!texture)
    {
        LOG_E("Cannot draw into texture '%s': no texture bears that name.", textureName.c_str());
        return false;
    }
    if (!(texture->getUsage() & Ogre::TU_RENDERTARGET))
    {
        LOG_E("Cannot draw into texture '%s': it is no render target.", textureName.c_str());
        return false;
    }
    m_texture = texture.get();
    return true;
}

void cl_RttCanvas::CreateElements()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_backPanel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", NameOf(kBackPanelName)));
    m_backPanel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_backPanel->show();
    m_backPanel->initialise();

    m_textElement = static_cast<cl_VrelTextAreaOverlayElement*>(
        overlays.createOverlayElement(cl_VrelTextAreaOverlayElement::TypeName(), NameOf(kTextElementName)));
    m_textElement->setMetricsMode(Ogre::GMM_RELATIVE);
    m_textElement->setParameter("font_name", "Dauphin");
    m_textElement->setParameter("spacing_offset", "0");
    m_textElement->setParameter("line_spacing", "0.8");
    m_textElement->setParameter("char_height", "0.1");
    m_textElement->show();
    m_textElement->initialise();

    // Ogre renders an element as a renderable only inside an overlay, which gives its world transform.
    // This one is never shown; its clear root keeps both elements' places those of the texture.
    m_holder = overlays.create(NameOf(kHolderName));
    m_holderRoot = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", NameOf(kHolderRootName)));
    m_holderRoot->setMetricsMode(Ogre::GMM_RELATIVE);
    m_holderRoot->setParameter("transparent", "true");
    m_holderRoot->setDimensions(1.0f, 1.0f);
    m_holder->add2D(m_holderRoot);
    m_holderRoot->addChild(m_backPanel);
    m_holderRoot->addChild(m_textElement);
    m_holderRoot->_update();
}

void cl_RttCanvas::BeginFrame()
{
    StartFrame(true);
}

void cl_RttCanvas::BeginFrameOver()
{
    StartFrame(false);
}

void cl_RttCanvas::StartFrame(bool clear)
{
    if (!m_viewport)
        return;
    m_renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    MakeViewportCurrent();
    if (clear)
        m_renderSystem->clearFrameBuffer(Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL,
                                         Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    m_renderSystem->_beginFrame();
}

void cl_RttCanvas::MakeViewportCurrent()
{
    // Rendering an element as a renderable needs the canvas camera as the scene manager's current one,
    // which otherwise only a render of the scene sets. Resuming a paused frame with the canvas's viewport
    // and camera sets them (and the camera's matrices and the viewport's target) and renders nothing:
    // an empty scene pass per frame cost as much as drawing the items.
    Ogre::SceneManager::RenderContext* context = m_sceneManager->_pauseRendering();
    context->viewport = m_viewport;
    context->camera = m_camera;
    m_sceneManager->_resumeRendering(context);
}

void cl_RttCanvas::DrawText(st_RttDrawItem& item)
{
    if (!m_renderSystem || !m_textElement)
        return;
    try
    {
        ApplyParameters(m_textElement, item.parameters);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot set the parameters of text '%s': %s", item.text.c_str(), error.getDescription().c_str());
    }
    char charHeight[32];
    std::snprintf(charHeight, sizeof(charHeight), "%g", item.charHeight);
    m_textElement->setParameter("char_height", charHeight);
    m_textElement->setCaption(item.text);
    // The measure needs the font's glyphs and the viewport's aspect, which come with loading and updating.
    if (const Ogre::FontPtr& font = m_textElement->getFont())
        font->load();
    m_textElement->_update();
    item.width = m_textElement->GetTextWidth();
    item.height = item.charHeight;
    // The element breaks lines at its width, and its measure and its layout do not always agree
    // to the last glyph: an item is one line, so the element is wider than the whole texture.
    m_textElement->setDimensions(item.width + 1.0f, item.charHeight);
    m_textElement->setPosition(LeftEdge(item.x, item.width, item.alignment), item.y);
    m_textElement->setColour(item.colour);

    // The font is known only now: a "font_name" parameter may just have changed it.
    const Ogre::MaterialPtr& material = m_textElement->getMaterial();
    if (!material || item.text.empty())
        return;
    material->load();
    Ogre::Technique* technique = material->getNumTechniques() > 0 ? material->getTechnique(0) : nullptr;
    if (technique && technique->getNumPasses() > 0)
        Render(m_textElement, technique->getPass(0));
}

void cl_RttCanvas::DrawImage(const st_RttDrawItem& item)
{
    if (!m_renderSystem || !m_backPanel || item.text.empty())
        return;
    try
    {
        m_backPanel->setMaterialName(item.text);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot draw image '%s': %s", item.text.c_str(), error.getDescription().c_str());
        return;
    }
    m_backPanel->setParameter("uv_coords", "0 0 1 1");
    ApplyParameters(m_backPanel, item.parameters);
    for (const auto& parameter : item.parameters)
        m_panelKeepsParameters = m_panelKeepsParameters || parameter.first != "uv_coords";
    m_backPanel->setDimensions(item.width, item.height);
    m_backPanel->setPosition(LeftEdge(item.x, item.width, item.alignment), item.y);

    const Ogre::MaterialPtr& material = m_backPanel->getMaterial();
    if (!material || material->getNumTechniques() == 0)
        return;
    Ogre::Technique* technique = material->getTechnique(0);
    for (unsigned short index = 0; index < technique->getNumPasses(); ++index)
        Render(m_backPanel, technique->getPass(index));
}

void cl_RttCanvas::DrawImages(const std::vector<st_RttDrawItem>& items)
{
    size_t first = 0;
    while (first < items.size())
    {
        size_t end = first + 1;
        while (end < items.size() && JoinsRun(items[first], items[end]))
            ++end;
        if (!DrawRun(items, first, end))
        {
            for (size_t index = first; index < end; ++index)
                DrawImage(items[index]);
        }
        first = end;
    }
}

bool cl_RttCanvas::JoinsRun(const st_RttDrawItem& first, const st_RttDrawItem& item)
{
    // Other parameters may set anything on the panel (another layout): such items go one by one.
    float crop[4];
    return !first.text.empty() && item.text == first.text && item.parameters == first.parameters &&
           CropOf(first, crop);
}

bool cl_RttCanvas::DrawRun(const std::vector<st_RttDrawItem>& items, size_t first, size_t end)
{
    if (!m_renderSystem || !m_backPanel || !m_holder)
        return true;
    if (items[first].text.empty())
        return false;
    // A parameter set by an earlier item stays on the panel and shapes every later image: the run's
    // own quads would not show it.
    if (m_panelKeepsParameters)
        return false;
    try
    {
        // The panel's own lookup (and load) of the material, so that a run finds what DrawImage finds.
        m_backPanel->setMaterialName(items[first].text);
    }
    catch (const Ogre::Exception&)
    {
        return false;
    }
    const Ogre::MaterialPtr& material = m_backPanel->getMaterial();
    // With several passes, one by one draws each item's passes before the next item: only a
    // single pass gives the same picture when all quads go at once.
    if (!material || material->getNumTechniques() == 0 || material->getTechnique(0)->getNumPasses() != 1)
        return false;
    // The run's items share their parameters: a crop (or none) that the quads carry themselves.
    float crop[4];
    if (!CropOf(items[first], crop))
        return false;
    m_batch.Begin(material);
    for (size_t index = first; index < end; ++index)
    {
        const st_RttDrawItem& item = items[index];
        m_batch.Add(LeftEdge(item.x, item.width, item.alignment), item.y, item.width, item.height, crop[0], crop[1],
                    crop[2], crop[3]);
    }
    if (Ogre::Renderable* quads = m_batch.GetRenderable())
    {
        // As Render draws an element: into the viewport and with the camera that BeginFrame made current.
        m_renderSystem->_setViewport(m_viewport);
        m_sceneManager->_injectRenderWithPass(material->getTechnique(0)->getPass(0), quads, false, true);
    }
    return true;
}

void cl_RttCanvas::Render(Ogre::OverlayElement* element, Ogre::Pass* pass)
{
    if (!m_holder)
        return;
    element->_update();
    // As a renderable, not as a bare render operation: the scene manager then sets every state the pass
    // needs, where a bare operation drawn after the window had drawn a mesh left the texture empty. It
    // renders into the viewport and with the camera that BeginFrame made current; the viewport is made
    // the render system's again, as another canvas may have drawn in between.
    m_renderSystem->_setViewport(m_viewport);
    m_sceneManager->_injectRenderWithPass(pass, element, false, true);
}

void cl_RttCanvas::Destroy()
{
    if (m_texture)
        m_texture->getBuffer(0, 0)->getRenderTarget()->removeAllViewports();
    m_viewport = nullptr;
    m_batch.Release();
    if (m_sceneManager && m_camera)
        m_sceneManager->destroyCamera(m_camera);
    if (m_sceneManager && m_cameraNode)
        m_sceneManager->destroySceneNode(m_cameraNode);
    m_camera = nullptr;
    m_cameraNode = nullptr;
    m_sceneManager = nullptr;
    m_texture = nullptr;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_holderRoot)
    {
        if (m_textElement)
            m_holderRoot->removeChild(m_textElement->getName());
        if (m_backPanel)
            m_holderRoot->removeChild(m_backPanel->getName());
        if (m_holder)
            m_holder->remove2D(m_holderRoot);
        overlays->destroyOverlayElement(m_holderRoot);
    }
    if (overlays && m_holder)
        overlays->destroy(m_holder);
    m_holderRoot = nullptr;
    m_holder = nullptr;
    if (overlays && m_textElement)
        overlays->destroyOverlayElement(m_textElement);
    if (overlays && m_backPanel)
        overlays->destroyOverlayElement(m_backPanel);
    m_textElement = nullptr;
    m_backPanel = nullptr;
}
