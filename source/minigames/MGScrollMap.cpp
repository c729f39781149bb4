/*
 * Builds and takes down a scrollable map made of picture tiles, with clickable areas, scroll
 * strips at the screen's edges and an object for drawn lines. FromXml collects parts and attaches
 * areas to them by ID. Start creates the resource group, materials, overlays and screen objects,
 * and lays out tiles and areas only when m_needsLayout asks for it. The order in Start matters,
 * because each step uses the sizes or objects of the one before. Stop removes the Ogre objects but
 * keeps the parts and their layout for the next Start, while Reset discards the parts.
 */
#include "minigames/MGScrollMap.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"

#include <OgreHardwareBufferManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>

namespace
{
const char* const kGroup = cl_MGScrollMap::GROUP;
const char* const kLineMaterial = cl_MGScrollMap::LINE_MATERIAL;
// Ogre draws higher queues later, so the lines appear on top of the tiles.
const int kTileQueue = 98;
const int kLineQueue = 99;

/** The border strips in the order they are tested: corners before the edges they touch, except LEFT. */
struct st_Zone
{
    const char* name;
    float x1, y1, x2, y2;
};
const st_Zone kZones[] = {
    {"LEFT", 0.0f, 0.05f, 0.05f, 0.95f},      {"LEFTUP", 0.0f, 0.0f, 0.05f, 0.05f},
    {"LEFTDOWN", 0.0f, 0.95f, 0.05f, 1.0f},   {"RIGHTDOWN", 0.95f, 0.95f, 1.0f, 1.0f},
    {"RIGHTUP", 0.95f, 0.0f, 1.0f, 0.05f},    {"RIGHT", 0.95f, 0.05f, 1.0f, 0.95f},
    {"UP", 0.05f, 0.0f, 0.95f, 0.05f},        {"DOWN", 0.05f, 0.95f, 0.95f, 1.0f},
};

Ogre::ManualObject* MakeScreenObject(Ogre::SceneManager* scene, const Ogre::String& name, const Ogre::String& node,
                                     int queue)
{
    // With identity view and projection the vertices are taken directly as screen coordinates from
    // -1 to 1, whatever the camera does. The object and its node belong to the scene manager and
    // go when it is destroyed.
    Ogre::ManualObject* object = scene->createManualObject(name);
    object->setUseIdentityProjection(true);
    object->setUseIdentityView(true);
    object->setDynamic(true);
    object->setRenderQueueGroup(Ogre::uint8(queue));
    scene->getRootSceneNode()->createChildSceneNode(node, Ogre::Vector3::ZERO)->attachObject(object);
    return object;
}
} // namespace

cl_MGScrollMap::cl_MGScrollMap() = default;

cl_MGScrollMap::~cl_MGScrollMap()
{
    // A map destroyed while it runs still has to give back the HUD switches, the fullscreen state
    // and its Ogre objects.
    if (m_running)
        Stop();
}

// ---------------------------------------------------------------------------------------------
// Reading

void cl_MGScrollMap::FromXml(pugi::xml_node element)
{
    if (!element)
        return;
    ReadMinigameFloat(element, "SizeX", m_sizeX);
    ReadMinigameFloat(element, "SizeY", m_sizeY);
    ReadMinigameInt(element, "xparts", m_xparts);
    ReadMinigameInt(element, "yparts", m_yparts);
    ReadMinigameFloat(element, "ScrollSpeed", m_scrollSpeed);
    ReadMinigameFloat(element, "StartPosx", m_startPos.x);
    ReadMinigameFloat(element, "StartPosy", m_startPos.y);
    ReadMinigameInt(element, "NumKlicks", m_numClicks);
    // The parts must be read before the areas, because ReadArea looks for the owner among them.
    // New parts are added to those already there; Reset empties the list.
    for (pugi::xml_node child = XmlFirstElement(element, "part"); child; child = XmlNextElement(child, "part"))
        ReadPart(child);
    for (pugi::xml_node child = XmlFirstElement(element, "picarea"); child; child = XmlNextElement(child, "picarea"))
        ReadArea(child);
    if (const pugi::xml_node line = XmlFirstElement(element, "line"))
    {
        m_lineColour = Ogre::StringConverter::parseColourValue(XmlAttribute(line, "color"), Ogre::ColourValue::Black);
        m_lineWidth = Ogre::StringConverter::parseInt(XmlAttribute(line, "Width"), 0);
    }
    if (const pugi::xml_node marker = XmlFirstElement(element, "positionmarker"))
    {
        ReadMinigameFloat(marker, "U", m_markerUV.x);
        ReadMinigameFloat(marker, "V", m_markerUV.y);
        ReadMinigameFloat(marker, "Width", m_markerSize.x);
        ReadMinigameFloat(marker, "Height", m_markerSize.y);
        ReadMinigameFloat(marker, "GrowSpeed", m_growSpeed);
        m_markerPicture = XmlChildText(marker, "picture");
    }
}

