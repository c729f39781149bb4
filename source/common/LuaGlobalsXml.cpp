// The save form of the script globals: "_globals" as XML elements and back.
#include "common/LuaScriptSystem.h"

#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
/** The shortest "%g" text that reads back as exactly the same number. */
Ogre::String NumberText(double number)
{
    // The longest "%.17g" text takes 24 characters (sign, 17 digits, point, "e-308") plus the
    // terminator, so 32 is enough.
    char text[32];
    // 0.1 reads back at 15 digits and stays "0.1"; 0.1 + 0.2 needs 17 and becomes
    // "0.30000000000000004". 17 digits are enough for every finite double, so the last text stands
    // without a further check. NaN equals nothing, itself included, and runs through all three
    // rounds.
    for (int precision = 15; precision <= 17; ++precision)
    {
        std::snprintf(text, sizeof(text), "%.*g", precision, number);
        if (std::strtod(text, nullptr) == number)
            break;
    }
    return text;
}

/**
 * The element name of a number key: whole numbers keep the "%f" form that
 * older saves use ("n2.000000"); any other number is written in full so that
 * it reads back exactly ("%f" would make 1e-07 and 0 the same "n0.000000").
 */
Ogre::String NumberKeyName(double key)
{
    if (std::floor(key) == key)
        return FormatString("n%f", key);
    // 0.5 becomes "n0.5". The letter is needed because an XML name can't start with a digit;
    // PushKey skips it again.
    return "n" + NumberText(key);
}

/** Pushes the key of an element: a number after the first letter when the kind is "N". */
bool PushKey(lua_State* state, const char* name, const char* keyKind)
{
    if (keyKind[0] != 'N')
    {
        lua_pushstring(state, name);
        return true;
    }
    // "n2.000000" gives 2. An empty name gives 0 rather than reading past its terminator.
    const double key = name[0] ? std::atof(name + 1) : 0.0;
    // Lua raises an error for a NaN key, and the raw sets in XmlToLuaTable run outside a protected
    // call. Nothing is pushed here, so callers can skip the element without tidying the stack.
    if (std::isnan(key))
        return false;
    lua_pushnumber(state, key);
    return true;
}
} // namespace

void cl_LuaScriptSystem::GlobalsToXml(pugi::xml_node parent)
{
    if (!m_state || !parent)
        return;
    const int top = lua_gettop(m_state);
    lua_pushstring(m_state, "_globals");
    lua_rawget(m_state, LUA_GLOBALSINDEX);
    if (lua_istable(m_state, -1))
    {
        // Starts empty: LuaTableToXml adds each table as it enters it, this one included.
        std::vector<const void*> path;
        LuaTableToXml("_globals", false, parent, path);
    }
    lua_pop(m_state, 1);
    if (lua_gettop(m_state) != top)
        LOG_E("Stack inconsistency: %i", lua_gettop(m_state) - top);
}

// Expects the table on top of the stack and leaves it there. The path holds only the tables being
// written from the root down to this one, so a table reached by two separate routes is saved twice
// and loads as two separate tables.
void cl_LuaScriptSystem::LuaTableToXml(const Ogre::String& name, bool numberKey,
                                       pugi::xml_node parent, std::vector<const void*>& path)
{
    pugi::xml_node element = XmlAppendElement(parent, name.c_str());
    element.append_attribute("I").set_value(numberKey ? "N" : "S");
    element.append_attribute("V").set_value("T");
    path.push_back(lua_topointer(m_state, -1));

    lua_pushnil(m_state);
    // Each round has the table at -3, the key at -2 and the value at -1. Every way through the
    // body must pop the value alone, because lua_next needs the key to go on.
    while (lua_next(m_state, -2) != 0)
    {
        Ogre::String childName;
        bool childNumberKey = false;
        const int keyType = lua_type(m_state, -2);
        if (keyType == LUA_TNUMBER)
        {
            childName = NumberKeyName(lua_tonumber(m_state, -2));
            childNumberKey = true;
        }
        else if (keyType == LUA_TSTRING)
        {
            size_t length = 0;
            // Safe for the traversal only because the key is already a string: on a number key
            // this call would change it in place and confuse lua_next.
            const char* key = lua_tolstring(m_state, -2, &length);
            childName.assign(key, length);
        }
        else
        {
            lua_pop(m_state, 1);
            continue;
        }
        // Such a key would make the whole document unreadable.
        if (!IsXmlName(childName))
        {
            LOG_W("The key '%s' of '%s' is no element name; the entry is not saved.",
                  childName.c_str(), name.c_str());
            lua_pop(m_state, 1);
            continue;
        }

        const int valueType = lua_type(m_state, -1);
        if (valueType == LUA_TTABLE)
        {
            const void* table = lua_topointer(m_state, -1);
            const bool onPath = std::find(path.begin(), path.end(), table) != path.end();
            // Each level keeps a key and a value on the Lua stack while the next one is written,
            // hence the request for room before going down.
            if (onPath || path.size() >= static_cast<size_t>(MAX_TABLE_DEPTH) ||
                !lua_checkstack(m_state, 3))
                LOG_W("The table '%s' of '%s' contains itself or nests too deep; it is not saved.",
                      childName.c_str(), name.c_str());
            else
                LuaTableToXml(childName, childNumberKey, element, path);
            lua_pop(m_state, 1);
            continue;
        }

        // Functions, userdata and threads have no saved form.
        if (valueType == LUA_TNUMBER || valueType == LUA_TBOOLEAN || valueType == LUA_TSTRING)
        {
            pugi::xml_node child = XmlAppendElement(element, childName.c_str());
            child.append_attribute("I").set_value(childNumberKey ? "N" : "S");
            if (valueType == LUA_TNUMBER)
            {
                child.append_attribute("V").set_value("N");
                XmlAppendText(child, NumberText(lua_tonumber(m_state, -1)));
            }
            else if (valueType == LUA_TBOOLEAN)
            {
                child.append_attribute("V").set_value("B");
                XmlAppendText(child, lua_toboolean(m_state, -1) ? "true" : "false");
            }
            else
            {
                // Always "S", also for a text that spells a number, so it comes back as text.
                size_t length = 0;
                const char* text = lua_tolstring(m_state, -1, &length);
                child.append_attribute("V").set_value("S");
                XmlAppendText(child, Ogre::String(text, length));
            }
        }
        lua_pop(m_state, 1);
    }

    // Taken off again so that a sibling entry may refer to the same table without counting as a
    // cycle.
    path.pop_back();
}

