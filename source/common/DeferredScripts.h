#pragma once
/**
 * Keeps named resource scripts from being parsed while resource groups are
 * initialised, and parses each of them once when it is first asked for.
 *
 * While it listens to Ogre's resource groups, a script of its list is skipped
 * (and still reported as parsed and skipped to the other listeners) and kept
 * with its group. The resources a skipped script would declare are then no
 * part of their group's loading: the start-up loads the screens it shows, and
 * a screen it does not show parses its script when it is first set up, its
 * pictures loading when they are first drawn. `Parse` does nothing for a
 * script that was not skipped (parsed with its group, or never met), so a
 * caller may ask for its script whether or not the start-up deferred it.
 */
#include "common/ISingleton.h"

#include <OgreResourceGroupManager.h>

#include <map>
#include <set>

class cl_DeferredScripts : public Ogre::ResourceGroupListener, public ISingleton<cl_DeferredScripts>
{
public:
    /** The scripts to skip, by file name (as Ogre reports them, e.g. "Gui.material"). */
    explicit cl_DeferredScripts(std::set<Ogre::String> names);

    void resourceGroupScriptingStarted(const Ogre::String& groupName, size_t scriptCount) override;
    void scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript) override;
    void resourceGroupScriptingEnded(const Ogre::String& groupName) override;

    /** Whether the script was skipped and waits for `Parse`. */
    bool IsWaiting(const Ogre::String& scriptName) const { return m_waiting.count(scriptName) > 0; }

    /**
     * Parses a skipped script into the group it was skipped in, once. A script that cannot be
     * opened or read is logged as an error and given up.
     */
    void Parse(const Ogre::String& scriptName);
    /** `Parse` of the instance; nothing while there is none. */
    static void ParseIfDeferred(const Ogre::String& scriptName);

private:
    std::set<Ogre::String> m_names;
    Ogre::String m_group;
    std::map<Ogre::String, Ogre::String> m_waiting; // script -> its group
};
