#include "common/LuaScriptSystem.h"

#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/Command.h"
#include "common/LuaCallBudget.h"
#include "common/LuaStackView.h"
#include "common/Logger.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int MAX_TABLE_DEPTH = cl_LuaScriptSystem::MAX_TABLE_DEPTH;

// The tables on the way from the converted value down to the current one;
// a table met again on its own path contains itself and is not followed.
struct st_TablePath
{
    const void* tables[MAX_TABLE_DEPTH];
    int depth = 0;

    bool CanEnter(const void* table) const
    {
        if (depth >= MAX_TABLE_DEPTH)
            return false;
        for (int i = 0; i < depth; ++i)
        {
            if (tables[i] == table)
                return false;
        }
        return true;
    }
};

int AbsoluteIndex(lua_State* state, int index)
{
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(state) + index + 1 : index;
}

const char* ErrorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

[[gnu::always_inline]] inline void SetNumber(cl_Argument* out, lua_Number number)
{
    // A whole number outside 32 bits stays a double: an int would not hold it.
    if (number >= -2147483648.0 && number <= 2147483647.0 &&
        static_cast<lua_Number>(static_cast<int>(number)) == number)
        out->SetInt(static_cast<int>(number));
    else
        out->SetDouble(number);
}

/**
 * Reads a text as Lua reads a string as a number (lua_isnumber, lua_tonumber):
 * strtod, a hexadecimal constant through strtoul, then nothing but spaces.
 * Doing it here reads the text once where the two calls would read it twice.
 */
bool ReadNumber(const char* text, lua_Number& number)
{
    char* end = nullptr;
    number = std::strtod(text, &end);
    if (end == text)
        return false;
    if (*end == 'x' || *end == 'X')
        number = static_cast<lua_Number>(std::strtoul(text, &end, 16));
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == '\0';
}

/** A string: the number it spells, else its text. */
void StringToArgument(cl_Argument* out, lua_State* state, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    lua_Number number = 0;
    if (ReadNumber(text, number))
        SetNumber(out, number);
    else
        out->SetString(Ogre::String(text, length));
}

/**
 * The number truncated toward zero when it lies in the int range, else INT_MIN
 * (as for NaN), without the undefined behaviour of a plain cast out of range.
 */
[[gnu::always_inline]] inline int Truncated(lua_Number number)
{
#if defined(__SSE2__)
    return _mm_cvttsd_si32(_mm_set_sd(number));
#else
    return number > -2147483649.0 && number < 2147483648.0 ? static_cast<int>(number) : INT32_MIN;
#endif
}

/** A sendcmd argument other than a whole number but 0; number is what lua_tonumber gives for it. */
[[gnu::noinline]] bool OtherToArgument(cl_Argument* out, lua_State* state, int index, lua_Number number)
{
    if (number != 0)
    {
        SetNumber(out, number);
        return true;
    }
    return cl_LuaScriptSystem::LuaToArgument(out, state, index);
}

/** True when the keys come as 1, 2, 3, ... in traversal order to the end. */
bool HasListKeys(lua_State* state, int index)
{
    lua_Number expected = 1;
    lua_pushnil(state);
    while (lua_next(state, index) != 0)
    {
        const bool inOrder =
            lua_type(state, -2) == LUA_TNUMBER && lua_tonumber(state, -2) == expected;
        lua_pop(state, inOrder ? 1 : 2);
        if (!inOrder)
            return false;
        expected += 1;
    }
    return true;
}

bool ToArgument(cl_Argument* out, lua_State* state, int index, st_TablePath& path);

bool TableToArgument(cl_Argument* out, lua_State* state, int index, st_TablePath& path)
{
    const void* table = lua_topointer(state, index);
    if (!path.CanEnter(table) || !lua_checkstack(state, 3))
        return false;
    path.tables[path.depth++] = table;

    if (HasListKeys(state, index))
    {
        out->SetEmptyList();
        cl_ArgList* list = out->GetList();
        lua_pushnil(state);
        while (lua_next(state, index) != 0)
        {
            ToArgument(list->Get(-1), state, lua_gettop(state), path);
            lua_pop(state, 1);
        }
    }
    else
    {
        out->SetEmptyTable();
        cl_ArgTable* argTable = out->GetTable();
        lua_pushnil(state);
        while (lua_next(state, index) != 0)
        {
            const int top = lua_gettop(state);
            cl_ArgTable::st_Pair* pair = argTable->GetPair(-1);
            ToArgument(&pair->key, state, top - 1, path);
            ToArgument(&pair->value, state, top, path);
            lua_pop(state, 1);
        }
    }
    --path.depth;
    return true;
}

