#include "assets/sequences/SeqXml.h"

#include "common/StringHelpers.h"

#include <cstdio>

namespace seqxml
{
bool ReadString(const pugi::xml_node& element, const char* name, Ogre::String& out)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        return false;
    out = attribute.value();
    return true;
}

Ogre::String GetString(const pugi::xml_node& element, const char* name)
{
    return element.attribute(name).value();
}

bool ReadFloat(const pugi::xml_node& element, const char* name, float& out)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    double value = 0.0;
    if (!attribute || sscanf(attribute.value(), "%lf", &value) != 1)
        return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadInt(const pugi::xml_node& element, const char* name, int& out)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    int value = 0;
    if (!attribute || sscanf(attribute.value(), "%d", &value) != 1)
        return false;
    out = value;
    return true;
}

bool IsTrue(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute && Ogre::String(attribute.value()) == "true";
}

bool IsFalse(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute && Ogre::String(attribute.value()) == "false";
}

Ogre::String ChildText(const pugi::xml_node& element, const char* child)
{
    return element.child(child).text().get();
}

Ogre::String ContentText(const pugi::xml_node& element)
{
    const pugi::xml_node first = element.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
        return first.value();
    return "";
}

void SetString(pugi::xml_node& element, const char* name, const Ogre::String& value)
{
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(value.c_str());
}

void SetFloat(pugi::xml_node& element, const char* name, float value)
{
    SetString(element, name, FormatString("%g", static_cast<double>(value)));
}

void SetBool(pugi::xml_node& element, const char* name, bool value)
{
    SetString(element, name, value ? "true" : "false");
}

void Remove(pugi::xml_node& element, const char* name)
{
    element.remove_attribute(name);
}

void AppendTextChild(pugi::xml_node& element, const char* child, const Ogre::String& text)
{
    element.append_child(child).append_child(pugi::node_pcdata).set_value(text.c_str());
}

void SetContentText(pugi::xml_node& element, const Ogre::String& text)
{
    for (pugi::xml_node node = element.first_child(); node;)
    {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            element.remove_child(node);
        node = next;
    }
    if (!text.empty())
        element.prepend_child(pugi::node_pcdata).set_value(text.c_str());
}
} // namespace seqxml
