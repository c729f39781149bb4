// The cooking pot's scene, panels, sounds and frame: what Start builds, Update moves and Stop
// takes down again. The recipe itself is in MGAlchemyRecipe.cpp.
#include "minigames/MGAlchemy.h"

#include "assets/PoolManager.h"
#include "common/FloatNoise.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ValueSourceManager.h"
#include "graphics/Backdrop.h"
#include "graphics/ItemManager.h"
#include "graphics/LightPatch.h"
#include "graphics/TexturePane.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "minigames/MixtureBrew.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgrePlane.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* const kWaterSound = "chapter2\\part3\\kochen_wasser";
const char* const kStirSound = "chapter2\\part3\\kochen_umruehren";
const char* const kPlaneMesh = "mixture_plane";
const char* const kPotMaterial = "mixture/base";
const char* const kMixtureNoise = "mixture_noise";
const char* const kPotNoise = "topf_noise";
const char* const kStepPanel = "_container";
const char* const kEndPanel = "_endscreen";
const char* const kShelfPanel = "_itemcontainer";
// The two text names serve twice: BuildTexts creates the elements under them and DestroyOverlay
// detaches them by the same names.
const char* const kTitleText = "inactiveStep";
const char* const kInstructionText = "activeStep";
const char* const kFont = "Dauphin";
const char* const kPanelUV = "0.465 0 0.94 0.5";
// The step panel's height and also the shelf panel's top, so the two columns meet without a gap.
const float kShelfTop = 0.333f;
const Ogre::Vector3 kCameraPosition(349.0f, 225.0f, -224.0f);
const Ogre::Vector3 kCameraTarget(362.0f, 113.0f, -274.0f);
const Ogre::Vector3 kPotPosition(348.0f, 100.0f, -274.0f);
constexpr int CHANNEL_WORLD = 2;

/** The shelf, in its order: item id, centre x and y, side in units of the screen height. */
struct st_ShelfPlace
{
    const char* itemId;
    float x, y, side;
};
const st_ShelfPlace kShelf[] = {
    {"items_geisterpilze", 0.105f, 0.18033332f, 0.24746667f},
    {"items_schimmelschleim_extrakt", 0.145f, 0.559f, 0.16213334f},
    {"items_hirschkaefergeweihpulver", 0.2025f, 0.447f, 0.11946666f},
    {"items_pfefferminze", 0.097f, 0.423f, 0.19626667f},
    {"items_asthmatische_speckmaden", 0.194f, 0.31366664f, 0.13653333f},
    {"items_knochenwuermer", 0.181f, 0.12233332f, 0.18773334f},
    {"items_schweissaxerln", 0.092f, 0.31366664f, 0.13653333f},
};

/** The kitchen picture's four tiles and where they go in backdrop pixels. */
struct st_Tile
{
    const char* picture;
    float x, y;
};
const st_Tile kTiles[] = {
    {"zaubererschule_detail_kochtopf_back01.png", 0.0f, 0.0f},
    {"zaubererschule_detail_kochtopf_back02.png", 1024.0f, 0.0f},
    {"zaubererschule_detail_kochtopf_back03.png", 0.0f, 1024.0f},
    {"zaubererschule_detail_kochtopf_back04.png", 1024.0f, 1024.0f},
};

// True once Ogre has a render system. BuildScene and BuildBackdrop skip their meshes, pictures and
// light patches without one, while the brew, the backdrop object and the recipe still run.
bool CanDraw()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem();
}

cl_IngameMenu* Hud()
{
    return cl_GUISystem::FindIngameMenu();
}

// Gives an empty pointer when there is no material manager or the material is unknown;
// UpdateColour tests for that before it writes to it.
Ogre::MaterialPtr PotMaterial()
{
    if (!Ogre::MaterialManager::getSingletonPtr())
        return Ogre::MaterialPtr();
    return Ogre::MaterialManager::getSingleton().getByName(kPotMaterial, Ogre::RGN_AUTODETECT);
}

