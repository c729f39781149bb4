/*
 * Puts up a chapter's loading screen in two layers: four overlay tiles as the background and, in
 * front of them, a plane in the 3D scene whose material shows a texture painted with the flavour
 * text, percentage and bar. OnStart builds it, UpdateProgress brings the items up to the shown
 * progress, and OnEnd takes it down. Painting is tied to the window's redraws: a step between two
 * redraws just sets m_textureLeftOut, and BeforeRedraw paints it later. m_overlay doubles as the
 * mark that the screen is up. The texture and material outlive the screen for reuse.
 */
#include "gui/ChapterLoadingScreen.h"

#include "common/DeferredScripts.h"
#include "common/GameTime.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <cstdio>

namespace
{
const char* const kOverlayName = "ChapterLoadScreen";
const char* const kCameraName = "loadingscreencam";
const char* const kTextureName = "_LoadingBarRTTTexture";
const char* const kMaterialName = "_LoadingBarRTT";
const char* const kPlaneEntityName = "_ChapterLoadingPlaneEntity";
const char* const kPlaneMesh = "ladeplane.mesh";
const char* const kGroup = "INTERFACEDATA";
const char* const kMaterialScript = "ChapterLoadScreen.material";
const int kTileCount = 4;
const float kTileWidth = 0.64f;
/** The bar's image spans this share of the texture at full progress. */
const float kBarFullWidth = 0.61035f;

Ogre::String TileName(int index)
{
    return "ChapterLoadScreen/Screen" + Ogre::StringConverter::toString(index + 1);
}

/** A text of the screen's brown ink at (x, y). */
st_RttDrawItem InkText(float x, float y, float charHeight, int alignment)
{
    st_RttDrawItem item;
    item.x = x;
    item.y = y;
    item.charHeight = charHeight;
    item.alignment = alignment;
    item.colour = Ogre::ColourValue(0.4f, 0.3f, 0.15f, 1.0f);
    return item;
}
} // namespace

cl_ChapterLoadingScreen::cl_ChapterLoadingScreen(const Ogre::String& titleKey, Ogre::SceneManager* sceneManager,
                                                 const Ogre::String& subtitle, const Ogre::String& illustration)
    : m_sceneManager(sceneManager), m_titleKey(titleKey), m_subtitle(subtitle), m_illustration(illustration)
{
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    m_title = localizer ? localizer->GetText(titleKey) : titleKey;
}

cl_ChapterLoadingScreen::~cl_ChapterLoadingScreen()
{
    // After a normal end this runs a second time; the teardown tests and clears its pointers, so
    // nothing is destroyed twice.
    cl_ChapterLoadingScreen::OnEnd();
}

int cl_ChapterLoadingScreen::FlavourIndex(float progress)
{
    // The limits themselves belong to the lower text: 0.3 gives 1, 0.31 gives 2 and 0.95 still
    // gives 3.
    if (progress > 0.95f)
        return 4;
    if (progress > 0.6f)
        return 3;
    if (progress > 0.3f)
        return 2;
    return 1;
}

float cl_ChapterLoadingScreen::TilesTop(float width, float height)
{
    // Half the height that a 4:3 picture leaves over, as a share of the screen height. 1280 by
    // 1024 gives (1024 - 960) / 2048 = 0.03125; 1920 by 1080 gives (1080 - 1440) / 2160, about
    // -0.167, so a wide screen cuts the picture at top and bottom.
    return height > 0.0f ? (height - 0.75f * width) / (2.0f * height) : 0.0f;
}

const st_RttDrawItem* cl_ChapterLoadingScreen::GetItem(const Ogre::String& key) const
{
    const auto found = m_items.find(key);
    return found != m_items.end() ? &found->second : nullptr;
}

