#pragma once
/**
 * Gives a manager class one reachable instance.
 *
 * The instance registers itself when it is constructed and leaves when it is
 * destroyed; the application creates and deletes every manager in a fixed
 * order. GetSingletonPtr is null while no instance exists.
 */
template <typename T>
class ISingleton
{
public:
    // The base pointer is kept and cast to T only when read: while this
    // constructor and destructor run, the object is not yet (or no longer) a
    // T, so casting here would be undefined.
    ISingleton() { ms_singleton = this; }
    virtual ~ISingleton()
    {
        if (ms_singleton == this)
            ms_singleton = nullptr;
    }
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;

    static T* GetSingletonPtr() { return static_cast<T*>(ms_singleton); }
    static T& GetSingleton() { return *GetSingletonPtr(); }

private:
    static inline ISingleton* ms_singleton = nullptr;
};
