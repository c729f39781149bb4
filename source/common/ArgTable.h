#pragma once
/**
 * A keyed table of arguments in insertion order: a Lua table with other keys
 * than 1, 2, 3, ... crossing into the program. Lookups are linear and find
 * the first pair with an equal key.
 */
#include "common/Argument.h"

#include <deque>

class cl_ArgTable
{
public:
    struct st_Pair
    {
        cl_Argument key;
        cl_Argument value;
    };

    cl_ArgTable() = default;
    cl_ArgTable(const cl_ArgTable& other) = default;
    cl_ArgTable& operator=(const cl_ArgTable& other) = default;
    virtual ~cl_ArgTable() = default;

    int GetCount() const { return static_cast<int>(m_pairs.size()); }
    /** i < 0 appends a (nil, nil) pair and returns it; 0 <= i < count the pair; else null. */
    st_Pair* GetPair(int i);
    const st_Pair* GetPair(int i) const;
    /** The value under the string key; a missing key is appended with a nil value. */
    cl_Argument* GetByName(const Ogre::String& key);
    /** The value under the key; a missing key is appended (a copy of it) with a nil value. */
    cl_Argument* FindOrAddKey(const cl_Argument& key);
    /** The value under the key, or null; nothing is appended. */
    const cl_Argument* Find(const cl_Argument& key) const;

private:
    std::deque<st_Pair> m_pairs;
};
