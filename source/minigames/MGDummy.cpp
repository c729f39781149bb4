/*
 * Puts a text panel with numbered events on the screen and turns key presses into those events.
 * FromXml fills m_events and gives each entry its label and key code by position; GetHelpText
 * prints that list and OnKeyPressed searches it. Start and Stop form a pair guarded by m_running:
 * Start blocks the inventory bar, builds the overlay and switches the backdrop, and Stop undoes
 * all three. The captions are composed while the overlay is built, so a description read later
 * shows after the next Start.
 */
#include "minigames/MGDummy.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameDataWhere.h"
#include "graphics/Camera.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

namespace
{
const char* const kFont = "FormalOutline";
const float kCharHeight = 0.0275f;
const float kSpacingOffset = -0.002f;

void SetTextLook(Ogre::OverlayElement* text)
{
    // Set before the dimensions: in this mode Ogre reads them as fractions of the screen, so 1.0
    // by 1.0 is the whole screen and not one pixel.
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setDimensions(1.0f, 1.0f);
    text->setParameter("font_name", kFont);
    text->setParameter("char_height", Ogre::StringConverter::toString(kCharHeight));
    text->setParameter("spacing_offset", Ogre::StringConverter::toString(kSpacingOffset));
    text->setParameter("line_spacing", Ogre::StringConverter::toString(1.0f));
    text->setColour(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
}
} // namespace

cl_MGDummy::cl_MGDummy() = default;

cl_MGDummy::~cl_MGDummy()
{
    // The manager stops a running minigame before deleting it; this covers one deleted running.
    if (m_running)
        Stop();
}

Ogre::String cl_MGDummy::GetStringForIndex(int index)
{
    // Without this test index 10 would wrap to (10 + 1) % 10 = 1 and repeat the first label.
    if (index < 0 || index >= MAX_EVENTS)
        return "-";
    // Index 0 gives '1', index 8 gives '9', and index 9 gives 10 % 10, so '0', in the order of the
    // keyboard's digit row.
    return Ogre::String(1, char('0' + (index + 1) % 10));
}

int cl_MGDummy::GetKeycodeForIndex(int index)
{
    if (index < 0 || index >= MAX_EVENTS)
        return 0;
    // The digit keys have consecutive OIS codes, so index 9 gives 11, the key '0', and agrees with
    // the label.
    return index + 2;
}

void cl_MGDummy::FromXml(pugi::xml_node element)
{
    // An absent attribute keeps the value of an earlier reading, while the title below is replaced
    // each time.
    if (element.attribute("backdrop"))
        m_backdrop = XmlAttribute(element, "backdrop");
    if (element.attribute("shot"))
        m_shot = XmlAttribute(element, "shot");
    m_title = XmlChildText(element, "name");

    // A chapter read again must not list its events twice; repeats inside one element stay.
    m_events.clear();
    const pugi::xml_node events = XmlFirstElement(element, "events");
    for (pugi::xml_node child = events.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
        {
            LOG_W("A child of the placeholder's events in %s is no element and is skipped.",
                  MinigameDataWhere(events).c_str());
            continue;
        }
        // The index counts stored events, so a skipped child uses up no key.
        const int index = int(m_events.size());
        // An event past the limit is still stored: the help text lists it as "(-)", and its key is
        // 0.
        if (index >= MAX_EVENTS)
            LOG_W("Max events for dummy-minigame reachd! The event '%s' in %s has no key.", XmlText(child),
                  MinigameDataWhere(child).c_str());
        m_events.push_back({XmlText(child), GetStringForIndex(index), GetKeycodeForIndex(index)});
    }
}

Ogre::String cl_MGDummy::GetHeaderCaption() const
{
    return "Minigame - " + m_title + "\n WORK IN PROGRESS";
}

Ogre::String cl_MGDummy::GetHelpText() const
{
    Ogre::String text = "Press one of the following keys:\n";
    for (const st_DummyEvent& event : m_events)
        text += "(" + event.label + ") - " + event.name + "\n";
    return text + "Press TAB to hide this text";
}

void cl_MGDummy::OnKeyPressed(int key)
{
    if (key == KEY_TAB)
    {
        m_helpHidden = !m_helpHidden;
        if (m_overlay)
        {
            if (m_helpHidden)
                m_overlay->hide();
            else
                m_overlay->show();
        }
        return;
    }
    // Events past the tenth carry key 0, so a press reported with code 0 would otherwise send the
    // first of them.
    if (key == 0)
        return;
    for (const st_DummyEvent& event : m_events)
    {
        if (event.key == key)
        {
            // The owner may stop or restart the placeholder inside the event: the name is copied.
            const Ogre::String name = event.name;
            SendEvent(name);
            return;
        }
    }
}

void cl_MGDummy::Start(const Ogre::String& name)
{
    // A second start under the same name would create overlay elements that Ogre already holds,
    // which it answers with an exception, and it would save the placeholder's own backdrop as the
    // one to restore.
    if (m_running)
        Stop();
    m_running = true;
    m_helpHidden = false;
    // While it runs, the pointer at the bottom edge opens no inventory bar.
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetInventoryMayOpen(false);
    CreateOverlay(name);
    EnterBackdrop();
}

void cl_MGDummy::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetInventoryMayOpen(true);
    DestroyOverlay();
    LeaveBackdrop();
}

