/*
 * Ties an asset to a state chart interpreter and to one XML element of the game state.
 * BindGameState supplies that element, Start resumes from the states saved in it or enters the
 * chart afresh, and SaveState writes the active states and the history back. Events go in through
 * SendEvent; if the interpreter reported an entered state, the triggers are evaluated afterwards.
 * The element must be bound before Start, or saved states are not found, and before SaveState, or
 * nothing is written.
 */
#include "assets/AssetLogic.h"

#include "assets/Asset.h"
#include "assets/GameState.h"
#include "common/Argument.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "statechart/IDataBinding.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/ScriptAction.h"
#include "statechart/StateChartInterpreter.h"
#include "statechart/StateChartLoader.h"
#include "statechart/StateChartSystem.h"

namespace
{
void RemoveChildren(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = XmlFirstElement(parent, name);
    while (child)
    {
        // The next element is fetched first, because a removed node can no longer lead to its
        // siblings.
        pugi::xml_node next = XmlNextElement(child, name);
        parent.remove_child(child);
        child = next;
    }
}

pugi::xml_node AppendWithStateId(pugi::xml_node parent, const char* name, const Ogre::String& id)
{
    pugi::xml_node element = XmlAppendElement(parent, name);
    element.append_attribute("stateid").set_value(id.c_str());
    return element;
}
} // namespace

cl_AssetLogic::cl_AssetLogic(StateChartTemplate* chart, const Ogre::String& assetId)
    : m_id(assetId)
{
    if (!chart)
        return;
    cl_StateChartSystem* system = cl_StateChartSystem::GetSingletonPtr();
    // Without a state chart system the interpreter gets a null binding, and EvaluateTriggers then
    // returns without running anything.
    m_interpreter = new StateChartInterpreter(system ? system->GetDataBinding() : nullptr, chart);
    m_interpreter->AddListener(this);
}

cl_AssetLogic::~cl_AssetLogic()
{
    // Stopping needs the interpreter, so it comes before the deletion below.
    Stop();
    if (m_interpreter)
    {
        m_interpreter->RemoveListener(this);
        delete m_interpreter;
    }
}

StateChartTemplate* cl_AssetLogic::LoadChart(const Ogre::String& path)
{
    return LoadStateChartTemplate(path);
}

void cl_AssetLogic::OnStateEntered(const Ogre::String&, const Ogre::String&)
{
    // Only a flag is set here, so that SendEvent can run the triggers after the interpreter has
    // returned. A flag set outside SendEvent stays up and makes the next event evaluate them.
    m_stateChanged = true;
}

void cl_AssetLogic::OnStateExited(const Ogre::String&, const Ogre::String&)
{
}

void cl_AssetLogic::FromXml(pugi::xml_node logicElement)
{
    // Emptied before the null check, so a null element leaves no parameters or triggers of an
    // earlier read.
    m_parameters.clear();
    m_triggers.clear();
    if (!logicElement)
        return;
    for (pugi::xml_node parameter = XmlFirstElement(logicElement, "parameter"); parameter;
         parameter = XmlNextElement(parameter, "parameter"))
    {
        const char* key = XmlAttribute(parameter, "key", nullptr);
        const char* assetId = XmlAttribute(parameter, "assetid", nullptr);
        // When a key occurs twice, the later parameter wins.
        if (key && assetId)
            m_parameters[key] = assetId;
    }
    for (pugi::xml_node trigger = XmlFirstElement(logicElement, "trigger"); trigger;
         trigger = XmlNextElement(trigger, "trigger"))
    {
        const char* name = XmlAttribute(trigger, "name", nullptr);
        if (!name)
            continue;
        st_LogicTrigger entry;
        entry.name = name;
        entry.condition = XmlAttribute(trigger, "condition");
        // Only the first child is looked at: a script split into text and a CDATA section keeps
        // just the first piece. A trigger without text is still stored, with an empty script.
        const pugi::xml_node first = trigger.first_child();
        if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
            entry.script = first.value();
        m_triggers.push_back(entry);
    }
}

