// The object viewer's lists: which materials or textures of which group a
// page shows, the entry shown, and the viewer's answers for tests.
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

// ---- Lists --------------------------------------------------------------------------------

std::unique_ptr<cl_MGTest::Iterator> cl_MGTest::NewIterator(bool materials) const
{
    // Both managers are reached through their common base, so one iterator type serves both lists.
    // Each call starts at the first resource again.
    Ogre::ResourceManager& manager = materials ? static_cast<Ogre::ResourceManager&>(Ogre::MaterialManager::getSingleton())
                                               : static_cast<Ogre::ResourceManager&>(Ogre::TextureManager::getSingleton());
    return std::make_unique<Iterator>(manager.getResourceIterator());
}

// The group name must match exactly. The list pages and the filtered stepping in ShowMaterial and
// ShowTexture all decide through this test.
bool cl_MGTest::Passes(const Ogre::ResourcePtr& resource) const
{
    return m_selectedGroupName == kAll || resource->getGroup() == m_selectedGroupName;
}

// The iterator is left just behind the resource returned, so repeated calls walk the list.
// Rejected resources are consumed too, and a null result means that the iterator is used up.
Ogre::ResourcePtr cl_MGTest::Take(Iterator& iterator, bool filterByGroup) const
{
    while (iterator.hasMoreElements())
    {
        Ogre::ResourcePtr resource = iterator.getNext();
        if (!filterByGroup || Passes(resource))
            return resource;
    }
    return Ogre::ResourcePtr();
}

// Shows the named material or, when the name is empty, the next one from m_materialIterator. That
// iterator keeps its place between calls, so it must already exist when the name is empty.
void cl_MGTest::ShowMaterial(const Ogre::String& name, bool filterByGroup)
{
    if (!name.empty())
    {
        m_materialIterator = NewIterator(true);
        // Peeking leaves the match unconsumed, so the Take below returns the named material itself
        // and a later call with an empty name goes on from the one after it.
        while (m_materialIterator->hasMoreElements() && m_materialIterator->peekNextValue()->getName() != name)
            m_materialIterator->moveNext();
        // An unknown name leaves the object, the info text and the marked entry as they were.
        if (!m_materialIterator->hasMoreElements())
            return;
        // The name has already settled the choice. With the filter on, a material outside the
        // selected group would be passed over and another one shown.
        filterByGroup = false;
    }
    Ogre::ResourcePtr material = Take(*m_materialIterator, filterByGroup);
    if (!material && filterByGroup)
    {
        // Past the group's last member: start again at its first, as "ALL" does.
        m_materialIterator = NewIterator(true);
        material = Take(*m_materialIterator, filterByGroup);
    }
    // Still null after the restart means that no material passes the filter.
    if (!material)
        return;
    if (m_currentEntity < m_objectEntities.size())
        m_objectEntities[m_currentEntity]->setMaterialName(material->getName(), material->getGroup());
    // The info text has to change before MarkShownEntry, which finds the entry to mark by this
    // caption.
    SetCaption(m_infoText, material->getName());
    MarkShownEntry();
    // Wraps round after the last material. Without a fresh iterator, the next unfiltered call
    // would get null from Take and show nothing.
    if (!m_materialIterator->hasMoreElements())
        m_materialIterator = NewIterator(true);
}

// Steps or searches as ShowMaterial does, but with m_textureIterator. A texture cannot be put on
// an entity directly, so it goes into a texture unit of m_testMaterial, which the object then
// wears.
void cl_MGTest::ShowTexture(const Ogre::String& name, bool filterByGroup)
{
    if (!name.empty())
    {
        m_textureIterator = NewIterator(false);
        while (m_textureIterator->hasMoreElements() && m_textureIterator->peekNextValue()->getName() != name)
            m_textureIterator->moveNext();
        if (!m_textureIterator->hasMoreElements())
            return;
        filterByGroup = false;
    }
    Ogre::ResourcePtr texture = Take(*m_textureIterator, filterByGroup);
    if (!texture && filterByGroup)
    {
        m_textureIterator = NewIterator(false);
        texture = Take(*m_textureIterator, filterByGroup);
    }
    if (!texture)
        return;
    Ogre::Pass* pass = m_testMaterial ? m_testMaterial->getTechnique(0)->getPass(0) : nullptr;
    // Unit 1 takes the chosen texture and unit 0 stays as it is, so a pass with fewer than two
    // units is left alone.
    if (pass && pass->getNumTextureUnitStates() > 1)
    {
        Ogre::TextureUnitState* unit = pass->getTextureUnitState(1);
        unit->setTextureName(texture->getName(), Ogre::TEX_TYPE_2D);
        unit->setColourOperation(m_alphaBlend ? Ogre::LBO_ALPHA_BLEND : Ogre::LBO_REPLACE);
    }
    // Needed each time, since ShowMaterial may have put another material on this object.
    if (m_currentEntity < m_objectEntities.size())
        m_objectEntities[m_currentEntity]->setMaterialName("test_material", kGroup);
    SetCaption(m_infoText, texture->getName());
    MarkShownEntry();
    if (!m_textureIterator->hasMoreElements())
        m_textureIterator = NewIterator(false);
}

