/*
 * Intercepts Ogre's script parsing for a fixed set of names and replays it on demand. The group
 * callbacks bracket a run of script callbacks: the start stores the group, each listed script is
 * filed under it, and the end clears it. Parse later takes an entry out and compiles it into that
 * group.
 */
#include "common/DeferredScripts.h"

#include "common/Logger.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreScriptCompiler.h>

cl_DeferredScripts::cl_DeferredScripts(std::set<Ogre::String> names) : m_names(std::move(names))
{
}

void cl_DeferredScripts::resourceGroupScriptingStarted(const Ogre::String& groupName, size_t)
{
    m_group = groupName;
}

void cl_DeferredScripts::scriptParseStarted(const Ogre::String& scriptName, bool& skipThisScript)
{
    // A script another listener has already skipped is not filed, so Parse will not bring it back.
    if (skipThisScript || m_names.count(scriptName) == 0)
        return;
    skipThisScript = true;
    m_waiting[scriptName] = m_group;
}

void cl_DeferredScripts::resourceGroupScriptingEnded(const Ogre::String&)
{
    m_group.clear();
}

void cl_DeferredScripts::Parse(const Ogre::String& scriptName)
{
    const auto found = m_waiting.find(scriptName);
    if (found == m_waiting.end())
        return;
    // Copied, not referenced, because the erase below destroys the entry.
    const Ogre::String group = found->second;
    // Given up also when it fails: a second try would meet the same file.
    m_waiting.erase(found);
    try
    {
        Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(scriptName, group);
        Ogre::ScriptCompilerManager::getSingleton().parseScript(stream, group);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("The script '%s' of the group '%s' could not be read: %s", scriptName.c_str(), group.c_str(),
              error.getDescription().c_str());
    }
}

void cl_DeferredScripts::ParseIfDeferred(const Ogre::String& scriptName)
{
    if (cl_DeferredScripts* scripts = GetSingletonPtr())
        scripts->Parse(scriptName);
}
