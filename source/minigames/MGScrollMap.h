#pragma once
/**
 * The scroll map (type "scrollmap"): a full-screen map of picture tiles,
 * larger than the screen, that scrolls while the pointer rests in a border
 * strip. The player plots a route by clicking: click k must land in an area
 * whose logic is k; a hit sends the area's action, a miss the else-action of
 * the area click k expects. Every click draws a line from the previous one
 * and puts a growing marker at the new point. Tiles and lines are drawn in
 * clip space (render queues 98 and 99), the markers in an overlay above.
 * Escape sends "exit"; D marks the centre of every area.
 */
#include "minigames/FullscreenMinigame.h"
#include "minigames/MapShape.h"

#include <OgreColourValue.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

namespace Ogre
{
class ManualObject;
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** A clickable area of a tile: a rectangle or a circle, in map coordinates once placed. */
struct st_MapArea : st_MapShape
{
    Ogre::String logic;
    Ogre::String action;
    Ogre::String elseAction;
};

/** A tile of the map, or a route marker (id "intern_used_line"). */
struct st_ScrollMapPart
{
    std::vector<st_MapArea> areas;
    Ogre::String id;
    int pixelWidth = 0, pixelHeight = 0;
    /** A marker's full size. */
    float targetWidth = 0.0f, targetHeight = 0.0f;
    /** The texture shows from (0, 0) to (u, v). */
    float u = 1.0f, v = 1.0f;
    /** Overlay units; a marker's current size. */
    float width = 0.0f, height = 0.0f;
    /** A tile's top-left corner on the screen; a marker's panel corner in the line panel. */
    float x = 0.0f, y = 0.0f;
    Ogre::String image;
    Ogre::String material;
    /** Where the tile was read, for the warning about its picture. */
    Ogre::String where;
    /** Shown in this run (its picture is there); only shown tiles' areas count. */
    bool shown = false;
    Ogre::OverlayElement* panel = nullptr;
    Ogre::ManualObject* quad = nullptr;
};

class cl_MGScrollMap : public cl_FullscreenMinigame
{
public:
    static constexpr int KEY_D = 32;
    static constexpr const char* MARKER_ID = "intern_used_line";
    /** The resource group of the map's materials, made at Start and destroyed at Stop. */
    static constexpr const char* GROUP = "MGScrollMap";
    static constexpr const char* LINE_MATERIAL = "manual1Material";

    cl_MGScrollMap();
    ~cl_MGScrollMap() override;

    bool Update(float seconds) override;
    /** The scroll zone under the point sets the direction, none clears it. */
    void OnMouseMoved(float x, float y) override;
    /** Any button: a running foreground sequence is skipped, a dialogue's choice taken, else the route. */
    void OnMouseReleased(float x, float y, int button) override;
    /** Escape: "exit". D: a marker at every area's centre. */
    void OnKeyPressed(int key) override;
    void FromXml(pugi::xml_node element) override;
    /** Forgets tiles, areas and zones; the next Start lays the map out anew. */
    void Reset() override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** A segment (map coordinates) and a growing marker at its end. */
    void AddRouteSegment(float x1, float y1, float x2, float y2);
    void RemoveLineMarkers();
    /** The line strip from the segments, and the line object when there is one. */
    void RebuildLines();
    /** The tiles side by side, row by row; the map's extent in pixels. */
    void LayoutParts();

    /** The action of the first scroll zone containing the screen point, or null. */
    const Ogre::String* FindScrollZone(float x, float y) const;
    /** The first area of a shown tile with this logic (containing the point unless anywhere). */
    const st_MapArea* FindArea(float x, float y, const Ogre::String& logic, bool anywhere) const;
    /** Grows a marker by seconds of its speed; true when it has its full size. */
    bool GrowMarker(st_ScrollMapPart& marker, float seconds);
    /** The strip's vertices in clip space, two to each end of every segment. */
    const std::vector<Ogre::Vector2>& GetLineVertices() const { return m_lineVertices; }
    /** A tile's quad in clip space: right-top, right-bottom, left-top, left-bottom. */
    void QuadCorners(const st_ScrollMapPart& part, Ogre::Vector2 corners[4]) const;

