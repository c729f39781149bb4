/*
 * Shows the loaded materials and textures on a test object, with a screen of text buttons built
 * from overlay elements. Start creates the resource group, the light, the buttons and the objects
 * in an order where each part needs the earlier ones, and Stop takes them down again. Mouse and
 * keys choose what is shown, turn or move the object and move the light. Scene nodes are looked up
 * by name at each use, and a null m_screenOverlay means that no screen was built, so input other
 * than Escape does nothing.
 */
#include "minigames/MGTest.h"
#include "minigames/MGTestLook.h"

#include "app/services/Preferences.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameManager.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace mgtest;

namespace
{
// OIS key codes of the numeric pad's digits 0 to 9.
const int kPadDigits[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};

// Gives null for an element that is not a text area, and for null itself, so callers test the
// result.
Ogre::TextAreaOverlayElement* Text(Ogre::OverlayElement* element)
{
    return dynamic_cast<Ogre::TextAreaOverlayElement*>(element);
}

// Selection is not stored with the button but read from its colour: full red at the top means
// selected. Colours for other states therefore need red below 1.
bool IsSelected(const Ogre::OverlayElement* element)
{
    const auto* text = dynamic_cast<const Ogre::TextAreaOverlayElement*>(element);
    return text && text->getColourTop().r >= 1.0f;
}

// Uses the derived position, which includes that of the parent panel; the edges count as inside.
// The cast is there because Ogre's derived getters are not const.
bool Contains(const Ogre::OverlayElement* element, float x, float y)
{
    auto* e = const_cast<Ogre::OverlayElement*>(element);
    const float left = e->_getDerivedLeft();
    const float top = e->_getDerivedTop();
    return x >= left && x <= left + e->getWidth() && y >= top && y <= top + e->getHeight();
}

uint32_t CountInGroup(Ogre::ResourceManager& manager, const Ogre::String& group)
{
    // An empty name and kAll both mean all groups.
    const bool all = group.empty() || group == kAll;
    uint32_t count = 0;
    Ogre::ResourceManager::ResourceMapIterator it = manager.getResourceIterator();
    while (it.hasMoreElements())
    {
        const Ogre::ResourcePtr resource = it.getNext();
        if (all || resource->getGroup() == group)
            ++count;
    }
    return count;
}

// Asks first, because getSceneNode throws for an unknown name. Null also covers a missing scene,
// so callers need one test.
Ogre::SceneNode* NodeOf(Ogre::SceneManager* scene, const char* name)
{
    return scene && scene->hasSceneNode(name) ? scene->getSceneNode(name) : nullptr;
}
} // namespace

// Sets both ends of the colour gradient, so the text has one even colour; IsSelected reads the top
// one.
void mgtest::SetButtonColour(Ogre::OverlayElement* element, const Ogre::ColourValue& colour)
{
    if (Ogre::TextAreaOverlayElement* text = Text(element))
    {
        text->setColourTop(colour);
        text->setColourBottom(colour);
    }
}

uint32_t CountMaterialsInGroup(const Ogre::String& group)
{
    return CountInGroup(Ogre::MaterialManager::getSingleton(), group);
}

uint32_t CountTexturesInGroup(const Ogre::String& group)
{
    return CountInGroup(Ogre::TextureManager::getSingleton(), group);
}

cl_MGTest::cl_MGTest() = default;

cl_MGTest::~cl_MGTest()
{
    // Stop destroys the overlay elements; without it they would stay in the overlay manager, which
    // outlives this object.
    if (m_running)
        Stop();
}

// Gives the number on the first of the five page buttons, with currentPage counted from 0. Of 10
// pages, page 3 gives 4, so 4 to 8 are shown; page 7 gives 6, so the row ends at 10. Fewer than
// five pages give 1. The numbers are unsigned, so pages is tested before 5 is taken off, or 3 - 5
// would become a huge value.
unsigned cl_MGTest::FirstPageNumber(unsigned currentPage, unsigned pages)
{
    if (currentPage == 0)
        return 1;
    if (pages >= 5 && currentPage + 1 <= pages - 5)
        return currentPage + 1;
    if (pages >= 5)
        return pages - 4;
    return 1;
}

