// The main menu's book scene: the camera, the page textures and materials,
// the leaves and the painted background, the flickering light, the page
// history with its turns, the opening zoom and the hover highlight.
#include "gui/MainMenu.h"

#include "common/ControllerManager.h"
#include "common/FloatNoise.h"
#include "common/LightController.h"
#include "common/Logger.h"
#include "common/MeshPicking.h"
#include "common/ValueSourceManager.h"
#include "graphics/Backdrop.h"
#include "graphics/LightPatch.h"
#include "graphics/TexturePane.h"
#include "gui/IMainMenuHost.h"
#include "gui/IMenuPagePainter.h"
#include "gui/MenuPageCanvas.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <OgreResourceGroupManager.h>

namespace
{
// In leaf order: CreateBook names entry i "_page" plus i + 1. The first shows the cover, the other
// four show page textures 0 to 3.
const char* const c_PageMeshes[] = {"Seite1-front.mesh", "Seite1-back.mesh", "seite2-front.mesh",
                                    "seite2-back.mesh", "seite3.mesh"};
// The first turn opens the closed book; the second serves later pages and the way back.
const char* const c_TurnFirst = "blaettern_seite1";
const char* const c_TurnNext = "blaettern_seite2";
// The light's controller and the light patch both find the noise under this name, so they flicker
// together.
const char* const c_FlickerSource = "Omni03_source";
const char* const c_FlickerController = "Omni03_controller";

// One point light of the scene; the colour serves as both diffuse and specular.
struct st_MenuLight
{
    const char* name;
    Ogre::Vector3 position;
    Ogre::ColourValue colour;
};

// DestroyLights finds the lights again by these names, and CreateLights attaches the flicker to
// "_Omni03", so a renamed light must be changed there too.
const st_MenuLight c_Lights[] = {
    {"_Omni01", Ogre::Vector3(150.74734f, 44.085594f, 126.89382f), Ogre::ColourValue(0.0f, 0.462745f, 0.784314f)},
    {"_Omni02", Ogre::Vector3(-14.121712f, 121.25574f, -10.243416f), Ogre::ColourValue(0.996078f, 0.65098f, 0.0823529f)},
    {"_Omni03", Ogre::Vector3(-5.7682076f, 128.07025f, -22.580833f), Ogre::ColourValue(0.623529f, 0.211765f, 0.0f)},
};

// Guards getAnimationState, which throws for an unknown name. It also accepts the null that
// CreateBook stores for a leaf without a mesh.
bool HasAnimation(Ogre::Entity* entity, const char* name)
{
    return entity && entity->hasSkeleton() && entity->getAllAnimationStates() &&
           entity->getAllAnimationStates()->hasAnimationState(name);
}

/** The texture index that a page entity shows: "_page2" 0 up to "_page5" 3; -1 for any other. */
int TextureIndexOf(const Ogre::Entity* entity)
{
    if (!entity)
        return -1;
    const Ogre::String& name = entity->getName();
    // "_page3" gives '3' - '2' = 1, the second texture. "_page1" is the cover, which has no page
    // texture and falls through to -1.
    if (name.size() == 6 && name.compare(0, 5, "_page") == 0 && name[5] >= '2' && name[5] <= '5')
        return name[5] - '2';
    return -1;
}
}

// ---------------------------------------------------------------------------------------------
// Set-up

void cl_MainMenu::Init(Ogre::SceneManager* menuSceneManager)
{
    // With a null scene manager the menu keeps its pages and history but builds no scene, and the
    // scene code tests this pointer before it works.
    m_sceneManager = menuSceneManager;
    if (!m_sceneManager)
        return;
    m_camera = m_sceneManager->createCamera("MenuCam");
    m_camera->setFOVy(Ogre::Degree(45));
    // Ogre 1.12 places cameras through their node.
    Ogre::SceneNode* cameraNode = m_sceneManager->getRootSceneNode()->createChildSceneNode("MenuCamNode");
    cameraNode->attachObject(m_camera);
    cameraNode->setPosition(Ogre::Vector3::ZERO);
    cameraNode->lookAt(Ogre::Vector3(0, 0, -1), Ogre::Node::TS_WORLD);
    // Created without a parent, so it is not drawn yet: CreateBook hangs it under the root and
    // DestroyBook takes it off again.
    m_menuNode = m_sceneManager->createSceneNode("_menu");
    CreatePageMaterials();
    FillVideoModes();
}

