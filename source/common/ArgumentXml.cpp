#include "common/ArgumentXml.h"

#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/StringHelpers.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>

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
    case cl_Argument::TYPE_DOUBLE: return FormatString("%.17g", argument.GetDouble());
    case cl_Argument::TYPE_STRING: return argument.GetText();
    case cl_Argument::TYPE_BOOL: return argument.GetBool() ? "true" : "false";
    default: return "";
    }
}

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
        errno = 0;
        if (typeName == "int")
        {
            const long value = strtol(text.c_str(), &end, 10);
            if (text.empty() || *end || errno)
                return false;
            out.SetInt(static_cast<int>(value));
        }
        else
        {
            const double value = strtod(text.c_str(), &end);
            if (text.empty() || *end)
                return false;
            out.SetDouble(value);
        }
        return true;
    }
    return false;
}

void ArgumentToXml(TiXmlElement& element, const cl_Argument& argument)
{
    element.SetAttribute("type", ArgumentTypeName(argument).c_str());
    if (argument.GetType() == cl_Argument::TYPE_LIST)
    {
        const cl_ArgList* list = argument.GetList();
        for (int i = 0; i < list->GetCount(); ++i)
        {
            TiXmlElement value("value");
            ArgumentToXml(value, *list->Get(i));
            element.InsertEndChild(value);
        }
    }
    else if (argument.GetType() == cl_Argument::TYPE_TABLE)
    {
        const cl_ArgTable* table = argument.GetTable();
        for (int i = 0; i < table->GetCount(); ++i)
        {
            const cl_ArgTable::st_Pair* pair = table->GetPair(i);
            TiXmlElement pairElement("pair");
            TiXmlElement key("key");
            ArgumentToXml(key, pair->key);
            pairElement.InsertEndChild(key);
            TiXmlElement value("value");
            ArgumentToXml(value, pair->value);
            pairElement.InsertEndChild(value);
            element.InsertEndChild(pairElement);
        }
    }
    else
    {
        const Ogre::String text = ArgumentToText(argument);
        if (!text.empty())
        {
            TiXmlText node(text.c_str());
            element.InsertEndChild(node);
        }
    }
}

bool ArgumentFromXml(cl_Argument& out, const TiXmlElement& element)
{
    const char* type = element.Attribute("type");
    if (!type)
        return false;
    const Ogre::String typeName = type;
    if (typeName == "list")
    {
        out.SetEmptyList();
        for (const TiXmlElement* value = element.FirstChildElement("value"); value;
             value = value->NextSiblingElement("value"))
            ArgumentFromXml(*out.GetList()->Get(-1), *value);
        return true;
    }
    if (typeName == "table")
    {
        out.SetEmptyTable();
        for (const TiXmlElement* pair = element.FirstChildElement("pair"); pair;
             pair = pair->NextSiblingElement("pair"))
        {
            const TiXmlElement* key = pair->FirstChildElement("key");
            const TiXmlElement* value = pair->FirstChildElement("value");
            if (!key || !value)
                continue;
            cl_ArgTable::st_Pair* entry = out.GetTable()->GetPair(-1);
            ArgumentFromXml(entry->key, *key);
            ArgumentFromXml(entry->value, *value);
        }
        return true;
    }
    const char* text = element.GetText();
    return ArgumentFromText(out, typeName, text ? text : "");
}