// Takes 0.1 off each colour and holds it at 0, so 0.05 becomes 0. Red alone decides whether there
// is anything left to take; alpha stays.
Ogre::ColourValue cl_MGTest::DarkerAmbient(const Ogre::ColourValue& ambient)
{
    Ogre::ColourValue result = ambient;
    if (ambient.r > 0.01f)
    {
        result.r = std::max(0.0f, ambient.r - 0.1f);
        result.g = std::max(0.0f, ambient.g - 0.1f);
        result.b = std::max(0.0f, ambient.b - 0.1f);
    }
    return result;
}

Ogre::ColourValue cl_MGTest::BrighterAmbient(const Ogre::ColourValue& ambient)
{
    Ogre::ColourValue result = ambient;
    // Red decides for all three. The limit lies just under 1 so that rounding in ten steps of 0.1
    // from black does not allow an eleventh.
    if (ambient.r < 0.99f)
    {
        result.r = ambient.r + 0.1f;
        result.g = ambient.g + 0.1f;
        result.b = ambient.b + 0.1f;
    }
    return result;
}

void cl_MGTest::FromXml(pugi::xml_node element)
{
    // A chapter read again lists its objects once: two entities of one name would end the program.
    m_objectFiles.clear();
    for (pugi::xml_node child = XmlFirstElement(element, "object"); child; child = XmlNextElement(child, "object"))
    {
        const Ogre::String file = XmlAttribute(child, "objfile");
        // The file name also becomes the entity's name in CreateObjects, and entity names must be
        // unique in a scene.
        if (file.empty() || std::find(m_objectFiles.begin(), m_objectFiles.end(), file) != m_objectFiles.end())
        {
            LOG_W("The viewer's object in %s names no mesh or one already listed and is skipped.",
                  MinigameDataWhere(child).c_str());
            continue;
        }
        m_objectFiles.push_back(file);
    }
}

