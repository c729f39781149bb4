// The libFuzzer entry of one target; VREL_FUZZ_TARGET names it (see kFuzzTargets).
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const st_FuzzTarget& Target()
{
    // The table is searched once per process, on the first input; an unknown name aborts, so the
    // pointer is never null.
    static const st_FuzzTarget* target = [] {
        for (const st_FuzzTarget& candidate : kFuzzTargets)
        {
            if (std::strcmp(candidate.name, VREL_FUZZ_TARGET) == 0)
                return &candidate;
        }
        std::fprintf(stderr, "No fuzz target '%s'.\n", VREL_FUZZ_TARGET);
        std::abort();
    }();
    return *target;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Set before the first input, since the sound targets choose between a kept and a fresh rig on
    // each run.
    KeepFuzzWorlds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return Target().run(data, size);
}
