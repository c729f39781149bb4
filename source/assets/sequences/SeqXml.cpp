/*
 * Gives sequence code one way to read and write attributes and text on pugixml elements. The
 * readers with an out parameter ask for a null default, so that a missing attribute can be told
 * from an empty one, and write the output only after a successful read. A caller therefore sets
 * its default first and may ignore the result.
 */
#include "assets/sequences/SeqXml.h"

#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

namespace seqxml
{
bool ReadString(const pugi::xml_node& element, const char* name, Ogre::String& out)
{
    const char* value = XmlAttribute(element, name, nullptr);
    if (!value)
        return false;
    out = value;
    return true;
}

Ogre::String GetString(const pugi::xml_node& element, const char* name)
{
    return XmlAttribute(element, name);
}

bool ReadFloat(const pugi::xml_node& element, const char* name, float& out)
{
    const char* value = XmlAttribute(element, name, nullptr);
    double read = 0.0;
    // Scanning stops at the first character that does not fit, so "1.5s" gives 1.5 while "abc"
    // fails.
    if (!value || sscanf(value, "%lf", &read) != 1)
        return false;
    out = static_cast<float>(read);
    return true;
}

bool ReadInt(const pugi::xml_node& element, const char* name, int& out)
{
    const char* value = XmlAttribute(element, name, nullptr);
    int read = 0;
    // "%d" stops at a decimal point: "2.7" reads as 2.
    if (!value || sscanf(value, "%d", &read) != 1)
        return false;
    out = read;
    return true;
}

bool IsTrue(const pugi::xml_node& element, const char* name)
{
    // Case-sensitive on purpose: sequence files compare with one exact text.
    const char* value = XmlAttribute(element, name, nullptr);
    return value && Ogre::String(value) == "true";
}

bool IsFalse(const pugi::xml_node& element, const char* name)
{
    const char* value = XmlAttribute(element, name, nullptr);
    return value && Ogre::String(value) == "false";
}

Ogre::String ChildText(const pugi::xml_node& element, const char* child)
{
    return XmlChildText(element, child);
}

Ogre::String ContentText(const pugi::xml_node& element)
{
    // An empty element yields a null node here, whose type matches neither test, so the result is
    // "".
    const pugi::xml_node first = element.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
        return first.value();
    return "";
}

void SetString(pugi::xml_node& element, const char* name, const Ogre::String& value)
{
    XmlSetAttribute(element, name, value);
}

void SetFloat(pugi::xml_node& element, const char* name, float value)
{
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06 and reads back as
    // 1234570.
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
    XmlAppendText(XmlAppendElement(element, child), text);
}

void SetContentText(pugi::xml_node& element, const Ogre::String& text)
{
    for (pugi::xml_node node = element.first_child(); node;)
    {
        // The next sibling is fetched first, because a removed node can no longer lead to it.
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            element.remove_child(node);
        node = next;
    }
    if (text.empty())
        return;
    // The text goes first, where the readers look for it.
    XmlAppendText(element, text);
    // The new text is the last child at this point, behind any child elements that were kept.
    element.prepend_move(element.last_child());
}
} // namespace seqxml