void cl_MainMenu::CreatePageMaterials()
{
    // Runs once, from Init, since Ogre refuses a second texture or material of the same name. The
    // texture comes first because the material refers to it by name.
    for (int i = 0; i < PAGE_TEXTURES; ++i)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            PageTextureName(i), "INTERFACEDATA", Ogre::TEX_TYPE_2D, TEXTURE_SIZE, TEXTURE_SIZE, 0, Ogre::PF_A8R8G8B8,
            Ogre::TU_RENDERTARGET);
        // Drawn only by the canvas, never by the frame loop.
        texture->getBuffer()->getRenderTarget()->setAutoUpdated(false);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(PageMaterialName(i), "INTERFACEDATA");
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->createTextureUnitState(PageTextureName(i));
        pass->setSpecular(0.176471f, 0.145098f, 0.0980392f, 1.0f);
        pass->setShininess(10);
        pass->setSelfIllumination(0.0588235f, 0.0588235f, 0.0588235f);
        // Alpha blending makes the unprinted parts of a page see-through, which is why OpenPage
        // also clears the textures of pages that are no longer open.
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    }
    m_texturesReady = true;
}

// Call it after Hide: once the scene manager pointer is null, Hide skips the removal of the lights
// and the book.
void cl_MainMenu::DestroyCamera()
{
    if (!m_sceneManager)
        return;
    if (m_camera)
    {
        // The node is fetched while the camera still exists, as it is reached through the camera.
        Ogre::SceneNode* node = m_camera->getParentSceneNode();
        m_sceneManager->destroyCamera(m_camera);
        if (node)
            m_sceneManager->destroySceneNode(node);
    }
    m_camera = nullptr;
    m_sceneManager = nullptr;
}

// A painter given by SetPainter takes precedence. Otherwise the canvas is built at the first
// drawing, with the scene manager known at that moment, and kept for later pages.
IMenuPagePainter& cl_MainMenu::Painter()
{
    if (m_painter)
        return *m_painter;
    if (!m_canvasPainter)
        m_canvasPainter = std::make_unique<cl_MenuPageCanvas>(m_sceneManager);
    return *m_canvasPainter;
}

// ---------------------------------------------------------------------------------------------
// Show and hide

void cl_MainMenu::Show(const Ogre::String& page)
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_host)
    {
        // Remembered before the menu's own theme starts, or Hide would bring back the theme
        // instead of the earlier music.
        m_rememberedMusic = m_host->GetMusic();
        m_host->PlayMusic("artefaktthema");
    }
    if (m_sceneManager)
    {
        if (m_host)
            m_host->SetCamera(m_camera);
        m_sceneManager->setAmbientLight(Ogre::ColourValue(0.427451f, 0.14902f, 0.0313726f, 1.0f));
        // The backdrop has to exist before the lights, because CreateLights adds its light patch
        // to it.
        CreateBook();
        CreateBackdrop();
        CreateLights();
    }
    // Clears what an earlier showing left on the four textures.
    for (int i = 0; i < PAGE_TEXTURES; ++i)
        DrawPage("default", PageTextureName(i));
    m_zoom = 0.79f;
    ApplyZoom();
    // A duration of 0 means that no zoom runs: the closed cover stays at 0.79, while an opened
    // page lets Update zoom in over one second.
    m_zoomDuration = page.empty() ? 0.0f : 1.0f;
    m_zoomElapsed = 0.0f;
    // The first leaf's turn at its start holds the closed book.
    for (Ogre::Entity* entity : m_pageEntities)
    {
        if (!HasAnimation(entity, c_TurnFirst))
            continue;
        Ogre::AnimationState* state = entity->getAnimationState(c_TurnFirst);
        state->setEnabled(true);
        state->setLoop(false);
        state->setWeight(1.0f);
        state->setTimePosition(0.0f);
    }
    // Comes after the closed pose is set, since the first OpenPage starts the same animation from
    // its beginning.
    if (!page.empty())
        OpenPage(page);
}