bool ToArgument(cl_Argument* out, lua_State* state, int index, st_TablePath& path)
{
    switch (lua_type(state, index))
    {
    case LUA_TNUMBER:
        SetNumber(out, lua_tonumber(state, index));
        return true;
    case LUA_TBOOLEAN:
        out->SetBool(lua_toboolean(state, index) != 0);
        return true;
    case LUA_TSTRING:
        // A string that spells a number arrives as that number.
        StringToArgument(out, state, index);
        return true;
    case LUA_TTABLE:
        return TableToArgument(out, state, index, path);
    default:
        return false;
    }
}

/** Pushes a number, bool or text; false, with nothing pushed, for every other kind. The caller makes room. */
[[gnu::always_inline]] inline bool PushPlainValue(const cl_Argument& value, lua_State* state)
{
    switch (value.GetType())
    {
    case cl_Argument::TYPE_INT:
        lua_pushnumber(state, value.GetInt());
        return true;
    case cl_Argument::TYPE_DOUBLE:
        lua_pushnumber(state, value.GetDouble());
        return true;
    case cl_Argument::TYPE_BOOL:
        lua_pushboolean(state, value.GetBool());
        return true;
    case cl_Argument::TYPE_STRING:
        lua_pushlstring(state, value.GetText().data(), value.GetText().size());
        return true;
    default:
        return false;
    }
}

bool PushArgument(const cl_Argument* value, lua_State* state, int depth)
{
    if (!value || !lua_checkstack(state, 3))
        return false;
    if (PushPlainValue(*value, state))
        return true;
    switch (value->GetType())
    {
    case cl_Argument::TYPE_LIST:
    {
        if (depth >= MAX_TABLE_DEPTH)
            return false;
        const cl_ArgList* list = value->GetList();
        lua_createtable(state, list->GetCount(), 0);
        bool complete = true;
        for (int i = 0; i < list->GetCount(); ++i)
        {
            if (PushArgument(list->Get(i), state, depth + 1))
                lua_rawseti(state, -2, i + 1);
            else
                complete = false;
        }
        if (!complete)
            lua_pop(state, 1);
        return complete;
    }
    case cl_Argument::TYPE_TABLE:
    {
        if (depth >= MAX_TABLE_DEPTH)
            return false;
        const cl_ArgTable* table = value->GetTable();
        lua_createtable(state, 0, table->GetCount());
        bool complete = true;
        for (int i = 0; i < table->GetCount(); ++i)
        {
            const cl_ArgTable::st_Pair* pair = table->GetPair(i);
            // Lua refuses a NaN key with an error that no protected call would catch.
            const bool nanKey = pair->key.GetType() == cl_Argument::TYPE_DOUBLE &&
                                std::isnan(pair->key.GetDouble());
            if (nanKey || !PushArgument(&pair->key, state, depth + 1))
            {
                complete = false;
                continue;
            }
            if (!PushArgument(&pair->value, state, depth + 1))
            {
                lua_pop(state, 1);
                complete = false;
                continue;
            }
            lua_rawset(state, -3);
        }
        if (!complete)
            lua_pop(state, 1);
        return complete;
    }
    default:
        return false; // nil and pointers have no script form
    }
}

// Scripts name receivers by string constants. Lua keeps one copy of each text, so the few
// receivers met last are found by their name's address without comparing texts, for as long
// as the distributor's receivers stay the same. A slot's text is kept alive in a table of its
// state's registry, so no other text can take its address; the slots are shared by all states,
// and a script system that closes its state empties them.
struct st_ReceiverSlot
{
    const char* text = nullptr;
    ICommandReceiver* receiver = nullptr;
    std::uint64_t generation = 0;
};
constexpr int c_ReceiverSlots = 8;
st_ReceiverSlot g_receiverSlots[c_ReceiverSlots];
// Its address is the registry key of the table that keeps the slots' texts alive.
char g_receiverTextsKey;

