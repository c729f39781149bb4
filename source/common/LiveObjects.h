#pragma once
/**
 * The addresses of the live objects of one type, for listeners that may
 * outlive what they subscribed to: before a listener unsubscribes from an
 * object it holds, it asks whether the object still exists. The classes
 * add themselves in their constructors and leave in their destructors.
 */
#include <unordered_set>

template <typename T>
class cl_LiveObjects
{
public:
    static void Add(const T* object) { Objects().insert(object); }
    static void Remove(const T* object) { Objects().erase(object); }
    static bool Contains(const T* object) { return object && Objects().count(object) != 0; }

private:
    static std::unordered_set<const T*>& Objects()
    {
        static std::unordered_set<const T*> objects;
        return objects;
    }
};