void cl_MainMenu::CreateBook()
{
    Ogre::SceneNode* root = m_sceneManager->getRootSceneNode();
    root->addChild(m_menuNode);
    Ogre::SceneNode* pages = m_menuNode->createChildSceneNode("_pages", Ogre::Vector3(11.77f, 76.1f, -8.87f));
    Ogre::SceneNode* pages2 = m_menuNode->createChildSceneNode("_pages2", Ogre::Vector3(11.77f, 97.373f, -8.87f));
    // The skeleton swings the leaves out of the box of the resting mesh. The wide bounds keep a
    // turning leaf from being culled or missed by the picking ray.
    const Ogre::AxisAlignedBox bounds(Ogre::Vector3(-200, -200, -200), Ogre::Vector3(200, 200, 200));
    for (int i = 0; i < 5; ++i)
    {
        Ogre::Entity* entity = nullptr;
        try
        {
            entity = m_sceneManager->createEntity(FormatPageName(i), c_PageMeshes[i]);
        }
        catch (const Ogre::Exception& error)
        {
            // The book stays usable without the leaf; the pick finds nothing there.
            LOG_E("The main menu's leaf '%s' has no mesh '%s': %s", FormatPageName(i).c_str(), c_PageMeshes[i],
                  error.getDescription().c_str());
            // The null keeps the position in the list equal to the leaf's number; the loops over
            // the leaves skip it.
            m_pageEntities.push_back(nullptr);
            continue;
        }
        entity->getMesh()->_setBounds(bounds);
        // Ogre draws the queue groups in rising order, so the leaves come after objects in the
        // default group 50.
        entity->setRenderQueueGroup(80);
        (i < 4 ? pages : pages2)->attachObject(entity);
        // Leaf 0 is the cover with its own material. Leaf 1 takes page material 0 and leaf 4
        // material 3, the mapping that TextureIndexOf reverses.
        entity->setMaterialName(i == 0 ? Ogre::String("seite1_front") : PageMaterialName(i - 1));
        m_pageEntities.push_back(entity);
    }
}

Ogre::String cl_MainMenu::FormatPageName(int index)
{
    // Counts from 1, so index 0 is "_page1"; TextureIndexOf relies on this form.
    return "_page" + std::to_string(index + 1);
}

void cl_MainMenu::CreateBackdrop()
{
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode("_backdrop");
    m_backdrop = std::make_unique<cl_Backdrop>(2000.0f, 1500.0f, "default");
    m_backdrop->Setup(node, m_sceneManager, "", false);
    // Four tiles of 1024 make a picture of 2048 by 2048, the area the light patch in CreateLights
    // covers. Picture 02 is the neighbour of 01 along x and 03 the neighbour along y.
    const std::pair<const char*, Ogre::Vector2> pictures[] = {
        {"menu_back01.dds", {0, 0}},
        {"menu_back03.dds", {0, 1024}},
        {"menu_back02.dds", {1024, 0}},
        {"menu_back04.dds", {1024, 1024}},
    };
    for (const auto& picture : pictures)
    {
        cl_Patch* patch = m_backdrop->AddPatch("", -1, 0, 0, picture.second.x, picture.second.y, 0, 0, 1024, 1024);
        patch->SetMaterialFromTexture(picture.first);
    }
    FrameBackdropCamera();
}

void cl_MainMenu::FrameBackdropCamera()
{
    const Ogre::Quaternion base(-0.90726775f, -0.42050844f, 0.005586244f, -0.0025891615f);
    const Ogre::Quaternion q = base * Ogre::Quaternion(Ogre::Degree(-3), base * Ogre::Vector3::NEGATIVE_UNIT_Z);
    st_BackdropCamera record;
    record.position = Ogre::Vector3(-2.2887497f, 166.15927f, 97.67836f);
    record.target = Ogre::Vector3(-1.1311777f, 86.53436f, 3.6806793f);
    record.fov = 0.759237f;
    record.cameraOrientation = q;
    const Ogre::Vector3 x = q * Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 y = q * Ogre::Vector3::UNIT_Y;
    const Ogre::Vector3 z = q * Ogre::Vector3::UNIT_Z;
    // Builds the rotation from the plane's three axes, expressed in the camera's: its x is -x, its
    // y is -z and its z is -y. The signs belong together: (-x) cross (-z) is -y, so the axes stay
    // right-handed, as a rotation needs.
    record.planeOrientation = Ogre::Quaternion(-x, -z, -y);
    m_backdrop->SetupCamera(record, m_camera);
    m_backdrop->Activate();
}