// Makes a visible panel that is not attached to anything yet: the caller adds it to an overlay or
// to a parent panel. Relative metrics mean that position and size are fractions of the screen. A
// null uv leaves the panel's texture coordinates alone, as the shelf icons need.
Ogre::OverlayContainer* CreatePanel(Ogre::OverlayManager& overlays, const char* name, const char* material,
                                    const char* uv, float left, float top, float width, float height)
{
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", name));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setMaterialName(material);
    if (uv)
        panel->setParameter("uv_coords", uv);
    panel->setDimensions(width, height);
    panel->setPosition(left, top);
    panel->show();
    return panel;
}
} // namespace

cl_MGAlchemy::cl_MGAlchemy() : m_failedStep(-1000)
{
}

// A virtual call made while this destructor runs reaches this class's own version and not an
// override in a derived class.
cl_MGAlchemy::~cl_MGAlchemy()
{
    // The manager stops a running minigame before it deletes it; this covers one deleted running.
    if (m_running)
        Stop();
}

// -------------------------------------------------------------------------------------------------
// The hooks tests replace

std::unique_ptr<IAlchemyBrew> cl_MGAlchemy::CreateBrew(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    return cl_MixtureBrew::Create(sceneManager, node);
}

float cl_MGAlchemy::ViewportAspect() const
{
    const Ogre::Camera* camera = GetCamera();
    const Ogre::Viewport* viewport = camera ? camera->getViewport() : nullptr;
    // Without a camera, a viewport or a height the answer is 4:3, which also keeps the division
    // below from a zero height.
    if (!viewport || viewport->getActualHeight() <= 0)
        return 1.3333334f;
    return static_cast<float>(viewport->getActualWidth()) / static_cast<float>(viewport->getActualHeight());
}

bool cl_MGAlchemy::HasPicture(const Ogre::String& file) const
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    return groups && groups->resourceExistsInAnyGroup(file);
}

cl_SoundMixer* cl_MGAlchemy::Mixer() const
{
    return cl_Sound::SharedMixer();
}

// Follows the item from its pool entry to its icon material and on to the picture in the first
// texture unit, and returns the material's name just when that picture exists. An empty result
// makes BuildShelf leave the place free. With no item manager it is empty as well, but without a
// warning.
Ogre::String cl_MGAlchemy::GetIngredientIcon(const Ogre::String& itemId)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || !pools->FindAsset(itemId))
    {
        VREL_LOG_AT(LOG_WARNING, "cl_MGAlchemy::GetIngredientIcon",
                    "The pool entry items/%s is missing: its place on the shelf stays empty.", itemId.c_str());
        return "";
    }
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (!items)
        return "";
    const Ogre::String material = items->GetItemIconTexture(itemId, "mpt");
    const Ogre::MaterialPtr icon = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT);
    // Each count is tested before element 0 is fetched, so a material without techniques, passes
    // or texture units ends as a null unit and then as a missing picture.
    const Ogre::TextureUnitState* unit =
        icon && icon->getNumTechniques() && icon->getTechnique(0)->getNumPasses() &&
                icon->getTechnique(0)->getPass(0)->getNumTextureUnitStates()
            ? icon->getTechnique(0)->getPass(0)->getTextureUnitState(0)
            : nullptr;
    const Ogre::String picture = unit ? unit->getTextureName() : Ogre::String();
    if (picture.empty() || !HasPicture(picture))
    {
        VREL_LOG_AT(LOG_WARNING, "cl_MGAlchemy::GetIngredientIcon",
                    "The icon %s of the item %s is missing: its place on the shelf stays empty.",
                    picture.empty() ? material.c_str() : picture.c_str(), itemId.c_str());
        return "";
    }
    return material;
}

// -------------------------------------------------------------------------------------------------
// Start

