/*
 * Turns the menu's chapter-data section into colours, settings and pages, from which the drawing,
 * hover and click code then works. The constructor registers the object with the loader, which
 * hands the section to Parse. Parse ends any typing, refills m_settings and m_pages in place and
 * checks the page links last. Texts pass through the localizer on the way in, so the stored rows
 * hold replaced text. The host has to be set before Parse if the settings are to start at the
 * saved preferences.
 */
#include "gui/MainMenu.h"

#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gui/IMainMenuHost.h"
#include "gui/MenuPageCanvas.h"
#include "graphics/Backdrop.h"

#include <OgreStringConverter.h>

#include <cstring>
#include <set>

namespace
{
/** The colour of the text: red, green, blue and an optional alpha; black when it does not read. */
Ogre::ColourValue ParseColour(const char* text)
{
    // The final %c catches text after a fourth number: "1 0 0 1 x" reads 5 fields and gives black,
    // while "0.5 0 0" reads 3 and gets alpha 1. Trailing blanks do no harm, because the space
    // before %c skips them.
    float r = 0, g = 0, b = 0, a = 1;
    char rest = 0;
    const int read = std::sscanf(text, " %f %f %f %f %c", &r, &g, &b, &a, &rest);
    if (read == 3 || read == 4)
        return Ogre::ColourValue(r, g, b, read == 4 ? a : 1.0f);
    return Ogre::ColourValue::Black;
}

bool IsTrue(const pugi::xml_node& node, const char* name)
{
    // The match is exact, so "True" or "1" counts as false.
    return std::strcmp(XmlAttribute(node, name), "true") == 0;
}
}

cl_MainMenu::cl_MainMenu()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser("mainmenu", this);
}

cl_MainMenu::~cl_MainMenu()
{
    // The loader was given a plain pointer to this object, so it has to forget it before the
    // object goes.
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser("mainmenu", this);
}

Ogre::String cl_MainMenu::PageTextureName(int index)
{
    // The index is also the page's position in m_history; CreatePageMaterials and the drawing code
    // must build the same name.
    return FormatString("_MainMenuPageTexture%i", index);
}

Ogre::String cl_MainMenu::PageMaterialName(int index)
{
    return FormatString("_MainMenuPage%i", index);
}

Ogre::String cl_MainMenu::ReplaceTokens(const Ogre::String& text) const
{
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    return localizer ? localizer->ReplaceTokens(text) : text;
}

Ogre::String cl_MainMenu::GetText(const Ogre::String& key) const
{
    const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    return localizer ? localizer->GetText(key) : key;
}

void cl_MainMenu::Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload)
{
    // An unload leaves the colours, settings and pages as they were.
    if (unload)
        return;
    // The rows point into the pages' lists, which are read anew.
    EndEdit();
    ParseColours(element);
    const pugi::xml_node settings = XmlFirstElement(element, "settings");
    for (pugi::xml_node set = XmlFirstElement(settings, "set"); set; set = XmlNextElement(set, "set"))
        ParseSetting(set);
    for (pugi::xml_node page = XmlFirstElement(element, "page"); page; page = XmlNextElement(page, "page"))
        ParsePage(page);
    // Runs after the last page is read, so an entry may name a page that stands further down in
    // the section.
    ReportMissingPages(element);
}

void cl_MainMenu::ParseColours(const pugi::xml_node& element)
{
    const std::pair<const char*, Ogre::ColourValue*> colours[] = {
        {"fontcolor", &m_normalColour},
        {"highlightfontcolor", &m_highlightColour},
        {"selectedfontcolor", &m_selectedColour},
        {"inactivefontcolor", &m_inactiveColour},
    };
    for (const auto& colour : colours)
    {
        // A colour that the section leaves out keeps its present value; one that is there but does
        // not read turns black.
        const pugi::xml_node child = XmlFirstElement(element, colour.first);
        if (child)
            *colour.second = ParseColour(XmlText(child));
    }
}

void cl_MainMenu::ParseSetting(const pugi::xml_node& set)
{
    st_MenuSetting setting;
    setting.preference = XmlAttribute(set, "preference");
    // Without a host or a preference name this stays empty, and no choice is matched below.
    const Ogre::String current =
        setting.preference.empty() || !m_host ? Ogre::String() : m_host->GetPreference(setting.preference);
    for (pugi::xml_node value = XmlFirstElement(set, "value"); value; value = XmlNextElement(value, "value"))
    {
        st_MenuChoice choice;
        choice.display = ReplaceTokens(XmlText(value));
        choice.value = XmlAttribute(value, "preferencevalue");
        // The size before the push is the index this choice will get: a match on the third value
        // stores 2. If two choices share the value, the later one wins.
        if (!current.empty() && choice.value == current)
            setting.current = int(setting.choices.size());
        setting.choices.push_back(choice);
    }
    m_settings[XmlAttribute(set, "name")] = setting;
}

void cl_MainMenu::ParsePage(const pugi::xml_node& pageElement)
{
    // A page id read a second time replaces the earlier rows instead of adding to them.
    MenuPage& page = m_pages[XmlAttribute(pageElement, "id")];
    page.clear();
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    const Ogre::String file = loader ? loader->GetParsingFile() : Ogre::String();
    for (pugi::xml_node node = XmlFirstElement(pageElement, "entry"); node; node = XmlNextElement(node, "entry"))
    {
        st_MenuEntry entry;
        entry.item.text = ReplaceTokens(XmlText(node));
        // A non-empty key makes DrawPage call FillDynamicEntries on the row each time before
        // drawing it.
        if (IsTrue(node, "isDynamic"))
            entry.dynamicKey = ReplaceTokens(entry.item.text);
        entry.editable = IsTrue(node, "isEditable");
        entry.item.x = XmlAttributeFloat(node, "left");
        entry.item.y = XmlAttributeFloat(node, "top");
        entry.item.width = XmlAttributeFloat(node, "width");
        entry.item.height = XmlAttributeFloat(node, "height");
        entry.item.charHeight = XmlAttributeFloat(node, "fontsize", 0.1f);
        entry.event = XmlAttribute(node, "event");
        const Ogre::String align = XmlAttribute(node, "align");
        // 0 is left, which any unknown word also gives, 1 centre and 2 right; HoverAt passes the
        // same number on to find the box's left edge.
        entry.item.alignment = align == "center" ? 1 : align == "right" ? 2 : 0;
        entry.item.isImage = IsTrue(node, "isImage");
        entry.origin = FormatString("'%s' row %i", file.c_str(), XmlRow(node));
        page.push_back(entry);
    }
}

void cl_MainMenu::ReportMissingPages(const pugi::xml_node& element)
{
    // A page that no section describes opens as an empty page: the book stays usable, and the
    // author learns which entry names it.
    for (const auto& page : m_pages)
    {
        for (const st_MenuEntry& entry : page.second)
        {
            // ParsePage gives its rows an origin, so an empty one marks a row that did not come
            // from the data and has no place to report.
            if (entry.event.compare(0, 5, "page:") != 0 || entry.origin.empty())
                continue;
            const Ogre::String target = entry.event.substr(5);
            // Looks up with count, because the index operator would add the missing page and hide
            // the mistake from later entries.
            if (!m_pages.count(target))
                LOG_W("The main menu's entry %s (page '%s') opens the page '%s', which the menu does not have.",
                      entry.origin.c_str(), page.first.c_str(), target.c_str());
        }
    }
}