// Compares captions, not resources, so it must run again whenever the list or the info text
// changes. If the shown name is on another page, no entry here is marked.
void cl_MGTest::MarkShownEntry()
{
    const Ogre::DisplayString shown = m_infoText->getCaption();
    for (Ogre::OverlayElement* entry : m_listEntries)
        SetButtonColour(entry, entry->getCaption() == shown ? kSelected : kNormal);
}

// Applies the current blend flag to the texture already on unit 1, so it need not be chosen again.
// LBO_REPLACE covers the layer below, while LBO_ALPHA_BLEND mixes with it by alpha.
void cl_MGTest::ApplyAlphaMode()
{
    Ogre::Pass* pass = m_testMaterial ? m_testMaterial->getTechnique(0)->getPass(0) : nullptr;
    if (pass && pass->getNumTextureUnitStates() > 1)
        pass->getTextureUnitState(1)->setColourOperation(m_alphaBlend ? Ogre::LBO_ALPHA_BLEND : Ogre::LBO_REPLACE);
}

// Reads m_materialMode but does not flip it: the flag must already hold the new mode. The caption
// therefore names the mode that the next press leads to.
void cl_MGTest::ToggleMode()
{
    // The other list may have fewer pages, so the old page number could lie past its end.
    m_currentPage = 0;
    if (m_materialMode)
        SetCaption(m_toggleButton, "Toggle to Texturemode");
    else
    {
        SetCaption(m_toggleButton, "Toggle to Materialmode");
        m_currentEntity = 0;
        ResetObjectNode();
    }
    FillListPage();
    UpdatePageButtons();
}

void cl_MGTest::SelectGroup(Ogre::OverlayElement* element)
{
    if (m_selectedGroup && m_selectedGroup != element)
        SetButtonColour(m_selectedGroup, kNormal);
    SetButtonColour(element, kSelected);
    m_selectedGroup = element;
    // The name must be set before FillListPage, which filters by it through Passes. The counts
    // below must follow the same group, as the page buttons are worked out from them.
    m_selectedGroupName = element->getCaption().asUTF8();
    const Ogre::String& group = m_selectedGroupName;
    m_materialCount = CountMaterialsInGroup(group);
    m_textureCount = CountTexturesInGroup(group);
    m_currentPage = 0;
    FillListPage();
    UpdatePageButtons();
}

bool cl_MGTest::SelectGroupByName(const Ogre::String& group)
{
    for (Ogre::OverlayElement* element : m_groupButtons)
    {
        if (element->getCaption() == group)
        {
            SelectGroup(element);
            return true;
        }
    }
    return false;
}

void cl_MGTest::OnPageButton(Ogre::OverlayElement* element)
{
    if (element == m_pageButtons[0])
    {
        // On the first page there is nothing to go back to; stepping down would wrap the unsigned
        // page to 65535.
        if (m_currentPage == 0)
            return;
        --m_currentPage;
    }
    else if (element == m_pageButtons[1])
    {
        const uint32_t count = m_materialMode ? m_materialCount : m_textureCount;
        // Moves on only if an entry lies beyond this page. With 25 entries and pages of 10, page 1
        // gives 20 < 25 and moves to page 2, where 30 < 25 fails and the page stays.
        if (uint32_t(m_pageSize) * (m_currentPage + 1u) < count)
            ++m_currentPage;
    }
    else
    {
        // Captions count from 1 and pages from 0, so "3" opens page 2. A caption that is not a
        // number reads as 0, and the max keeps it from becoming -1.
        const int number = std::atoi(element->getCaption().asUTF8_c_str());
        m_currentPage = uint16_t(std::max(0, number - 1));
    }
    FillListPage();
    UpdatePageButtons();
    // The entries now carry other names, so their colours have to be matched to the info text
    // again.
    MarkShownEntry();
}

