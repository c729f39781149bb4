#pragma once
/**
 * The minigame manager over the scenes of a chapter without a window (the
 * scene world of the graphics tests, with its real curtain), the GUI system
 * with its HUD, and a recording host for the window's camera. The item
 * "owner" carries a chart that tells every minigame event to the receiver
 * "heard", whose onEvent lets a test react inside the event; the scene
 * assets "scenes_a" to "scenes_c" wait for sections of the test.
 * Recording minigames and the owner write what they are asked and hear into
 * one list.
 */
#include "graphics/SceneWorld.h"

#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/IMinigameHost.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

/** The window's camera as VrelApp keeps it, with "SetCamera <name>" for every switch. */
class cl_RecordingMinigameHost : public IMinigameHost
{
public:
    void SetCamera(Ogre::Camera* camera) override
    {
        calls.push_back("SetCamera " + (camera ? camera->getName() : std::string("<none>")));
        previous = shown;
        shown = camera;
    }
    Ogre::Camera* GetCamera() override { return shown; }
    Ogre::Camera* GetPreviousCamera() override { return previous; }
    void ClearPreviousCamera() override { previous = nullptr; }

    Ogre::Camera* shown = nullptr;
    Ogre::Camera* previous = nullptr;
    Calls calls;
};

/** Records every slot; the hooks let a test act from inside one. */
class cl_RecordingMinigame : public cl_Minigame
{
public:
    cl_RecordingMinigame(Calls& calls, std::string tag) : m_calls(calls), m_tag(std::move(tag)) {}

    void OnPause() override { Note("OnPause"); }
    void OnResume() override { Note("OnResume"); }
    bool Update(float seconds) override
    {
        Note("Update");
        if (onUpdate)
            onUpdate();
        return !done;
    }
    void OnMouseMoved(float x, float y) override { Note("OnMouseMoved"); }
    void OnMousePressed(float x, float y, int button) override { Note("OnMousePressed " + std::to_string(button)); }
    void OnMouseReleased(float x, float y, int button) override { Note("OnMouseReleased " + std::to_string(button)); }
    void OnKeyPressed(int key) override
    {
        Note("OnKeyPressed " + std::to_string(key));
        if (onKey)
            onKey();
    }
    void FromXml(pugi::xml_node element) override { Note(std::string("FromXml ") + element.attribute("level").value()); }
    void Reset() override { Note("Reset"); }
    void Start(const Ogre::String& name) override { Note("Start " + name); }
    void Stop() override { Note("Stop"); }

    bool done = false;
    std::function<void()> onUpdate;
    std::function<void()> onKey;

private:
    void Note(const std::string& what) { m_calls.push_back(m_tag + " " + what); }
    Calls& m_calls;
    std::string m_tag;
};

/** The receiver "heard": "Event" notes "owner <event>" and runs the test's reaction. */
class cl_HeardEvents : public ICommandReceiver
{
public:
    explicit cl_HeardEvents(Calls& calls) : m_calls(calls)
    {
        cl_ScriptSystem::GetSingletonPtr()->RegisterCmdReceiver("heard", this);
    }
    ~cl_HeardEvents() { cl_ScriptSystem::GetSingletonPtr()->UnRegisterCmdReceiver("heard"); }
    bool ExecuteCmd(cl_Command& command) override
    {
        const cl_Argument* event = command.GetArguments().Get(0);
        const std::string name = event ? event->GetText() : "";
        m_calls.push_back("owner " + name);
        if (onEvent)
            onEvent(name);
        return true;
    }
    std::function<void(const std::string&)> onEvent;

private:
    Calls& m_calls;
};

