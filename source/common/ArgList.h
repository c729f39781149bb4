#pragma once
/**
 * An ordered list of arguments: the arguments or the results of a command,
 * or a Lua sequence crossing into the program. Elements keep their address
 * while more are appended.
 */
#include "common/Argument.h"

#include <deque>

class cl_ArgList
{
public:
    cl_ArgList() = default;
    cl_ArgList(const cl_ArgList& other) = default;
    cl_ArgList& operator=(const cl_ArgList& other) = default;
    virtual ~cl_ArgList() = default;

    /** i < 0 appends a nil argument and returns it; 0 <= i < count the element; else null. */
    cl_Argument* Get(int i)
    {
        if (i < 0)
        {
            m_items.emplace_back();
            return &m_items.back();
        }
        return i < GetCount() ? &m_items[static_cast<size_t>(i)] : nullptr;
    }
    const cl_Argument* Get(int i) const
    {
        return (i >= 0 && i < GetCount()) ? &m_items[static_cast<size_t>(i)] : nullptr;
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void Append(const cl_Argument& argument) { m_items.push_back(argument); }
    void Clear() { m_items.clear(); }

private:
    std::deque<cl_Argument> m_items;
};
