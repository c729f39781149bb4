#include "gamecomponents/SaveGameUpgrade.h"

#include <tinyxml.h>

#include <cstring>

namespace
{
const char* const kKaninchen = "topics_schausteller_topic_kaninchen";
const char* const kZylinder = "topics_schausteller_topic_zylinder";

TiXmlElement* FindChild(TiXmlElement* parent, const char* name, const char* attribute, const char* value)
{
    if (!parent)
        return nullptr;
    for (TiXmlElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name))
    {
        const char* text = child->Attribute(attribute);
        if (text && std::strcmp(text, value) == 0)
            return child;
    }
    return nullptr;
}

TiXmlElement* Element(TiXmlElement* gamestate, const char* container, const char* name, const char* id)
{
    return FindChild(gamestate ? gamestate->FirstChildElement(container) : nullptr, name, "idref", id);
}

/** Removes every child of that name whose attribute has the value. */
void RemoveChildren(TiXmlElement* parent, const char* name, const char* attribute, const char* value)
{
    while (TiXmlElement* child = FindChild(parent, name, attribute, value))
        parent->RemoveChild(child);
}

bool HasState(TiXmlElement* logic, const char* state)
{
    return FindChild(logic, "state", "stateid", state) != nullptr;
}

void RemoveState(TiXmlElement* logic, const char* state)
{
    RemoveChildren(logic, "state", "stateid", state);
}

void AddState(TiXmlElement* logic, const char* state)
{
    if (!logic)
        return;
    TiXmlElement element("state");
    element.SetAttribute("stateid", state);
    logic->InsertEndChild(element);
}

/** The teacher's topic 4 was talked through: the showman's two topics are done for good. */
void CloseShowmanTopics(TiXmlElement* gamestate)
{
    for (const char* id : {kKaninchen, kZylinder})
    {
        TiXmlElement* logic = Element(gamestate, "logics", "logic", id);
        for (const char* state : {"seq01", "seq02", "spoken", "inactive"})
            RemoveState(logic, state);
        AddState(logic, "inactive");
        RemoveState(logic, "no2");
        AddState(logic, "no2");
    }
    for (const char* id : {kKaninchen, kZylinder})
    {
        if (TiXmlElement* topic = Element(gamestate, "topics", "topic", id))
            topic->SetAttribute("active", "false");
    }
    TiXmlElement* showmanItem = Element(gamestate, "items", "item", "characters_schausteller");
    RemoveChildren(showmanItem, "interactmouseover", "itemref", "items_kaninchen");
    RemoveChildren(showmanItem, "interactmouseover", "itemref", "items_zylinder");
    TiXmlElement* showmanLogic = Element(gamestate, "logics", "logic", "characters_schausteller");
    RemoveChildren(showmanLogic, "interactionitem", "item", "items_kaninchen");
    RemoveChildren(showmanLogic, "interactionitem", "item", "items_zylinder");
}

void OpenShowmanTopics(TiXmlElement* gamestate)
{
    for (const char* id : {kKaninchen, kZylinder})
    {
        TiXmlElement* logic = Element(gamestate, "logics", "logic", id);
        RemoveState(logic, "no2");
        RemoveState(logic, "yes2");
        AddState(logic, "yes2");
    }
}

void ShowTermiteClickMesh(TiXmlElement* gamestate)
{
    TiXmlElement* node = gamestate ? gamestate->FirstChildElement("charactermanager") : nullptr;
    for (const char* name : {"characters_termite", "submeshes", "clickmesh"})
        node = node ? node->FirstChildElement(name) : nullptr;
    if (node)
        node->SetAttribute("visible", "true");
}
} // namespace

void UpgradeSaveGame(TiXmlElement& savegame)
{
    TiXmlElement* gamestate = savegame.FirstChildElement("gamestate");
    const TiXmlElement* chapterElement = savegame.FirstChildElement("chapter");
    const char* chapterText = chapterElement ? chapterElement->GetText() : nullptr;
    const std::string chapter = chapterText ? chapterText : "";
    const char* version = savegame.Attribute("version");
    const bool oldest = !version || std::strcmp(version, "1.00") == 0;

    if (chapter == "chapter2" && oldest)
    {
        TiXmlElement* teacherTopic = Element(gamestate, "logics", "logic", "topics_lehrer_top_04");
        if (HasState(teacherTopic, "inactive") || HasState(teacherTopic, "seq01"))
            CloseShowmanTopics(gamestate);
        else
            OpenShowmanTopics(gamestate);
    }
    if (chapter == "chapter4_3")
        ShowTermiteClickMesh(gamestate);
}