st_ReceiverSlot& SlotOf(const char* text)
{
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    return g_receiverSlots[((address >> 4) ^ (address >> 9)) % c_ReceiverSlots];
}

/** Looks the name at stack index 1 up by its text and keeps what it found in its slot. */
[[gnu::noinline]] ICommandReceiver* FindAndKeepReceiver(lua_State* state, cl_CommandDistributor& system,
                                                        const char* text, size_t length)
{
    ICommandReceiver* receiver = system.FindReceiver(std::string_view(text, length));
    if (!receiver)
        return nullptr;
    st_ReceiverSlot& slot = SlotOf(text);
    lua_pushlightuserdata(state, &g_receiverTextsKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1))
    {
        lua_pushvalue(state, 1); // a string by now, as lua_tolstring made it one
        lua_rawseti(state, -2, static_cast<int>(&slot - g_receiverSlots) + 1);
        slot = {text, receiver, system.GetReceiverGeneration()};
    }
    lua_pop(state, 1);
    return receiver;
}

/** The receiver named by the string at stack index 1, whose text is text; null when there is none. */
[[gnu::always_inline]] inline ICommandReceiver* FindReceiverByText(lua_State* state,
                                                                   cl_CommandDistributor& system,
                                                                   const char* text, size_t length)
{
    const st_ReceiverSlot& slot = SlotOf(text);
    // No two distributors share a generation: the same generation is the same distributor.
    if (slot.text == text && slot.generation == system.GetReceiverGeneration())
        return slot.receiver;
    return FindAndKeepReceiver(state, system, text, length);
}
} // namespace

void* cl_LuaScriptSystem::Allocate(void* userData, void* block, size_t oldSize, size_t newSize)
{
    st_Memory& memory = *static_cast<st_Memory*>(userData);
    // Lua gives the old size of a live block; for a new one it is not a size (0 from Lua 5.1).
    const size_t held = block ? oldSize : 0;
    if (newSize == 0)
    {
        std::free(block);
        memory.used -= held;
        return nullptr;
    }
    // Past the ceiling Lua raises its own "not enough memory" error; shrinking never fails.
    if (newSize > held && memory.used - held + newSize > memory.ceiling)
    {
        memory.refused = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown)
        memory.used = memory.used - held + newSize;
    return grown;
}

int cl_LuaScriptSystem::Panic(lua_State* state)
{
    LOG_E("PANIC: unprotected error in call to Lua API (%s)", lua_tostring(state, -1));
    return 0;
}

cl_LuaScriptSystem::cl_LuaScriptSystem()
{
    m_memory = std::make_unique<st_Memory>();
    m_state = lua_newstate(&cl_LuaScriptSystem::Allocate, m_memory.get());
    if (m_state)
        lua_atpanic(m_state, &cl_LuaScriptSystem::Panic);
    if (!m_state)
    {
        LOG_E("Could not create the Lua state.");
        return;
    }
    luaL_openlibs(m_state);
    cl_LuaCallBudget::Install(m_state);
    cl_LuaStackView::Check(m_state);
    lua_pushlightuserdata(m_state, &g_receiverTextsKey);
    lua_newtable(m_state);
    lua_rawset(m_state, LUA_REGISTRYINDEX);
    RegisterLuaFunctions();
}

cl_LuaScriptSystem::~cl_LuaScriptSystem()
{
    // The state's texts are freed with it: another state's texts may take their addresses.
    for (st_ReceiverSlot& slot : g_receiverSlots)
        slot = st_ReceiverSlot();
    if (m_state)
    {
        lua_close(m_state);
        cl_LuaCallBudget::Remove();
    }
    m_state = nullptr;
    ClearReceivers();
}

void cl_LuaScriptSystem::SetMemoryCeiling(size_t bytes)
{
    m_memory->ceiling = bytes;
}

void cl_LuaScriptSystem::CollectAfterRefusal()
{
    // Lua 5.1 does not collect when an allocation fails: what the failed script left is freed now.
    if (!m_memory->refused)
        return;
    m_memory->refused = false;
    lua_gc(m_state, LUA_GCCOLLECT, 0);
}

size_t cl_LuaScriptSystem::GetMemoryUsed() const
{
    return m_memory->used;
}

