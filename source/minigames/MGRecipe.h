#pragma once
/**
 * The recipe sheet (built-in "minigames_minigame_-_rezept"): a picture at
 * the left edge over the game's view with a check mark on every line whose
 * Lua condition holds when the sheet opens. Any click sends "exit"; the
 * owner closes the sheet. The location and the HUD stay as they are.
 */
#include "minigames/Minigame.h"

#include <OgreString.h>
#include <OgreVector.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** One line of the recipe: where its mark goes on the sheet (fractions of its size) and when. */
struct st_RecipeCheckbox
{
    float x = 0.0f;
    float y = 0.0f;
    Ogre::String condition;
    bool ticked = false;
    Ogre::OverlayElement* mark = nullptr;
};

/** A panel's place in relative units (of the screen, or of the sheet for a mark). */
struct st_RecipeRect
{
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class cl_MGRecipe : public cl_Minigame
{
public:
    ~cl_MGRecipe() override;

    /** Any button anywhere: "exit". */
    void OnMouseReleased(float x, float y, int button) override;
    /**
     * "assetid", "size", "bguv", "checkboxstyle" (its "size", "uv",
     * "checkedmaterial") and the "checkbox" lines, which replace those of an
     * earlier reading. A missing part is warned of, and the sheet goes
     * without it: no sheet without "size", no marks without the style.
     */
    void FromXml(pugi::xml_node element) override;
    /** Runs the conditions once and builds the sheet with its marks. */
    void Start(const Ogre::String& name) override;
    void Stop() override;

    const std::vector<st_RecipeCheckbox>& GetCheckboxes() const { return m_checkboxes; }
    /** The marks' element names of the running sheet, in order. */
    const std::vector<Ogre::String>& GetMarkNames() const { return m_markNames; }
    /** The sheet's place on the screen while it runs. */
    const std::vector<st_RecipeRect>& GetMarkRects() const { return m_markRects; }
    const st_RecipeRect& GetSheetRect() const { return m_sheetRect; }
    bool IsOpen() const { return m_open; }

private:
    void Destroy();

    std::vector<st_RecipeCheckbox> m_checkboxes;
    Ogre::String m_assetId;
    Ogre::String m_checkedMaterial;
    Ogre::Vector2 m_sheetSize = Ogre::Vector2::ZERO;
    Ogre::Vector2 m_checkSize = Ogre::Vector2::ZERO;
    Ogre::Vector2 m_sheetUV = Ogre::Vector2::UNIT_SCALE;
    Ogre::Vector2 m_checkUV = Ogre::Vector2::UNIT_SCALE;
    bool m_hasSheet = false;
    bool m_hasMarks = false;

    bool m_open = false;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_sheetPanel = nullptr;
    /** The marks of the running sheet: they stay until Stop, whatever a new reading says. */
    std::vector<Ogre::OverlayElement*> m_marks;
    std::vector<Ogre::String> m_markNames;
    std::vector<st_RecipeRect> m_markRects;
    st_RecipeRect m_sheetRect;
};
