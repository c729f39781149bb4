/*
 * Evaluates a condition during activation and completes at once, so activated, started and done
 * are all reported within one Activate call. Lua mode runs the text as an expression, while chart
 * mode evaluates it under the id of the sequence's caller. Activate's return value tells whether
 * an evaluation took place, not how it came out: a condition that is false still returns true.
 */
#include "assets/sequences/ConditionSeqAction.h"

#include "assets/AssetLogic.h"
#include "assets/sequences/SeqLua.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequenceAsset.h"
#include "common/ArgList.h"
#include "common/Logger.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

cl_ConditionSeqAction::cl_ConditionSeqAction(const pugi::xml_node& element, bool luaMode)
    : cl_SeqAction(element), m_luaMode(luaMode)
{
    if (element)
        seqxml::ReadString(element, "condition", m_conditionText);
}

bool cl_ConditionSeqAction::Activate()
{
    if (!MayActivate())
        return false;
    m_activated = true;
    NotifyActivated();
    NotifyStarted();
    return m_luaMode ? EvaluateInLua() : EvaluateInChart();
}

bool cl_ConditionSeqAction::EvaluateInLua()
{
    // Always prefixed, whatever the text begins with.
    cl_ArgList results;
    // The prefix makes the expression hand back its value: "hp > 3" runs as "return hp > 3".
    seqlua::Run("return " + m_conditionText, &results);
    for (int i = 0; i < results.GetCount(); ++i)
    {
        // The first boolean decides and other types are passed over: 5, false, true gives false,
        // and a lone 1 is no success.
        const cl_Argument* result = results.Get(i);
        if (result->GetType() == cl_Argument::TYPE_BOOL)
        {
            Done(result->GetBool());
            return true;
        }
    }
    Done(false);
    VREL_LOG_AT(LOG_ERROR, "cl_ConditionSeqAction::Activate",
                "A condition could not be evaluated: %s. Assuming a 'failed'!",
                m_conditionText.c_str());
    return false;
}

bool cl_ConditionSeqAction::EvaluateInChart()
{
    cl_AssetLogic* caller = m_sequence ? m_sequence->GetCallerLogic() : nullptr;
    cl_StateChartSystem* charts = cl_StateChartSystem::GetSingletonPtr();
    if (!caller || !charts)
    {
        Done(false);
        VREL_LOG_AT(LOG_ERROR, "cl_ConditionSeqAction::Activate",
                    "Condition Actions may not be called without an active Caller. Melk "
                    "PlayButton not supported! Assuming a 'failed'!");
        return false;
    }
    Done(charts->GetDataBinding()->EvaluateCondition(m_conditionText, nullptr, caller->GetId()));
    return true;
}

void cl_ConditionSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    // The written type is what keeps the two modes apart, since GetTypeName gives the same name
    // for both.
    seqxml::SetString(element, "type", m_luaMode ? "VrelConditionAction" : "ConditionAction");
    if (!m_conditionText.empty())
        seqxml::SetString(element, "condition", m_conditionText);
}