void cl_LuaScriptSystem::GlobalsFromXml(pugi::xml_node node)
{
    if (!m_state)
        return;
    const int top = lua_gettop(m_state);
    ExecuteString("if _globals == nil then _globals = {} end");
    // Done before the element is looked up, so a document without one leaves an empty table, not
    // the values from before.
    ExecuteString("_globals = {}");
    const pugi::xml_node globals = XmlFirstElement(node, "_globals");
    if (globals)
    {
        // The name goes below the new table, the order lua_rawset takes them in once XmlToLuaTable
        // has filled the table on top.
        lua_pushstring(m_state, "_globals");
        lua_newtable(m_state);
        XmlToLuaTable(globals, 0);
        lua_rawset(m_state, LUA_GLOBALSINDEX);
    }
    if (lua_gettop(m_state) != top)
        LOG_E("Stack inconsistency: %i", lua_gettop(m_state) - top);
}

// Fills the table on top of the stack and leaves it there. When two elements give the same key,
// the later one wins.
void cl_LuaScriptSystem::XmlToLuaTable(const pugi::xml_node& element, int depth)
{
    // The root is depth 0, so MAX_TABLE_DEPTH levels are filled, as many as LuaTableToXml writes.
    // A table one level deeper is still created by the caller but stays empty.
    if (depth >= MAX_TABLE_DEPTH || !lua_checkstack(m_state, 3))
        return;
    for (pugi::xml_node child = XmlFirstElement(element); child; child = XmlNextElement(child))
    {
        // Only the first letter of each kind counts.
        const char* keyKind = XmlAttribute(child, "I", nullptr);
        const char* valueKind = XmlAttribute(child, "V", nullptr);
        pugi::xml_node first = child.first_child();
        // A leading comment or processing instruction must not hide the content that decides how
        // the element is read.
        while (first.type() == pugi::node_comment || first.type() == pugi::node_pi)
            first = first.next_sibling();
        const bool isText = first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata;
        if (!keyKind)
            continue;

        // Child elements make a table whatever "V" says.
        if (first.type() == pugi::node_element)
        {
            if (!PushKey(m_state, child.name(), keyKind))
                continue;
            lua_newtable(m_state);
            XmlToLuaTable(child, depth + 1);
            lua_rawset(m_state, -3);
            continue;
        }

        const bool plainKey = keyKind[0] == 'N' || keyKind[0] == 'S';
        // A missing "V" becomes a letter that matches no kind, so an element with text or without
        // content is then skipped.
        const char kind = valueKind ? valueKind[0] : '\0';
        if (isText)
        {
            const char* text = first.value();
            if (!plainKey || (kind != 'B' && kind != 'N' && kind != 'S'))
                continue;
            if (!PushKey(m_state, child.name(), keyKind))
                continue;
            // Only the exact text "true" gives true; "True" or "1" gives false.
            if (kind == 'B')
                lua_pushboolean(m_state, std::strcmp(text, "true") == 0);
            else if (kind == 'N')
                lua_pushnumber(m_state, std::atof(text));
            else
                lua_pushstring(m_state, text);
            lua_rawset(m_state, -3);
        }
        else if (!first)
        {
            // No text at all: an empty table, or (written so since strings keep their kind) an empty string.
            const bool emptyTable = kind == 'T';
            const bool emptyString = kind == 'S' && plainKey;
            // PushKey comes last in the test, so a refused element leaves no key behind on the
            // stack.
            if (!(emptyTable || emptyString) || !PushKey(m_state, child.name(), keyKind))
                continue;
            if (emptyTable)
                lua_newtable(m_state);
            else
                lua_pushstring(m_state, "");
            lua_rawset(m_state, -3);
        }
    }
}
