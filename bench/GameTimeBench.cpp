// One game-clock tick over a frame's worth of listeners, and a check that a
// tick does not touch the heap.
#include "common/IGameTimeListener.h"
#include "common/OgreGameTime.h"
#include "HeapAllocations.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

std::atomic<long> g_heapAllocations{0};

namespace
{

struct st_CountingListener : IGameTimeListener
{
    void Update(float dt) override { m_sum += dt; }
    float m_sum = 0.0f;
};

const char* const CHANNELS[] = {"default", "gui", "fx", "sound", "gamecomponents"};
} // namespace

// GCC cannot see that these replace the global pair, so it takes free() on
// new's memory for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every plain heap allocation of the program. The array and nothrow
// forms are replaced too: the library's own would fall back to these, but a
// sanitizer runtime puts its own in their place, and its memory must not come
// to this free().
void* operator new(std::size_t size)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return ::operator new(size, nothrow);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

static void BM_GameTimeTick1000Listeners5Channels(benchmark::State& state)
{
    cl_OgreGameTime time;
    time.GetTimeGroup("default").maxcap = 1.0f;
    time.GetTimeGroup("gui").maxcap = 0.1f;
    time.GetTimeGroup("fx").maxcap = 0.2f;
    time.GetTimeGroup("sound").maxcap = 0.1f;
    // "gamecomponents" has no record on purpose: it runs on default's settings.

    std::vector<st_CountingListener> listeners(1000);
    for (size_t i = 0; i < listeners.size(); ++i)
        time.AddListener(&listeners[i], CHANNELS[i % 5], static_cast<int>(i % 7) - 3);

    time.Update(0.016f);
    const long before = g_heapAllocations.load();
    const int checkTicks = 1000;
    for (int i = 0; i < checkTicks; ++i)
        time.Update(0.016f);
    const long allocations = g_heapAllocations.load() - before;
    if (allocations != 0)
        state.SkipWithError("a tick allocates on the heap");

    for (auto _ : state)
    {
        time.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / checkTicks;
    benchmark::DoNotOptimize(listeners.front().m_sum);
}
BENCHMARK(BM_GameTimeTick1000Listeners5Channels);