void cl_LuaScriptSystem::RegisterLuaFunctions()
{
    lua_register(m_state, "testfunc", &cl_LuaScriptSystem::lua_testfunc);
    lua_register(m_state, "sendcmd", &cl_LuaScriptSystem::lua_sendcmd);
    lua_register(m_state, "execute", &cl_LuaScriptSystem::lua_execute);
}

void cl_LuaScriptSystem::LoadLuaFile(const Ogre::String& path)
{
    if (!m_state)
        return;
    const int top = lua_gettop(m_state);
    if (luaL_loadfile(m_state, path.c_str()) != 0 || cl_LuaCallBudget::Call(m_state, 0, 0) != 0)
        LOG_E("%s", ErrorText(m_state));
    lua_settop(m_state, top);
    CollectAfterRefusal();
}

bool cl_LuaScriptSystem::ExecuteString(const Ogre::String& code)
{
    if (!m_state)
        return false;
    const int top = lua_gettop(m_state);
    // The chunk is named by its own text, so messages quote the start of the code.
    if (luaL_loadbuffer(m_state, code.data(), code.size(), code.c_str()) != 0 ||
        cl_LuaCallBudget::Call(m_state, 0, 0) != 0)
    {
        LOG_E("%s", ErrorText(m_state));
        lua_settop(m_state, top);
        CollectAfterRefusal();
        return false;
    }
    return true;
}

bool cl_LuaScriptSystem::ExecuteString(const Ogre::String& code, cl_ArgList* results)
{
    if (!m_state)
        return false;
    const int top = lua_gettop(m_state);
    if (luaL_loadbuffer(m_state, code.data(), code.size(), code.c_str()) != 0 ||
        cl_LuaCallBudget::Call(m_state, 0, LUA_MULTRET) != 0)
    {
        LOG_E("%s", ErrorText(m_state));
        lua_settop(m_state, top);
        CollectAfterRefusal();
        return false;
    }
    // Taken from the top: the last value returned becomes the first result.
    int taken = 0;
    while (lua_gettop(m_state) > top)
    {
        ++taken;
        if (results && !LuaToArgument(results->Get(-1), m_state, -1))
        {
            LOG_E("Execute String failed. Couldn't handle result %i!", taken);
            lua_settop(m_state, top);
            return false;
        }
        lua_pop(m_state, 1);
    }
    return true;
}

int cl_LuaScriptSystem::GetDifficulty()
{
    cl_ArgList results;
    ExecuteString("return _globals.difficulty", &results);
    return results.GetCount() > 0 ? results.Get(0)->GetInt() : 0;
}

bool cl_LuaScriptSystem::GetGlobal(const Ogre::String& name, cl_Argument* out)
{
    bool read = false;
    if (m_state)
    {
        // Raw access: a metamethod on the globals could raise an error outside any protected call.
        lua_pushlstring(m_state, name.data(), name.size());
        lua_rawget(m_state, LUA_GLOBALSINDEX);
        read = out && LuaToArgument(out, m_state, -1);
        lua_pop(m_state, 1);
    }
    if (!read)
        LOG_E("GetGlobal failed. Couldn't read the global '%s'!", name.c_str());
    return read;
}

bool cl_LuaScriptSystem::SetGlobal(const Ogre::String& name, cl_Argument* value)
{
    if (!m_state)
        return false;
    lua_pushlstring(m_state, name.data(), name.size());
    if (!ArgumentToLua(value, m_state))
    {
        lua_pop(m_state, 1);
        return false;
    }
    lua_rawset(m_state, LUA_GLOBALSINDEX);
    return true;
}

bool cl_LuaScriptSystem::LuaToArgument(cl_Argument* out, lua_State* state, int index)
{
    if (!out || !state)
        return false;
    st_TablePath path;
    return ToArgument(out, state, AbsoluteIndex(state, index), path);
}

bool cl_LuaScriptSystem::ArgumentToLua(const cl_Argument* value, lua_State* state)
{
    return state && PushArgument(value, state, 0);
}

