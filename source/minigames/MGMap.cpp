/*
 * Turns a list of places read from XML into hit areas and hidden highlight panels, then routes
 * mouse and key input to them. Start makes the materials before the panels that name them,
 * converts the areas to screen fractions and evaluates each condition, so availability is fixed
 * for the run. The mouse handlers share FindPartAt, which tests those converted areas and finds
 * nothing before a Start. Stop removes overlays and materials but keeps the places, so the map can
 * start again without another reading.
 */
#include "minigames/MGMap.h"

#include "common/ArgList.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameManager.h"
#include "minigames/MinigameValues.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

namespace
{
const char* const kGroup = "MGMap";

// The name must be new in the group, since Ogre refuses a duplicate; Stop destroys the whole
// group, which frees the names for the next Start. An empty texture leaves the pass without a
// picture, and the veil then adds its own texture unit.
Ogre::MaterialPtr MakeMaterial(const Ogre::String& name, const Ogre::String& texture)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    if (!texture.empty())
        AddMinigamePicture(pass, texture);
    material->load();
    return material;
}

} // namespace

cl_MGMap::cl_MGMap() = default;

// The overlay elements belong to Ogre's manager and would outlive this object. Stop finds the
// highlight panels through m_parts, so it has to run before the members are destroyed.
cl_MGMap::~cl_MGMap()
{
    if (m_running)
        Stop();
}

void cl_MGMap::FromXml(pugi::xml_node element)
{
    m_mainPicture = XmlAttribute(element, "mainpicture");
    m_elseEvent = XmlAttribute(element, "ElseEvent");
    ReadMinigameFloat(element, "SizeX", m_sizeX);
    ReadMinigameFloat(element, "SizeY", m_sizeY);
    ReadMinigameFloat(element, "U", m_u);
    ReadMinigameFloat(element, "V", m_v);
    // A chapter read again replaces the places (the manager resets before, this covers a direct reading).
    if (!m_running)
        Reset();
    for (pugi::xml_node child = XmlFirstElement(element, "part"); child; child = XmlNextElement(child, "part"))
    {
        auto part = std::make_unique<st_PictureMapPart>();
        part->id = XmlAttribute(child, "ID");
        part->where = MinigameDataWhere(child);
        part->event = XmlChildText(child, "event");
        part->condition = XmlChildText(child, "condition");
        if (const pugi::xml_node image = XmlFirstElement(child, "image"))
        {
            part->image = XmlText(image);
            ReadMinigameFloat(image, "posx", part->posX);
            ReadMinigameFloat(image, "posy", part->posY);
            ReadMinigameFloat(image, "U0", part->uvLeft);
            ReadMinigameFloat(image, "V0", part->uvTop);
            ReadMinigameFloat(image, "U1", part->uvRight);
            ReadMinigameFloat(image, "V1", part->uvBottom);
            ReadMinigameFloat(image, "Width", part->width);
            ReadMinigameFloat(image, "Height", part->height);
        }
        m_parts.push_back(std::move(part));
    }
    // A second pass over the same element, so an area finds its part whichever comes first in the
    // XML. If two parts share an ID, the first gets the areas. An area without type or ID, or with
    // an unknown ID, is skipped without a warning.
    for (pugi::xml_node child = XmlFirstElement(element, "picarea"); child; child = XmlNextElement(child, "picarea"))
    {
        const char* type = XmlAttribute(child, "type", nullptr);
        const char* id = XmlAttribute(child, "ID", nullptr);
        if (!type || !id)
            continue;
        st_PictureMapPart* owner = nullptr;
        for (const auto& part : m_parts)
        {
            if (part->id == id)
            {
                owner = part.get();
                break;
            }
        }
        if (!owner)
            continue;
        st_PictureMapArea area;
        if (!area.Read(child, type))
            continue;
        owner->areas.push_back(area);
    }
}

// The parts hold plain pointers to their panels, so the panels are detached and destroyed before
// the parts go. m_hovered points into m_parts and is cleared along with it.
void cl_MGMap::Reset()
{
    m_needsPlacement = true;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (const auto& part : m_parts)
    {
        if (part->panel && overlays)
        {
            if (m_mapPanel)
                m_mapPanel->removeChild(part->panel->getName());
            overlays->destroyOverlayElement(part->panel);
        }
    }
    m_hovered = nullptr;
    m_parts.clear();
}

// Converts in place, so a second call would scale values already converted; m_needsPlacement
// prevents that. With x0 = 0.125 and width = 0.75, an x1 of 0.2 becomes 0.125 + 0.2 * 0.75 =
// 0.275.
void cl_MGMap::PlaceAreas(float x0, float y0, float width, float height)
{
    for (const auto& part : m_parts)
    {
        for (st_PictureMapArea& area : part->areas)
        {
            area.cx = x0 + area.cx * width;
            area.cy = y0 + area.cy * height;
            area.x1 = x0 + area.x1 * width;
            area.y1 = y0 + area.y1 * height;
            area.x2 = x0 + area.x2 * width;
            area.y2 = y0 + area.y2 * height;
        }
    }
}