void cl_MGDummy::CreateOverlay(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // Without an overlay manager the pointers stay null and the minigame runs on its keys alone.
    if (!overlays)
        return;
    m_overlay = overlays->create("mg_dummy_overlay_" + name);
    m_container = static_cast<Ogre::OverlayContainer*>(
        overlays->createOverlayElement("Panel", "mg_dummy_overlay_container_" + name));
    m_container->setMetricsMode(Ogre::GMM_RELATIVE);
    m_container->setDimensions(0.5f, 0.5f);
    m_container->setPosition(0.0f, 0.0f);

    m_header = overlays->createOverlayElement("VrelTextArea", "mg_dummy_overlay_textheader_" + name);
    SetTextLook(m_header);
    // In relative mode Ogre measures a child's offset in fractions of the screen, not of its
    // parent, so 0.5 is the middle of the screen although the panel is only half as wide.
    m_header->setPosition(0.5f, 0.0f);
    m_header->setParameter("alignment", "center");
    m_header->setCaption(GetHeaderCaption());

    m_text = overlays->createOverlayElement("VrelTextArea", "mg_dummy_overlay_text_" + name);
    SetTextLook(m_text);
    m_text->setPosition(0.01f, 0.1f);
    m_text->setCaption(GetHelpText());

    m_container->addChild(m_header);
    m_container->addChild(m_text);
    m_overlay->add2D(m_container);
    m_overlay->show();
}

void cl_MGDummy::DestroyOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_overlay)
    {
        // Taken apart from the inside out, so that neither the container nor the overlay still
        // holds a pointer to an element when it is destroyed.
        m_container->removeChild(m_header->getName());
        m_container->removeChild(m_text->getName());
        m_overlay->remove2D(m_container);
        overlays->destroyOverlayElement(m_header);
        overlays->destroyOverlayElement(m_text);
        overlays->destroyOverlayElement(m_container);
        overlays->destroy(m_overlay);
    }
    // Cleared even when the manager is already gone, because it owned the elements and took them
    // with it.
    m_overlay = nullptr;
    m_container = nullptr;
    m_header = nullptr;
    m_text = nullptr;
}

void cl_MGDummy::EnterBackdrop()
{
    // An empty name means that there is nothing to restore. The early returns below leave it
    // empty, and LeaveBackdrop then does nothing.
    m_savedBackdrop.clear();
    if (m_backdrop.empty() || m_shot.empty())
        return;
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (!scene || !camera)
        return;
    // Both are read before the switch; afterwards they would describe the minigame's own view.
    m_savedBackdrop = scene->GetCurrentBackdropName();
    m_savedShot = camera->GetShot("current");
    scene->ActivateBackdrop(m_backdrop);
    camera->ActivateShot(m_shot);
}

void cl_MGDummy::LeaveBackdrop()
{
    if (m_savedBackdrop.empty())
        return;
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (scene)
        scene->ActivateBackdrop(m_savedBackdrop);
    if (camera)
        camera->ApplyShot(m_savedShot);
    m_savedBackdrop.clear();
}
