#pragma once
/**
 * Runs a Lua script, its element's text, and completes. Started by an
 * asset's chart, the script sees that chart as "this"; without a caller a
 * "VrelScriptAction" runs as plain Lua and a "ScriptAction" refuses.
 */
#include "assets/sequences/SeqAction.h"

class cl_ScriptSeqAction : public cl_SeqAction
{
public:
    cl_ScriptSeqAction(const pugi::xml_node& element, bool vrelMode);

    Ogre::String GetTypeName() const override { return "ScriptAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

    const Ogre::String& GetScript() const { return m_script; }

private:
    Ogre::String m_script;
    bool m_vrelMode;
};
