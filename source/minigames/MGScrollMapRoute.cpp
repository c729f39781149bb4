// The scroll map's frame and input: scrolling, the tiles' quads and the line strip, the markers'
// growth and the route of clicks.
#include "minigames/MGScrollMap.h"

#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SequencePlayer.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"

#include <OgreManualObject.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <cstdio>

namespace
{
// Width and height a new marker starts with. Horizontal extents are divided by m_aspect when they
// become screen fractions, so at 4/3 a marker starts 0.0075 wide and 0.01 high.
const float kMarkerStartSize = 0.01f;
} // namespace

// ---------------------------------------------------------------------------------------------
// Scrolling and drawing

void cl_MGScrollMap::PlacePart(st_ScrollMapPart& part)
{
    if (part.panel)
    {
        part.panel->setPosition(part.x, part.y);
        part.panel->show();
    }
    BuildQuad(part);
}

// Part positions run from 0 to 1 with y downwards, clip space from -1 to 1 with y upwards, hence
// the factor -2 for y. At aspect 4/3, a tile at (0, 0) with width 4/3 and height 1 gives left -1,
// right 1, top 1, bottom -1. The corner order suits a triangle strip, and the texture coordinates
// in BuildQuad follow the same order.
void cl_MGScrollMap::QuadCorners(const st_ScrollMapPart& part, Ogre::Vector2 corners[4]) const
{
    const float left = (part.x - 0.5f) * 2.0f;
    const float right = (part.x + part.width / m_aspect - 0.5f) * 2.0f;
    const float top = (part.y - 0.5f) * -2.0f;
    const float bottom = (part.y + part.height - 0.5f) * -2.0f;
    corners[0] = Ogre::Vector2(right, top);
    corners[1] = Ogre::Vector2(right, bottom);
    corners[2] = Ogre::Vector2(left, top);
    corners[3] = Ogre::Vector2(left, bottom);
}

void cl_MGScrollMap::BuildQuad(st_ScrollMapPart& part)
{
    if (!part.quad)
        return;
    Ogre::Vector2 corners[4];
    QuadCorners(part, corners);
    const Ogre::Vector2 uv[4] = {{part.u, 0.0f}, {part.u, part.v}, {0.0f, 0.0f}, {0.0f, part.v}};
    // Only the first build opens a section; later ones refill section 0. Calling begin() each time
    // would add another section for every scroll step.
    if (part.quad->getSections().empty())
        part.quad->begin(part.material, Ogre::RenderOperation::OT_TRIANGLE_STRIP, GROUP);
    else
        part.quad->beginUpdate(0);
    for (int i = 0; i < 4; ++i)
    {
        part.quad->position(corners[i].x, corners[i].y, 0.0f);
        part.quad->textureCoord(uv[i]);
    }
    part.quad->end();
    // The vertices are already in clip space, so bounds taken from them would mean nothing to the
    // camera's culling.
    part.quad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
}

void cl_MGScrollMap::MoveParts(float dx, float dy)
{
    for (const auto& part : m_parts)
    {
        part->x += dx;
        part->y += dy;
        PlacePart(*part);
    }
    // The markers are children of this panel and hold positions relative to it, so moving the
    // panel to the first tile's corner carries them all along. The line strip does not follow by
    // itself: the caller has to run RebuildLines afterwards.
    if (m_lineOverPanel && !m_parts.empty())
        m_lineOverPanel->setPosition(m_parts.front()->x, m_parts.front()->y);
}