// Where areas overlap, the part read first wins. An unavailable part does not block the point: a
// later part there can still answer.
const st_PictureMapPart* cl_MGMap::FindPartAt(float x, float y) const
{
    for (const auto& part : m_parts)
    {
        if (!part->available)
            continue;
        for (const st_PictureMapArea& area : part->areas)
        {
            if (area.Contains(x, y))
                return part.get();
        }
    }
    return nullptr;
}

// The condition is a Lua expression; the "return" put in front makes its value a result. Results
// that are not boolean are passed over, so "1, true" counts as true and "1" alone as false. An
// empty condition or a failed run also gives false, which keeps the place unavailable.
bool cl_MGMap::EvaluateCondition(const st_PictureMapPart& part) const
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (!scripts || part.condition.empty())
        return false;
    cl_ArgList results;
    if (!scripts->ExecuteString("return " + part.condition, &results))
        return false;
    for (int i = 0; i < results.GetCount(); ++i)
    {
        if (results.Get(i)->GetType() == cl_Argument::TYPE_BOOL)
            return results.Get(i)->GetBool();
    }
    return false;
}

void cl_MGMap::CreateMaterials()
{
    m_materialCache.clear();
    m_materialCounter = 0;
    // Without a render engine (no texture manager) nothing is drawn: the names alone are kept.
    const bool ogre = Ogre::MaterialManager::getSingletonPtr() && Ogre::ResourceGroupManager::getSingletonPtr() &&
                      Ogre::TextureManager::getSingletonPtr();
    if (ogre)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (!groups.resourceGroupExists(kGroup))
            groups.createResourceGroup(kGroup, true);
        groups.initialiseResourceGroup(kGroup);
        MakeMaterial("map_main_material", m_mainPicture);
        Ogre::MaterialPtr grey = MakeMaterial("map_grey_material", "");
        Ogre::TextureUnitState* unit = grey->getTechnique(0)->getPass(0)->createTextureUnitState();
        // Both operations take source 1, a manual constant, whatever came before: black colour and
        // alpha 0.5. Blended over the scene, this halves its brightness.
        unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue::Black);
        unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, 0.5f);
    }
    char name[32];
    for (const auto& part : m_parts)
    {
        // The counter advances for cached images too, so numbers may skip but names stay unique:
        // images a, a, b give map_part_00 twice, then map_part_02.
        const auto cached = m_materialCache.find(part->image);
        if (cached != m_materialCache.end())
            part->material = cached->second;
        else
        {
            std::snprintf(name, sizeof(name), "map_part_%02i", m_materialCounter);
            part->material = name;
            m_materialCache[part->image] = name;
            if (ogre)
                MakeMaterial(name, part->image);
        }
        ++m_materialCounter;
    }
}

void cl_MGMap::Start(const Ogre::String& name)
{
    ++m_runs;
    m_running = true;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // A height of 0 would divide by zero; then, or without an overlay manager, the previous aspect
    // stays, at first 4:3.
    if (overlays && overlays->getViewportHeight() > 0)
        m_aspect = float(overlays->getViewportWidth()) / float(overlays->getViewportHeight());
    CreateMaterials();
    m_hovered = nullptr;
    // Relative units run from 0 to 1 on both axes, so the width is divided by the aspect to keep
    // the picture's proportions. At 4:3 with both sizes 1, the map is 0.75 wide and 1 high, at
    // left 0.125 and top 0. The areas need these values even when no overlay is made.
    m_mapWidth = m_sizeX / m_aspect;
    m_mapHeight = m_sizeY;
    m_mapLeft = 0.5f - m_mapWidth / 2.0f;
    m_mapTop = 0.5f - m_mapHeight / 2.0f;
    if (overlays)
    {
        m_mapOverlay = overlays->create(name);
        m_mapOverlay->setZOrder(500);
        m_mapOverlay->show();
        auto* map = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", "_map_bg"));
        m_mapPanel = map;
        map->setMetricsMode(Ogre::GMM_RELATIVE);
        map->setMaterialName("map_main_material", kGroup);
        map->setUV(0.0f, 0.0f, m_u, m_v);
        map->setDimensions(m_mapWidth, m_mapHeight);
        map->setPosition(m_mapLeft, m_mapTop);
        map->show();
        m_mapOverlay->add2D(map);
        m_greyOverlay = overlays->create(name + "_grey");
        // Below the map's 500, so the veil darkens the scene but not the map.
        m_greyOverlay->setZOrder(450);
        m_greyOverlay->show();
        m_greyPanel = overlays->createOverlayElement("Panel", "_map_bg_grey");
        m_greyPanel->setMetricsMode(Ogre::GMM_RELATIVE);
        m_greyPanel->setPosition(0.0f, 0.0f);
        m_greyPanel->setMaterialName("map_grey_material", kGroup);
        m_greyPanel->setDimensions(1.0f, 1.0f);
        m_greyPanel->show();
        m_greyOverlay->add2D(static_cast<Ogre::OverlayContainer*>(m_greyPanel));
    }
    // The areas stay converted after Stop, so a restart must not place them again.
    if (m_needsPlacement)
    {
        PlaceAreas(m_mapLeft, m_mapTop, m_mapWidth, m_mapHeight);
        m_needsPlacement = false;
    }
    int shown = 0;
    char panelName[32];
    for (const auto& part : m_parts)
    {
        part->available = EvaluateCondition(*part);
        part->highlighted = false;
        part->panel = nullptr;
        // Checked after the condition, so the warning comes just for places that would have been
        // available. Without its picture a place loses its clicks as well as its highlight.
        if (part->available && !MinigamePictureExists(part->image))
        {
            LOG_W("The picture '%s' of the map's place in %s is missing; the map goes without the place.",
                  part->image.c_str(), part->where.c_str());
            part->available = false;
        }
        if (!part->available || !m_mapPanel)
            continue;
        std::snprintf(panelName, sizeof(panelName), "_map_part%i", shown++);
        auto* panel = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", panelName));
        panel->setMetricsMode(Ogre::GMM_RELATIVE);
        // A child's position counts from its parent panel's corner, so m_mapLeft and m_mapTop are
        // not added.
        panel->setPosition(m_mapWidth * part->posX, m_mapHeight * part->posY);
        // The map panel shows m_u by m_v of its texture, so dividing by them gives the size the
        // full texture would have, and the part takes its fraction of that. With a map width of
        // 0.75, m_u = 0.5 and a part width of 0.1, the panel is 0.15 wide.
        panel->setDimensions(m_mapWidth / m_u * part->width, m_mapHeight / m_v * part->height);
        panel->setMaterialName(part->material, kGroup);
        panel->setUV(part->uvLeft, part->uvTop, part->uvRight, part->uvBottom);
        panel->hide();
        m_mapPanel->addChild(panel);
        part->panel = panel;
    }
}