void cl_MGTest::Start(const Ogre::String& name)
{
    // Comes first, as the scene manager and the root node are used from here on.
    EnterFullscreen(name);
    // Set before the early return below, so Stop still leaves fullscreen when no screen could be
    // built.
    m_running = true;
    Ogre::SceneManager* scene = GetSceneManager();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!scene || !overlays || !Ogre::MaterialManager::getSingletonPtr() || !Ogre::TextureManager::getSingletonPtr() ||
        !Ogre::ResourceGroupManager::getSingletonPtr())
        return;

    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // Has to exist before the test materials and the plane, which are created in it. Stop destroys
    // it, so the next Start can create it again.
    groups.createResourceGroup(kGroup, true);
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        groups.addResourceLocation(preferences->GetDataPath() + "Test", "FileSystem", kGroup, false);

    // Stays empty until ResetObjectNode hangs the current entity on it at the end of Start.
    Ogre::SceneNode* object = GetRootNode()->createChildSceneNode("Object");
    object->setPosition(Ogre::Vector3::ZERO);
    // Starts black, so at first the light alone brightens the object; the pad's plus and minus
    // change it.
    scene->setAmbientLight(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 1.0f));

    m_screenOverlay = overlays->create(name);
    m_screenOverlay->show();
    // Needed before the first MakeText, which adds each text to this panel.
    m_screenPanel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", "_screensaver_panel"));
    m_screenPanel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_screenPanel->setParameter("uv_coords", "0 0 0 0");
    m_screenPanel->setDimensions(10.0f, 10.0f);
    m_screenPanel->setPosition(0.0f, 0.0f);
    m_screenPanel->show();
    m_screenOverlay->add2D(m_screenPanel);

    m_infoText = MakeText("_Test_Infos", 0.0f, 0.0f, "No Material loaded", false);
    // The mode, the alpha setting and the marker's visibility are not reset by Stop, so the
    // captions follow the fields and not a fixed start value.
    m_toggleButton = MakeText("_Test_Toggle", 0.75f, 0.95f,
                              m_materialMode ? "Toggle to Texturemode" : "Toggle to Materialmode", true);
    m_exitButton = MakeText("_Test_Exit", 0.0f, 0.95f, "EXIT", true);
    m_alphaButton = MakeText("_Test_Chess", 0.9f, 0.0f, m_alphaBlend ? "Alpha ON" : "Alpha OFF", true);

    CreateTestMaterials();
    m_materialIterator = NewIterator(true);
    m_textureIterator = NewIterator(false);
    if (m_objectEntities.empty())
        CreateObjects();

    Ogre::Light* light = scene->createLight("MainLight");
    light->setSpecularColour(Ogre::ColourValue::White);
    Ogre::SceneNode* lightNode = GetRootNode()->createChildSceneNode("LightNode");
    // The light sits at (0, 10, -10) below its node, the marker at the node itself.
    lightNode->createChildSceneNode(Ogre::Vector3(0.0f, 10.0f, -10.0f))->attachObject(light);
    Ogre::SceneNode* markerNode = lightNode->createChildSceneNode("LightNodePos");
    if (!m_objectEntities.empty())
    {
        // A copy of the plane with its own material, so changes to the shown object do not reach
        // the marker.
        Ogre::Entity* marker = m_objectEntities[0]->clone("lightpos");
        marker->setMaterialName("test_lightmat", kGroup);
        markerNode->attachObject(marker);
    }
    // The half turn also swings the light's offset round, from (0, 10, -10) to (0, 10, 10). With
    // the node at (0, 10, -20) the light stands at (0, 20, -10) in the root node's space.
    lightNode->setOrientation(Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y));
    lightNode->setScale(Ogre::Vector3::UNIT_SCALE);
    lightNode->setPosition(0.0f, 10.0f, -20.0f);
    SetLightMarkerVisible(m_lightMarkerVisible);

    m_textureCount = CountTexturesInGroup(kAll);
    m_materialCount = CountMaterialsInGroup(kAll);
    CreateListButtons();
    CreateGroupButtons();
    FillListPage();
    ResetObjectNode();
}

void cl_MGTest::Stop()
{
    // Makes a second call harmless, for instance from the destructor.
    if (!m_running)
        return;
    m_running = false;
    // The iterators and the material pointer are let go before the group is destroyed, so nothing
    // here still holds on to its resources.
    m_materialIterator.reset();
    m_textureIterator.reset();
    m_testMaterial.reset();
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    // The group is missing when Start returned early, and Ogre throws when asked to unload an
    // unknown one.
    if (groups && groups->resourceGroupExists(kGroup))
    {
        // With false, resources that cannot be reloaded are unloaded as well, not just those that
        // come from files.
        groups->unloadResourceGroup(kGroup, false);
        groups->destroyResourceGroup(kGroup);
    }
    // Forgets the pointers only; the entities belong to the scene manager.
    m_objectEntities.clear();

    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_screenOverlay)
    {
        // Works from the inside out: each text leaves the panel before it is destroyed, then the
        // overlay lets go of the panel, and the panel and the overlay go last.
        DestroyButtons();
        for (Ogre::OverlayElement* element : {m_infoText, m_toggleButton, m_exitButton, m_alphaButton})
        {
            m_screenPanel->removeChild(element->getName());
            overlays->destroyOverlayElement(element);
        }
        m_screenOverlay->clear();
        overlays->destroyOverlayElement(m_screenPanel);
        overlays->destroy(m_screenOverlay);
    }
    // The pointers are cleared because the elements are gone; with m_screenOverlay null the mouse
    // methods return at once.
    m_infoText = m_toggleButton = m_exitButton = m_alphaButton = nullptr;
    m_screenPanel = nullptr;
    m_screenOverlay = nullptr;
    m_hoveredElement = nullptr;
    m_selectedGroup = nullptr;
    m_selectedGroupName = kAll;
    m_dragging = false;
    LeaveFullscreen();
}