void cl_MGScrollMap::RebuildLines()
{
    m_lineVertices.clear();
    // Segments are stored relative to the first tile's corner. With that tile at (-0.5, 0), a map
    // point (1.0, 0.5) lands at (0, 0), the middle of the screen.
    const Ogre::Vector2 origin =
        m_parts.empty() ? Ogre::Vector2(-0.5f, -0.5f)
                        : Ogre::Vector2(m_parts.front()->x - 0.5f, m_parts.front()->y - 0.5f);
    // This is the offset to each side of the line, in a clip space 2 units across. An m_lineWidth
    // of 4 gives 4/1024 on either side, so a vertical line covers 4/1024 of the screen's width.
    const float width = float(m_lineWidth) / 1024.0f;
    for (const Ogre::Vector4& segment : m_segments)
    {
        const Ogre::Vector2 p1((origin.x + segment.x) * 2.0f, (origin.y + segment.y) * -2.0f);
        const Ogre::Vector2 p2((origin.x + segment.z) * 2.0f, (origin.y + segment.w) * -2.0f);
        Ogre::Vector2 d = p2 - p1;
        // A segment of zero length stays a zero vector here, so its four vertices coincide and it
        // has no visible area. The first click, RestartRoute and the D key all add such segments
        // to get a marker without a line.
        d.normalise();
        const Ogre::Vector2 offset = Ogre::Vector2(-d.y, d.x) * width;
        m_lineVertices.push_back(p1 + offset);
        m_lineVertices.push_back(p1 - offset);
        m_lineVertices.push_back(p2 + offset);
        m_lineVertices.push_back(p2 - offset);
    }
    // The vertices are computed before this test, so GetLineVertices is up to date even when there
    // is no line object.
    if (!m_lineObject)
        return;
    // An empty strip is not drawn: Ogre drops a section without vertices.
    m_lineObject->setVisible(!m_lineVertices.empty());
    if (m_lineVertices.empty())
        return;
    if (m_lineObject->getSections().empty())
        m_lineObject->begin(LINE_MATERIAL, Ogre::RenderOperation::OT_TRIANGLE_STRIP, GROUP);
    else
        m_lineObject->beginUpdate(0);
    for (const Ogre::Vector2& vertex : m_lineVertices)
        m_lineObject->position(vertex.x, vertex.y, 0.0f);
    m_lineObject->end();
    m_lineObject->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
}

const Ogre::String* cl_MGScrollMap::FindScrollZone(float x, float y) const
{
    for (const st_MapArea& zone : m_scrollZones)
    {
        if (zone.Contains(x, y))
            return &zone.action;
    }
    return nullptr;
}

// Only the direction is stored here; Update does the moving. The map therefore keeps scrolling
// while the pointer rests in a zone and sends no further events.
void cl_MGScrollMap::OnMouseMoved(float x, float y)
{
    const Ogre::String* zone = FindScrollZone(x, y);
    if (zone)
        m_scrollDirection = *zone;
    else
        m_scrollDirection.clear();
}

void cl_MGScrollMap::Scroll(float seconds)
{
    if (m_scrollDirection.empty() || m_parts.empty())
        return;
    const float s = m_scrollSpeed * seconds;
    const Ogre::String& d = m_scrollDirection;
    float dx = 0.0f, dy = 0.0f;
    // The direction names the side of the map to be revealed, so the tiles move the opposite way:
    // LEFT pushes them to the right.
    if (d == "LEFT" || d == "LEFTUP" || d == "LEFTDOWN")
        dx = s;
    else if (d == "RIGHT" || d == "RIGHTUP" || d == "RIGHTDOWN")
        dx = -s;
    if (d == "UP" || d == "LEFTUP" || d == "RIGHTUP")
        dy = s;
    else if (d == "DOWN" || d == "LEFTDOWN" || d == "RIGHTDOWN")
        dy = -s;
    // A step that would show beyond an edge is dropped whole; a map smaller than the screen never moves.
    const st_ScrollMapPart& first = *m_parts.front();
    // Lowest x the first tile may have before the map's right edge enters the screen. A map 2048
    // pixels wide in a 1024 viewport gives -1, so x stays within -1 to 0. The axes are checked
    // separately, so a diagonal scroll goes on along an edge that blocks the other axis.
    const float leftmost = 1.0f - float(m_mapPixelWidth) / float(m_viewportWidth);
    const float topmost = 1.0f - float(m_mapPixelHeight) / float(m_viewportHeight);
    if (!(leftmost <= first.x + dx && first.x + dx <= 0.0f))
        dx = 0.0f;
    if (!(topmost <= first.y + dy && first.y + dy <= 0.0f))
        dy = 0.0f;
    if (dx == 0.0f && dy == 0.0f)
        return;
    MoveParts(dx, dy);
    RebuildLines();
}