void cl_MainMenu::CreateLights()
{
    for (const st_MenuLight& spec : c_Lights)
    {
        Ogre::Light* light = m_sceneManager->createLight(spec.name);
        light->setType(Ogre::Light::LT_POINT);
        light->setDiffuseColour(spec.colour);
        light->setSpecularColour(spec.colour);
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(spec.position);
        node->attachObject(light);
    }
    // The source is added before the controller and the patch that look it up by name.
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    if (values)
        values->AddFloatSource(c_FlickerSource, new cl_FloatNoise(0.0f, 1.0f, 5.0f));
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
    {
        auto* controller = new cl_LightController(m_sceneManager->getLight("_Omni03"));
        controller->SetSource(c_FlickerSource);
        // A refused controller has no other owner, so it is deleted here.
        if (!controllers->AddController(c_FlickerController, controller))
            delete controller;
    }
    // Null without a backdrop. The pointer is only borrowed: DestroyLights drops it without
    // deleting it.
    m_lightPatch = m_backdrop ? m_backdrop->AddLightPatch("", 0, 0, 0, 0, 2048, 2048) : nullptr;
    if (m_lightPatch)
    {
        m_lightPatch->SetMaterialFromTexture("menu_lightmap01.dds");
        m_lightPatch->SetAlphaSource(c_FlickerSource);
        // Stretches the light map once over the whole patch.
        if (cl_TexturePane* pane = m_lightPatch->GetPane())
            pane->SetTextureCoords(0, 0, 1, 1);
    }
}

void cl_MainMenu::DestroyLights()
{
    // The light patch reads the source at every tick: it lets go before the source goes.
    if (m_lightPatch)
        m_lightPatch->SetAlphaSource("");
    m_lightPatch = nullptr;
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
    {
        // The controller goes before the noise it reads and before the light it was built on, both
        // of which are removed below.
        if (cl_Controller* controller = controllers->GetController(c_FlickerController))
            controllers->RemoveController(controller);
    }
    if (cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr())
    {
        if (cl_FloatSource* source = values->GetFloatSource(c_FlickerSource))
            values->RemoveFloatSource(source);
    }
    for (const st_MenuLight& spec : c_Lights)
    {
        if (!m_sceneManager->hasLight(spec.name))
            continue;
        Ogre::Light* light = m_sceneManager->getLight(spec.name);
        // The light's node has no name of its own, so it is reached through the light, before the
        // light is destroyed.
        Ogre::SceneNode* node = light->getParentSceneNode();
        m_sceneManager->destroyLight(light);
        if (node)
            m_sceneManager->destroySceneNode(node);
    }
}

// The order matters. DestroyLights still needs the backdrop's light patch, StopTurn still needs
// the leaves' animation states, and the backdrop lets go before DestroyBook destroys the node it
// was set up on. Clearing the history leaves HoverAt no page to search.
void cl_MainMenu::Hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (m_host)
        m_host->PlayMusic(m_rememberedMusic);
    if (m_sceneManager)
        DestroyLights();
    StopTurn();
    m_history.clear();
    m_backdrop.reset();
    if (m_sceneManager)
    {
        DestroyBook();
        if (m_host)
            m_host->RestoreCamera();
    }
}

bool cl_MainMenu::CoversWindow() const
{
    // Without a scene manager the menu can count as shown while it draws nothing, so it then
    // covers nothing.
    return m_shown && m_sceneManager;
}

void cl_MainMenu::DestroyBook()
{
    for (Ogre::Entity* entity : m_pageEntities)
    {
        if (entity)
            m_sceneManager->destroyEntity(entity);
    }
    m_pageEntities.clear();
    // "_menu" is only detached, because Init creates it once and the next Show uses it again.
    if (m_menuNode->getParent())
        m_menuNode->getParent()->removeChild(m_menuNode);
    // These nodes are created anew by each Show, and Ogre throws on a node name that is already
    // taken.
    for (const char* name : {"_pages", "_pages2", "_backdrop"})
    {
        if (m_sceneManager->hasSceneNode(name))
            m_sceneManager->destroySceneNode(name);
    }
}

// ---------------------------------------------------------------------------------------------
// The tick

void cl_MainMenu::ApplyZoom()
{
    // Without a backdrop the value is only kept in m_zoom.
    if (m_backdrop)
        m_backdrop->SetZoom(m_zoom);
}

