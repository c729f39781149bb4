/*
 * Lookups scan the pairs in order; the two that add go through GetPair(-1) and then set the new
 * pair's key, leaving the value nil for the caller to fill.
 */
#include "common/ArgTable.h"

cl_ArgTable::st_Pair* cl_ArgTable::GetPair(int i)
{
    if (i < 0)
    {
        m_pairs.emplace_back();
        return &m_pairs.back();
    }
    return i < GetCount() ? &m_pairs[static_cast<size_t>(i)] : nullptr;
}

const cl_ArgTable::st_Pair* cl_ArgTable::GetPair(int i) const
{
    return (i >= 0 && i < GetCount()) ? &m_pairs[static_cast<size_t>(i)] : nullptr;
}

cl_Argument* cl_ArgTable::GetByName(const Ogre::String& key)
{
    for (st_Pair& pair : m_pairs)
    {
        // The type is tested first because GetText gives an empty text for other kinds, so an int
        // key would match an empty name.
        if (pair.key.GetType() == cl_Argument::TYPE_STRING && pair.key.GetText() == key)
            return &pair.value;
    }
    st_Pair* pair = GetPair(-1);
    pair->key.SetString(key);
    return &pair->value;
}

// A list or table key equals nothing, so repeated calls with one append further pairs.
cl_Argument* cl_ArgTable::FindOrAddKey(const cl_Argument& key)
{
    for (st_Pair& pair : m_pairs)
    {
        if (pair.key.KeyEquals(key))
            return &pair.value;
    }
    cl_Argument copy(key); // key may live inside this table
    st_Pair* pair = GetPair(-1);
    pair->key = copy;
    return &pair->value;
}

const cl_Argument* cl_ArgTable::Find(const cl_Argument& key) const
{
    for (const st_Pair& pair : m_pairs)
    {
        if (pair.key.KeyEquals(key))
            return &pair.value;
    }
    return nullptr;
}
