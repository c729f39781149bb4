#pragma once
/**
 * The picture map (type "map"): a map picture over the location under a
 * half-transparent black veil, with places that Lua conditions make
 * available when it starts. Hovering an available place shows its highlight
 * and the HUD's "leave" pointer; a click sends the place's event, a click
 * elsewhere the map's "ElseEvent"; Escape sends "exit" and closes the map.
 */
#include "minigames/MapShape.h"
#include "minigames/Minigame.h"

#include <OgreString.h>

#include <map>
#include <memory>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** A clickable area of a place: a rectangle or a circle, in map fractions until placed, then in overlay units. */
struct st_PictureMapArea : st_MapShape
{
};

/** A place of the map with its areas, its highlight and what a click on it sends. */
struct st_PictureMapPart
{
    std::vector<st_PictureMapArea> areas;
    Ogre::String id;
    float uvLeft = 0.0f, uvTop = 0.0f, uvRight = 1.0f, uvBottom = 1.0f;
    float width = 0.0f, height = 0.0f;
    float posX = 0.0f, posY = 0.0f;
    Ogre::String event;
    Ogre::String condition;
    Ogre::String image;
    /** The highlight's material name ("map_part_%02i", shared by parts of one image). */
    Ogre::String material;
    bool available = false;
    /** Where the place was read, for the warning about its picture. */
    Ogre::String where;
    /** The highlight shows (hovered). */
    bool highlighted = false;
    Ogre::OverlayElement* panel = nullptr;
};

class cl_MGMap : public cl_Minigame
{
public:
    cl_MGMap();
    ~cl_MGMap() override;

    void OnMouseMoved(float x, float y) override;
    /** Any button: the event of the available place under the point, else "ElseEvent". */
    void OnMouseReleased(float x, float y, int button) override;
    /** Escape: "exit" to the owner, then the map closes. */
    void OnKeyPressed(int key) override;
    /** No cheat here. */
    void OnKeyReleased(int key) override {}
    void FromXml(pugi::xml_node element) override;
    /** Forgets the places; the next Start places the areas anew. */
    void Reset() override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** The first available place (in the order read) with an area containing the point, or null. */
    const st_PictureMapPart* FindPartAt(float x, float y) const;
    /** Turns every area from map fractions into overlay units, the map's top-left corner at (x0, y0). */
    void PlaceAreas(float x0, float y0, float width, float height);

    const std::vector<std::unique_ptr<st_PictureMapPart>>& GetParts() const { return m_parts; }
    const st_PictureMapPart* GetHoveredPart() const { return m_hovered; }
    /** The map panel's place while it runs: left, top, width, height. */
    float GetMapLeft() const { return m_mapLeft; }
    float GetMapTop() const { return m_mapTop; }
    float GetMapWidth() const { return m_mapWidth; }
    float GetMapHeight() const { return m_mapHeight; }

protected:
    /** The condition through the Lua script system: the first boolean result, false without one. */
    virtual bool EvaluateCondition(const st_PictureMapPart& part) const;

private:
    void SetLeavePointer(bool leave);
    void ShowHighlight(st_PictureMapPart* part, bool shown);
    void CreateMaterials();
    void DestroyOverlays();

    float m_aspect = 4.0f / 3.0f;
    Ogre::String m_mainPicture;
    Ogre::String m_elseEvent;
    float m_sizeX = 1.0f, m_sizeY = 1.0f;
    float m_u = 1.0f, m_v = 1.0f;
    std::vector<std::unique_ptr<st_PictureMapPart>> m_parts;
    bool m_needsPlacement = true;
    /** Image file -> the material of its highlight. */
    std::map<Ogre::String, Ogre::String> m_materialCache;
    int m_materialCounter = 0;
    /** Counts the starts, to tell a restart inside "exit" from none. */
    unsigned m_runs = 0;
    float m_mapLeft = 0.0f, m_mapTop = 0.0f, m_mapWidth = 0.0f, m_mapHeight = 0.0f;
    bool m_running = false;

    Ogre::Overlay* m_mapOverlay = nullptr;
    Ogre::OverlayContainer* m_mapPanel = nullptr;
    Ogre::Overlay* m_greyOverlay = nullptr;
    Ogre::OverlayElement* m_greyPanel = nullptr;
    st_PictureMapPart* m_hovered = nullptr;
};
