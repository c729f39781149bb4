#pragma once
/**
 * Owns the triggers of the loaded scene by name and ticks them every frame
 * on the game-time channel "default", in name order. The scene loader hands
 * it a scene's "triggers" section at load and takes the triggers back at
 * unload; Lua switches them on and off through the receiver "triggermanager".
 */
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <vector>

class cl_Trigger;

class cl_TriggerManager : public ICommandReceiver,
                          public IGameTimeListener,
                          public ISingleton<cl_TriggerManager>
{
public:
    /** Registers with the script system and the game clock when they exist. */
    cl_TriggerManager();
    ~cl_TriggerManager() override;

    /** Creates the triggers of a "triggers" element; false for null or another element. */
    bool LoadFromXml(pugi::xml_node triggers);
    /** Deletes the triggers the element names, without running their scripts. */
    bool RemoveByXml(pugi::xml_node triggers);
    /** Takes ownership; a null trigger or a name in use is reported and dropped. */
    void AddTrigger(const Ogre::String& name, cl_Trigger* trigger);
    cl_Trigger* GetTrigger(const Ogre::String& name) const;
    size_t GetCount() const;

    void Update(float dt) override;
    bool ExecuteCmd(cl_Command& command) override;

private:
    static cl_Trigger* Create(const Ogre::String& type);
    void Remove(std::map<Ogre::String, cl_Trigger*>::iterator it);

    // A slot stays with a null trigger while an update walks the map; the walk erases it.
    std::map<Ogre::String, cl_Trigger*> m_triggers;
    std::vector<cl_Trigger*> m_removed;
    bool m_updating = false;
};
