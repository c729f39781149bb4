#pragma once
/**
 * The behaviour of an asset: one instance of its state chart keyed by the
 * asset's id, the parameters that name other assets, the triggers (Lua
 * conditions with scripts, run after a state was entered) and the
 * interaction list of held items that may be used on the asset. The
 * interaction list lives in the game-state document all the time; the
 * chart's configuration is written there at each save.
 */
#include "statechart/IStateChartListener.h"
#include "statechart/StateChartInterpreter.h"

#include <OgrePrerequisites.h>

#include <list>
#include <map>
#include <vector>

class cl_Argument;
class cl_Asset;
class cl_GameState;
class StateChartTemplate;
#include <pugixml.hpp>

struct st_LogicTrigger
{
    Ogre::String name;
    Ogre::String condition; // a Lua expression; empty fires at every evaluation
    Ogre::String script;
};

class cl_AssetLogic : public IStateChartListener
{
public:
    /** chart may be null: the logic then keeps parameters, triggers and interactions only. */
    cl_AssetLogic(StateChartTemplate* chart, const Ogre::String& assetId);
    cl_AssetLogic(const cl_AssetLogic&) = delete;
    cl_AssetLogic& operator=(const cl_AssetLogic&) = delete;
    virtual ~cl_AssetLogic();

    void OnStateEntered(const Ogre::String& stateId, const Ogre::String& instanceId) override;
    void OnStateExited(const Ogre::String& stateId, const Ogre::String& instanceId) override;

    virtual void SaveState(cl_GameState& gameState);
    virtual void BindGameState(cl_GameState& gameState);

    /** Loads a chart file; null when it does not load. */
    static StateChartTemplate* LoadChart(const Ogre::String& path);

    void FromXml(pugi::xml_node logicElement);
    Ogre::String GetParam(const Ogre::String& key) const;

    /** The data stays the caller's and must live until the event was processed. */
    void SendEvent(const Ogre::String& event, cl_Argument* data);
    bool IsInState(const Ogre::String& stateId) const;
    void EvaluateTriggers();
    void Start();
    void Stop();

    bool AcceptsInteractionItem(const cl_Asset* heldAsset) const;
    void AddInteractionItem(const Ogre::String& itemId, const Ogre::String& condition);
    void RemoveInteractionItem(const Ogre::String& itemId, const Ogre::String& condition);
    void ClearInteractionList();

    bool HasChart() const { return m_interpreter != nullptr; }
    bool IsRunning() const { return m_running; }
    const Ogre::String& GetId() const { return m_id; }
    pugi::xml_node GetStateElement() const { return m_stateElement; }
    StateChartInterpreter* GetInterpreter() const { return m_interpreter; }
    const std::vector<st_LogicTrigger>& GetTriggers() const { return m_triggers; }

    bool m_stateChanged = false;

private:
    void ReadSavedConfiguration(StateChartInterpreter::StateIdList& states,
                                StateChartInterpreter::HistoryIdMap& history) const;
    pugi::xml_node FindInteractionItem(const Ogre::String& itemId,
                                      const Ogre::String& condition) const;

    StateChartInterpreter* m_interpreter = nullptr;
    std::map<Ogre::String, Ogre::String> m_parameters;
    Ogre::String m_id;
    pugi::xml_node m_stateElement;
    std::vector<st_LogicTrigger> m_triggers;
    bool m_running = false;
};
