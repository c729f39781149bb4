#pragma once
// The number of heap allocations the benchmark program has made so far,
// counted by its replaced operator new (bench/GameTimeBench.cpp).
long HeapAllocationCount();
