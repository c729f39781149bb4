#pragma once
/**
 * The Ogre root that the benchmarks needing a window share: RenderSystem_GL,
 * no work-queue thread and a small hidden window, made at the first call.
 * Ogre allows one root at a time, and other benchmarks make their own (the
 * game itself, the windowless worlds), so each benchmark that takes the
 * shared root ends it after its runs: `->Teardown(EndBenchRoot)`.
 */
#include <OgrePrerequisites.h>

#include <string>

/** The shared root, or null with the reason in the error when Ogre cannot start. */
Ogre::Root* BenchRoot(std::string* error = nullptr);

/** Ends the shared root (when there is one); the next `BenchRoot` makes it anew. */
void EndBenchRoot();

namespace benchmark
{
class State;
}

/** `EndBenchRoot` in the form of a benchmark's teardown. */
void EndBenchRoot(const benchmark::State&);