void cl_ChapterLoadingScreen::OnStart()
{
    if (m_overlay || !m_sceneManager)
        return;
    // The start-up leaves the screen's material script to its first showing.
    cl_DeferredScripts::ParseIfDeferred(kMaterialScript);
    // The order matters: the material names the texture, the plane takes the material, the canvas
    // opens the texture by name, and the items must exist before the first drawing.
    CreateTiles();
    PlaceCamera();
    PrepareTexture();
    PrepareMaterial();
    CreatePlane();
    m_canvas = std::make_unique<cl_RttCanvas>();
    m_canvas->Create(kTextureName, m_sceneManager);
    FillItems();
    RedrawTexture();
}

void cl_ChapterLoadingScreen::CreateTiles()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    try
    {
        // Ogre throws if an overlay of this name exists already. m_overlay then stays null and no
        // tiles are made, but OnStart still goes on to the plane.
        m_overlay = overlays.create(kOverlayName);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot create the overlay '%s': %s", kOverlayName, error.getDescription().c_str());
        return;
    }
    m_overlay->setZOrder(500);

    // The picture is laid out for a 4:3 screen: tiles of 0.64 screen widths, cut off at the right, centred vertically.
    float width = float(overlays.getViewportWidth());
    float height = float(overlays.getViewportHeight());
    if ((width <= 0.0f || height <= 0.0f) && GetWindow())
    {
        width = float(GetWindow()->getWidth());
        height = float(GetWindow()->getHeight());
    }
    const float aspect = height > 0.0f ? width / height : 4.0f / 3.0f;
    const float top = height > 0.0f ? TilesTop(width, height) : 0.0f;
    // Sizes are shares of the screen, so the aspect makes the tile square in pixels: on 1920 by
    // 1080 it is 0.64 * 1920 = 1228.8 wide and 0.64 * 1920 / 1080 * 1080 = 1228.8 high.
    const float tileHeight = kTileWidth * aspect;
    for (int index = 0; index < kTileCount; ++index)
    {
        Ogre::OverlayContainer* tile = nullptr;
        try
        {
            tile = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", TileName(index)));
        }
        catch (const Ogre::Exception& error)
        {
            LOG_E("Cannot create the tile '%s': %s", TileName(index).c_str(), error.getDescription().c_str());
            continue;
        }
        const Ogre::String material = "ChapterLoadScreen/BG" + Ogre::StringConverter::toString(index + 1);
        try
        {
            // A missing material costs the tile its picture, not its place: the tile is still
            // listed, so OnEnd destroys it with the others.
            tile->setMaterialName(material);
        }
        catch (const Ogre::Exception& error)
        {
            LOG_E("The loading screen's tile material '%s' is missing: %s", material.c_str(),
                  error.getDescription().c_str());
        }
        m_tiles.push_back(tile);
        tile->show();
        tile->setMetricsMode(Ogre::GMM_RELATIVE);
        tile->setDimensions(kTileWidth, tileHeight);
        // Even indices form the left column and the first two the top row; the right column runs
        // from 0.64 to 1.28 and so is cut off at 1.
        tile->setPosition(index % 2 == 0 ? 0.0f : kTileWidth, index < 2 ? top : top + tileHeight);
        m_overlay->add2D(tile);
    }
    m_overlay->show();
}