void cl_MainMenu::Update(float dt)
{
    if (!m_shown)
        return;
    if (m_zoomDuration != 0.0f)
    {
        m_zoomElapsed += dt;
        if (m_zoomElapsed > m_zoomDuration)
        {
            m_zoomElapsed = 0.0f;
            m_zoomDuration = 0.0f;
        }
        else
        {
            // t runs from 0 to 2 and e from 0 to 1, speeding up in the first half and slowing down
            // in the second. With a duration of 1, 0.25 s gives t 0.5, e 0.125 and a zoom of about
            // 0.754; 0.5 s gives t 1, e 0.5 and 0.645. The zoom heads for 0.5.
            const float t = 2.0f * m_zoomElapsed / m_zoomDuration;
            const float e = t < 1.0f ? t * t / 2.0f : -((t - 1.0f) * (t - 3.0f) - 1.0f) / 2.0f;
            m_zoom = 0.79f - 0.29f * e;
            ApplyZoom();
        }
    }
    // Moves the flicker on; a hidden menu returns above and does not tick the sources.
    if (cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr())
        values->Update(dt);
    // A turn back runs the same animation with negative time. The states do not loop, so Ogre
    // holds them at the start or the end, and they stay in the list until the next StopTurn.
    for (Ogre::AnimationState* state : m_flipAnimations)
        state->addTime(m_flipForward ? dt : -dt);
}

// ---------------------------------------------------------------------------------------------
// Pages

void cl_MainMenu::OpenPage(const Ogre::String& name)
{
    // The sound comes before the tests below, so it plays even when no page changes.
    if (m_host)
        m_host->PlaySound("common\\blaettern\\01");
    const char* animation = c_TurnNext;
    if (name == "last")
    {
        // With one pair open "last" changes nothing: the turn back that may still run keeps its
        // direction, or it would turn the leaf over again onto pages that are no longer open.
        if (m_history.size() < 3)
            return;
        // The history holds pairs of left and right page. Removing index 2 twice turns {A_left, A,
        // B_left, B} into {A_left, A}.
        m_history.erase(m_history.begin() + 2);
        m_history.erase(m_history.begin() + 2);
        m_flipForward = false;
    }
    else
    {
        m_flipForward = true;
        // While a location is loaded, "MainPage" stands for "MainPageIngame", and the history
        // holds that name.
        const Ogre::String shown = name == "MainPage" && m_host && m_host->IsLocationLoaded() ? "MainPageIngame" : name;
        // A page that is already open is not added a second time, so its entries belong to one
        // texture.
        if (std::find(m_history.begin(), m_history.end(), shown) != m_history.end())
            return;
        m_history.push_back(shown + "_left");
        m_history.push_back(shown);
        // There are four textures, so two pairs fit. A third page makes 6 entries, and two
        // removals drop the oldest pair; "last" can then go back to the second page but not to the
        // first.
        while (m_history.size() >= 5)
            m_history.erase(m_history.begin());
        // Two entries mean that the book was closed until now, so the cover's leaf turns.
        if (m_history.size() < 4)
            animation = c_TurnFirst;
    }
    PreparePage(name);
    Redraw();
    // The leaves show their textures through the paper where a page has no ink: a pair that "last"
    // closed would still show through the leaf turned back over it.
    for (size_t i = m_history.size(); i < PAGE_TEXTURES; ++i)
        DrawPage("default", PageTextureName(int(i)));
    // StartTurn appends to the list, so the old turn has to be cleared first or both would run.
    StopTurn();
    StartTurn(animation);
}

// Switches the states off and forgets them. They belong to the leaves, so this has to happen
// before DestroyBook destroys those.
void cl_MainMenu::StopTurn()
{
    for (Ogre::AnimationState* state : m_flipAnimations)
    {
        state->setWeight(0.0f);
        state->setEnabled(false);
    }
    m_flipAnimations.clear();
}

void cl_MainMenu::StartTurn(const Ogre::String& animation)
{
    for (Ogre::Entity* entity : m_pageEntities)
    {
        // Passes over missing leaves and those without this animation, so a turn may move just
        // some of the leaves.
        if (!HasAnimation(entity, animation.c_str()))
            continue;
        Ogre::AnimationState* state = entity->getAnimationState(animation);
        m_flipAnimations.push_back(state);
        state->setEnabled(true);
        state->setLoop(false);
        state->setWeight(1.0f);
        // A turn back starts at the end, since Update then takes time away.
        state->setTimePosition(m_flipForward ? 0.0f : state->getLength());
    }
}

void cl_MainMenu::DrawPage(const Ogre::String& page, const Ogre::String& textureName)
{
    IMenuPagePainter& painter = Painter();
    painter.BeginPage(textureName);
    // GetPage adds an unknown page as an empty one, so a missing page is drawn without entries
    // rather than failing.
    for (st_MenuEntry& entry : GetPage(page))
    {
        // Filled before the colour is chosen, so that changes to the entry's flags show in this
        // drawing.
        if (!entry.dynamicKey.empty())
            FillDynamicEntries(entry);
        // The first flag that holds decides: an inactive entry stays in the inactive colour even
        // under the pointer, and the highlight hides the selected colour until the pointer leaves.
        entry.item.colour = entry.inactive      ? m_inactiveColour
                            : entry.highlighted ? m_highlightColour
                            : entry.selected    ? m_selectedColour
                                                : m_normalColour;
        if (entry.item.isImage)
            DrawImageEntry(painter, entry);
        else
            painter.DrawText(entry.item);
    }
    painter.EndPage();
}

