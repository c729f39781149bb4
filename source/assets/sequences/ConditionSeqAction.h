#pragma once
/**
 * A branch point: tests its condition text and completes with the result,
 * which success triggers after it follow ("OnSuccess", "OnFailed"). In Lua
 * mode ("VrelConditionAction") the text is a plain Lua expression; in
 * state-chart mode ("ConditionAction") it runs against the chart of the
 * asset that started the sequence.
 */
#include "assets/sequences/SeqAction.h"

class cl_ConditionSeqAction : public cl_SeqAction
{
public:
    /** The base, then the attribute "condition". */
    cl_ConditionSeqAction(const pugi::xml_node& element, bool luaMode);

    bool Activate() override;
    /** "ConditionAction" in both modes. */
    Ogre::String GetTypeName() const override { return "ConditionAction"; }
    void WriteXml(pugi::xml_node& element) const override;

    const Ogre::String& GetConditionText() const { return m_conditionText; }
    bool IsLuaMode() const { return m_luaMode; }

private:
    bool EvaluateInLua();
    bool EvaluateInChart();

    Ogre::String m_conditionText;
    bool m_luaMode;
};
