/*
 * Shows a sheet with check marks as an Ogre overlay, placed in units relative to the screen.
 * FromXml only stores sizes, texture coordinates and conditions; Start turns them into overlay
 * elements, evaluating each line's condition once, so a later change of the game's state does not
 * alter an open sheet. Destroy is the common way down for Stop, the destructor and a repeated
 * Start, and it must run before new elements are made because their names are fixed.
 */
#include "minigames/MGRecipe.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

#include <OgreMaterialManager.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <pugixml.hpp>

#include <cstdio>

namespace
{
// Ogre refuses a second overlay element of the same name, so only one such sheet can exist at a
// time.
const char* const kSheetName = "_recipe_bg";
const char* const kSheetMaterial = "Minigame/Rezept/BG";

float Real(const pugi::xml_node& node, const char* name)
{
    // Text that is not a number gives 0.
    return Ogre::StringConverter::parseReal(XmlAttribute(node, name), 0.0f);
}

/** The pair of attributes of the child; false, with the warning, when the child is missing. */
bool ReadPair(const pugi::xml_node& parent, const char* child, const char* first, const char* second,
              Ogre::Vector2& value)
{
    // When the child is missing the value stays untouched, so the caller has to supply a default
    // or remember that there is none.
    const pugi::xml_node node = XmlFirstElement(parent, child);
    if (!node)
    {
        LOG_W("The recipe in %s has no '%s' and goes without it.", MinigameDataWhere(parent).c_str(), child);
        return false;
    }
    value = Ogre::Vector2(Real(node, first), Real(node, second));
    return true;
}
} // namespace

cl_MGRecipe::~cl_MGRecipe()
{
    Destroy();
}

void cl_MGRecipe::FromXml(pugi::xml_node element)
{
    m_assetId = XmlAttribute(element, "assetid");
    m_hasSheet = ReadPair(element, "size", "width", "height", m_sheetSize);
    // Without "bguv" the whole picture is shown. Setting it here also drops the value of an
    // earlier reading.
    if (!ReadPair(element, "bguv", "u1", "v1", m_sheetUV))
        m_sheetUV = Ogre::Vector2::UNIT_SCALE;
    m_hasMarks = false;
    if (const pugi::xml_node style = XmlFirstElement(element, "checkboxstyle"))
    {
        m_hasMarks = ReadPair(style, "size", "width", "height", m_checkSize);
        // ReadPair stands before the && so that it runs, and can warn, even when the size was
        // missing. The other way round, the second warning would be skipped.
        m_hasMarks = ReadPair(style, "uv", "u1", "v1", m_checkUV) && m_hasMarks;
        const pugi::xml_node material = XmlFirstElement(style, "checkedmaterial");
        m_checkedMaterial = XmlText(material);
        if (m_checkedMaterial.empty())
        {
            LOG_W("The recipe in %s has no 'checkedmaterial' and goes without it.", MinigameDataWhere(style).c_str());
            m_hasMarks = false;
        }
    }
    else
    {
        LOG_W("The recipe in %s has no 'checkboxstyle' and goes without it.", MinigameDataWhere(element).c_str());
    }

    m_checkboxes.clear();
    for (pugi::xml_node child = XmlFirstElement(element, "checkbox"); child; child = XmlNextElement(child, "checkbox"))
    {
        st_RecipeCheckbox box;
        box.x = Real(child, "x");
        box.y = Real(child, "y");
        box.condition = XmlText(child);
        m_checkboxes.push_back(box);
    }
}