// ---- Scene --------------------------------------------------------------------------------

void cl_MGTest::CreateTestMaterials()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    m_testMaterial = materials.create("test_material", kGroup);
    Ogre::Pass* pass = m_testMaterial->getTechnique(0)->getPass(0);
    pass->createTextureUnitState("chess.PNG", 0);
    // A second unit without a picture, above the chess pattern of the first.
    pass->createTextureUnitState();
    Ogre::MaterialPtr light = materials.create("test_lightmat", kGroup);
    Ogre::TextureUnitState* unit = light->getTechnique(0)->getPass(0)->createTextureUnitState("light.png", 0);
    // Blends by the picture's alpha, so its transparent parts do not cover what lies below.
    unit->setColourOperation(Ogre::LBO_ALPHA_BLEND);
    try
    {
        // Loaded here and not at first use, so a missing picture is caught and costs a warning.
        m_testMaterial->load();
        light->load();
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The viewer's test pictures cannot be loaded: %s", error.getDescription().c_str());
    }
}

void cl_MGTest::CreateObjects()
{
    Ogre::SceneManager* scene = GetSceneManager();
    // A square of 5 by 5 units facing +Z, with normals for the lighting and the picture laid over
    // it once.
    Ogre::MeshManager::getSingleton().createPlane(
        "textureplane", kGroup, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0.0f), 5.0f, 5.0f, 5, 5, true, 1, 1.0f, 1.0f,
        Ogre::Vector3::UNIT_Y);
    // The plane takes index 0, so the list is not empty even without any mesh; the light's marker
    // is cloned from it.
    m_objectEntities.push_back(scene->createEntity("Textureplane", "textureplane", kGroup));
    for (const Ogre::String& file : m_objectFiles)
    {
        // One try for each mesh, so a broken one costs only itself. The later ones move up: if the
        // second of three fails, the third is at index 2 and on the pad's 2.
        try
        {
            m_objectEntities.push_back(scene->createEntity(file, file, Ogre::RGN_AUTODETECT));
        }
        catch (const Ogre::Exception& error)
        {
            LOG_W("The viewer's mesh '%s' cannot be loaded and is left out: %s", file.c_str(),
                  error.getDescription().c_str());
        }
    }
    m_currentEntity = 0;
    m_entityCount = uint16_t(m_objectEntities.size());
}

// Shows the current entity in its starting pose, which undoes all turning and moving by the user.
// The index is held to the last entity.
void cl_MGTest::ResetObjectNode()
{
    Ogre::SceneNode* object = NodeOf(GetSceneManager(), "Object");
    if (!object || m_objectEntities.empty())
        return;
    // An entity can hang on one node only, so the old one is taken off first. That does not
    // destroy it, and it can be shown again later.
    object->detachAllObjects();
    object->attachObject(m_objectEntities[std::min<size_t>(m_currentEntity, m_objectEntities.size() - 1)]);
    object->setScale(10.0f, 10.0f, 10.0f);
    object->setPosition(0.0f, 0.0f, -20.0f);
    object->setOrientation(Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y));
}

void cl_MGTest::MoveObject(const Ogre::Vector3& by)
{
    if (Ogre::SceneNode* node = NodeOf(GetSceneManager(), "Object"))
        node->translate(by, Ogre::Node::TS_PARENT);
}

void cl_MGTest::MoveLight(const Ogre::Vector3& by)
{
    if (Ogre::SceneNode* node = NodeOf(GetSceneManager(), "LightNode"))
        node->translate(by, Ogre::Node::TS_PARENT);
}

void cl_MGTest::SetLightMarkerVisible(bool visible)
{
    // The light hangs on a sibling of this node, so hiding the marker does not switch it off.
    if (Ogre::SceneNode* node = NodeOf(GetSceneManager(), "LightNodePos"))
        node->setVisible(visible, true);
    // Kept even when the node does not exist, for Start to apply.
    m_lightMarkerVisible = visible;
}

// ---- Screen -------------------------------------------------------------------------------

