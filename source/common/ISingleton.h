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
    ISingleton() { ms_singleton = static_cast<T*>(this); }
    virtual ~ISingleton()
    {
        if (ms_singleton == static_cast<T*>(this))
            ms_singleton = nullptr;
    }
    ISingleton(const ISingleton&) = delete;
    ISingleton& operator=(const ISingleton&) = delete;

    static T* GetSingletonPtr() { return ms_singleton; }
    static T& GetSingleton() { return *ms_singleton; }

protected:
    static inline T* ms_singleton = nullptr;
};
