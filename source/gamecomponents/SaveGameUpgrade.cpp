/*
 * Edits the XML of a loaded save in place so that its stored chart states fit the present charts.
 * UpgradeSaveGame picks the steps by the save's chapter and version, and the helpers find elements
 * by an attribute value and then add, remove or change what is there. pugixml nodes are handles,
 * so although they are passed by value, the edits land in the caller's document.
 */
#include "gamecomponents/SaveGameUpgrade.h"

#include "common/XmlHelpers.h"

#include <cstring>

namespace
{
const char* const kKaninchen = "topics_schausteller_topic_kaninchen";
const char* const kZylinder = "topics_schausteller_topic_zylinder";

pugi::xml_node FindChild(const pugi::xml_node& parent, const char* name, const char* attribute, const char* value)
{
    for (pugi::xml_node child = XmlFirstElement(parent, name); child; child = XmlNextElement(child, name))
    {
        const pugi::xml_attribute found = child.attribute(attribute);
        // The attribute has to exist: pugixml reads a missing one as "", which would otherwise
        // match a search for an empty value.
        if (found && std::strcmp(found.value(), value) == 0)
            return child;
    }
    return pugi::xml_node();
}

pugi::xml_node Element(const pugi::xml_node& gamestate, const char* container, const char* name, const char* id)
{
    // Entries inside a container such as "logics" or "topics" are told apart by their "idref".
    return FindChild(XmlFirstElement(gamestate, container), name, "idref", id);
}

/** Removes every child of that name whose attribute has the value. */
void RemoveChildren(pugi::xml_node parent, const char* name, const char* attribute, const char* value)
{
    // Each round searches from the start, because a removed child cannot be used to step on to the
    // next one. Duplicates all go.
    while (pugi::xml_node child = FindChild(parent, name, attribute, value))
        parent.remove_child(child);
}

bool HasState(const pugi::xml_node& logic, const char* state)
{
    return FindChild(logic, "state", "stateid", state);
}

void RemoveState(pugi::xml_node logic, const char* state)
{
    RemoveChildren(logic, "state", "stateid", state);
}

void AddState(pugi::xml_node logic, const char* state)
{
    // Nothing is added when the logic element was not found. An equal state already there is not
    // noticed, so callers remove it first.
    if (logic)
        XmlAppendElement(logic, "state").append_attribute("stateid").set_value(state);
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value)
{
    // An existing attribute is reused, since appending would leave two of the same name.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value);
}

/** The teacher's topic 4 was talked through: the showman's two topics are done for good. */
void CloseShowmanTopics(pugi::xml_node gamestate)
{
    for (const char* id : {kKaninchen, kZylinder})
    {
        pugi::xml_node logic = Element(gamestate, "logics", "logic", id);
        // Old progress is cleared before the final states go in: "seq01", "inactive" and "no2"
        // become exactly one "inactive" and one "no2".
        for (const char* state : {"seq01", "seq02", "spoken", "inactive"})
            RemoveState(logic, state);
        AddState(logic, "inactive");
        RemoveState(logic, "no2");
        AddState(logic, "no2");
    }
    for (const char* id : {kKaninchen, kZylinder})
    {
        if (pugi::xml_node topic = Element(gamestate, "topics", "topic", id))
            SetAttribute(topic, "active", "false");
    }
    // The two items are taken out in both places that name them, the showman's item entry and his
    // logic entry.
    pugi::xml_node showmanItem = Element(gamestate, "items", "item", "characters_schausteller");
    RemoveChildren(showmanItem, "interactmouseover", "itemref", "items_kaninchen");
    RemoveChildren(showmanItem, "interactmouseover", "itemref", "items_zylinder");
    pugi::xml_node showmanLogic = Element(gamestate, "logics", "logic", "characters_schausteller");
    RemoveChildren(showmanLogic, "interactionitem", "item", "items_kaninchen");
    RemoveChildren(showmanLogic, "interactionitem", "item", "items_zylinder");
}

void OpenShowmanTopics(pugi::xml_node gamestate)
{
    for (const char* id : {kKaninchen, kZylinder})
    {
        // Only "no2" gives way to "yes2"; the other states, and with them the progress in these
        // topics, stay.
        pugi::xml_node logic = Element(gamestate, "logics", "logic", id);
        RemoveState(logic, "no2");
        RemoveState(logic, "yes2");
        AddState(logic, "yes2");
    }
}

void ShowTermiteClickMesh(const pugi::xml_node& gamestate)
{
    // Walks down one element at a time and changes the mesh only if the whole path exists; nothing
    // is created.
    pugi::xml_node node = XmlFirstElement(gamestate, "charactermanager");
    for (const char* name : {"characters_termite", "submeshes", "clickmesh"})
        node = XmlFirstElement(node, name);
    if (node)
        SetAttribute(node, "visible", "true");
}
} // namespace

void UpgradeSaveGame(pugi::xml_node savegame)
{
    pugi::xml_node gamestate = XmlFirstElement(savegame, "gamestate");
    const std::string chapter = XmlChildText(savegame, "chapter");
    const pugi::xml_attribute version = savegame.attribute("version");
    // A save without a version counts as "1.00". One written with "1.03" skips the chapter2 step.
    const bool oldest = !version || std::strcmp(version.value(), "1.00") == 0;

    if (chapter == "chapter2" && oldest)
    {
        const pugi::xml_node teacherTopic = Element(gamestate, "logics", "logic", "topics_lehrer_top_04");
        // Either state shows that the teacher's topic was already begun or closed, and this
        // decides between closing and opening the showman's two.
        if (HasState(teacherTopic, "inactive") || HasState(teacherTopic, "seq01"))
            CloseShowmanTopics(gamestate);
        else
            OpenShowmanTopics(gamestate);
    }
    // Does not look at the version; setting "visible" to "true" a second time changes nothing.
    if (chapter == "chapter4_3")
        ShowTermiteClickMesh(gamestate);
}