void cl_MGAlchemy::Start(const Ogre::String& name)
{
    // The overlay elements, the scene node and the noises are made under fixed names, so a game
    // still running is taken down before they are made again.
    if (m_running)
        Stop();
    // Start and Stop both raise the number, so a value noted during one run no longer matches once
    // that run has ended.
    ++m_run;
    m_running = true;
    m_name = name;
    EnterFullscreen(name);
    // The two playback fields mark silence differently: m_waterPlayback with 0, as PlayPotSound
    // returns it, and m_stirPlayback with -1.
    m_waterPlayback = PlayPotSound(kWaterSound);
    m_stirPlayback = -1;
    if (cl_IngameMenu* hud = Hud())
    {
        hud->ShowHud();
        hud->SetInventoryMayOpen(false);
    }
    // The aspect has to be known before the build steps, since the widths of the panels, icons and
    // texts are all derived from it.
    m_aspect = ViewportAspect();
    const float e = WidthFactor(m_aspect);
    m_lastSector = 0;
    m_sectorCount = SECTOR_COUNT;
    m_stepTimer = 0.0f;
    m_stirring = false;
    // The pot lies left of the middle of the screen: with a width factor of 1 its centre is at x
    // 0.3725, and a larger factor brings it closer to 0.5.
    m_potCentre = Ogre::Vector2(0.5f - 0.1275f / e, 0.5f);
    BuildScene();
    AddNoises();
    BuildBackdrop();
    // Hidden means that the panels' left edge is at the right edge of the picture, shown means one
    // panel width further left. With no pillar box and a width factor of 1 that is 1.0 and 0.75.
    // BuildOverlay places the panels at the hidden position, so this comes first.
    m_panelHiddenX = 1.0f - PillarBoxWidth(m_aspect);
    m_panelShownX = m_panelHiddenX - 0.25f / e;
    m_panelX = m_panelHiddenX;
    BuildOverlay();
    BuildShelf();
    BuildTexts();
    ResetRecipe();
    // Set after ResetRecipe so that the opening zoom's time and step -2 stand whatever the reset
    // has put there.
    m_stepTimer = OPENING_ZOOM_TIME;
    m_step = -2;
}

void cl_MGAlchemy::BuildScene()
{
    Ogre::SceneManager* scene = GetSceneManager();
    if (!scene)
        return;
    if (Ogre::SceneNode* cameraNode = GetCamera()->getParentSceneNode())
    {
        cameraNode->setPosition(kCameraPosition);
        cameraNode->lookAt(kCameraTarget, Ogre::Node::TS_WORLD);
    }
    m_mixtureNode = GetRootNode()->createChildSceneNode("mixturenode", kPotPosition, Ogre::Quaternion::IDENTITY);
    // The brew is made before the drawing test, so that colour and stirring speed can be read even
    // without a render system. Those who read it still allow for a null brew.
    m_brew = CreateBrew(scene, m_mixtureNode);
    if (!CanDraw())
        return;
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // Stop destroys the entity but leaves this mesh, so a second Start finds it by name; creating
    // it twice under one name would throw. The plane faces up and lies 10 units below the pot's
    // node.
    if (!meshes.resourceExists(kPlaneMesh, Ogre::RGN_AUTODETECT))
        meshes.createPlane(kPlaneMesh, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Y, -10.0f), 100.0f, 100.0f,
                           1, 1, true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_X, Ogre::HBU_GPU_ONLY, Ogre::HBU_GPU_ONLY,
                           true, true);
    m_potEntity = scene->createEntity("base", kPlaneMesh);
    m_potEntity->setMaterialName(kPotMaterial);
    m_mixtureNode->attachObject(m_potEntity);
}

// Registers the two sources that BuildBackdrop's light patches name as their alpha. The pointer to
// the mixture's noise is kept because UpdateTimers changes its range later; the pot's noise is
// never changed, so RemoveNoises finds it by name. Without a manager nothing is allocated.
void cl_MGAlchemy::AddNoises()
{
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    if (!values)
        return;
    m_mixtureNoise = new cl_FloatNoise(0.0f, 0.2f, 3.0f);
    values->AddFloatSource(kMixtureNoise, m_mixtureNoise);
    values->AddFloatSource(kPotNoise, new cl_FloatNoise(0.0f, 0.5f, 10.0f));
}

