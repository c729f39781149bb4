/*
 * Shows the party as a row of portraits in an overlay panel and finds the member under a point.
 * Init makes the panel and registers as a listener with the game and the party; Shutdown undoes
 * both. The listener calls change the list of portraits or the current character and then run
 * Layout, which sets positions, sizes and materials from that state. The panel is visible only
 * from two portraits on.
 */
#include "gui/PartyGui.h"

#include "assets/GameState.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/Party.h"
#include "gui/IngameMenu.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

namespace
{
// Ogre identifies overlay elements by name across all overlays, so this name must be unique.
const char* const CONTAINER_NAME = "_party_container";
const char* const PORTRAIT_GROUP = "GAMEDATA";
}  // namespace

cl_PartyGui::cl_PartyGui() = default;

cl_PartyGui::~cl_PartyGui() = default;

// A party set in m_partySource takes precedence over the game's own. The result may be null, and
// callers check for it.
cl_Party* cl_PartyGui::Party() const
{
    if (m_partySource)
        return m_partySource;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetParty() : nullptr;
}

// Builds the name from id, tag and state: id "anna" with tag "wet" gives "icon_anna_wet_active"
// when active. Active wins over hovered. A material that does not exist yet is made on first use,
// and later calls find it by name.
Ogre::String cl_PartyGui::GetPartyIconMaterial(const Ogre::String& id, const Ogre::String& tag, bool active,
                                               bool hovered)
{
    Ogre::String name = "icon_" + id;
    if (!tag.empty())
        name += "_" + tag;
    if (active)
        name += "_active";
    else if (hovered)
        name += "_selected";
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Without the portrait group nothing can be created, so the bare name is returned and no
    // material of that name need exist.
    if (materials.resourceExists(name, Ogre::RGN_AUTODETECT) ||
        !Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(PORTRAIT_GROUP))
        return name;
    Ogre::MaterialPtr created = materials.create(name, PORTRAIT_GROUP);
    Ogre::Pass* pass = created->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // The texture file carries the full material name, so each combination of tag and state needs
    // its own image.
    pass->createTextureUnitState(name + ".tga");
    return name;
}

// -------------------------------------------------------------------------------------------------
// Set-up and tear-down

void cl_PartyGui::Init(Ogre::Overlay* overlay)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // The container doubles as the sign that Init has run, so a second call changes nothing and
    // Shutdown without Init returns at once.
    if (m_container || !overlay || !overlays)
        return;
    if (overlays->hasOverlayElement(CONTAINER_NAME))
    {
        LOG_E("The party panel cannot be made: the name '%s' is in use.", CONTAINER_NAME);
        return;
    }
    m_overlay = overlay;
    // The container comes first: the portraits of a game loaded already go into it.
    m_container = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", CONTAINER_NAME));
    m_container->setMetricsMode(Ogre::GMM_RELATIVE);
    m_container->setDimensions(1.0f, 1.0f);
    m_container->setPosition(m_x, m_y);
    m_container->show();
    // Matches the show() above. ShowContainer skips calls that change nothing, so flag and panel
    // must agree.
    m_containerShown = true;
    m_overlay->add2D(m_container);
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
    {
        game->GetListeners().push_back(this);
        m_joinedGame = true;
    }
    if (cl_Party* party = Party())
    {
        party->GetListeners().push_back(this);
        // Shutdown leaves the party joined here, even if Party() gives another one by then. This
        // party must therefore still exist at that time.
        m_joinedParty = party;
    }
    OnPartyChanged();
}

void cl_PartyGui::Shutdown()
{
    if (!m_container)
        return;
    // The portraits go first, while the container they are detached from still exists.
    ClearIcons();
    if (m_joinedGame)
    {
        if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
            game->GetListeners().remove(this);
    }
    m_joinedGame = false;
    if (m_joinedParty)
        m_joinedParty->GetListeners().remove(this);
    m_joinedParty = nullptr;
    // The panel is taken out of the overlay before it is destroyed, so the overlay keeps no
    // pointer to it.
    if (m_overlay)
        m_overlay->remove2D(m_container);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(m_container);
    m_container = nullptr;
    m_overlay = nullptr;
}

// The position and aspect are stored even before Init, which then places the new panel with them.
void cl_PartyGui::SetLayout(float x, float y, float width, float height, float viewportAspect)
{
    m_x = x;
    m_y = y;
    m_viewportAspect = viewportAspect;
    if (m_container)
    {
        m_container->setPosition(x, y);
        m_container->setDimensions(width, height);
    }
    Layout();
}

// -------------------------------------------------------------------------------------------------
// Portraits

void cl_PartyGui::AddIcon(const Ogre::String& characterId)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    if (!m_container || characterId.empty())
        return;
    // Ogre throws on a name in use (an item's icon of the same id, one of the HUD's own panels).
    if (overlays.hasOverlayElement(characterId))
    {
        LOG_E("The party portrait of '%s' is left out: an overlay element of that name exists.",
              characterId.c_str());
        return;
    }
    st_PartyIcon icon;
    icon.characterId = characterId;
    cl_Party* party = Party();
    icon.tag = party ? party->GetMemberTag(characterId) : Ogre::String();
    icon.element = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", characterId));
    icon.element->setMetricsMode(Ogre::GMM_RELATIVE);
    icon.element->setPosition(0.0f, 0.0f);
    // The portrait has no size until Layout runs, so whoever adds one must call Layout afterwards.
    icon.element->setDimensions(0.0f, 0.0f);
    cl_IngameMenu::SetElementMaterial(icon.element, GetPartyIconMaterial(characterId, icon.tag, false, false));
    icon.element->show();
    m_container->addChild(icon.element);
    m_icons.push_back(icon);
}