Ogre::String cl_AssetLogic::GetParam(const Ogre::String& key) const
{
    const auto it = m_parameters.find(key);
    return it == m_parameters.end() ? Ogre::String() : it->second;
}

void cl_AssetLogic::SendEvent(const Ogre::String& event, cl_Argument* data)
{
    if (!m_interpreter)
        return;
    m_interpreter->SendEvent(event, data, m_id);
    if (m_stateChanged)
        EvaluateTriggers();
}

bool cl_AssetLogic::IsInState(const Ogre::String& stateId) const
{
    return m_interpreter && m_interpreter->IsStateActive(stateId, m_id);
}

void cl_AssetLogic::EvaluateTriggers()
{
    // Cleared before the scripts run, so that a state entered by one of them raises the flag again
    // and is not lost.
    m_stateChanged = false;
    if (!m_interpreter)
        return;
    IDataBinding* binding = m_interpreter->m_binding;
    if (!binding)
        return;
    // Index loop: a trigger script may reach this logic again.
    for (size_t i = 0; i < m_triggers.size(); ++i)
    {
        // A copy, because a script that has the trigger list rebuilt would invalidate a reference
        // into the vector.
        const st_LogicTrigger trigger = m_triggers[i];
        // A trigger without a condition fires at every evaluation; the empty
        // text is not handed to Lua, where it would not yield a value.
        if (!trigger.condition.empty() && !binding->EvaluateCondition(trigger.condition, nullptr, m_id))
            continue;
        cl_ScriptAction action(trigger.script);
        binding->ExecuteAction(&action, nullptr, m_id);
    }
}

void cl_AssetLogic::Start()
{
    // Starting a running logic restarts it: the old instance is stopped and removed first.
    if (m_running)
        Stop();
    // Set even when there is no chart, so IsRunning tells that Start was called, not that a chart
    // is active.
    m_running = true;
    if (!m_interpreter)
        return;

    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        // The id becomes a script global that holds its own name: for the id "door", the global
        // door has the value "door". It is set before the chart starts, so that scripts run on
        // entering a state can find it.
        cl_Argument id;
        id.SetString(m_id);
        scripts->SetGlobal(m_id, &id);
    }

    StateChartInterpreter::StateIdList states;
    StateChartInterpreter::HistoryIdMap history;
    ReadSavedConfiguration(states, history);
    // Saved states decide alone: if there are none, the chart starts afresh and any history that
    // was read is dropped.
    if (states.empty())
        m_interpreter->Start(m_id);
    else
        m_interpreter->RestoreConfiguration(states, m_id, history);
}

void cl_AssetLogic::Stop()
{
    if (!m_running)
        return;
    // Cleared before the interpreter is called, so that a Stop reached again from there returns at
    // once.
    m_running = false;
    if (m_interpreter)
    {
        m_interpreter->StopInstance(m_id);
        m_interpreter->RemoveInstance(m_id);
    }
}

void cl_AssetLogic::ReadSavedConfiguration(StateChartInterpreter::StateIdList& states,
                                           StateChartInterpreter::HistoryIdMap& history) const
{
    if (!m_stateElement)
        return;
    for (pugi::xml_node state = XmlFirstElement(m_stateElement, "state"); state;
         state = XmlNextElement(state, "state"))
    {
        if (const char* id = XmlAttribute(state, "stateid", nullptr))
            states.push_back(id);
    }
    for (pugi::xml_node record = XmlFirstElement(m_stateElement, "history"); record;
         record = XmlNextElement(record, "history"))
    {
        const char* historyId = XmlAttribute(record, "stateid", nullptr);
        if (!historyId)
            continue;
        // The lookup creates the list, so a history record without states is kept as an empty one.
        // Its state elements are nested in the record and are therefore not taken for active
        // states by the loop above.
        StateChartInterpreter::StateIdList& recorded = history[historyId];
        for (pugi::xml_node state = XmlFirstElement(record, "state"); state;
             state = XmlNextElement(state, "state"))
        {
            if (const char* id = XmlAttribute(state, "stateid", nullptr))
                recorded.push_back(id);
        }
    }
}