void cl_MGAlchemy::BuildBackdrop()
{
    Ogre::SceneManager* scene = GetSceneManager();
    if (!scene)
        return;
    m_backdrop = std::make_unique<cl_Backdrop>(2000.0f, 1500.0f, "default");
    m_backdrop->Setup(GetRootNode(), scene, "", false);
    if (CanDraw())
    {
        for (const st_Tile& tile : kTiles)
        {
            cl_Patch* patch = m_backdrop->AddPatch("", 100.0f, 0, 0, tile.x, tile.y, 0.0f, 0.0f, 1024.0f, 1024.0f);
            patch->SetMaterialFromTexture(tile.picture);
            // The picture fills the tile whatever its own size.
            patch->GetPane()->SetTextureCoords(0.0f, 0.0f, 1.0f, 1.0f);
        }
        // The two lights exist only when drawing is possible. Both flicker with a noise, and this
        // one also takes the brew's colour in UpdateColour, which therefore checks the pointer
        // first.
        m_potionLight = m_backdrop->AddLightPatch("", 322.0f, 274.0f, 0.0f, 0.0f, 1024.0f, 1024.0f);
        m_potionLight->SetMaterialFromTexture("zaubererschule_detail_kochtopf_light_potion.dds");
        m_potionLight->GetPane()->SetTextureCoords(0.0f, 0.0f, 1.0f, 1.0f);
        m_potionLight->SetAlphaSource(kMixtureNoise);
        m_potLight = m_backdrop->AddLightPatch("", 342.0f, 344.0f, 0.0f, 0.0f, 1024.0f, 1024.0f);
        m_potLight->SetMaterialFromTexture("zaubererschule_detail_kochtopf_lightpatch.dds");
        m_potLight->GetPane()->SetTextureCoords(0.0f, 0.0f, 1.0f, 1.0f);
        m_potLight->SetAlphaSource(kPotNoise);
    }

    const Ogre::Quaternion tilt(-0.9772278f, -0.2051995f, -0.0055033f, -0.0537463f);
    st_BackdropCamera record;
    record.position = kCameraPosition;
    record.target = kCameraTarget;
    record.fov = 1.02597f;
    // The tilt is the camera's own turn, from which the picture's plane follows as the scene import
    // and the main menu make it: so the camera looks along its line to the target, at the picture.
    record.cameraOrientation = tilt;
    // The constructor takes the x, y and z axes of the plane. Its y axis is the camera's viewing
    // direction, since an Ogre camera looks along its own -z. The three must stay right-handed: -x
    // cross -z gives -y, so flipping a single sign would no longer describe a rotation.
    record.planeOrientation = Ogre::Quaternion(-(tilt * Ogre::Vector3::UNIT_X), -(tilt * Ogre::Vector3::UNIT_Z),
                                               -(tilt * Ogre::Vector3::UNIT_Y));
    m_backdrop->SetupCamera(record, GetCamera());
    m_backdrop->Activate();
    m_backdrop->SetZoom(1.2f);
}

void cl_MGAlchemy::BuildOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !GetSceneManager())
        return;
    const float e = WidthFactor(m_aspect);
    m_overlay = overlays->create(m_name);
    m_overlay->show();
    m_stepPanel = CreatePanel(*overlays, kStepPanel, "kochtopf/spalte1", kPanelUV, m_panelHiddenX, 0.0f, 0.25f / e,
                              kShelfTop);
    m_overlay->add2D(m_stepPanel);
    // The end screen is always 1.6 times as wide as the screen is high, and centred. At an aspect
    // of 1.6 it fills the width exactly; at 4:3 its width is 1.2 and its left edge -0.1, so both
    // sides are cut off; at 16:9 it is 0.9 wide with 0.05 free on each side.
    const float endWidth = 1.6f / m_aspect;
    m_endPanel = CreatePanel(*overlays, kEndPanel, "kochtopf/endscreen", "0 0 0.9375 0.5859375",
                             (1.0f - endWidth) / 2.0f, 0.0f, endWidth, 1.0f);
    // CreatePanel shows what it makes, so the end screen has to be hidden again at once.
    m_endPanel->hide();
    m_overlay->add2D(m_endPanel);
    m_shelfPanel = CreatePanel(*overlays, kShelfPanel, "kochtopf/spalte2", kPanelUV, m_panelHiddenX, kShelfTop,
                               0.25f / e, 0.777f);
    m_overlay->add2D(m_shelfPanel);
}

