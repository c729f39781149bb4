#pragma once
/**
 * The gameplay model of cl_LuaWorld with a test stage for sequences: an
 * item "items.box" whose chart notes what sequences tell it, sequences
 * built from XML text, and Lua notes recording the order of the actions.
 */
#include "assets/LuaWorld.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "common/XmlHelpers.h"
#include "support/TestStage.h"

#include <memory>
#include <vector>

/** The calls a recording object noted, joined by " | ". */
inline std::string Join(const std::vector<std::string>& calls)
{
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : " | ") + call;
    return text;
}

/** A script action that notes its tag. */
inline std::string Note(const std::string& id, const std::string& tag = "")
{
    return "<action type=\"VrelScriptAction\" id=\"" + id + "\">note('" +
           (tag.empty() ? id : tag) + "')</action>";
}

/** Notes what the sequences it starts tell it, and the interactions it is sent. */
constexpr const char* kCallerChart = R"xml(<scxml initialstate="idle">
  <state id="idle">
    <transition event="sequence.Done"><script>note(this .. " done", eventdata)</script></transition>
    <transition event="sequence.Abort"><script>note(this .. " abort", eventdata)</script></transition>
    <transition event="examine"><script>note(this .. " examine", eventdata)</script></transition>
    <transition event="take"><script>note(this .. " take", eventdata)</script></transition>
    <transition event="used_by"><script>note(this .. " used_by", eventdata)</script></transition>
  </state>
</scxml>
)xml";

class cl_SequenceWorld : public cl_LuaWorld
{
public:
    cl_SequenceWorld()
    {
        m_chapter.Write("charts/seqcaller.scxml", kCallerChart);
        WritePool("items", world::Asset("items.box", world::Logic("seqcaller.scxml")) +
                               world::Asset("items.key", world::Logic("seqcaller.scxml")));
        WritePool("characters",
                  world::Asset("characters.anna", world::Logic("seqcaller.scxml")));
    }
    ~cl_SequenceWorld() { Pool().SetStage(nullptr); }

    /** Loads the pools (with the stage) and installs the starting document. */
    void Begin(const std::string& document = world::kDocument)
    {
        Start(document);
        Pool().SetStage(&m_stage);
    }

    cl_SequencePool& Pool() { return m_pools.GetSequencePool(); }
    cl_AssetLogic* Logic(const std::string& id) { return m_pools.FindAsset(id)->GetLogic(); }

    /** A sequence read from the text of an "asset" element, the caller's to delete (also while it runs). */
    std::unique_ptr<cl_SequenceAsset> Create(const std::string& text)
    {
        pugi::xml_document document;
        ParseXml(document, text);
        return std::unique_ptr<cl_SequenceAsset>(Pool().CreateSequence(document.document_element()));
    }
    /** A sequence of the test's own, read from the text of an "asset" element. */
    cl_SequenceAsset* Make(const std::string& text)
    {
        m_owned.push_back(Create(text));
        return m_owned.back().get();
    }
    cl_SequenceAsset* MakeList(const std::string& id, const std::string& actions)
    {
        return Make("<asset id=\"" + id + "\">" + actions + "</asset>");
    }

    /** Starts the sequence and ticks it until it has finished or the frames are used up. */
    void Play(cl_SequenceAsset* sequence, int frames = 10, float dt = 0.1f)
    {
        sequence->Start();
        for (int i = 0; i < frames && !sequence->IsFinished(); ++i)
            sequence->Update(dt);
    }

    cl_TestStage m_stage;

    /** The sequence's first action element as the pool writes it back. */
    std::string Written(cl_SequenceAsset* sequence)
    {
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("asset");
        Pool().WriteAsset(element, sequence);
        return XmlToString(element.child("action"));
    }

private:
    std::vector<std::unique_ptr<cl_SequenceAsset>> m_owned;
};
