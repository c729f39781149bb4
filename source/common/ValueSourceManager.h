#pragma once
/**
 * Owns every value source by name and advances them once a frame on the
 * game-time channel "default". Scenes declare their sources in a
 * "valuesources" element (created at load, removed at unload); the GUI and
 * minigames add sources from code; Lua reads and sets them through the
 * command receiver "valuemanager".
 */
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_FloatSource;
namespace pugi
{
class xml_node;
}

class cl_ValueSourceManager : public IGameTimeListener,
                              public ICommandReceiver,
                              public ISingleton<cl_ValueSourceManager>
{
public:
    /** Registers with the game clock and the script system when they exist. */
    cl_ValueSourceManager();
    ~cl_ValueSourceManager() override;

    /** Creates the sources of a "valuesources" element. */
    bool LoadFromXml(const pugi::xml_node& element);
    /** Deletes the sources named by the "float" children of a "valuesources" element. */
    bool RemoveByXml(const pugi::xml_node& element);

    /** Takes ownership; a source stored under the name before is deleted. */
    void AddFloatSource(const Ogre::String& name, cl_FloatSource* source);
    cl_FloatSource* GetFloatSource(const Ogre::String& name) const;
    /** The source's value, 0 when no source has that name. */
    float GetValue(const Ogre::String& name) const;
    /** Deletes a source the manager holds; other pointers are ignored. */
    void RemoveFloatSource(cl_FloatSource* source);
    void DeleteAll();

    /** Advances every source in name order; inactive ones with 0. */
    void Update(float dt) override;
    bool ExecuteCmd(cl_Command& command) override;

    size_t GetCount() const { return m_sources.size(); }

private:
    using SourceMap = std::map<Ogre::String, cl_FloatSource*>;

    cl_FloatSource* CreateFromXml(const Ogre::String& type, const pugi::xml_node& params);
    cl_FloatSource* CreateOperatorFromXml(const pugi::xml_node& params);
    void Erase(SourceMap::iterator it);

    SourceMap m_sources;
    // The entry the running update goes on with; moved on when it is erased.
    SourceMap::iterator m_next;
    bool m_updating = false;
};