class cl_MinigameWorld : public cl_SceneWorld
{
public:
    /** events: more events the owner marks besides those of kOwnerChart. */
    explicit cl_MinigameWorld(const std::vector<std::string>& events = {}) : cl_MinigameWorld(events, {}) {}
    /** pools: more pools by name ("items" adds to the owner), and the game-state document to start from. */
    cl_MinigameWorld(const std::vector<std::string>& events, const std::map<std::string, std::string>& pools,
                     const std::string& document = "")
    {
        m_world->m_chapter.Write("charts/owner.scxml", OwnerChart(events));
        auto more = [&pools](const std::string& name) {
            const auto found = pools.find(name);
            return found == pools.end() ? std::string() : found->second;
        };
        m_world->WritePool("items", world::Asset("owner", world::Logic("owner.scxml")) + more("items"));
        m_world->WritePool("scenes", world::Asset("scenes_a") + world::Asset("scenes_b") + world::Asset("scenes_c"));
        for (const auto& pool : pools)
            if (pool.first != "items")
                m_world->WritePool(pool.first, pool.second);
        if (document.empty())
            m_world->Start();
        else
            m_world->Start(document);
        m_gui = std::make_unique<cl_GUISystem>();
        m_minigames = std::make_unique<cl_MinigameManager>();
        m_minigames->SetHost(&m_host);
        // As in the program, the window shows the location's camera from the start.
        m_host.shown = m_camera;
        m_heard = std::make_unique<cl_HeardEvents>(m_calls);
        m_world->m_log.Clear();
    }
    ~cl_MinigameWorld()
    {
        m_heard.reset();
        m_minigames.reset();
        m_gui.reset();
    }

    cl_AssetLogic* Owner() { return m_world->m_pools.FindAsset("owner")->GetLogic(); }
    /** Registers a recording minigame under the name. */
    cl_RecordingMinigame* Add(const std::string& name)
    {
        auto* minigame = new cl_RecordingMinigame(m_calls, name);
        m_minigames->RegisterMinigame(name, minigame);
        return minigame;
    }
    /** The manager's tick, as the clock gives it on "minigame". */
    void Tick(float seconds = 0.05f) { m_minigames->Update(seconds); }
    /** Everything recorded so far, joined by " | "; empties the list. */
    std::string Take()
    {
        std::string text;
        for (const std::string& call : m_calls)
            text += (text.empty() ? "" : " | ") + call;
        m_calls.clear();
        return text;
    }
    void ParseMinigames(const std::string& elements) { ParseSections(elements); }
    bool HasOgreScene(const std::string& name) const { return m_root->hasSceneManager(name); }

    static std::string OwnerChart(const std::vector<std::string>& events)
    {
        std::string chart = kOwnerChart;
        std::string more;
        for (const std::string& event : events)
            more += "    <transition event=\"" + event + "\"><script>sendcmd(\"heard\", \"Event\", \"" + event +
                    "\")</script></transition>\n";
        chart.insert(chart.find("  </state>"), more);
        return chart;
    }

    // Marks every event of a minigame; the names are those the tests send.
    static constexpr const char* kOwnerChart = R"(<?xml version="1.0"?>
<scxml initialstate="idle">
  <state id="idle">
    <transition event="_cheat"><script>sendcmd("heard", "Event", "_cheat")</script></transition>
    <transition event="won"><script>sendcmd("heard", "Event", "won")</script></transition>
    <transition event="done"><script>sendcmd("heard", "Event", "done")</script></transition>
    <transition event="cancel"><script>sendcmd("heard", "Event", "cancel")</script></transition>
    <transition event="exit"><script>sendcmd("heard", "Event", "exit")</script></transition>
    <transition event="a"><script>sendcmd("heard", "Event", "a")</script></transition>
    <transition event="b"><script>sendcmd("heard", "Event", "b")</script></transition>
    <transition event="c"><script>sendcmd("heard", "Event", "c")</script></transition>
    <transition event="j"><script>sendcmd("heard", "Event", "j")</script></transition>
  </state>
</scxml>
)";

    cl_RecordingMinigameHost m_host;
    std::unique_ptr<cl_GUISystem> m_gui;
    std::unique_ptr<cl_MinigameManager> m_minigames;
    Calls m_calls;
    std::unique_ptr<cl_HeardEvents> m_heard;
};