// Lists every ingredient first, with or without an overlay, and only then adds the pictures. An
// entry without a picture stays in the list with a null element, so code that walks the list has
// to test the element before using it.
void cl_MGAlchemy::BuildShelf()
{
    const float e = WidthFactor(m_aspect);
    m_ingredients.clear();
    for (const st_ShelfPlace& place : kShelf)
    {
        st_Ingredient entry;
        entry.itemId = place.itemId;
        entry.centre = Ogre::Vector2(place.x / e, place.y);
        // Dividing the width by the aspect keeps the icon square in relative metrics: a side of
        // 0.16 at an aspect of 1.6 gives 0.1 of the width and 0.16 of the height.
        entry.size = Ogre::Vector2(place.side / m_aspect, place.side);
        m_ingredients.push_back(entry);
    }
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    int number = 0;
    for (st_Ingredient& entry : m_ingredients)
    {
        ++number;
        const Ogre::String icon = GetIngredientIcon(entry.itemId);
        entry.pictured = !icon.empty();
        entry.shown = entry.pictured;
        if (!entry.pictured || !overlays || !m_shelfPanel)
            continue;
        char name[96];
        // The number counts from 1 and includes places without a picture, so a missing icon does
        // not rename the others. The first one is called "1_items_geisterpilze".
        std::snprintf(name, sizeof(name), "%i_%s", number, entry.itemId.c_str());
        const Ogre::Vector2 corner = entry.centre - entry.size / 2.0f;
        entry.element = CreatePanel(*overlays, name, icon.c_str(), nullptr, corner.x, corner.y, entry.size.x,
                                    entry.size.y);
        m_shelfPanel->addChild(entry.element);
    }
}

void cl_MGAlchemy::BuildTexts()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !m_stepPanel)
        return;
    const float e = WidthFactor(m_aspect);
    // Builds one text of the step panel and attaches it there; the title and the instruction
    // differ just in name, height and colour.
    auto make = [&](const char* name, float top, const Ogre::ColourValue& colour) {
        Ogre::OverlayElement* text = overlays->createOverlayElement("VrelTextArea", name);
        text->setMetricsMode(Ogre::GMM_RELATIVE);
        // Ogre may throw for an unknown font. Catching it here costs the text but lets the rest of
        // the minigame start.
        try
        {
            text->setParameter("font_name", kFont);
        }
        catch (const Ogre::Exception& error)
        {
            VREL_LOG_AT(LOG_WARNING, "cl_MGAlchemy::BuildTexts", "The font %s is missing: %s shows no text (%s).",
                        kFont, name, error.getDescription().c_str());
        }
        text->setParameter("char_height", "0.025");
        text->setParameter("spacing_offset", "0");
        text->setParameter("line_spacing", "1");
        if (auto* vrel = dynamic_cast<cl_VrelTextAreaOverlayElement*>(text))
            vrel->SetAdaptWrapWidth(false);
        text->setDimensions(0.18f / e, 0.0f);
        text->setPosition(0.05f / m_aspect, top);
        text->setColour(colour);
        text->show();
        m_stepPanel->addChild(text);
        return text;
    };
    m_stepTitleText = make(kTitleText, 0.048667f, Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.5f));
    m_instructionText = make(kInstructionText, 0.077f, Ogre::ColourValue::Black);
}

// -------------------------------------------------------------------------------------------------
// Update

bool cl_MGAlchemy::Update(float seconds)
{
    // Also returns true when the game is not running; nothing is moved then.
    if (!m_running)
        return true;
    // The value sources run on "default"; while it flows they are advanced there already.
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    if (!clock || clock->FindTimeGroup("default").timeflow == 0.0f)
        if (cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr())
            values->Update(seconds);
    // The brew moves first because UpdateColour and UpdateStirSound read its colour, texture angle
    // and speed in this same frame. AdvanceRecipe comes last and so sees timers that have already
    // run on.
    if (m_brew)
        m_brew->Update(seconds);
    UpdateTimers(seconds);
    UpdateColour();
    UpdateShelf(seconds);
    UpdateStirSound();
    AdvanceRecipe();
    return true;
}

void cl_MGAlchemy::UpdateTimers(float seconds)
{
    // The timer may end a little below zero, as 0.010 less a frame of 0.016 gives -0.006, and then
    // rests there. Its end has to be tested with a comparison, not with equality to 0.
    if (m_stepTimer > 0.0f)
        m_stepTimer -= seconds;
    if (m_noiseTimer > 0.0f)
    {
        m_noiseTimer -= seconds;
        // Reached just once for each time the timer is set, in the frame in which it runs out: the
        // outer test fails from then on. It brings back the narrow range of 0 to 0.2 that
        // AddNoises began with.
        if (m_noiseTimer <= 0.0f && m_mixtureNoise)
        {
            m_mixtureNoise->SetRange(0.0f, 0.2f);
            m_mixtureNoise->SetPeriod(0.33333334f);
        }
    }
}

