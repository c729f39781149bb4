#include "assets/AssetLogic.h"

#include "assets/Asset.h"
#include "assets/GameState.h"
#include "common/Argument.h"
#include "common/ScriptSystem.h"
#include "statechart/IDataBinding.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/ScriptAction.h"
#include "statechart/StateChartInterpreter.h"
#include "statechart/StateChartLoader.h"
#include "statechart/StateChartSystem.h"

#include <tinyxml.h>

namespace
{
const char* AttributeOr(const TiXmlElement* element, const char* name, const char* fallback)
{
    const char* value = element->Attribute(name);
    return value ? value : fallback;
}

void RemoveChildren(TiXmlElement* parent, const char* name)
{
    TiXmlElement* child = parent->FirstChildElement(name);
    while (child)
    {
        TiXmlElement* next = child->NextSiblingElement(name);
        parent->RemoveChild(child);
        child = next;
    }
}

TiXmlElement* AppendWithStateId(TiXmlElement* parent, const char* name, const Ogre::String& id)
{
    TiXmlElement element(name);
    element.SetAttribute("stateid", id.c_str());
    return parent->InsertEndChild(element)->ToElement();
}
} // namespace

cl_AssetLogic::cl_AssetLogic(StateChartTemplate* chart, const Ogre::String& assetId)
    : m_id(assetId)
{
    if (!chart)
        return;
    cl_StateChartSystem* system = cl_StateChartSystem::GetSingletonPtr();
    m_interpreter = new StateChartInterpreter(system ? system->GetDataBinding() : nullptr, chart);
    m_interpreter->AddListener(this);
}

cl_AssetLogic::~cl_AssetLogic()
{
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
    m_stateChanged = true;
}

void cl_AssetLogic::OnStateExited(const Ogre::String&, const Ogre::String&)
{
}

void cl_AssetLogic::FromXml(const TiXmlElement* logicElement)
{
    m_parameters.clear();
    m_triggers.clear();
    if (!logicElement)
        return;
    for (const TiXmlElement* parameter = logicElement->FirstChildElement("parameter"); parameter;
         parameter = parameter->NextSiblingElement("parameter"))
    {
        const char* key = parameter->Attribute("key");
        const char* assetId = parameter->Attribute("assetid");
        if (key && assetId)
            m_parameters[key] = assetId;
    }
    for (const TiXmlElement* trigger = logicElement->FirstChildElement("trigger"); trigger;
         trigger = trigger->NextSiblingElement("trigger"))
    {
        const char* name = trigger->Attribute("name");
        if (!name)
            continue;
        st_LogicTrigger entry;
        entry.name = name;
        entry.condition = AttributeOr(trigger, "condition", "");
        const TiXmlNode* first = trigger->FirstChild();
        if (first && first->ToText())
            entry.script = first->Value();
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
    m_stateChanged = false;
    if (!m_interpreter)
        return;
    IDataBinding* binding = m_interpreter->m_binding;
    if (!binding)
        return;
    // Index loop: a trigger script may reach this logic again.
    for (size_t i = 0; i < m_triggers.size(); ++i)
    {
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
    if (m_running)
        Stop();
    m_running = true;
    if (!m_interpreter)
        return;

    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        cl_Argument id;
        id.SetString(m_id);
        scripts->SetGlobal(m_id, &id);
    }

    StateChartInterpreter::StateIdList states;
    StateChartInterpreter::HistoryIdMap history;
    ReadSavedConfiguration(states, history);
    if (states.empty())
        m_interpreter->Start(m_id);
    else
        m_interpreter->RestoreConfiguration(states, m_id, history);
}

void cl_AssetLogic::Stop()
{
    if (!m_running)
        return;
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
    for (const TiXmlElement* state = m_stateElement->FirstChildElement("state"); state;
         state = state->NextSiblingElement("state"))
    {
        if (const char* id = state->Attribute("stateid"))
            states.push_back(id);
    }
    for (const TiXmlElement* record = m_stateElement->FirstChildElement("history"); record;
         record = record->NextSiblingElement("history"))
    {
        const char* historyId = record->Attribute("stateid");
        if (!historyId)
            continue;
        StateChartInterpreter::StateIdList& recorded = history[historyId];
        for (const TiXmlElement* state = record->FirstChildElement("state"); state;
             state = state->NextSiblingElement("state"))
        {
            if (const char* id = state->Attribute("stateid"))
                recorded.push_back(id);
        }
    }
}

void cl_AssetLogic::SaveState(cl_GameState& gameState)
{
    if (!m_interpreter || !m_stateElement)
        return;
    StateChartInterpreter::StateIdList active;
    m_interpreter->GetActiveStates(active, m_id);
    RemoveChildren(m_stateElement, "state");
    for (const Ogre::String& id : active)
        AppendWithStateId(m_stateElement, "state", id);

    StateChartInterpreter::HistoryIdMap history;
    m_interpreter->GetHistory(history, m_id);
    RemoveChildren(m_stateElement, "history");
    for (const auto& record : history)
    {
        TiXmlElement* element = AppendWithStateId(m_stateElement, "history", record.first);
        for (const Ogre::String& id : record.second)
            AppendWithStateId(element, "state", id);
    }
}

void cl_AssetLogic::BindGameState(cl_GameState& gameState)
{
    m_stateElement = gameState.GetLogicNode(m_id);
}

bool cl_AssetLogic::AcceptsInteractionItem(const cl_Asset* heldAsset) const
{
    if (!heldAsset || !m_stateElement)
        return false;
    for (const TiXmlElement* entry = m_stateElement->FirstChildElement("interactionitem"); entry;
         entry = entry->NextSiblingElement("interactionitem"))
    {
        const char* item = entry->Attribute("item");
        if (!item || heldAsset->GetId() != item)
            continue;
        const char* condition = entry->Attribute("condition");
        if (!condition)
            return true;
        const cl_AssetLogic* heldLogic = heldAsset->GetLogic();
        if (heldLogic && heldLogic->IsInState(condition))
            return true;
    }
    return false;
}

TiXmlElement* cl_AssetLogic::FindInteractionItem(const Ogre::String& itemId,
                                                 const Ogre::String& condition) const
{
    if (!m_stateElement)
        return nullptr;
    for (TiXmlElement* entry = m_stateElement->FirstChildElement("interactionitem"); entry;
         entry = entry->NextSiblingElement("interactionitem"))
    {
        const char* item = entry->Attribute("item");
        if (!item || itemId != item)
            continue;
        const char* entryCondition = entry->Attribute("condition");
        if (condition.empty() ? !entryCondition : (entryCondition && condition == entryCondition))
            return entry;
    }
    return nullptr;
}

void cl_AssetLogic::AddInteractionItem(const Ogre::String& itemId, const Ogre::String& condition)
{
    if (itemId.empty() || !m_stateElement || FindInteractionItem(itemId, condition))
        return;
    TiXmlElement entry("interactionitem");
    entry.SetAttribute("item", itemId.c_str());
    if (!condition.empty())
        entry.SetAttribute("condition", condition.c_str());
    m_stateElement->InsertEndChild(entry);
}

void cl_AssetLogic::RemoveInteractionItem(const Ogre::String& itemId, const Ogre::String& condition)
{
    if (itemId.empty())
        return;
    if (TiXmlElement* entry = FindInteractionItem(itemId, condition))
        m_stateElement->RemoveChild(entry);
}

void cl_AssetLogic::ClearInteractionList()
{
    if (m_stateElement)
        RemoveChildren(m_stateElement, "interactionitem");
}
