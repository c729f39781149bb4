#pragma once
// Helpers shared by the state-chart tests: a logger that keeps its lines, and
// a data binding + listener that writes everything a chart does into one trace.
#include "common/Argument.h"
#include "statechart/IDataBinding.h"
#include "statechart/IStateChartListener.h"
#include "statechart/ScriptAction.h"
#include "statechart/StateChartInterpreter.h"
#include "statechart/StateChartLoader.h"
#include "support/LogCapture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The shared log capture, counting lines at one level.
class cl_CapturingLog : public cl_LogCapture
{
public:
    int CountContaining(const std::string& text, int levelBits = 0) const
    {
        int count = 0;
        for (size_t i = 0; i < Lines().size(); ++i)
        {
            if (Lines()[i].find(text) != std::string::npos &&
                (levelBits == 0 || Bits()[i] == levelBits))
                ++count;
        }
        return count;
    }
};

inline std::string DataFile(const std::string& name)
{
    return std::string(VREL_TEST_DATA) + "/" + name;
}

// Trace tokens: "+id" entered, "-id" exited, and the text of every script run.
// Scripts are small commands: "send:name" queues an event to the same instance,
// "send:name=text" the same with a string as data (released right after the
// send), "flood:count:name" queues that many events of the name (recorded
// once), "data" records the event data, "remove" forgets the instance; any
// other text is only recorded. A condition holds when its text is "true" or
// names a flag that is set.
class cl_TraceBinding : public IDataBinding, public IStateChartListener
{
public:
    void OnStateEntered(const Ogre::String& stateId, const Ogre::String&) override
    {
        trace.push_back("+" + stateId);
    }
    void OnStateExited(const Ogre::String& stateId, const Ogre::String&) override
    {
        trace.push_back("-" + stateId);
    }

    bool EvaluateCondition(const Ogre::String& condition, cl_Argument*,
                           const Ogre::String&) override
    {
        ++conditionsEvaluated;
        const auto flag = flags.find(condition);
        return condition == "true" || (flag != flags.end() && flag->second);
    }

    void ExecuteAction(IAction* action, cl_Argument* eventData,
                       const Ogre::String& instanceId) override
    {
        const auto* script = dynamic_cast<cl_ScriptAction*>(action);
        if (!script)
            return;
        const std::string text = script->GetScript();
        if (text == "data")
        {
            trace.push_back("data=" + (eventData ? eventData->ToString() : std::string("null")));
        }
        else if (text.compare(0, 5, "send:") == 0)
        {
            trace.push_back(text);
            const std::string rest = text.substr(5);
            const size_t equals = rest.find('=');
            if (equals == std::string::npos)
            {
                interpreter->SendEvent(rest, nullptr, instanceId);
            }
            else
            {
                auto data = std::make_unique<cl_Argument>();
                data->SetString(rest.substr(equals + 1));
                interpreter->SendEvent(rest.substr(0, equals), data.get(), instanceId);
            }
        }
        else if (text.compare(0, 6, "flood:") == 0)
        {
            trace.push_back(text);
            const size_t colon = text.find(':', 6);
            const int count = std::stoi(text.substr(6, colon - 6));
            for (int i = 0; i < count; ++i)
                interpreter->SendEvent(text.substr(colon + 1), nullptr, instanceId);
        }
        else if (text == "remove")
        {
            trace.push_back(text);
            interpreter->RemoveInstance(instanceId);
        }
        else
        {
            trace.push_back(text);
        }
    }

    void OnStateLeft(const Ogre::String& stateId, const Ogre::String&) override
    {
        if (traceLeft)
            trace.push_back("left:" + stateId);
    }

    std::string TakeTrace()
    {
        std::string joined;
        for (const std::string& token : trace)
            joined += (joined.empty() ? "" : " ") + token;
        trace.clear();
        return joined;
    }

    StateChartInterpreter* interpreter = nullptr;
    std::vector<std::string> trace;
    std::map<std::string, bool> flags;
    bool traceLeft = false;
    int conditionsEvaluated = 0;
};

// One interpreter on one chart file with the trace binding as binding and listener.
struct st_TracedChart
{
    explicit st_TracedChart(const std::string& file, bool withBinding = true)
    {
        StateChartTemplate* chart = LoadStateChartTemplate(DataFile(file));
        interpreter = std::make_unique<StateChartInterpreter>(withBinding ? &binding : nullptr, chart);
        interpreter->AddListener(&binding);
        binding.interpreter = interpreter.get();
    }
    ~st_TracedChart() { interpreter->RemoveListener(&binding); }

    std::string ActiveStates(const std::string& instance = "asset")
    {
        StateChartInterpreter::StateIdList ids;
        interpreter->GetActiveStates(ids, instance);
        std::string joined;
        for (const std::string& id : ids)
            joined += (joined.empty() ? "" : " ") + id;
        return joined;
    }

    cl_TraceBinding binding;
    std::unique_ptr<StateChartInterpreter> interpreter;
};