void cl_MainMenu::DrawImageEntry(IMenuPagePainter& painter, const st_MenuEntry& entry)
{
    const Ogre::String& material = entry.item.text;
    // An empty name is not looked up and goes on to the painter. A name already in the set skips
    // the lookup, which keeps the warning from repeating at each redraw.
    if (!material.empty() && !m_missingMaterials.count(material) && Ogre::MaterialManager::getSingletonPtr() &&
        !Ogre::MaterialManager::getSingleton().resourceExists(material))
    {
        // Said once per material; the entry draws nothing.
        m_missingMaterials.insert(material);
        LOG_W("The main menu's image entry %s names the material '%s', which does not exist.", entry.origin.c_str(),
              material.c_str());
    }
    if (m_missingMaterials.count(material))
        return;
    painter.DrawImage(entry.item);
}

// ---------------------------------------------------------------------------------------------
// Hover

int cl_MainMenu::PickPage(float x, float y, float& u, float& v)
{
    // Leaves u and v untouched when it returns here or finds no hit, so the caller has to give
    // them a value first.
    if (!m_sceneManager || !m_camera)
        return -1;
    const Ogre::Ray ray = m_camera->getCameraToViewportRay(x, y);
    Ogre::RaySceneQuery* query = m_sceneManager->createRayQuery(ray, ~0u);
    query->setSortByDistance(true);
    Ogre::Vector2 texCoord(0, 0);
    const st_PickResult picked = PickEntityTexCoord(query, texCoord, true);
    // Destroyed before the hit is tested, so both ways out release the query.
    m_sceneManager->destroyQuery(query);
    if (!picked.hit)
        return -1;
    u = texCoord.x;
    v = texCoord.y;
    // A hit on the cover or on any entity other than the four page leaves gives -1, which HoverAt
    // takes as no page.
    return TextureIndexOf(picked.entity);
}

void cl_MainMenu::MouseMoved(float x, float y, float wheel)
{
    // Wheel up moves the list offset by -1, wheel down by 1. Scrolling comes before the hover
    // test, which then works on the rows as they stand afterwards.
    if (wheel > 0)
        HandleEvent("offsetgamelist:-1", false);
    else if (wheel < 0)
        HandleEvent("offsetgamelist:1", false);
    float u = 0, v = 0;
    const int index = PickPage(x, y, u, v);
    HoverAt(index, u, v);
}

bool cl_MainMenu::HoverAt(int textureIndex, float u, float v)
{
    const st_MenuEntry* hovered = nullptr;
    // Texture i shows history entry i. With one pair open only 0 and 1 pass; -1 and the unused
    // textures leave nothing hovered, and the loop below then clears the old highlights.
    if (textureIndex >= 0 && textureIndex < int(m_history.size()))
    {
        for (const st_MenuEntry& entry : GetPage(m_history[textureIndex]))
        {
            const float left = cl_RttCanvas::LeftEdge(entry.item.x, entry.item.width, entry.item.alignment);
            // The edges lie outside: with left 0.2 and width 0.3, u 0.35 hits but 0.2 does not.
            // Where boxes overlap, the later entry replaces the earlier one.
            if (u > left && u < left + entry.item.width && v > entry.item.y && v < entry.item.y + entry.item.height)
                hovered = &entry;
        }
    }
    bool anyChange = false;
    for (size_t i = 0; i < m_history.size(); ++i)
    {
        bool changed = false;
        for (st_MenuEntry& entry : GetPage(m_history[i]))
        {
            const bool lit = &entry == hovered && !entry.event.empty();
            // Compares before writing, so moving the pointer within one entry draws nothing again.
            if (entry.highlighted != lit)
            {
                entry.highlighted = lit;
                changed = true;
            }
        }
        // Redraws once per changed page, after its entries are all up to date; moving from the
        // left page to the right one redraws both.
        if (changed)
            DrawPage(m_history[i], PageTextureName(int(i)));
        anyChange = anyChange || changed;
    }
    return anyChange;
}