Ogre::OverlayElement* cl_MGTest::MakeText(const Ogre::String& name, float x, float y, const Ogre::String& caption,
                                          bool button)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::OverlayElement* element = overlays.createOverlayElement("VrelTextArea", name);
    element->setMetricsMode(Ogre::GMM_RELATIVE);
    element->setParameter("font_name", "FormalOutline");
    element->setParameter("char_height", "0.0375");
    element->setParameter("spacing_offset", "-0.002");
    element->setParameter("line_spacing", "1");
    element->setColour(Ogre::ColourValue::White);
    if (auto* text = dynamic_cast<cl_VrelTextAreaOverlayElement*>(element))
        text->SetAdaptWrapWidth(false);
    element->show();
    element->setDimensions(1.0f, 0.0f);
    element->setPosition(x, y);
    // The white set above has full red and would make a button count as selected, so buttons get
    // their own colour.
    if (button)
        SetButtonColour(element, kNormal);
    m_screenPanel->addChild(element);
    SetCaption(element, caption);
    return element;
}

// Fits the box to the text, because Contains uses it for the mouse: a button reacts on its words
// and not on the empty space beside them. It has to be used for each change of a caption, or the
// box keeps the old width.
void cl_MGTest::SetCaption(Ogre::OverlayElement* element, const Ogre::String& caption)
{
    element->setCaption(caption);
    auto* text = dynamic_cast<cl_VrelTextAreaOverlayElement*>(element);
    float width = text ? text->GetTextWidth() : 0.0f;
    // Written as a negation so that it also catches a width that is not a number, for which any
    // comparison is false.
    if (!(width >= 0.0f))
        width = 0.0f;
    element->setDimensions(width, CHAR_HEIGHT);
}

// Puts one row for each entry of a page and the page buttons below them. With a page size of 10
// the entries run from 0.05 to 0.41 and the page row lies at 0.45. In m_pageButtons the arrows
// have the indexes 0 and 1 and the numbers 2 to 6.
void cl_MGTest::CreateListButtons()
{
    char name[40];
    for (int i = 0; i < m_pageSize; ++i)
    {
        std::snprintf(name, sizeof(name), "_Test_BUTTON_%02i", i);
        m_listEntries.push_back(MakeText(name, 0.0f, 0.05f + 0.04f * float(i), "Element", true));
    }
    const float row = 0.05f + 0.04f * float(m_pageSize);
    m_pageButtons.push_back(MakeText("_Test_BUTTON_GOLEFT", 0.0f, row, "<-", true));
    m_pageButtons.push_back(MakeText("_Test_BUTTON_GORIGHT", 0.1375f, row, "->", true));
    CreatePageNumberButtons();
    UpdatePageButtons();
}

void cl_MGTest::CreatePageNumberButtons()
{
    char name[40];
    const float row = 0.05f + 0.04f * float(m_pageSize);
    for (int n = 1; n <= 5; ++n)
    {
        std::snprintf(name, sizeof(name), "_Test_BUTTON_NUM_%02i", n);
        // The numbers stand from 0.026 to 0.11, between the left arrow at 0 and the right one at
        // 0.1375.
        m_pageButtons.push_back(MakeText(name, 0.005f + 0.021f * float(n), row, std::to_string(n), true));
    }
}

// The entry for all groups comes first and starts out selected, with one row below it for each
// resource group. With a page size of 10 it lies at 0.5 and the first group at 0.54. The elements
// are named by number; the group's own name is the caption.
void cl_MGTest::CreateGroupButtons()
{
    Ogre::OverlayElement* all = MakeText("_Test_BUTTON_GROUP_ALL", 0.0f, 0.1f + 0.04f * float(m_pageSize), kAll, true);
    SetButtonColour(all, kSelected);
    m_groupButtons.push_back(all);
    m_selectedGroup = all;
    m_selectedGroupName = kAll;
    char name[40];
    int i = 1;
    for (const Ogre::String& group : Ogre::ResourceGroupManager::getSingleton().getResourceGroups())
    {
        std::snprintf(name, sizeof(name), "_Test_Group_%02i", i);
        m_groupButtons.push_back(MakeText(name, 0.0f, 0.1f + 0.04f * float(m_pageSize + i), group, true));
        ++i;
    }
}

