#pragma once
/**
 * Reads the values of a C function's own Lua stack in place: their count, a
 * string's text, a number; and pushes a number. sendcmd uses it so that each
 * of these costs a few loads instead of a call into Lua.
 *
 * It reads Lua 5.1's stack layout, which the Lua interface does not promise.
 * `Check` compares every kind of read with the interface's own answer on a
 * live state; until a check has passed, and after any check fails, every read
 * and push goes through the interface, so the results are the same either way.
 */
#include <lua.hpp>

#include <cstddef>

class cl_LuaStackView final
{
public:
    /**
     * Compares the in-place reads and the push with the interface on the
     * state, and uses them from then on only when all agree; the stack is
     * left as it was. Returns whether they agreed.
     */
    static bool Check(lua_State* state);
    static bool IsInPlace() { return ms_inPlace; }

    /** The view keeps the choice of road in force when it is made. */
    explicit cl_LuaStackView(lua_State* state) : cl_LuaStackView(state, ms_inPlace) {}

    /** The number of values on the stack, as lua_gettop. */
    int Count() const
    {
        if (__builtin_expect(m_inPlace, 1))
            return static_cast<int>(Raw()->top - Raw()->base);
        return lua_gettop(m_state);
    }
    /**
     * As lua_tolstring for 1 <= index <= Count(): the text of a string, or of
     * a number, which then becomes a string on the stack; null for any other
     * kind.
     */
    const char* ToText(int index, size_t* length) const
    {
        if (__builtin_expect(m_inPlace, 1))
        {
            const st_RawValue& value = Raw()->base[index - 1];
            if (__builtin_expect(value.type == LUA_TSTRING, 1))
            {
                const auto* header = static_cast<const st_RawStringHeader*>(value.object);
                *length = header->fields.length;
                return reinterpret_cast<const char*>(header + 1);
            }
        }
        return lua_tolstring(m_state, index, length);
    }
    /** As lua_tonumber for 1 <= index <= Count(): the number a value is or spells, else 0. */
    lua_Number ToNumber(int index) const
    {
        if (__builtin_expect(m_inPlace, 1))
        {
            const st_RawValue& value = Raw()->base[index - 1];
            if (__builtin_expect(value.type == LUA_TNUMBER, 1))
                return value.number;
        }
        return lua_tonumber(m_state, index);
    }
    /** As lua_pushnumber; the caller has the room (a C function may push LUA_MINSTACK values). */
    void PushNumber(lua_Number number) const
    {
        if (__builtin_expect(m_inPlace, 1))
        {
            st_RawValue* const top = Raw()->top;
            top->number = number;
            top->type = LUA_TNUMBER;
            Raw()->top = top + 1;
            return;
        }
        lua_pushnumber(m_state, number);
    }

private:
    // Lua 5.1's value on the stack, and the start of its state and of its string objects.
    struct st_RawValue
    {
        union
        {
            void* object;
            lua_Number number;
        };
        int type;
    };
    struct st_RawState
    {
        void* next;
        unsigned char type;
        unsigned char marked;
        unsigned char status;
        st_RawValue* top;  // the first free slot
        st_RawValue* base; // the first value of the running function
    };
    union st_RawStringHeader
    {
        LUAI_USER_ALIGNMENT_T alignment;
        struct
        {
            void* next;
            unsigned char type;
            unsigned char marked;
            unsigned char reserved;
            unsigned int hash;
            size_t length;
        } fields;
    }; // the text follows the header

    cl_LuaStackView(lua_State* state, bool inPlace) : m_state(state), m_inPlace(inPlace) {}
    st_RawState* Raw() const { return reinterpret_cast<st_RawState*>(m_state); }
    /** True when every in-place read of the stack's values agrees with the interface. */
    bool ReadsAgree() const;

    static inline bool ms_inPlace = false;
    lua_State* const m_state;
    const bool m_inPlace;
};