void cl_MGScrollMap::ReadPart(pugi::xml_node element)
{
    auto part = std::make_unique<st_ScrollMapPart>();
    part->id = XmlAttribute(element, "ID");
    // Kept for the warning in CreateGroupAndMaterials, which comes at Start, when the element is
    // no longer at hand.
    part->where = MinigameDataWhere(element);
    if (const pugi::xml_node image = XmlFirstElement(element, "image"))
    {
        part->image = XmlText(image);
        ReadMinigameFloat(image, "U", part->u);
        ReadMinigameFloat(image, "V", part->v);
        ReadMinigameFloat(image, "Width", part->width);
        ReadMinigameFloat(image, "Height", part->height);
    }
    m_parts.push_back(std::move(part));
}

void cl_MGScrollMap::ReadArea(pugi::xml_node element)
{
    // The null default tells a missing attribute from an empty one; an area that lacks either is
    // left out.
    const char* type = XmlAttribute(element, "type", nullptr);
    const char* id = XmlAttribute(element, "ID", nullptr);
    if (!type || !id)
        return;
    // An area whose ID belongs to no part is dropped without a warning. If several parts share an
    // ID, the first one gets the area.
    const auto owner = std::find_if(m_parts.begin(), m_parts.end(), [&](const auto& part) { return part->id == id; });
    if (owner == m_parts.end())
        return;
    st_MapArea area;
    area.logic = XmlAttribute(element, "logic", nullptr) ? XmlAttribute(element, "logic") : "";
    area.action = XmlChildText(element, "action");
    area.elseAction = XmlChildText(element, "elseaction");
    if (!area.Read(element, type))
        return;
    // An area without "logic" never matches a click: no click number is empty.
    (*owner)->areas.push_back(area);
}

void cl_MGScrollMap::Reset()
{
    // The next parts have no positions yet, so the next Start has to lay them out.
    m_needsLayout = true;
    m_scrollDirection.clear();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (const auto& part : m_parts)
    {
        if (part->panel && overlays)
        {
            // The tile leaves its container before it is destroyed, or the container would keep a
            // pointer to it.
            if (m_mapPanel)
                m_mapPanel->removeChild(part->panel->getName());
            overlays->destroyOverlayElement(part->panel);
        }
    }
    m_parts.clear();
    m_scrollZones.clear();
}

// ---------------------------------------------------------------------------------------------
// Start and Stop

bool cl_MGScrollMap::HasRenderer() const
{
    // Tells whether materials, textures and screen objects can be made. Without them Start still
    // works out the layout and the areas.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem() && Ogre::HardwareBufferManager::getSingletonPtr() &&
           Ogre::MaterialManager::getSingletonPtr() && Ogre::TextureManager::getSingletonPtr();
}

void cl_MGScrollMap::SetHudSwitches(bool running)
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    if (!hud)
        return;
    if (running)
    {
        // The map keeps the HUD's pointer and texts, but the inventory must not open at its bottom edge.
        hud->ShowHud();
        hud->SetInventoryMayOpen(false);
        return;
    }
    hud->SetInventoryMayOpen(true);
    hud->SetPillarBoxAspectRange(1.3333334f, 1.6f);
}

