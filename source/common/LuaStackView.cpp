#include "common/LuaStackView.h"

bool cl_LuaStackView::Check(lua_State* state)
{
    ms_inPlace = false;
    if (!state || !lua_checkstack(state, 6))
        return false;
    const int top = lua_gettop(state);
    // One value of each kind the reads tell apart, and a text with a NUL inside.
    lua_pushnumber(state, -12.625);
    lua_pushlstring(state, "stack\0view", 10);
    lua_pushboolean(state, 1);
    lua_pushliteral(state, "a text longer than any kept inside a string object");
    lua_pushnil(state);
    const cl_LuaStackView view(state, true);
    bool agree = view.ReadsAgree();
    if (agree)
    {
        view.PushNumber(7.5);
        agree = lua_gettop(state) == top + 6 && lua_type(state, -1) == LUA_TNUMBER &&
                lua_tonumber(state, -1) == 7.5;
    }
    lua_settop(state, top);
    ms_inPlace = agree;
    return agree;
}

bool cl_LuaStackView::ReadsAgree() const
{
    // The count first: a state of another layout gives another difference, and its
    // "base" is not read through before the difference is right.
    const st_RawState* raw = Raw();
    const int count = lua_gettop(m_state);
    if (raw->top < raw->base || raw->top - raw->base != count)
        return false;
    for (int i = 1; i <= count; ++i)
    {
        const int type = lua_type(m_state, i);
        if (raw->base[i - 1].type != type)
            return false;
        if (type == LUA_TNUMBER && raw->base[i - 1].number != lua_tonumber(m_state, i))
            return false;
        if (type == LUA_TSTRING)
        {
            size_t expectedLength = 0;
            const char* expected = lua_tolstring(m_state, i, &expectedLength);
            size_t length = 0;
            const char* text = ToText(i, &length);
            if (text != expected || length != expectedLength)
                return false;
        }
    }
    return true;
}