void cl_MGRecipe::Start(const Ogre::String& name)
{
    ParseMinigameScreenScripts();
    // A second Start without a Stop would otherwise create elements whose names are still in use.
    Destroy();
    m_open = true;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // Used when there is no overlay manager or its viewport has no height, which also avoids a
    // division by zero.
    float aspect = 4.0f / 3.0f;
    if (overlays && overlays->getViewportHeight() > 0)
        aspect = float(overlays->getViewportWidth()) / float(overlays->getViewportHeight());

    // Dividing the width by the aspect ratio makes both sizes fractions of the screen's height, so
    // the picture keeps its shape. A size of 0.8 by 0.8 on 1600 by 900 gives a width of 0.45, and
    // both sides are 720 pixels long.
    m_sheetRect.width = m_hasSheet ? m_sheetSize.x / aspect : 0.0f;
    m_sheetRect.height = m_hasSheet ? m_sheetSize.y : 0.0f;
    m_sheetRect.left = 0.05f;
    // Centres the sheet vertically: a height of 0.8 gives a top of 0.1.
    m_sheetRect.top = 0.5f - m_sheetRect.height / 2.0f;
    if (overlays && m_hasSheet)
    {
        m_overlay = overlays->create(name);
        m_overlay->show();
        auto* sheet = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", kSheetName));
        m_sheetPanel = sheet;
        m_sheetPanel->setMetricsMode(Ogre::GMM_RELATIVE);
        m_sheetPanel->show();
        if (Ogre::MaterialPtr material =
                Ogre::MaterialManager::getSingleton().getByName(kSheetMaterial, Ogre::RGN_AUTODETECT))
            m_sheetPanel->setMaterial(material);
        else
            LOG_W("The material '%s' of the recipe sheet is missing.", kSheetMaterial);
        sheet->setUV(0.0f, 0.0f, m_sheetUV.x, m_sheetUV.y);
        m_sheetPanel->setDimensions(m_sheetRect.width, m_sheetRect.height);
        m_sheetPanel->setPosition(m_sheetRect.left, m_sheetRect.top);
        m_overlay->add2D(m_sheetPanel);
    }

    Ogre::MaterialPtr markMaterial;
    if (m_sheetPanel && m_hasMarks)
    {
        markMaterial = Ogre::MaterialManager::getSingleton().getByName(m_checkedMaterial, Ogre::RGN_AUTODETECT);
        if (!markMaterial)
            LOG_W("The material '%s' of the recipe's marks is missing.", m_checkedMaterial.c_str());
    }
    cl_StateChartSystem* charts = cl_StateChartSystem::GetSingletonPtr();
    IDataBinding* binding = charts ? charts->GetDataBinding() : nullptr;
    int marks = 0;
    for (st_RecipeCheckbox& box : m_checkboxes)
    {
        // Evaluated for every line, even when no sheet or mark can be drawn. Without a data
        // binding no line is ticked.
        box.ticked = binding && binding->EvaluateCondition(box.condition, nullptr, m_assetId);
        box.mark = nullptr;
        if (!box.ticked || !m_hasSheet || !m_hasMarks)
            continue;
        char markName[32];
        // The number counts the marks and not the lines, so the names run on without gaps when
        // lines are not ticked.
        std::snprintf(markName, sizeof(markName), "_recipe_cb%i", marks++);
        st_RecipeRect rect;
        // Ogre places a child panel relative to its parent, so the sheet's own left and top are
        // not added. On a sheet 0.45 wide, an x of 0.5 gives 0.225 from the sheet's left edge.
        rect.left = m_sheetRect.width * box.x;
        rect.top = m_sheetRect.height * box.y;
        rect.width = m_checkSize.x / aspect;
        rect.height = m_checkSize.y;
        m_markNames.push_back(markName);
        m_markRects.push_back(rect);
        // The name and the place are already recorded, so those two lists are filled even when
        // there is no panel to hang the marks on.
        if (!m_sheetPanel)
            continue;
        auto* mark = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", markName));
        mark->setMetricsMode(Ogre::GMM_RELATIVE);
        mark->setPosition(rect.left, rect.top);
        mark->setDimensions(rect.width, rect.height);
        if (markMaterial)
            mark->setMaterial(markMaterial);
        mark->setUV(0.0f, 0.0f, m_checkUV.x, m_checkUV.y);
        mark->show();
        m_sheetPanel->addChild(mark);
        box.mark = mark;
        m_marks.push_back(mark);
    }
}

void cl_MGRecipe::Stop()
{
    Destroy();
}

void cl_MGRecipe::OnMouseReleased(float x, float y, int button)
{
    SendEvent("exit");
}

void cl_MGRecipe::Destroy()
{
    // Works from the inside out: each mark leaves the sheet before it is destroyed, and the sheet
    // leaves the overlay before both go, so no container keeps a pointer to a dead element. The
    // pointers are null afterwards, so a second call finds nothing to destroy.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays)
    {
        for (Ogre::OverlayElement* mark : m_marks)
        {
            if (m_sheetPanel)
                m_sheetPanel->removeChild(mark->getName());
            overlays->destroyOverlayElement(mark);
        }
        if (m_overlay)
            m_overlay->clear();
        if (m_sheetPanel)
            overlays->destroyOverlayElement(m_sheetPanel);
        if (m_overlay)
            overlays->destroy(m_overlay);
    }
    // The lines only borrow their marks; the elements themselves were destroyed through m_marks.
    for (st_RecipeCheckbox& box : m_checkboxes)
        box.mark = nullptr;
    m_marks.clear();
    m_markNames.clear();
    m_markRects.clear();
    m_sheetPanel = nullptr;
    m_overlay = nullptr;
    m_open = false;
}
