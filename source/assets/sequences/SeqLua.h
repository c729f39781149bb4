#pragma once
/**
 * Runs the Lua code of sequences (action conditions, wait conditions,
 * scripts) in the script system's state. Each text is compiled once and
 * kept, because waits test their condition every frame. Results come in
 * the order the script system gives them: the last value returned first.
 */
#include <OgrePrerequisites.h>

class cl_ArgList;

namespace seqlua
{
enum class Outcome
{
    HOLDS,
    FAILS,
    /** The code did not compile or raised an error. */
    RAISED,
};

/**
 * Runs the code as a chunk and appends its results. False when there is no
 * script system, the code does not compile, it raises, or a result cannot
 * be converted; the message is logged unless error is given, which then
 * receives it.
 */
bool Run(const Ogre::String& code, cl_ArgList* results, Ogre::String* error = nullptr);

/** Runs the chunk; it holds when its first result is the bool true. */
Outcome Test(const Ogre::String& chunk, Ogre::String* error = nullptr);

/** "return " in front of the text unless it begins with "return". */
Ogre::String AsReturnChunk(const Ogre::String& expression);
} // namespace seqlua
