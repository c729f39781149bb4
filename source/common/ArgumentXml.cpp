/*
 * Converts arguments to XML elements and back, recursing for lists and tables and handing scalars
 * to the text functions. Writing stores the type name first, and reading uses that name to choose
 * the conversion. The readers report failure by their result, but a container reads as true even
 * when a child inside it could not be read.
 */
#include "common/ArgumentXml.h"

#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <cerrno>
#include <cstdlib>

// These names are the file format: ArgumentFromText and ArgumentFromXml compare against the same
// spellings, so a change here must be made there too.
Ogre::String ArgumentTypeName(const cl_Argument& argument)
{
    switch (argument.GetType())
    {
    case cl_Argument::TYPE_NIL: return "nil";
    case cl_Argument::TYPE_INT: return "int";
    case cl_Argument::TYPE_DOUBLE: return "double";
    case cl_Argument::TYPE_STRING: return "string";
    case cl_Argument::TYPE_BOOL: return "bool";
    case cl_Argument::TYPE_LIST: return "list";
    case cl_Argument::TYPE_TABLE: return "table";
    default: return "";
    }
}

Ogre::String ArgumentToText(const cl_Argument& argument)
{
    switch (argument.GetType())
    {
    case cl_Argument::TYPE_INT: return FormatString("%d", argument.GetInt());
    // Seventeen significant digits identify a double uniquely: 0.1 is written as
    // 0.10000000000000001 and reads back as the same value.
    case cl_Argument::TYPE_DOUBLE: return FormatString("%.17g", argument.GetDouble());
    case cl_Argument::TYPE_STRING: return argument.GetText();
    case cl_Argument::TYPE_BOOL: return argument.GetBool() ? "true" : "false";
    default: return "";
    }
}

// On false, out keeps its former value, because the setters run only after the text has been
// accepted.
bool ArgumentFromText(cl_Argument& out, const Ogre::String& typeName, const Ogre::String& text)
{
    if (typeName == "nil")
    {
        out.SetNil();
        return true;
    }
    if (typeName == "string")
    {
        out.SetString(text);
        return true;
    }
    if (typeName == "bool")
    {
        if (text != "true" && text != "false")
            return false;
        out.SetBool(text == "true");
        return true;
    }
    if (typeName == "int" || typeName == "double")
    {
        char* end = nullptr;
        // strtol sets errno on failure but does not clear it on success, so an error left by an
        // earlier call would reject good text.
        errno = 0;
        if (typeName == "int")
        {
            const long value = strtol(text.c_str(), &end, 10);
            // The whole text must be consumed: "12abc" stops at "a" and fails. Empty text needs
            // its own test, because end then already points at the closing NUL.
            if (text.empty() || *end || errno)
                return false;
            out.SetInt(static_cast<int>(value));
        }
        else
        {
            const double value = strtod(text.c_str(), &end);
            // errno is not consulted here, so "1e999" is accepted and stored as infinity.
            if (text.empty() || *end)
                return false;
            out.SetDouble(value);
        }
        return true;
    }
    return false;
}

void ArgumentToXml(pugi::xml_node element, const cl_Argument& argument)
{
    element.append_attribute("type").set_value(ArgumentTypeName(argument).c_str());
    if (argument.GetType() == cl_Argument::TYPE_LIST)
    {
        const cl_ArgList* list = argument.GetList();
        for (int i = 0; i < list->GetCount(); ++i)
        {
            ArgumentToXml(XmlAppendElement(element, "value"), *list->Get(i));
        }
    }
    else if (argument.GetType() == cl_Argument::TYPE_TABLE)
    {
        const cl_ArgTable* table = argument.GetTable();
        for (int i = 0; i < table->GetCount(); ++i)
        {
            const cl_ArgTable::st_Pair* pair = table->GetPair(i);
            pugi::xml_node pairElement = XmlAppendElement(element, "pair");
            // Keys go through the same function as values, so an int key 1 and a string key "1"
            // stay distinct in the XML.
            ArgumentToXml(XmlAppendElement(pairElement, "key"), pair->key);
            ArgumentToXml(XmlAppendElement(pairElement, "value"), pair->value);
        }
    }
    else
    {
        const Ogre::String text = ArgumentToText(argument);
        XmlAppendText(element, text);
    }
}

bool ArgumentFromXml(cl_Argument& out, const pugi::xml_node& element)
{
    const char* type = XmlAttribute(element, "type", nullptr);
    if (!type)
        return false;
    const Ogre::String typeName = type;
    if (typeName == "list")
    {
        out.SetEmptyList();
        // Get(-1) appends a nil element before the child is read. An unreadable child therefore
        // stays nil and the values after it keep their index.
        for (pugi::xml_node value = XmlFirstElement(element, "value"); value;
             value = XmlNextElement(value, "value"))
            ArgumentFromXml(*out.GetList()->Get(-1), value);
        return true;
    }
    if (typeName == "table")
    {
        out.SetEmptyTable();
        for (pugi::xml_node pair = XmlFirstElement(element, "pair"); pair;
             pair = XmlNextElement(pair, "pair"))
        {
            const pugi::xml_node key = XmlFirstElement(pair, "key");
            const pugi::xml_node value = XmlFirstElement(pair, "value");
            // Tested before GetPair(-1) appends, so an incomplete pair leaves no entry behind.
            if (!key || !value)
                continue;
            // Appended without looking for an equal key: duplicates remain separate pairs, and
            // Find returns the first.
            cl_ArgTable::st_Pair* entry = out.GetTable()->GetPair(-1);
            ArgumentFromXml(entry->key, key);
            ArgumentFromXml(entry->value, value);
        }
        return true;
    }
    return ArgumentFromText(out, typeName, XmlText(element));
}