// Carries the brew's colour to the pot's surface and the potion light. It writes to the named
// material itself, so anything else drawn with that material changes too.
void cl_MGAlchemy::UpdateColour()
{
    if (!m_brew)
        return;
    const Ogre::ColourValue colour = m_brew->GetColour();
    if (const Ogre::MaterialPtr material = PotMaterial())
    {
        material->setDiffuse(colour);
        material->setAmbient(colour);
        if (material->getNumTechniques() && material->getTechnique(0)->getNumPasses())
        {
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            // The turning picture is the second texture unit; a material with one unit or none
            // keeps its colour change and skips the rotation.
            if (pass->getNumTextureUnitStates() > 1)
                pass->getTextureUnitState(1)->setTextureRotate(Ogre::Radian(m_brew->GetTextureAngle()));
        }
    }
    if (m_potionLight)
        m_potionLight->SetColour(colour);
}

void cl_MGAlchemy::UpdateShelf(float seconds)
{
    for (st_Ingredient& entry : m_ingredients)
    {
        if (entry.state == st_Ingredient::HOVERED)
            entry.scale += 10.0f * seconds;
        else if (entry.scale > 1.0f)
            entry.scale -= 10.0f * seconds;
        // At 10 a second the whole way from 1 to 1.3 takes 0.03 seconds. A frame of 0.02 seconds
        // steps 0.2, so the second one would reach 1.4; the clamp holds it at 1.3, and at 1 on the
        // way back.
        entry.scale = std::max(1.0f, std::min(1.3f, entry.scale));
        if (!entry.element)
            continue;
        const Ogre::Vector2 size = entry.size * entry.scale;
        // Taking the corner from the centre lets the icon grow evenly on all sides: a width of 0.1
        // around 0.2 starts at 0.15, and at scale 1.3 it is 0.13 wide and starts at 0.135.
        const Ogre::Vector2 corner = entry.centre - size / 2.0f;
        entry.element->setPosition(corner.x, corner.y);
        entry.element->setDimensions(size.x, size.y);
    }
}

void cl_MGAlchemy::UpdateStirSound()
{
    cl_SoundMixer* mixer = Mixer();
    if (!mixer)
        return;
    // A sound that has ended by itself is forgotten here, so that it can start again below while
    // the stirring goes on.
    if (m_stirPlayback != -1 && !mixer->FindPlaybackCallback(m_stirPlayback, nullptr))
        m_stirPlayback = -1;
    // The sign is dropped because stirring in either direction sounds the same.
    const float speed = m_brew ? std::fabs(m_brew->GetStirSpeed()) : 0.0f;
    // Starting needs more than 0.5 but keeping on only 0.4, so a speed wavering around one limit
    // does not switch the sound on and off. At 0.45 a running sound goes on, while a silent pot
    // stays silent.
    if (m_stirring && speed >= 0.4f)
    {
        if (m_stirPlayback == -1 && speed > 0.5f)
        {
            const int playback = PlayPotSound(kStirSound);
            // PlayPotSound reports a failure as 0, which is turned into this field's own mark for
            // silence.
            m_stirPlayback = playback ? playback : -1;
        }
        return;
    }
    if (m_stirPlayback != -1)
    {
        if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(m_stirPlayback))
            playback->StopWithFade(2.0f, 1, false);
        m_stirPlayback = -1;
    }
}

// Moves both columns together and notes the position. Icons and texts are children of these
// panels, with positions relative to them, so they come along by themselves.
void cl_MGAlchemy::PlaceShelfPanels(float left)
{
    m_panelX = left;
    if (m_stepPanel)
        m_stepPanel->setLeft(left);
    if (m_shelfPanel)
        m_shelfPanel->setLeft(left);
}

int cl_MGAlchemy::PlayPotSound(const Ogre::String& soundId) const
{
    cl_SoundMixer* mixer = Mixer();
    return mixer ? mixer->PlaySound(soundId, nullptr, CHANNEL_WORLD, 1.0f) : 0;
}

void cl_MGAlchemy::OnPause()
{
    // Hiding the overlay as a whole leaves each panel's own visibility alone, so an end screen
    // that was hidden is still hidden after OnResume.
    if (m_overlay)
        m_overlay->hide();
}