void cl_MGScrollMap::Start(const Ogre::String& name)
{
    ++m_runs;
    m_running = true;
    EnterFullscreen(name);
    SetHudSwitches(true);
    // The material names begin at 00 again in each run. That works because Stop destroys the group
    // that held the earlier ones.
    m_nameCounter = 0;
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
    {
        // A viewport without a size is not taken over, so the aspect ratio below is worked out
        // from the sizes held before.
        if (overlays->getViewportHeight() > 0 && overlays->getViewportWidth() > 0)
        {
            m_viewportWidth = overlays->getViewportWidth();
            m_viewportHeight = overlays->getViewportHeight();
        }
    }
    m_aspect = float(m_viewportWidth) / float(m_viewportHeight);
    CreateGroupAndMaterials();
    m_clickPoints.clear();
    CreateOverlays(name);
    m_panelPixelWidth = int(m_sizeX * float(m_viewportWidth));
    m_panelPixelHeight = int(m_sizeY * float(m_viewportHeight));
    m_clickCount = 0;
    // Runs on every Start, even when the layout is kept, because Stop destroyed the panels and
    // quads. It also sets the pixel sizes LayoutParts needs.
    CreatePartObjects();
    // Done once for each set of parts: PlaceAreas overwrites the areas' coordinates with its
    // results, so a second pass would scale and shift them again. Inside the block, LayoutParts
    // comes before PlaceAreas, which adds the parts' positions.
    if (m_needsLayout)
    {
        LayoutParts();
        CreateScrollZones();
        PlaceAreas();
        m_needsLayout = false;
    }
    CreateLineObject();
    if (m_lineOverPanel)
        m_lineOverPanel->setDimensions(1.0f, 1.0f);
    if (!m_parts.empty())
    {
        const st_ScrollMapPart& first = *m_parts.front();
        // The shift is reckoned from where the first part lies now, since the positions outlast a
        // Stop. With a start of 0.5 and the first part at 0 the shift is -0.5; with the part at
        // -0.3 it is only -0.2.
        MoveParts(-(m_startPos.x + first.x), -(m_startPos.y + first.y));
    }
    RebuildLines();
}

void cl_MGScrollMap::CreateGroupAndMaterials()
{
    const bool ogre = HasRenderer();
    if (ogre)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre throws when a group is created twice, so one that still exists is used again.
        if (!groups.resourceGroupExists(kGroup))
            groups.createResourceGroup(kGroup, true);
        groups.initialiseResourceGroup(kGroup);
    }
    char name[32];
    for (const auto& part : m_parts)
    {
        // The number goes up for parts without a picture too, so it matches the part's place in
        // the list.
        std::snprintf(name, sizeof(name), "scrollmap_part_%02i", m_nameCounter++);
        part->material = name;
        // A part that is not shown gets no material, panel or quad, but it keeps its place in the
        // grid, because LayoutParts goes over all parts.
        part->shown = MinigamePictureExists(part->image);
        if (!part->shown)
        {
            LOG_W("The picture '%s' of the scroll map's part '%s' in %s is missing; the map goes without the part.",
                  part->image.c_str(), part->id.c_str(), part->where.c_str());
            continue;
        }
        if (ogre)
            MakePictureMaterial(name, part->image, true);
    }
}

void cl_MGScrollMap::CreateOverlays(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays)
        return;
    m_mapOverlay = overlays->create(name);
    // The line overlay gets the higher order, 550 against 500, and so lies above the map.
    m_mapOverlay->setZOrder(500);
    m_mapPanel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", "_scrollmap_bg"));
    m_mapPanel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_mapPanel->setDimensions(m_sizeX, m_sizeY);
    m_mapPanel->setPosition(0.0f, 0.0f);
    m_mapPanel->show();
    m_mapOverlay->add2D(m_mapPanel);
    // The name is derived from the map's own, because two overlays cannot share one.
    m_lineOverlay = overlays->create(name + "_lineoverlay");
    m_lineOverlay->setZOrder(550);
    m_lineOverlay->show();
    m_lineOverPanel =
        static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", "_scrollmap_lineover_bg"));
    m_lineOverPanel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_lineOverPanel->show();
    m_lineOverlay->add2D(m_lineOverPanel);
}