void cl_AssetLogic::SaveState(cl_GameState& gameState)
{
    // Without a chart the saved states in the element are left as they are.
    if (!m_interpreter || !m_stateElement)
        return;
    StateChartInterpreter::StateIdList active;
    m_interpreter->GetActiveStates(active, m_id);
    // Only elements of this name are replaced; the interaction items in the same element must
    // survive a save.
    RemoveChildren(m_stateElement, "state");
    for (const Ogre::String& id : active)
        AppendWithStateId(m_stateElement, "state", id);

    StateChartInterpreter::HistoryIdMap history;
    m_interpreter->GetHistory(history, m_id);
    RemoveChildren(m_stateElement, "history");
    for (const auto& record : history)
    {
        pugi::xml_node element = AppendWithStateId(m_stateElement, "history", record.first);
        for (const Ogre::String& id : record.second)
            AppendWithStateId(element, "state", id);
    }
}

void cl_AssetLogic::BindGameState(cl_GameState& gameState)
{
    m_stateElement = gameState.GetLogicNode(m_id);
}

// An entry's condition names a state of the held asset's chart, not of this asset's. With an entry
// for "key" under the condition "clean", the key is accepted only while its own logic is in the
// state "clean". When the condition fails, the search goes on, as a later entry may list the same
// item with another condition.
bool cl_AssetLogic::AcceptsInteractionItem(const cl_Asset* heldAsset) const
{
    if (!heldAsset || !m_stateElement)
        return false;
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interactionitem"); entry;
         entry = XmlNextElement(entry, "interactionitem"))
    {
        const char* item = XmlAttribute(entry, "item", nullptr);
        if (!item || heldAsset->GetId() != item)
            continue;
        const char* condition = XmlAttribute(entry, "condition", nullptr);
        if (!condition)
            return true;
        const cl_AssetLogic* heldLogic = heldAsset->GetLogic();
        if (heldLogic && heldLogic->IsInState(condition))
            return true;
    }
    return false;
}

pugi::xml_node cl_AssetLogic::FindInteractionItem(const Ogre::String& itemId,
                                                 const Ogre::String& condition) const
{
    for (pugi::xml_node entry = XmlFirstElement(m_stateElement, "interactionitem"); entry;
         entry = XmlNextElement(entry, "interactionitem"))
    {
        const char* item = XmlAttribute(entry, "item", nullptr);
        if (!item || itemId != item)
            continue;
        const char* entryCondition = XmlAttribute(entry, "condition", nullptr);
        // An empty condition matches only an entry that has no condition attribute. An item can
        // thus be listed once without a condition and once for each different one, and removing
        // the bare entry leaves the others.
        if (condition.empty() ? !entryCondition : (entryCondition && condition == entryCondition))
            return entry;
    }
    return pugi::xml_node();
}

void cl_AssetLogic::AddInteractionItem(const Ogre::String& itemId, const Ogre::String& condition)
{
    // An equal pair of item and condition is not added twice, so one removal is enough to take it
    // out.
    if (itemId.empty() || !m_stateElement || FindInteractionItem(itemId, condition))
        return;
    pugi::xml_node entry = XmlAppendElement(m_stateElement, "interactionitem");
    entry.append_attribute("item").set_value(itemId.c_str());
    if (!condition.empty())
        entry.append_attribute("condition").set_value(condition.c_str());
}

void cl_AssetLogic::RemoveInteractionItem(const Ogre::String& itemId, const Ogre::String& condition)
{
    if (itemId.empty())
        return;
    if (pugi::xml_node entry = FindInteractionItem(itemId, condition))
        m_stateElement.remove_child(entry);
}

void cl_AssetLogic::ClearInteractionList()
{
    if (m_stateElement)
        RemoveChildren(m_stateElement, "interactionitem");
}
