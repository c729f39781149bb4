#pragma once
// Every plain heap allocation of the benchmark program is counted here (the
// global operator new is replaced in GameTimeBench.cpp).
#include <atomic>

extern std::atomic<long> g_heapAllocations;