void cl_MGTest::DestroyButtons()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    for (std::vector<Ogre::OverlayElement*>* list : {&m_listEntries, &m_pageButtons, &m_groupButtons})
    {
        for (Ogre::OverlayElement* element : *list)
        {
            m_screenPanel->removeChild(element->getName());
            overlays.destroyOverlayElement(element);
        }
        list->clear();
    }
    // It may point to one of the elements just destroyed, and OnMouseMoved would then recolour it.
    m_hoveredElement = nullptr;
}

Ogre::OverlayElement* cl_MGTest::ListEntryAt(float x, float y) const
{
    for (Ogre::OverlayElement* element : m_listEntries)
    {
        if (Contains(element, x, y))
            return element;
    }
    return nullptr;
}

Ogre::OverlayElement* cl_MGTest::PageButtonAt(float x, float y) const
{
    for (Ogre::OverlayElement* element : m_pageButtons)
    {
        // The first box that holds the point decides: when its button is hidden the answer is
        // null, and later ones are not tried.
        if (Contains(element, x, y))
            return element->isVisible() ? element : nullptr;
    }
    return nullptr;
}

Ogre::OverlayElement* cl_MGTest::GroupButtonAt(float x, float y) const
{
    for (Ogre::OverlayElement* element : m_groupButtons)
    {
        if (Contains(element, x, y))
            return element->isVisible() ? element : nullptr;
    }
    return nullptr;
}

// ---- Input --------------------------------------------------------------------------------

void cl_MGTest::OnMouseMoved(float x, float y)
{
    if (!m_screenOverlay)
        return;
    if (m_dragging)
    {
        // The axis lies across the movement, so the object follows the mouse: a move to the right
        // turns it about +Y.
        Ogre::Vector3 axis(m_lastY - y, x - m_lastX, 0.0f);
        // Without movement there is no axis to turn about.
        if (axis.squaredLength() > 0.0f)
        {
            axis.normalise();
            // The axis has length 1 by now, so each move turns the object by 1/18 radian, about
            // 3.2 degrees. World space keeps the axes fixed however the object already stands.
            if (Ogre::SceneNode* object = NodeOf(GetSceneManager(), "Object"))
                object->rotate(axis, Ogre::Radian(axis.length() / 18.0f), Ogre::Node::TS_WORLD);
        }
        m_lastX = x;
        m_lastY = y;
        return;
    }
    SetButtonColour(m_toggleButton, InModeButton(x, y) ? kHovered : kNormal);
    SetButtonColour(m_exitButton, InExitButton(x, y) ? kHovered : kNormal);
    SetButtonColour(m_alphaButton, InAlphaHover(x, y) ? kHovered : kNormal);

    Ogre::OverlayElement* found = ListEntryAt(x, y);
    if (!found)
        found = PageButtonAt(x, y);
    if (!found)
        found = GroupButtonAt(x, y);
    // A selected button keeps its colour under the mouse; recolouring it would lose the selection,
    // which is stored nowhere else.
    if (!found || IsSelected(found))
        return;
    // The button left behind goes back to normal, unless it was selected in the meantime.
    if (m_hoveredElement && m_hoveredElement != found && !IsSelected(m_hoveredElement))
        SetButtonColour(m_hoveredElement, kNormal);
    SetButtonColour(found, kHovered);
    m_hoveredElement = found;
}

