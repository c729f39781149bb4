/*
 * Owns the triggers in a map by name, fills it from XML and updates them on the game clock's
 * ticks. Scripts started by a trigger can call back into the manager, so removal during an update
 * only empties the map slot and parks the trigger. Once the walk has ended, the empty slots are
 * erased and the parked triggers deleted. Lookups and counts therefore have to cope with null
 * entries.
 */
#include "graphics/TriggerManager.h"

#include "common/Command.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimationEventTrigger.h"
#include "graphics/ProximityTrigger.h"
#include "graphics/ScenePatchEventTrigger.h"
#include "graphics/ValueSrcTrigger.h"

#include <cstring>

namespace
{
const char* const RECEIVER_NAME = "triggermanager";
}

cl_TriggerManager::cl_TriggerManager()
{
    // Both registrations are optional and are not retried: a singleton that does not exist yet is
    // skipped.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
}

cl_TriggerManager::~cl_TriggerManager()
{
    // Unregistered before the triggers are deleted, so that neither the clock nor a command
    // reaches a manager that is being torn down.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    // Emptied slots hold null, which delete ignores. A parked trigger is no longer in the map, so
    // the two loops do not delete anything twice.
    for (auto& entry : m_triggers)
        delete entry.second;
    for (cl_Trigger* trigger : m_removed)
        delete trigger;
}

// The caller owns the result until AddTrigger takes it; null means an unknown type.
cl_Trigger* cl_TriggerManager::Create(const Ogre::String& type)
{
    if (type == "proximity")
        return new cl_ProximityTrigger();
    if (type == "animationevent")
        return new cl_AnimationEventTrigger();
    if (type == "patchevent")
        return new cl_ScenePatchEventTrigger();
    if (type == "valuesrc")
        return new cl_ValueSrcTrigger();
    return nullptr;
}

bool cl_TriggerManager::LoadFromXml(pugi::xml_node triggers)
{
    if (!triggers)
        return false;
    if (std::strcmp(triggers.name(), "triggers") != 0)
    {
        LOG_E("Couldn't load triggers from xml - triggers node expected.");
        return false;
    }
    for (pugi::xml_node element = XmlFirstElement(triggers, "trigger"); element;
         element = XmlNextElement(element, "trigger"))
    {
        const Ogre::String type = XmlAttribute(element, "type");
        const Ogre::String name = XmlAttribute(element, "name");
        if (type.empty() || name.empty())
        {
            LOG_E("Incomplete trigger definition in xml.");
            continue;
        }
        cl_Trigger* trigger = Create(type);
        if (!trigger)
            LOG_E("Unknown trigger type '%s'... creating a matching Trigger failed!", type.c_str());
        else if (!GetTrigger(name))
        {
            // Reading would run its scripts ("triggered"): a duplicate is left unread for
            // AddTrigger to report.
            trigger->SetName(name);
            // This may already run the activate script, while the trigger is not yet in the map
            // for GetTrigger to find.
            trigger->FromXml(element);
        }
        // Hands over ownership in each case: the trigger is stored, or deleted as a duplicate.
        // Null from an unknown type is refused there.
        AddTrigger(name, trigger);
    }
    // True means the section itself was accepted; single elements may still have been skipped or
    // refused.
    return true;
}

void cl_TriggerManager::AddTrigger(const Ogre::String& name, cl_Trigger* trigger)
{
    if (!trigger)
    {
        LOG_E("Can't add a NULL ptr, stupid!");
        return;
    }
    auto it = m_triggers.find(name);
    // An emptied slot does not count as a duplicate, so a name removed during an update can be
    // used again at once.
    if (it != m_triggers.end() && it->second)
    {
        LOG_E("Trigger with the name '%s' does allready exist!", name.c_str());
        delete trigger;
        return;
    }
    trigger->SetName(name);
    // Filling the old slot or inserting a new one is possible during the update walk, because
    // std::map insertion leaves iterators valid. A new name that sorts after the current one is
    // still visited in the same walk.
    if (it != m_triggers.end())
        it->second = trigger;
    else
        m_triggers.emplace(name, trigger);
}

cl_Trigger* cl_TriggerManager::GetTrigger(const Ogre::String& name) const
{
    auto it = m_triggers.find(name);
    // Null stands both for an unknown name and for a slot emptied during an update.
    return it == m_triggers.end() ? nullptr : it->second;
}

size_t cl_TriggerManager::GetCount() const
{
    size_t count = 0;
    // Emptied slots are left out, so the count can be lower than the map's size during an update.
    for (const auto& entry : m_triggers)
        count += entry.second ? 1 : 0;
    return count;
}

void cl_TriggerManager::Remove(std::map<Ogre::String, cl_Trigger*>::iterator it)
{
    // Outside an update no walk holds an iterator to the entry, so it can go at once.
    if (!m_updating)
    {
        delete it->second;
        m_triggers.erase(it);
        return;
    }
    // A script of the walk unloads the scene: keep the slot, delete once the walk ends.
    if (it->second)
        m_removed.push_back(it->second);
    // Erasing here could invalidate the iterator of the running walk; the null makes the walk pass
    // over the slot.
    it->second = nullptr;
}

bool cl_TriggerManager::RemoveByXml(pugi::xml_node triggers)
{
    if (!triggers)
        return false;
    if (std::strcmp(triggers.name(), "triggers") != 0)
    {
        LOG_E("Couldn't remove triggers from xml - triggers node expected.");
        return false;
    }
    for (pugi::xml_node element = XmlFirstElement(triggers, "trigger"); element;
         element = XmlNextElement(element, "trigger"))
    {
        const char* name = XmlAttribute(element, "name");
        // A nameless element is skipped, as it could not have been loaded either.
        if (!*name)
            continue;
        auto it = m_triggers.find(name);
        if (it != m_triggers.end())
            Remove(it);
    }
    return true;
}

void cl_TriggerManager::Update(float dt)
{
    // A nested call would delete parked triggers whose Update may still be running further up the
    // call stack.
    if (m_updating)
        return;
    m_updating = true;
    for (auto& entry : m_triggers)
    {
        if (entry.second)
            entry.second->Update(dt);
    }
    m_updating = false;
    // Erasing returns the next iterator, so the loop goes on without touching the erased entry.
    for (auto it = m_triggers.begin(); it != m_triggers.end();)
        it = it->second ? std::next(it) : m_triggers.erase(it);
    // Deleted only now, since a trigger can be removed by a script that its own Update started.
    for (cl_Trigger* trigger : m_removed)
        delete trigger;
    m_removed.clear();
}

bool cl_TriggerManager::ExecuteCmd(cl_Command& command)
{
    if (command.Name() != "SetEnabled")
        return false;
    const cl_ArgList& arguments = command.GetArguments();
    // The arguments are the trigger's name and the new flag; both must be present before they are
    // read.
    if (arguments.GetCount() < 2)
    {
        LOG_W("Command '%s' needs 2 arguments.", command.GetNameText());
        return false;
    }
    // An unknown name is ignored. Disabling sets just the flag: no deactivate script runs, and an
    // active trigger stays marked active.
    if (cl_Trigger* trigger = GetTrigger(arguments.Get(0)->GetString()))
        trigger->SetEnabled(arguments.Get(1)->GetBool());
    return false;
}
