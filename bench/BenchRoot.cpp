/*
 * Holds one log, one root and the last start error in a function-local static that BenchRoot fills
 * and EndBenchRoot empties. A failed start is remembered, so later calls return null with the same
 * error until EndBenchRoot clears it.
 */
#include "BenchRoot.h"

#include "support/GlWindow.h"

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{
struct st_SharedRoot
{
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
    std::string error;

    ~st_SharedRoot()
    {
        root.reset(); // before its log
        log.reset();
    }
};

st_SharedRoot& Shared()
{
    static st_SharedRoot shared;
    return shared;
}
} // namespace

Ogre::Root* BenchRoot(std::string* error)
{
    st_SharedRoot& shared = Shared();
    if (!shared.root && shared.error.empty())
    {
        if (!Ogre::LogManager::getSingletonPtr())
        {
            shared.log = std::make_unique<Ogre::LogManager>();
            // The last argument suppresses file output; made before the root, which would
            // otherwise create its own log manager.
            shared.log->createLog("vrel-bench.log", true, false, true);
        }
        shared.root = std::make_unique<Ogre::Root>("", "", "");
        if (!StartGlWindow(*shared.root, shared.error, "vrel-bench"))
            shared.root.reset();
    }
    if (error)
        *error = shared.error;
    return shared.root.get();
}

void EndBenchRoot()
{
    st_SharedRoot& shared = Shared();
    // The root goes first, since Ogre still logs while it shuts down.
    shared.root.reset();
    shared.log.reset();
    shared.error.clear();
}

void EndBenchRoot(const benchmark::State&)
{
    EndBenchRoot();
}