    const std::vector<std::unique_ptr<st_ScrollMapPart>>& GetParts() const { return m_parts; }
    const std::vector<std::unique_ptr<st_ScrollMapPart>>& GetMarkers() const { return m_markers; }
    size_t GetGrowingCount() const { return m_growing.size(); }
    const std::vector<Ogre::Vector4>& GetSegments() const { return m_segments; }
    const std::vector<Ogre::Vector2>& GetClickPoints() const { return m_clickPoints; }
    int GetClickCount() const { return m_clickCount; }
    const Ogre::String& GetScrollDirection() const { return m_scrollDirection; }
    int GetMapPixelWidth() const { return m_mapPixelWidth; }
    int GetMapPixelHeight() const { return m_mapPixelHeight; }
    float GetAspect() const { return m_aspect; }
    size_t GetScrollZoneCount() const { return m_scrollZones.size(); }

private:
    void ReadPart(pugi::xml_node element);
    void ReadArea(pugi::xml_node element);
    void CreateGroupAndMaterials();
    void CreateOverlays(const Ogre::String& name);
    void CreatePartObjects();
    void CreateScrollZones();
    void PlaceAreas();
    void CreateLineObject();
    void MoveParts(float dx, float dy);
    void PlacePart(st_ScrollMapPart& part);
    void BuildQuad(st_ScrollMapPart& part);
    void Scroll(float seconds);
    void PlotRoute(float x, float y);
    void RestartRoute();
    void DestroyMarker(st_ScrollMapPart& marker);
    void DestroyOgreObjects();
    void SetHudSwitches(bool running);
    bool HasRenderer() const;
    /** An alpha-blended material of one picture in GROUP, culling off. */
    static void MakePictureMaterial(const Ogre::String& name, const Ogre::String& picture, bool clamp);

    float m_aspect = 4.0f / 3.0f;
    int m_viewportWidth = 1024, m_viewportHeight = 768;
    float m_sizeX = 1.0f, m_sizeY = 1.0f;
    int m_xparts = 1, m_yparts = 1;
    Ogre::Vector2 m_startPos = Ogre::Vector2::ZERO;
    float m_scrollSpeed = 0.0f;
    int m_numClicks = 0;
    int m_clickCount = 0;
    std::vector<std::unique_ptr<st_ScrollMapPart>> m_parts;
    std::vector<st_MapArea> m_scrollZones;
    Ogre::String m_scrollDirection;
    std::vector<Ogre::Vector2> m_clickPoints;
    /** x1, y1, x2, y2 in map coordinates. */
    std::vector<Ogre::Vector4> m_segments;
    std::vector<std::unique_ptr<st_ScrollMapPart>> m_markers;
    std::vector<st_ScrollMapPart*> m_growing;
    std::vector<Ogre::Vector2> m_lineVertices;
    int m_nameCounter = 0;
    bool m_needsLayout = true;
    int m_mapPixelWidth = 0, m_mapPixelHeight = 0;
    int m_panelPixelWidth = 0, m_panelPixelHeight = 0;
    Ogre::ColourValue m_lineColour = Ogre::ColourValue::White;
    int m_lineWidth = 0;
    Ogre::Vector2 m_markerSize = Ogre::Vector2::ZERO;
    Ogre::Vector2 m_markerUV = Ogre::Vector2::UNIT_SCALE;
    float m_growSpeed = 0.0f;
    Ogre::String m_markerPicture;
    bool m_running = false;
    /** Counts the starts, so that code after an event sees an owner's stop or restart inside it. */
    unsigned m_runs = 0;

    Ogre::Overlay* m_mapOverlay = nullptr;
    Ogre::OverlayContainer* m_mapPanel = nullptr;
    Ogre::Overlay* m_lineOverlay = nullptr;
    Ogre::OverlayContainer* m_lineOverPanel = nullptr;
    Ogre::ManualObject* m_lineObject = nullptr;
};