void cl_MGScrollMap::CreatePartObjects()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::SceneManager* scene = HasRenderer() ? GetSceneManager() : nullptr;
    char name[64];
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        st_ScrollMapPart& part = *m_parts[i];
        const float panelWidth = part.width / m_aspect;
        // The part's width goes in twice here, once through panelWidth, and LayoutParts divides
        // one of them out again. On 1600 by 800 a width of 0.5 gives a panelWidth of 0.25 and a
        // pixelWidth of 200, from which LayoutParts gets 400, the tile's real width in pixels.
        part.pixelWidth = int(panelWidth * float(m_viewportWidth) * part.width);
        part.pixelHeight = int(part.height * float(m_viewportHeight) * part.height);
        // Cleared before the check for a missing picture, so that a skipped part does not keep
        // pointers from an earlier run.
        part.panel = nullptr;
        part.quad = nullptr;
        if (!part.shown)
            continue;
        if (overlays && m_mapPanel)
        {
            std::snprintf(name, sizeof(name), "_scrollmap_part%i", int(i));
            auto* panel = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", name));
            panel->setMetricsMode(Ogre::GMM_RELATIVE);
            // The material must already exist in this group, which is why CreateGroupAndMaterials
            // runs earlier in Start.
            panel->setMaterialName(part.material, kGroup);
            panel->setUV(0.0f, 0.0f, part.u, part.v);
            panel->setDimensions(panelWidth, part.height);
            m_mapPanel->addChild(panel);
            part.panel = panel;
        }
        if (scene)
        {
            std::snprintf(name, sizeof(name), "MGscrollmap_ManObj_part%i", int(i));
            part.quad = MakeScreenObject(scene, name, Ogre::String(name) + "_node", kTileQueue);
        }
    }
}

// Places the parts row by row in the order they were read, m_xparts to a row: with 3 columns and 7
// parts the rows begin at parts 0, 3 and 6. Positions are in screen fractions, while the map's
// total size is summed in pixels.
void cl_MGScrollMap::LayoutParts()
{
    const int columns = std::max(m_xparts, 0);
    m_mapPixelWidth = 0;
    m_mapPixelHeight = 0;
    float rowTop = 0.0f;
    // At least one pixel, so that a panel without a size does not lead to a division by zero.
    const float panelPixelWidth = float(std::max(m_panelPixelWidth, 1));
    const float panelPixelHeight = float(std::max(m_panelPixelHeight, 1));
    // A step of at least 1 makes the loop end even when no column count was given; the parts then
    // stand in a single column.
    for (size_t rowStart = 0; rowStart < m_parts.size(); rowStart += size_t(std::max(columns, 1)))
    {
        float rowPixels = 0.0f;
        for (size_t i = rowStart; i < m_parts.size() && i < rowStart + size_t(std::max(columns, 1)); ++i)
        {
            st_ScrollMapPart& part = *m_parts[i];
            // Turns the pixels used so far in the row into a screen fraction. With m_sizeX 2 on a
            // viewport 1600 wide the panel has 3200 pixels, so a part after one of 400 pixels
            // starts at 0.25.
            part.x = m_sizeX * rowPixels / panelPixelWidth;
            part.y = rowTop;
            const float pixels = part.width != 0.0f ? float(part.pixelWidth) / part.width : 0.0f;
            rowPixels += pixels;
            // The first row alone decides the width of the map.
            if (rowStart == 0)
                m_mapPixelWidth += int(pixels);
        }
        // The first part of a row sets the height for the whole row, so the parts of a row should
        // be equally high.
        const st_ScrollMapPart& first = *m_parts[rowStart];
        const float rowHeight = first.height != 0.0f ? float(first.pixelHeight) / first.height : 0.0f;
        m_mapPixelHeight += int(rowHeight);
        rowTop += m_sizeY * rowHeight / panelPixelHeight;
    }
}

void cl_MGScrollMap::CreateScrollZones()
{
    m_scrollZones.clear();
    for (const st_Zone& zone : kZones)
    {
        st_MapArea area;
        area.type = "rect";
        // The strip's name is carried as the area's action, which tells the scroll directions
        // apart.
        area.action = zone.name;
        area.x1 = zone.x1;
        area.y1 = zone.y1;
        area.x2 = zone.x2;
        area.y2 = zone.y2;
        m_scrollZones.push_back(area);
    }
}