// Detaches the element from the panel, destroys it and drops its record. An unknown id does
// nothing. Stopping at the first match is enough, since AddIcon refuses a name already in use.
void cl_PartyGui::RemoveIcon(const Ogre::String& characterId)
{
    for (auto it = m_icons.begin(); it != m_icons.end(); ++it)
    {
        if (it->characterId != characterId)
            continue;
        if (m_container)
            m_container->removeChild(it->element->getName());
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(it->element);
        m_icons.erase(it);
        // ClearIcons passes the id held in the record just erased, so characterId must not be read
        // after the erase; the iterator is no longer valid either.
        return;
    }
}

void cl_PartyGui::ClearIcons()
{
    while (!m_icons.empty())
        RemoveIcon(m_icons.front().characterId);
}

// Makes the portraits anew from the party's "member" elements, in their order, which becomes the
// order on screen. Hover marks are lost with the old records, and the caller has to run Layout.
void cl_PartyGui::Rebuild()
{
    ClearIcons();
    cl_Party* party = Party();
    if (!party)
        return;
    const pugi::xml_node element = party->GetElement();
    for (pugi::xml_node member = XmlFirstElement(element, "member"); member;
         member = XmlNextElement(member, "member"))
    {
        const Ogre::String id = XmlAttribute(member, "characterid");
        if (!id.empty())
            AddIcon(id);
    }
}

void cl_PartyGui::ShowContainer(bool shown)
{
    if (shown == m_containerShown)
        return;
    m_containerShown = shown;
    if (!m_container)
        return;
    if (shown)
        m_container->show();
    else
        m_container->hide();
}

// Lasts only until the next Layout, which decides by the number of portraits again.
void cl_PartyGui::HideContainer()
{
    ShowContainer(false);
}

void cl_PartyGui::ShowContainerByMembers()
{
    ShowContainer(m_icons.size() >= 2);
}

void cl_PartyGui::Layout()
{
    float x = 0.0f;
    // Relative sizes are fractions of the viewport's width and height separately. With an aspect
    // of 1.6 (width over height), a height of 1.6 times ICON_WIDTH makes the portrait square in
    // pixels.
    const float height = ICON_WIDTH * m_viewportAspect;
    for (st_PartyIcon& icon : m_icons)
    {
        // Recomputed for every portrait, so the former current character loses its mark in the
        // same pass.
        icon.active = icon.characterId == m_currentCharacterId;
        icon.element->setPosition(x, 0.0f);
        cl_IngameMenu::SetElementMaterial(icon.element,
                                          GetPartyIconMaterial(icon.characterId, icon.tag, icon.active, icon.hovered));
        icon.element->setDimensions(ICON_WIDTH, height);
        x += ICON_WIDTH;
    }
    ShowContainerByMembers();
}

// Returns the id of the portrait under the point, or an empty string, and updates the hover marks
// on the way. While the panel is hidden, the marks stay as they are.
Ogre::String cl_PartyGui::GetMemberAt(float x, float y)
{
    if (!m_containerShown || !m_container)
        return "";
    const float left = static_cast<float>(m_container->getLeft());
    const float top = static_cast<float>(m_container->getTop());
    Ogre::String found;
    bool lit = false;
    bool changed = false;
    for (st_PartyIcon& icon : m_icons)
    {
        // An element's position is relative to its parent, so the container's own offset is added.
        const float iconLeft = left + static_cast<float>(icon.element->getLeft());
        const float iconTop = top + static_cast<float>(icon.element->getTop());
        // The right and bottom edges are excluded. Portraits stand edge to edge, so a point on the
        // border between two belongs to the right one alone.
        const bool holds = x >= iconLeft && x < iconLeft + static_cast<float>(icon.element->getWidth()) &&
                           y >= iconTop && y < iconTop + static_cast<float>(icon.element->getHeight());
        if (holds)
        {
            found = icon.characterId;
            if (!icon.hovered && !lit)
            {
                icon.hovered = true;
                changed = true;
            }
            lit = true;
        }
        else if (icon.hovered)
        {
            icon.hovered = false;
            changed = true;
        }
    }
    // Runs after the loop and only when a mark has changed, so moving within one portrait does not
    // set all materials again.
    if (changed)
        Layout();
    return found;
}

// -------------------------------------------------------------------------------------------------
// Listeners

void cl_PartyGui::ReadCurrentCharacter()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    // With no game state the id is empty and no portrait is active, because AddIcon refuses empty
    // ids.
    m_currentCharacterId = state ? state->GetCurrentCharacter() : Ogre::String();
}

void cl_PartyGui::OnMemberAdded(const Ogre::String& characterId)
{
    AddIcon(characterId);
    Layout();
}

void cl_PartyGui::OnMemberRemoved(const Ogre::String& characterId)
{
    RemoveIcon(characterId);
    Layout();
}

// Layout comes last, because it needs both the new portraits and the current character.
void cl_PartyGui::OnPartyChanged()
{
    Rebuild();
    ReadCurrentCharacter();
    Layout();
}

void cl_PartyGui::OnCurrentCharacterChanged(const Ogre::String& characterId)
{
    m_currentCharacterId = characterId;
    Layout();
}
