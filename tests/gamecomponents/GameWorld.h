#pragma once
/**
 * The game components over the sequence test world: their own inventory,
 * party, quest log, sequence player and dialogues, a host whose scene and
 * HUD state the tests set, and recording characters that the components
 * find by id. The stage's controlled character is the components' one.
 * Chart scripts note what they see (see cl_LuaWorld).
 */
#include "assets/sequences/SequenceWorld.h"

#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/ICharacterDirectory.h"
#include "gamecomponents/IGameComponentsHost.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/Party.h"
#include "gamecomponents/QuestSystem.h"
#include "gamecomponents/SequencePlayer.h"

#include <string>
#include <vector>

/** Lines that listeners note, joined by " | " and taken as one text. */
struct st_Notes
{
    void Add(const std::string& line) { text += (text.empty() ? "" : " | ") + line; }
    std::string Take()
    {
        std::string taken;
        taken.swap(text);
        return taken;
    }
    std::string text;
};

/** Scene, HUD, minigame and application state as the tests set it; every call is recorded. */
class cl_TestGameHost : public IGameComponentsHost
{
public:
    bool IsSceneChangePending() override { return m_sceneChangePending; }
    bool WaitsForExitWalk() override { return m_exitWalk; }
    bool IsAvatarSwitchPending() override { return m_avatarSwitchPending; }
    bool IsInteractionBlocked() override { return m_blocked; }
    void RequestTargetScene() override { m_calls.push_back("RequestTargetScene"); }
    void FinishAvatarSwitch() override { m_calls.push_back("FinishAvatarSwitch"); }
    void SwitchAvatar(const Ogre::String& id) override { m_calls.push_back("SwitchAvatar " + id); }
    bool HasCurrentScene() override { return m_hasScene; }
    Ogre::String GetCurrentSceneName() override { return m_hasScene ? "hall" : ""; }
    cl_SceneAsset* GetCurrentSceneAsset() override { return m_sceneAsset; }
    void SetActiveNavmesh(const Ogre::String& name) override { m_calls.push_back("SetActiveNavmesh " + name); }
    void SetSurfaceInBox(int surface, const Ogre::Vector3& c, const Ogre::Vector3& h) override
    {
        m_calls.push_back("SetSurfaceInBox " + std::to_string(surface) + " " + std::to_string(int(c.x)) + " " +
                          std::to_string(int(h.z)));
    }
    void ClearCurtain() override { m_calls.push_back("ClearCurtain"); }
    void SetMouseOverText(const Ogre::String& text) override { m_hoverText = text; }
    int GetHighlightedDialogLine() override { return m_line; }
    bool IsPointerOverDialogPanel() override { return m_overPanel; }
    void StartMinigame(const Ogre::String& name, cl_AssetLogic* owner) override
    {
        m_calls.push_back("StartMinigame " + name + (owner ? " owned" : ""));
        m_minigame = true;
    }
    void StopMinigame() override
    {
        m_calls.push_back("StopMinigame");
        m_minigame = false;
    }
    bool IsMinigameActive() override { return m_minigame; }
    void RequestQuit() override { m_calls.push_back("RequestQuit"); }
    void EnterMainMenu() override { m_calls.push_back("EnterMainMenu"); }

    /** The calls so far, joined by " | "; empties the list. */
    std::string Take()
    {
        std::string text;
        for (const std::string& call : m_calls)
            text += (text.empty() ? "" : " | ") + call;
        m_calls.clear();
        return text;
    }

    bool m_sceneChangePending = false;
    bool m_exitWalk = false;
    bool m_avatarSwitchPending = false;
    bool m_blocked = false;
    bool m_hasScene = false;
    bool m_minigame = false;
    bool m_overPanel = false;
    int m_line = -1;
    cl_SceneAsset* m_sceneAsset = nullptr;
    Ogre::String m_hoverText;
    std::vector<std::string> m_calls;
};

/** The stage's characters, found by id; none of them is a scene character. */
class cl_TestDirectory : public ICharacterDirectory
{
public:
    explicit cl_TestDirectory(cl_TestStage& stage) : m_stage(stage) {}
    cl_Character* FindCharacter(const Ogre::String&) override { return nullptr; }
    IStageCharacter* FindStageCharacter(const Ogre::String& id) override { return m_stage.GetCharacter(id); }

private:
    cl_TestStage& m_stage;
};

/** The test stage whose controlled character is the game components' one. */
class cl_GameStage : public cl_TestStage
{
public:
    IStageCharacter* GetCurrentCharacter() override
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        return game ? game->GetCurrentStageCharacter() : nullptr;
    }
};

class cl_GameWorld : public cl_LuaWorld
{
public:
    cl_GameWorld() : m_directory(m_stage)
    {
        m_chapter.Write("charts/seqcaller.scxml", kCallerChart);
        m_game.SetHost(&m_host);
        m_game.SetCharacterDirectory(&m_directory);
        anna = &m_stage.AddCharacter("characters.anna", false);
        ben = &m_stage.AddCharacter("characters.ben", false);
    }
    ~cl_GameWorld()
    {
        m_pools.GetSequencePool().SetStage(nullptr);
        m_game.SetCharacterDirectory(nullptr);
    }

    /** Loads the pools, installs the document, hands Anna the control. */
    void Begin(const std::string& document = world::kDocument)
    {
        Start(document);
        m_pools.GetSequencePool().SetStage(&m_stage);
        m_game.SetCurrentCharacter("characters.anna");
        m_log.Clear();
        m_host.Take(); // the state's installation stopped the minigame that does not run
    }
    cl_SequencePlayer& Player() { return *m_game.GetSequencePlayer(); }
    cl_DialogSystem& Dialog() { return *m_game.GetDialogSystem(); }
    cl_Inventory& Inventory() { return *m_game.GetInventory(); }
    cl_Asset* Find(const std::string& id) { return m_pools.FindAsset(id); }
    /** Frames of the "sequences" and "gamecomponents" channels. */
    void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            Tick(dt);
    }
    /** Ticks until the condition holds, at most a generous number of frames. */
    template <typename Condition>
    bool TickUntil(Condition condition, int frames = 500)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (condition())
                return true;
            Tick(0.1f);
        }
        return condition();
    }

    cl_GameStage m_stage;
    cl_TestDirectory m_directory;
    cl_TestGameHost m_host;
    cl_GameComponents m_game;
    cl_RecordingCharacter* anna = nullptr;
    cl_RecordingCharacter* ben = nullptr;
};