bool cl_MGScrollMap::GrowMarker(st_ScrollMapPart& marker, float seconds)
{
    const float s = m_growSpeed * seconds;
    float width = marker.width + s;
    float height = marker.height + s;
    // Each dimension against its own target.
    if (marker.targetWidth <= width || marker.targetHeight <= height)
    {
        width = marker.targetWidth;
        height = marker.targetHeight;
    }
    // Half of the growth is taken off the corner so that the centre stays on the clicked point.
    // Growing from 0.01 to 0.05 at aspect 4/3 moves x by -0.015 and y by -0.02.
    marker.x -= (width - marker.width) / m_aspect * 0.5f;
    marker.y -= (height - marker.height) * 0.5f;
    marker.width = width;
    marker.height = height;
    if (marker.panel)
    {
        marker.panel->setDimensions(width / m_aspect, height);
        marker.panel->setPosition(marker.x, marker.y);
    }
    // Exact comparison works because the branch above copies the target values; without that
    // branch both dimensions are still below them.
    return width == marker.targetWidth || height == marker.targetHeight;
}

bool cl_MGScrollMap::Update(float seconds)
{
    Scroll(seconds);
    for (size_t i = 0; i < m_growing.size();)
    {
        // Erasing moves the next marker into slot i, so i advances only when nothing was erased.
        if (GrowMarker(*m_growing[i], seconds))
            m_growing.erase(m_growing.begin() + long(i));
        else
            ++i;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The route

void cl_MGScrollMap::AddRouteSegment(float x1, float y1, float x2, float y2)
{
    auto marker = std::make_unique<st_ScrollMapPart>();
    marker->id = MARKER_ID;
    marker->image = m_markerPicture;
    marker->u = m_markerUV.x;
    marker->v = m_markerUV.y;
    marker->targetWidth = m_markerSize.x;
    marker->targetHeight = m_markerSize.y;
    marker->width = kMarkerStartSize;
    marker->height = kMarkerStartSize;
    marker->x = x2 - kMarkerStartSize / m_aspect * 0.5f;
    marker->y = y2 - kMarkerStartSize * 0.5f;
    char name[32];
    // The counter is not reset when markers are removed, so a new marker never reuses the name of
    // an earlier material or overlay element while the count runs on. The buffer is reused for the
    // panel's name below, after marker->material has taken its copy.
    std::snprintf(name, sizeof(name), "scrollmap_line_%02i", m_nameCounter);
    marker->material = name;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // Without an overlay the marker is still recorded and grows; it just has no panel.
    if (overlays && m_lineOverPanel)
    {
        if (HasRenderer())
            MakePictureMaterial(name, m_markerPicture, false);
        std::snprintf(name, sizeof(name), "_line_part%i", m_nameCounter);
        auto* panel = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", name));
        panel->setMetricsMode(Ogre::GMM_RELATIVE);
        panel->setDimensions(kMarkerStartSize / m_aspect, kMarkerStartSize);
        panel->setPosition(marker->x, marker->y);
        panel->setMaterialName(marker->material, GROUP);
        panel->setUV(0.0f, 0.0f, marker->u, marker->v);
        panel->show();
        m_lineOverPanel->addChild(panel);
        marker->panel = panel;
    }
    // m_growing holds plain pointers while m_markers owns the objects. The marker itself stays in
    // place when its unique_ptr is moved or the vector reallocates, so the pointer remains valid.
    m_growing.push_back(marker.get());
    m_markers.push_back(std::move(marker));
    ++m_nameCounter;
    m_segments.emplace_back(x1, y1, x2, y2);
    RebuildLines();
}

void cl_MGScrollMap::DestroyMarker(st_ScrollMapPart& marker)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (marker.panel && overlays)
    {
        if (m_lineOverPanel)
            m_lineOverPanel->removeChild(marker.panel->getName());
        overlays->destroyOverlayElement(marker.panel);
    }
    marker.panel = nullptr;
}

// Both lists must be emptied together, or Update would grow markers that no longer exist. The
// segments are left alone, so callers that drop the route clear m_segments themselves.
void cl_MGScrollMap::RemoveLineMarkers()
{
    for (const auto& marker : m_markers)
        DestroyMarker(*marker);
    m_markers.clear();
    m_growing.clear();
}

// The result points into a tile's area list and is valid only as long as that list is unchanged.
const st_MapArea* cl_MGScrollMap::FindArea(float x, float y, const Ogre::String& logic, bool anywhere) const
{
    for (const auto& part : m_parts)
    {
        if (!part->shown)
            continue;
        for (const st_MapArea& area : part->areas)
        {
            if (area.logic == logic && (anywhere || area.Contains(x, y)))
                return &area;
        }
    }
    return nullptr;
}

void cl_MGScrollMap::OnMouseReleased(float x, float y, int button)
{
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
    {
        cl_SequencePlayer* player = game->GetSequencePlayer();
        if (player && !player->IsForegroundInterruptible())
        {
            player->SkipCurrent();
            return;
        }
        cl_DialogSystem* dialog = game->GetDialogSystem();
        // An active dialogue swallows the click even when no line is highlighted, so the click
        // does not reach the route.
        if (dialog && dialog->IsActive())
        {
            cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
            const int option = hud ? hud->GetDialogHighlightedLine() : -1;
            if (option >= 0)
                dialog->SelectOption(option);
            return;
        }
    }
    PlotRoute(x, y);
}

void cl_MGScrollMap::PlotRoute(float x, float y)
{
    if (!m_running || m_parts.empty())
        return;
    // Taking the point relative to the first tile makes it independent of scrolling: screen x 0.3
    // with the tile at -0.5 is map x 0.8.
    const Ogre::Vector2 p(x - m_parts.front()->x, y - m_parts.front()->y);
    if (m_clickCount == 0)
    {
        m_clickPoints.clear();
        m_clickPoints.push_back(p);
    }
    const int k = ++m_clickCount;
    // Once the last click has been used up, further clicks only raise the counter and draw
    // nothing.
    if (k > m_numClicks)
        return;
    const Ogre::String number = std::to_string(k);
    const st_MapArea* hit = FindArea(p.x, p.y, number, false);
    if (k == 1)
    {
        RemoveLineMarkers();
        m_segments.clear();
        // A first click that misses does not start the route.
        if (!hit)
            m_clickCount = 0;
    }
    const Ogre::Vector2 last = m_clickPoints.back();
    AddRouteSegment(last.x, last.y, p.x, p.y);
    m_clickPoints.push_back(p);
    if (hit)
    {
        // The action is copied because hit points into the map's own data, which the event's
        // receiver may reset.
        const Ogre::String action = hit->action;
        SendEvent(action);
        return;
    }
    // The point is ignored here: the search is for the area click k should have hit, whose
    // else-action is sent. A miss before the last click still counts, so the next click expects k
    // + 1.
    const st_MapArea* expected = FindArea(p.x, p.y, number, true);
    const bool sendElse = expected != nullptr;
    const Ogre::String elseAction = sendElse ? expected->elseAction : Ogre::String();
    if (k == m_numClicks)
        RestartRoute();
    // The event is the last step: the owner may stop or restart the map inside it.
    if (sendElse)
        SendEvent(elseAction);
}

void cl_MGScrollMap::RestartRoute()
{
    m_growing.clear();
    RemoveLineMarkers();
    m_segments.clear();
    m_clickCount = 1;
    const Ogre::Vector2 first = m_clickPoints.front();
    // Together with the count of 1 and the zero-length segment, this restores the state right
    // after a first click that hit: the point is stored twice, and the next click is number 2,
    // drawn from there.
    m_clickPoints.assign(2, first);
    AddRouteSegment(first.x, first.y, first.x, first.y);
}

void cl_MGScrollMap::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE)
    {
        SendEvent("exit");
        return;
    }
    if (key != KEY_D || !m_running)
        return;
    // A rectangle is marked at its middle.
    for (const auto& part : m_parts)
    {
        if (!part->shown)
            continue;
        for (const st_MapArea& area : part->areas)
        {
            const Ogre::Vector2 centre = area.Centre();
            // The click count and click points are untouched, so the route continues from its last
            // point after the areas are marked.
            AddRouteSegment(centre.x, centre.y, centre.x, centre.y);
        }
    }
}