int cl_LuaScriptSystem::lua_sendcmd(lua_State* state)
{
    const cl_LuaStackView stack(state);
    const int count = stack.Count();
    if (count < 2)
        return RefuseCall(state, 0);
    // The names stay on the stack, which keeps their texts alive during the call.
    size_t receiverLength = 0;
    size_t nameLength = 0;
    const char* receiver = stack.ToText(1, &receiverLength);
    const char* name = stack.ToText(2, &nameLength);
    if (!receiver || !name)
        return RefuseCall(state, receiver ? 2 : 1);

    cl_Command command = cl_Command::WithBorrowedName(name, nameLength);
    cl_ArgList& arguments = command.GetArguments();
    for (int i = 3; i <= count; ++i)
    {
        // Whole numbers other than 0 are most arguments: one truncation and one compare
        // find them (out of range, the truncation gives INT_MIN, which compares unequal
        // unless the number is INT_MIN itself). Every value that neither is nor spells a
        // number gives 0, so the rest takes the longer way.
        // The argument is appended only once its value is known, so that it is set
        // straight after it is made, while nothing can have changed it.
        const lua_Number number = stack.ToNumber(i);
        const int whole = Truncated(number);
        if (__builtin_expect(whole != 0 && static_cast<lua_Number>(whole) == number, 1))
            arguments.Get(-1)->SetInt(whole);
        else if (!OtherToArgument(arguments.Get(-1), state, i, number))
            return RefuseArgument(state, i);
    }

    cl_ScriptSystem* system = cl_ScriptSystem::GetSingletonPtr();
    if (!system)
        return 0;
    // A missing receiver or a failed command gives the script no values; both log for themselves.
    if (ICommandReceiver* found = FindReceiverByText(state, *system, receiver, receiverLength))
        system->SendCmd(*found, command);
    else
        system->SendCmd(std::string_view(receiver, receiverLength), command);

    // A C function may push LUA_MINSTACK values without asking for room: most commands give one.
    const cl_ArgList& results = command.GetResults();
    const int resultCount = results.GetCount();
    if (resultCount == 1)
    {
        const cl_Argument& result = *results.Get(0);
        if (result.GetType() == cl_Argument::TYPE_INT)
        {
            stack.PushNumber(result.GetInt());
            return 1;
        }
        if (PushPlainValue(result, state))
            return 1;
    }
    return resultCount == 0 ? 0 : PushResults(state, results);
}

int cl_LuaScriptSystem::RefuseCall(lua_State* state, int argument)
{
    if (argument == 0)
        VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::lua_sendcmd",
                    "'sendcmd' failed. Not enough arguments!");
    else
        VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::lua_sendcmd",
                    "'sendcmd' failed. Couldn't handle argument %i!", argument);
    return 0;
}

int cl_LuaScriptSystem::RefuseArgument(lua_State* state, int argument)
{
    VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::lua_sendcmd",
                "'sendcmd' failed. Couldn't handle argument %i!", argument);
    lua_settop(state, 0);
    return 0;
}

int cl_LuaScriptSystem::PushResults(lua_State* state, const cl_ArgList& results)
{
    const int resultCount = results.GetCount();
    for (int i = 0; i < resultCount; ++i)
    {
        if (i < LUA_MINSTACK && PushPlainValue(*results.Get(i), state))
            continue;
        if (!ArgumentToLua(results.Get(i), state))
        {
            VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::lua_sendcmd",
                        "'sendcmd' failed. Couldn't return value %i!", i + 1);
            lua_pop(state, i); // each value before pushed one; a failed one pushes none
            return 0;
        }
    }
    return resultCount;
}

int cl_LuaScriptSystem::lua_execute(lua_State* state)
{
    // A value that is not text has no code to run either: it counts as a wrong argument.
    size_t length = 0;
    const char* code = lua_gettop(state) == 1 ? lua_tolstring(state, 1, &length) : nullptr;
    if (!code)
    {
        VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::lua_execute",
                    "'execute' failed. Wrong number of arguments!");
        return 0;
    }
    if (cl_ScriptSystem* system = cl_ScriptSystem::GetSingletonPtr())
        system->ExecuteString(Ogre::String(code, length));
    return 0;
}

int cl_LuaScriptSystem::lua_testfunc(lua_State* state)
{
    VREL_LOG_AT(LOG_INFO, "cl_LuaScriptSystem::lua_testfunc", "testfunc called from lua!");
    return 0;
}