void cl_ChapterLoadingScreen::PlaceCamera()
{
    if (!m_sceneManager->hasCamera(kCameraName))
    {
        LOG_E("The loading scene has no camera '%s'.", kCameraName);
        return;
    }
    Ogre::Camera* camera = m_sceneManager->getCamera(kCameraName);
    camera->setFOVy(Ogre::Radian(0.7592370f));
    camera->setNearClipDistance(1.0f);
    Ogre::SceneNode* node = camera->getParentSceneNode();
    if (!node)
    {
        node = m_sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
    }
    // The position has to be set before lookAt, which works out the direction from where the node
    // stands.
    node->setPosition(41.659489f, 112.99934f, 72.612411f);
    node->lookAt(Ogre::Vector3(3.0113864f, 63.469692f, -13.605937f), Ogre::Node::TS_WORLD);
    m_sceneManager->setAmbientLight(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
}

void cl_ChapterLoadingScreen::PrepareTexture()
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // OnEnd leaves the texture in place, so a later screen finds it here; creating the same name
    // twice would throw.
    if (textures.getByName(kTextureName, Ogre::RGN_AUTODETECT))
        return;
    try
    {
        Ogre::TexturePtr texture = textures.createManual(kTextureName, kGroup, Ogre::TEX_TYPE_2D, 1024, 1024, 0,
                                                         Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        // Drawn only by the canvas, never by the frame loop.
        texture->getBuffer()->getRenderTarget()->setAutoUpdated(false);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot create the texture '%s': %s", kTextureName, error.getDescription().c_str());
    }
}

bool cl_ChapterLoadingScreen::IllustrationExists() const
{
    if (m_illustration.empty())
        return false;
    // The texture manager also knows textures made at run time, which have no file in a resource
    // group; the second test finds files that are not loaded yet.
    if (Ogre::TextureManager::getSingleton().getByName(m_illustration, Ogre::RGN_AUTODETECT) ||
        Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(m_illustration))
        return true;
    LOG_E("The chapter's illustration '%s' is missing.", m_illustration.c_str());
    return false;
}

void cl_ChapterLoadingScreen::PrepareMaterial()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    const bool illustrated = IllustrationExists();
    try
    {
        Ogre::MaterialPtr material = materials.getByName(kMaterialName, Ogre::RGN_AUTODETECT);
        Ogre::Technique* technique = nullptr;
        if (!material)
        {
            material = materials.create(kMaterialName, kGroup);
            technique = material->getTechnique(0);
            Ogre::Pass* pass = technique->getPass(0);
            pass->setDepthCheckEnabled(false);
            pass->createTextureUnitState(kTextureName);
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        }
        else
            technique = material->getTechnique(0);
        // The illustration is drawn over the progress texture by the second pass.
        if (!illustrated)
        {
            // The material is shared by successive screens, so the pass of an earlier chapter's
            // illustration must go, or its picture would show here.
            if (technique->getNumPasses() > 1)
                technique->removePass(1);
            return;
        }
        Ogre::Pass* pass = technique->getNumPasses() > 1 ? technique->getPass(1) : nullptr;
        if (!pass)
        {
            pass = technique->createPass();
            pass->createTextureUnitState();
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        }
        if (pass->getNumTextureUnitStates() == 0)
            pass->createTextureUnitState();
        pass->getTextureUnitState(0)->setTextureName(m_illustration, Ogre::TEX_TYPE_2D);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot prepare the material '%s': %s", kMaterialName, error.getDescription().c_str());
    }
}

void cl_ChapterLoadingScreen::CreatePlane()
{
    m_planeNode = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO,
                                                                           Ogre::Quaternion::IDENTITY);
    try
    {
        m_planeEntity = m_sceneManager->createEntity(kPlaneEntityName, kPlaneMesh);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot show the loading plane '%s': %s", kPlaneMesh, error.getDescription().c_str());
        m_planeEntity = nullptr;
        return;
    }
    m_planeEntity->setMaterialName(kMaterialName);
    // After the overlays' queue, so the plane lies in front of the tiles.
    m_planeEntity->setRenderQueueGroup(101);
    m_planeNode->attachObject(m_planeEntity);
    m_planeNode->setPosition(11.102989f, 75.94723f, 9.326938f);
    m_planeNode->setOrientation(Ogre::Quaternion(-0.9839651f, -0.17022954f, 0.052461386f, 0.009075978f));
}

