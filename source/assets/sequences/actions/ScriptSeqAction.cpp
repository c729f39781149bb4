/*
 * Runs the script text read from the element once, at the start, and completes in the same call
 * whether or not the script could run.
 */
#include "assets/sequences/actions/ScriptSeqAction.h"

#include "assets/AssetLogic.h"
#include "assets/sequences/SeqLua.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequenceAsset.h"
#include "common/Logger.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

cl_ScriptSeqAction::cl_ScriptSeqAction(const pugi::xml_node& element, bool vrelMode)
    : cl_SeqAction(element), m_vrelMode(vrelMode)
{
    if (element)
        m_script = seqxml::ContentText(element);
}

void cl_ScriptSeqAction::Start()
{
    NotifyStarted();
    cl_AssetLogic* caller = m_sequence ? m_sequence->GetCallerLogic() : nullptr;
    cl_StateChartSystem* charts = cl_StateChartSystem::GetSingletonPtr();
    // Needs both the caller and the chart system. With a caller but no chart system the choice
    // falls to the mode, just as it does without a caller.
    if (caller && charts)
        charts->GetDataBinding()->ExecuteScriptAs(m_script, caller->GetId());
    else if (m_vrelMode)
        seqlua::Run(m_script, nullptr);
    else
        VREL_LOG_AT(LOG_ERROR, "cl_ScriptSeqAction::Start", "ScriptSeqAction '%s' failed to execute!",
                    m_id.c_str());
    Done(true);
}

void cl_ScriptSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    // GetTypeName returns "ScriptAction" in both modes, so the mode has to be written out here.
    seqxml::SetString(element, "type", m_vrelMode ? "VrelScriptAction" : "ScriptAction");
    seqxml::SetContentText(element, m_script);
}