void cl_MGMap::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    SetLeavePointer(false);
    // The panels use materials of the group, so they go before the group is destroyed.
    DestroyOverlays();
    m_materialCache.clear();
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
    {
        if (groups->resourceGroupExists(kGroup))
        {
            groups->unloadResourceGroup(kGroup, false);
            groups->destroyResourceGroup(kGroup);
        }
    }
}

void cl_MGMap::DestroyOverlays()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (const auto& part : m_parts)
    {
        if (part->panel && overlays)
        {
            // Start gives a part a panel only when there is a map panel to hold it, so m_mapPanel
            // needs no null check.
            m_mapPanel->removeChild(part->panel->getName());
            overlays->destroyOverlayElement(part->panel);
        }
        part->panel = nullptr;
        part->highlighted = false;
    }
    m_hovered = nullptr;
    if (overlays)
    {
        if (m_greyOverlay)
        {
            // Clearing detaches the elements without destroying them; the overlay manager owns
            // them and destroys them separately.
            m_greyOverlay->clear();
            overlays->destroyOverlayElement(m_greyPanel);
            overlays->destroy(m_greyOverlay);
        }
        if (m_mapOverlay)
        {
            m_mapOverlay->clear();
            overlays->destroyOverlayElement(m_mapPanel);
            overlays->destroy(m_mapOverlay);
        }
    }
    m_greyOverlay = nullptr;
    m_greyPanel = nullptr;
    m_mapOverlay = nullptr;
    m_mapPanel = nullptr;
}

void cl_MGMap::SetLeavePointer(bool leave)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
    {
        hud->SetEdgeExit(leave);
        hud->UpdatePointer();
    }
}

void cl_MGMap::ShowHighlight(st_PictureMapPart* part, bool shown)
{
    part->highlighted = shown;
    if (part->panel)
    {
        if (shown)
            part->panel->show();
        else
            part->panel->hide();
    }
}

void cl_MGMap::OnMouseMoved(float x, float y)
{
    auto* part = const_cast<st_PictureMapPart*>(FindPartAt(x, y));
    if (part)
    {
        ShowHighlight(part, true);
        SetLeavePointer(true);
        // The comparison keeps a move within one place from hiding the highlight that was just
        // shown.
        if (m_hovered && m_hovered != part)
            ShowHighlight(m_hovered, false);
        m_hovered = part;
    }
    else if (m_hovered)
    {
        ShowHighlight(m_hovered, false);
        SetLeavePointer(false);
    }
}

void cl_MGMap::OnMouseReleased(float x, float y, int button)
{
    // Looked up again at the release point, so the click counts where the button comes up,
    // regardless of m_hovered.
    const st_PictureMapPart* part = FindPartAt(x, y);
    // Copied: the owner may stop the map inside the event.
    const Ogre::String event = part ? part->event : m_elseEvent;
    SendEvent(event);
}

void cl_MGMap::OnKeyPressed(int key)
{
    if (key != KEY_ESCAPE)
        return;
    // The owner hears "exit" (its chart may be waiting for the map); then the map closes,
    // unless the owner closed or restarted it inside the event.
    const unsigned run = m_runs;
    SendEvent("exit");
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    // The manager is asked first whether this map is still current, before its members are read
    // again. If m_runs was 3 and the owner restarted the map inside the event, it is now 4 and the
    // new run stays open.
    if (minigames && minigames->GetCurrentMinigame() == this && run == m_runs && m_running)
        minigames->StopMinigame();
}