void cl_ChapterLoadingScreen::FillItems()
{
    const st_RttDrawItem info = InkText(0.5f, 0.858f, 0.042f, 1);
    const st_RttDrawItem percentage = InkText(0.84375f, 0.89f, 0.055f, 2);
    st_RttDrawItem bar;
    bar.text = "ChapterLoadScreen/ProgressBar";
    bar.isImage = true;
    bar.x = 0.144531f;
    bar.y = 0.898f;
    bar.height = 0.7f;
    bar.parameters["uv_coords"] = "0 0 0 1";
    // SetItemsToProgress looks the items up by these keys; with a key that differs, operator[]
    // there would quietly add a blank item.
    m_items = {{"info", info}, {"percentage", percentage}, {"bar", bar}};
}

void cl_ChapterLoadingScreen::RedrawTexture()
{
    if (!m_canvas)
        return;
    SetItemsToProgress();
    DrawTexture();
}

void cl_ChapterLoadingScreen::SetItemsToProgress()
{
    const float progress = GetShownProgress();
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    const Ogre::String flavourKey =
        FormatString("%s_LoadingScreenFlavor%i", m_titleKey.c_str(), FlavourIndex(progress));
    m_items["info"].text = localizer ? localizer->GetText(flavourKey) : flavourKey;
    // The cast cuts off rather than rounds, so 0.999 still shows 99%.
    m_items["percentage"].text = FormatString("%i%%", static_cast<int>(progress * 100.0f));
    st_RttDrawItem& bar = m_items["bar"];
    // Width and texture range grow together, so the image is uncovered instead of squeezed: at 0.5
    // the bar is 0.305175 wide and shows the left half of its image.
    bar.width = progress * kBarFullWidth;
    bar.parameters["uv_coords"] = FormatString("0 0 %f 1", progress);
}

void cl_ChapterLoadingScreen::DrawTexture()
{
    m_textureLeftOut = false;
    m_canvas->BeginFrame();
    for (auto& entry : m_items)
    {
        if (entry.second.isImage)
            m_canvas->DrawImage(entry.second);
        else
            m_canvas->DrawText(entry.second);
    }
    if (Ogre::RenderSystem* renderer = m_canvas->GetRenderSystem())
    {
        renderer->_endFrame();
        m_canvas->ClearRenderSystem();
    }
}

void cl_ChapterLoadingScreen::BeforeRedraw()
{
    // The items already hold the newest step, so drawing is enough and the text need not be looked
    // up again.
    if (m_textureLeftOut && m_canvas)
        DrawTexture();
}

void cl_ChapterLoadingScreen::UpdateProgress()
{
    // The texture is seen only through the window: it is drawn with the window's redraws.
    if (RedrawDue())
        RedrawTexture();
    else if (m_canvas)
    {
        // A skipped step still updates the items, so several steps between two redraws cost a
        // single painting with the latest values.
        SetItemsToProgress();
        m_textureLeftOut = true;
    }
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->TickWhileLoading();
}

void cl_ChapterLoadingScreen::OnEnd()
{
    // Has to come before the teardown, while the canvas and the plane still exist.
    RedrawLeftOutStep();
    if (m_planeEntity)
    {
        if (m_planeNode)
            m_planeNode->detachObject(m_planeEntity);
        // The scene manager must still be alive here. Destroying the entity frees its fixed name
        // for the next CreatePlane in the same scene.
        m_sceneManager->destroyEntity(m_planeEntity);
        m_planeEntity = nullptr;
    }
    // The node goes with the creator's scene manager.
    m_planeNode = nullptr;
    if (m_canvas)
    {
        m_canvas->Destroy();
        m_canvas.reset();
    }
    if (!m_overlay)
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_overlay->hide();
    for (Ogre::OverlayContainer* tile : m_tiles)
    {
        // Taken out of the overlay first, which would otherwise keep a pointer to a destroyed
        // element.
        m_overlay->remove2D(tile);
        overlays.destroyOverlayElement(tile);
    }
    m_tiles.clear();
    // Frees the overlay's name for the next screen, and the null pointer below lets OnStart run
    // again.
    overlays.destroy(m_overlay);
    m_overlay = nullptr;
}