void cl_MGTest::FillListPage()
{
    // A local iterator keeps paging from disturbing the place that ShowMaterial and ShowTexture
    // hold in theirs.
    std::unique_ptr<Iterator> iterator = NewIterator(m_materialMode);
    // Only resources that pass the filter count as skipped: page 2 with a size of 10 passes over
    // 20 members of the group, however many others lie between.
    for (uint32_t skipped = 0; skipped < uint32_t(m_pageSize) * m_currentPage;)
    {
        if (!Take(*iterator, true))
            break;
        ++skipped;
    }
    for (Ogre::OverlayElement* entry : m_listEntries)
    {
        const Ogre::ResourcePtr resource = Take(*iterator, true);
        // Entries past the end of the list get an empty caption, which clears names left from the
        // page before.
        SetCaption(entry, resource ? resource->getName() : Ogre::String());
    }
}

void cl_MGTest::UpdatePageButtons()
{
    const uint32_t count = m_materialMode ? m_materialCount : m_textureCount;
    // Rounds up: 25 entries at 10 a page make 2 + 1 = 3 pages, 20 make 2, and none make 0.
    const unsigned pages = count / m_pageSize + (count % m_pageSize ? 1 : 0);
    const unsigned first = FirstPageNumber(m_currentPage, pages);
    for (unsigned i = 0; i < 5 && i + 2 < m_pageButtons.size(); ++i)
    {
        Ogre::OverlayElement* button = m_pageButtons[i + 2];
        const unsigned number = first + i;
        SetCaption(button, std::to_string(number));
        // Shown first because an earlier, shorter list may have hidden this button; it is hidden
        // again below if its number is past the last page.
        button->show();
        SetButtonColour(button, number == m_currentPage + 1u ? kSelected : kNormal);
        if (number > pages)
            button->hide();
    }
}

// ---- For tests ----------------------------------------------------------------------------

std::vector<Ogre::String> cl_MGTest::GetListCaptions() const
{
    std::vector<Ogre::String> captions;
    for (Ogre::OverlayElement* entry : m_listEntries)
        captions.push_back(entry->getCaption().asUTF8());
    return captions;
}

std::vector<Ogre::String> cl_MGTest::GetPageNumbers() const
{
    std::vector<Ogre::String> numbers;
    // Starts behind the back and forward buttons. A hidden number yields "" rather than being left
    // out, so positions in the result match the buttons.
    for (size_t i = 2; i < m_pageButtons.size(); ++i)
        numbers.push_back(m_pageButtons[i]->isVisible() ? m_pageButtons[i]->getCaption().asUTF8() : Ogre::String());
    return numbers;
}

Ogre::String cl_MGTest::GetInfoCaption() const
{
    return m_infoText ? m_infoText->getCaption().asUTF8() : Ogre::String();
}

Ogre::ColourValue cl_MGTest::GetAlphaButtonColour() const
{
    // The cast also gives null for a null button, so the colour is ZERO before the button exists.
    const auto* text = dynamic_cast<const Ogre::TextAreaOverlayElement*>(m_alphaButton);
    return text ? text->getColourTop() : Ogre::ColourValue::ZERO;
}

Ogre::ColourValue cl_MGTest::GetAmbientLight() const
{
    return GetSceneManager() ? GetSceneManager()->getAmbientLight() : Ogre::ColourValue::ZERO;
}

std::vector<Ogre::String> cl_MGTest::GetGroupCaptions() const
{
    std::vector<Ogre::String> captions;
    for (Ogre::OverlayElement* element : m_groupButtons)
        captions.push_back(element->getCaption().asUTF8());
    return captions;
}

Ogre::String cl_MGTest::GetShownMaterial() const
{
    if (m_currentEntity >= m_objectEntities.size())
        return Ogre::String();
    Ogre::Entity* entity = m_objectEntities[m_currentEntity];
    if (entity->getNumSubEntities() == 0 || !entity->getSubEntity(0)->getMaterial())
        return Ogre::String();
    // The first sub-entity can speak for the whole object, because Entity::setMaterialName gives
    // every sub-entity the same material.
    return entity->getSubEntity(0)->getMaterialName();
}