void cl_MGAlchemy::OnResume()
{
    if (m_overlay)
        m_overlay->show();
}

// -------------------------------------------------------------------------------------------------
// Stop

void cl_MGAlchemy::Stop()
{
    // A second call does nothing, so the destructor and Start can rely on the flag alone.
    if (!m_running)
        return;
    ++m_run;
    m_running = false;
    StopSounds();
    if (cl_IngameMenu* hud = Hud())
    {
        hud->SetInventoryMayOpen(true);
        hud->SetPillarBoxAspectRange(1.3333334f, 1.6f);
        // A held ingredient's picture must not stay on the pointer of the game.
        hud->SetMouseTagMaterial("");
        hud->SetMouseOverText("");
    }
    if (m_potEntity && GetSceneManager())
        GetSceneManager()->destroyEntity(m_potEntity);
    m_potEntity = nullptr;
    DestroyOverlay();
    // The light patches belong to the backdrop, so their pointers are cleared right after it goes.
    // It goes before RemoveNoises because those patches draw their alpha from the noises.
    m_backdrop.reset();
    m_potLight = m_potionLight = nullptr;
    RemoveNoises();
    // The brew was built on the mixture node, so it is released while that node is still there and
    // before the fullscreen scene is left.
    m_brew.reset();
    m_mixtureNode = nullptr;
    m_stirring = false;
    m_heldIngredient.clear();
    LeaveFullscreen();
}

void cl_MGAlchemy::StopSounds()
{
    cl_SoundMixer* mixer = Mixer();
    if (!mixer)
        return;
    // The playback may have ended long ago, so the mixer is asked for it before it is fetched. The
    // water stops at once, the stirring fades out.
    if (m_waterPlayback && mixer->FindPlaybackCallback(m_waterPlayback, nullptr))
        if (cl_PlaybackObject* water = mixer->GetPlaybackObject(m_waterPlayback))
            water->Stop();
    m_waterPlayback = 0;
    if (m_stirPlayback != -1 && mixer->FindPlaybackCallback(m_stirPlayback, nullptr))
        if (cl_PlaybackObject* stir = mixer->GetPlaybackObject(m_stirPlayback))
            stir->StopWithFade(2.0f, 1, false);
    m_stirPlayback = -1;
}

void cl_MGAlchemy::DestroyOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // The icons go first, while their parent panel still exists: each is detached from it and then
    // destroyed, which frees its name for the next Start.
    for (st_Ingredient& entry : m_ingredients)
    {
        if (overlays && entry.element)
        {
            if (m_shelfPanel)
                m_shelfPanel->removeChild(entry.element->getName());
            overlays->destroyOverlayElement(entry.element);
        }
    }
    m_ingredients.clear();
    // BuildOverlay makes the overlay and the three panels together, and BuildTexts adds the texts
    // whenever the step panel exists, so one test of the overlay covers them all.
    if (overlays && m_overlay)
    {
        m_stepPanel->removeChild(kTitleText);
        m_stepPanel->removeChild(kInstructionText);
        overlays->destroyOverlayElement(m_stepTitleText);
        overlays->destroyOverlayElement(m_instructionText);
        // Takes the panels out of the overlay before they are destroyed, so that it holds no
        // pointers to deleted elements.
        m_overlay->clear();
        overlays->destroyOverlayElement(m_stepPanel);
        overlays->destroyOverlayElement(m_endPanel);
        overlays->destroyOverlayElement(m_shelfPanel);
        overlays->destroy(m_overlay);
    }
    m_overlay = nullptr;
    m_stepPanel = m_endPanel = m_shelfPanel = nullptr;
    m_stepTitleText = m_instructionText = nullptr;
}

void cl_MGAlchemy::RemoveNoises()
{
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    if (values)
    {
        // The pointer is compared with what is registered now, so a source that someone else has
        // since put under this name is left alone.
        if (m_mixtureNoise && values->GetFloatSource(kMixtureNoise) == m_mixtureNoise)
            values->RemoveFloatSource(m_mixtureNoise);
        if (cl_FloatSource* pot = values->GetFloatSource(kPotNoise))
            values->RemoveFloatSource(pot);
    }
    // Cleared even without a manager, so that UpdateTimers cannot reach a noise that is gone.
    m_mixtureNoise = nullptr;
}