void cl_MGScrollMap::PlaceAreas()
{
    for (const auto& part : m_parts)
    {
        for (st_MapArea& area : part->areas)
        {
            // A circle's centre is a fraction of its tile, a rectangle's corners of the whole map panel.
            area.cx = part->x + area.cx * part->width / m_aspect;
            area.cy = part->y + area.cy * part->height;
            area.x1 = part->x + area.x1 * m_sizeX;
            area.y1 = part->y + area.y1 * m_sizeY;
            area.x2 = part->x + area.x2 * m_sizeX;
            area.y2 = part->y + area.y2 * m_sizeY;
        }
    }
}

void cl_MGScrollMap::CreateLineObject()
{
    Ogre::SceneManager* scene = HasRenderer() ? GetSceneManager() : nullptr;
    if (!scene)
        return;
    // Needs the group made by CreateGroupAndMaterials. The name is fixed, so the material of an
    // earlier run must have gone with its group first.
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(kLineMaterial, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setLightingEnabled(true);
    pass->setDiffuse(m_lineColour);
    pass->setAmbient(m_lineColour);
    // Self illumination gives the lines their colour even without a light in the scene, although
    // lighting is switched on for this pass.
    pass->setSelfIllumination(m_lineColour);
    // Without the depth check the render queues alone decide what covers what.
    pass->setDepthCheckEnabled(false);
    material->load();
    m_lineObject = MakeScreenObject(scene, "MGScrollMap_manLines", "manual1_node", kLineQueue);
}

void cl_MGScrollMap::Stop()
{
    if (!m_running)
        return;
    // Cleared first, so that a second Stop, or the destructor after a Stop, does nothing more.
    m_running = false;
    m_scrollDirection.clear();
    // The panels go before the resource group, because they use its materials.
    DestroyOgreObjects();
    m_segments.clear();
    m_lineVertices.clear();
    if (HasRenderer())
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (groups.resourceGroupExists(kGroup))
        {
            // The false makes Ogre unload the resources that cannot be reloaded as well, not just
            // the reloadable ones.
            groups.unloadResourceGroup(kGroup, false);
            groups.destroyResourceGroup(kGroup);
        }
    }
    SetHudSwitches(false);
    // Destroys the scene manager with the quads and the line object.
    LeaveFullscreen();
    // The quads died with the scene manager while the parts live on, so their pointers must not
    // reach the next run.
    for (const auto& part : m_parts)
        part->quad = nullptr;
    m_lineObject = nullptr;
}

void cl_MGScrollMap::DestroyOgreObjects()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (const auto& part : m_parts)
    {
        if (part->panel && overlays)
        {
            // m_mapPanel is set whenever a part has a panel, because CreatePartObjects makes
            // panels only as its children.
            m_mapPanel->removeChild(part->panel->getName());
            overlays->destroyOverlayElement(part->panel);
        }
        part->panel = nullptr;
    }
    // The markers are destroyed while the overlays still stand.
    for (const auto& marker : m_markers)
        DestroyMarker(*marker);
    m_markers.clear();
    m_growing.clear();
    if (!overlays)
        return;
    if (m_lineOverlay)
    {
        // clear takes the panel off the overlay first, so the overlay holds no destroyed element
        // when it goes itself. The map's overlay below is taken down in the same order.
        m_lineOverlay->clear();
        overlays->destroyOverlayElement(m_lineOverPanel);
        overlays->destroy(m_lineOverlay);
    }
    if (m_mapOverlay)
    {
        m_mapOverlay->clear();
        overlays->destroyOverlayElement(m_mapPanel);
        overlays->destroy(m_mapOverlay);
    }
    m_lineOverlay = nullptr;
    m_lineOverPanel = nullptr;
    m_mapOverlay = nullptr;
    m_mapPanel = nullptr;
}

// The name must be new in the group, because Ogre does not create two materials of one name there.
void cl_MGScrollMap::MakePictureMaterial(const Ogre::String& name, const Ogre::String& picture, bool clamp)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    Ogre::TextureUnitState* unit = AddMinigamePicture(pass, picture);
    // Clamping keeps the texture filter from mixing in colours of the opposite edge, which would
    // show as seams between neighbouring tiles.
    if (clamp)
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    material->load();
    // Lets the picture's alpha channel decide how much of what lies behind shows through.
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
}
