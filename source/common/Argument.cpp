/*
 * Manages the lifetime of a value whose kinds share one union slot, with the type code telling
 * which member is live. Setters free the old content, write the slot and set the type; assignment
 * copies the source, releases its own content and takes the copy over. Lists and tables hold
 * further arguments, so copying and printing recurse through them.
 */
#include "common/Argument.h"

#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

cl_Argument::cl_Argument(const cl_Argument& other)
{
    CopyFrom(other);
}

cl_Argument& cl_Argument::operator=(const cl_Argument& other)
{
    if (this != &other)
    {
        // Copy first: other may live inside the text, list or table we release.
        cl_Argument copy(other);
        Release();
        TakeFrom(copy);
    }
    return *this;
}

// Leaves the type code as it was. The caller must set a new type or be the destructor, or the same
// content would be freed twice.
void cl_Argument::ReleaseOwned()
{
    if (m_type == TYPE_STRING)
        m_value.text.~basic_string();
    else if (m_type == TYPE_LIST)
        delete m_value.list;
    else if (m_type == TYPE_TABLE)
        delete m_value.table;
}

void cl_Argument::TakeFrom(cl_Argument& other)
{
    m_type = other.m_type;
    if (other.m_type == TYPE_STRING)
    {
        new (&m_value.text) Ogre::String(std::move(other.m_value.text));
        // A moved-from string is still a live object. It has to be destroyed here, because other
        // becomes nil below and its destructor will then skip the text.
        other.m_value.text.~basic_string();
    }
    else
    {
        // These kinds are plain bytes, so one copy serves them all. For a list or table it moves
        // the pointer, and setting other to nil completes the change of owner.
        std::memcpy(static_cast<void*>(&m_value), &other.m_value, sizeof(double));
    }
    other.m_type = TYPE_NIL;
    other.m_value.d = 0.0;
}

// Expects an argument that holds nothing to free, since the slot is overwritten without a release.
void cl_Argument::CopyFrom(const cl_Argument& other)
{
    if (other.m_type == TYPE_STRING)
        new (&m_value.text) Ogre::String(other.m_value.text);
    else if (other.m_type == TYPE_LIST)
        m_value.list = new cl_ArgList(*other.m_value.list);
    else if (other.m_type == TYPE_TABLE)
        m_value.table = new cl_ArgTable(*other.m_value.table);
    else
        std::memcpy(static_cast<void*>(&m_value), &other.m_value, sizeof(double));
    // Set last: a copy that throws leaves a nil argument, which frees nothing.
    m_type = other.m_type;
}

void cl_Argument::SetString(Ogre::String value)
{
    // value is our own copy, so it survives even when it came from our list.
    Release();
    // No string lives in the slot at this point, so one is constructed in place; assigning would
    // treat raw bytes as a string.
    new (&m_value.text) Ogre::String(std::move(value));
    m_type = TYPE_STRING;
}

const Ogre::String& cl_Argument::NoText()
{
    static const Ogre::String empty;
    return empty;
}

void cl_Argument::SetEmptyList()
{
    Release();
    m_type = TYPE_LIST;
    m_value.list = new cl_ArgList();
}

void cl_Argument::SetEmptyTable()
{
    Release();
    m_type = TYPE_TABLE;
    m_value.table = new cl_ArgTable();
}

// The list stays owned by this argument: the pointer dies with the next setter, assignment or
// destruction.
cl_ArgList* cl_Argument::GetList() const
{
    if (m_type == TYPE_LIST)
        return m_value.list;
    LOG_W("Stored data-type is not an list.");
    return nullptr;
}

cl_ArgTable* cl_Argument::GetTable() const
{
    if (m_type == TYPE_TABLE)
        return m_value.table;
    LOG_W("Stored data-type is not an table.");
    return nullptr;
}

int cl_Argument::ClampToInt(double value)
{
    // NaN fails both range comparisons in GetInt and so ends up here. Other values saturate: 3e9
    // gives 2147483647, -3e9 gives -2147483648.
    if (std::isnan(value))
        return 0;
    return value < 0.0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The warnings name the getter the caller used, as the caller sees it.
int cl_Argument::WarnNotInt() const
{
    VREL_LOG_AT(LOG_WARNING, "cl_Argument::GetInt", "Stored data-type is not an 'int' (nor a 'double').");
    return 0;
}

double cl_Argument::WarnNotDouble() const
{
    VREL_LOG_AT(LOG_WARNING, "cl_Argument::GetDouble",
                "Stored data-type is not a 'double' (nor an 'int').");
    return 0.0;
}

bool cl_Argument::WarnNotBool() const
{
    VREL_LOG_AT(LOG_WARNING, "cl_Argument::GetBool", "Stored data-type is not a 'bool'.");
    return false;
}

Ogre::String cl_Argument::WarnNotString() const
{
    VREL_LOG_AT(LOG_WARNING, "cl_Argument::GetString", "Stored data-type is not a 'string'.");
    return Ogre::String();
}

bool cl_Argument::KeyEquals(const cl_Argument& other) const
{
    // No conversion between number kinds: int 1 and double 1.0 are two different keys.
    if (m_type != other.m_type)
        return false;
    switch (m_type)
    {
    case TYPE_NIL:
        return true;
    case TYPE_INT:
        return m_value.i == other.m_value.i;
    case TYPE_DOUBLE:
        // A NaN key never matches, not even itself.
        return m_value.d == other.m_value.d;
    case TYPE_STRING:
        return m_value.text == other.m_value.text;
    case TYPE_BOOL:
        return m_value.b == other.m_value.b;
    case TYPE_POINTER:
        return m_value.p == other.m_value.p;
    default:
        return false;
    }
}

Ogre::String cl_Argument::ToString() const
{
    switch (m_type)
    {
    case TYPE_INT:
        return FormatString("%d", m_value.i);
    case TYPE_DOUBLE:
        // Keeps six significant digits, so 1234567.0 prints as 1.23457e+06; ArgumentToText is the
        // form that reads back exactly.
        return FormatString("%g", m_value.d);
    case TYPE_STRING:
        return m_value.text;
    case TYPE_BOOL:
        return m_value.b ? "true" : "false";
    case TYPE_POINTER:
        return FormatString("%p", m_value.p);
    case TYPE_LIST:
    {
        Ogre::String text = "{";
        // Ints 1 and 2 give "{1, 2}". Strings are not quoted, so text "1" and int 1 look alike.
        for (int i = 0; i < m_value.list->GetCount(); ++i)
            text += (i ? ", " : "") + m_value.list->Get(i)->ToString();
        return text + "}";
    }
    case TYPE_TABLE:
    {
        Ogre::String text = "{";
        for (int i = 0; i < m_value.table->GetCount(); ++i)
        {
            const cl_ArgTable::st_Pair* pair = m_value.table->GetPair(i);
            text += (i ? ", " : "") + pair->key.ToString() + "=" + pair->value.ToString();
        }
        return text + "}";
    }
    default:
        return "nil";
    }
}