void cl_MGTest::OnMousePressed(float x, float y, int button)
{
    if (!m_screenOverlay)
        return;
    if (InModeButton(x, y))
    {
        // Flipped first, so ToggleMode already finds the new mode in the field.
        m_materialMode = !m_materialMode;
        ToggleMode();
    }
    else if (InExitButton(x, y))
    {
        // Stops this minigame: nothing of it is touched after.
        if (cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr())
            minigames->StopMinigame();
    }
    else if (InAlphaButton(x, y))
    {
        m_alphaBlend = !m_alphaBlend;
        SetCaption(m_alphaButton, m_alphaBlend ? "Alpha ON" : "Alpha OFF");
        ApplyAlphaMode();
    }
    else
    {
        // A press outside the three fixed buttons starts a drag from this point, even when it also
        // hits a list entry, a page or a group.
        m_lastX = x;
        m_lastY = y;
        m_dragging = true;
        if (Ogre::OverlayElement* entry = ListEntryAt(x, y))
        {
            // The row's caption is the name of the material or texture to show.
            const Ogre::String caption = entry->getCaption();
            if (m_materialMode)
                ShowMaterial(caption, false);
            else
                ShowTexture(caption, false);
        }
        else if (Ogre::OverlayElement* page = PageButtonAt(x, y))
            OnPageButton(page);
        else if (Ogre::OverlayElement* group = GroupButtonAt(x, y))
            SelectGroup(group);
    }
}

void cl_MGTest::OnKeyPressed(int key)
{
    // Tested before the screen, so the viewer can be left even when Start could not build one.
    // After the stop nothing more is touched.
    if (key == KEY_ESCAPE)
    {
        if (cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr())
            minigames->StopMinigame();
        return;
    }
    if (!m_screenOverlay)
        return;
    Ogre::SceneManager* scene = GetSceneManager();
    switch (key)
    {
    case 17: MoveLight(Ogre::Vector3(0.0f, 0.0f, 1.0f)); return;  // W
    case 31: MoveLight(Ogre::Vector3(0.0f, 0.0f, -1.0f)); return; // S
    case 32: MoveLight(Ogre::Vector3(0.0f, 1.0f, 0.0f)); return;  // D
    case 46: MoveLight(Ogre::Vector3(0.0f, -1.0f, 0.0f)); return; // C
    case 45: MoveLight(Ogre::Vector3(1.0f, 0.0f, 0.0f)); return;  // X
    case 47: MoveLight(Ogre::Vector3(-1.0f, 0.0f, 0.0f)); return; // V
    case 38: SetLightMarkerVisible(!m_lightMarkerVisible); return; // L
    case 74: scene->setAmbientLight(DarkerAmbient(scene->getAmbientLight())); return;   // pad minus
    case 78: scene->setAmbientLight(BrighterAmbient(scene->getAmbientLight())); return; // pad plus
    case 203: MoveObject(Ogre::Vector3(1.0f, 0.0f, 0.0f)); return;  // Left
    case 205: MoveObject(Ogre::Vector3(-1.0f, 0.0f, 0.0f)); return; // Right
    case 200: // Up
        // Shows the next one from the iterator of the current mode; at its end the key does
        // nothing.
        if (m_materialMode && m_materialIterator && m_materialIterator->hasMoreElements())
            ShowMaterial("", true);
        else if (!m_materialMode && m_textureIterator && m_textureIterator->hasMoreElements())
            ShowTexture("", true);
        return;
    default:
        break;
    }
    for (int digit = 0; digit < 10; ++digit)
    {
        // The pad's digit is the index of the entity: 0 is the plane, 1 the first mesh that
        // loaded. Digits beyond the list are ignored.
        if (key != kPadDigits[digit] || digit >= m_entityCount || digit >= int(m_objectEntities.size()))
            continue;
        // Read before m_currentEntity changes, so it is the material of the object shown so far.
        const Ogre::String shown = GetShownMaterial();
        m_currentEntity = uint16_t(digit);
        ResetObjectNode();
        Ogre::Entity* entity = m_objectEntities[m_currentEntity];
        // The new entity still has its own material: in texture mode it gets the test material, in
        // material mode it takes over what the last object showed.
        if (!m_materialMode)
            entity->setMaterialName("test_material", kGroup);
        else if (!shown.empty())
            entity->setMaterialName(shown);
        return;
    }
}
