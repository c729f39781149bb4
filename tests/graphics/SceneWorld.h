#pragma once
/**
 * The scenes of a chapter without a window: the gameplay model of the asset
 * tests, a headless Ogre root with the game scene manager "sm_game" and its
 * camera, the game components, character, item and camera managers and the
 * scene manager with a recording HUD. Scene sections reach the manager as
 * the chapter loader hands them over; test characters stand in for bodies.
 */
#include "assets/LuaWorld.h"
#include "common/ArgList.h"
#include "common/Command.h"
#include "SceneManagers.h"
#include "common/ICommandReceiver.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/IGameComponentListener.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/Curtain.h"
#include "graphics/ISceneHud.h"
#include "graphics/ItemManager.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "support/HeadlessChapterHost.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>
#include <string>
#include <vector>

/** What the scene manager asks of the HUD, as a list of lines. */
class cl_RecordingHud : public ISceneHud
{
public:
    void SetInputBlocked(bool blocked) override { m_blocked = blocked; }
    bool IsInputBlocked() const override { return m_blocked; }
    void SetEdgeExit(bool atExit) override {}
    void UpdatePointer() override { calls.push_back(m_blocked ? "pointer blocked" : "pointer free"); }
    void HideAllSubtitles() override { calls.push_back("hide subtitles"); }
    void SetMouseOverText(const Ogre::String& text) override { calls.push_back("text " + text); }
    void ResetHud() override { calls.push_back("reset"); }

    std::vector<std::string> calls;

private:
    bool m_blocked = false;
};

/** A character without a body that records what it is asked; walks wait for the test. */
class cl_TestCharacter : public cl_Character
{
public:
    cl_TestCharacter(std::string id, std::vector<std::string>& calls) : m_id(std::move(id)), m_calls(calls) {}

    void MoveTo(Ogre::SceneNode* target, float distance, float angle, IActionInitiator* initiator) override
    {
        Note("MoveTo " + (target ? target->getName() : std::string("<none>")) + " " +
             std::to_string(static_cast<int>(angle)) + (initiator ? " waited for" : ""));
        m_initiator = initiator;
        if (initiator)
            initiator->OnActionStarted();
    }
    void FocusOn(cl_SceneObject* target, bool, float tolerance, float, IActionInitiator*) override
    {
        Note("FocusOn " + Name(target));
    }
    void FocusOnAtOnce(cl_Character* target, float) override { Note("FocusOnAtOnce " + Name(target)); }
    void ReleaseFocus() override { Note("ReleaseFocus"); }
    void ClearInitiator() override { m_initiator = nullptr; }
    void ActionDone(int code) override
    {
        Note("ActionDone " + std::to_string(code));
        if (IActionInitiator* initiator = m_initiator)
        {
            m_initiator = nullptr;
            initiator->OnDone(code);
        }
    }
    void PlaceInScene(const Ogre::String& previous, const Ogre::String& hint, bool walkIn) override
    {
        Note("PlaceInScene '" + previous + "' " + hint + (walkIn ? " walk in" : " stay"));
    }
    bool SetLocation(Ogre::SceneNode* node) override
    {
        Note("SetLocation " + (node ? node->getName() : "<none>"));
        return true;
    }
    bool SetLocation(const Ogre::String& location) override
    {
        Note("SetLocation '" + location + "'");
        return true;
    }
    void SetActive(bool active) override { Note(active ? "SetActive" : "SetInactive"); }
    void Reset() override { Note("Reset"); }
    Ogre::String GetVisualStateName() const override { return visualState; }
    void SetVisualState(const Ogre::String& name) override { Note("SetVisualState " + name); }

    /** Ends the walk the character was given, as an arrival does. */
    void Arrive() { ActionDone(IActionInitiator::DONE_FINISHED); }
    IActionInitiator* Initiator() const { return m_initiator; }
    const std::string& Id() const { return m_id; }

    std::string visualState = "default";

private:
    static std::string Name(const cl_SceneObject* character)
    {
        const auto* test = dynamic_cast<const cl_TestCharacter*>(character);
        return test ? test->Id() : "<none>";
    }
    void Note(const std::string& text) { m_calls.push_back(m_id + " " + text); }

    std::string m_id;
    std::vector<std::string>& m_calls;
    IActionInitiator* m_initiator = nullptr;
};

/** The receiver "probe": "Mark" logs "probe <text>" and records what the test asks at that moment. */
class cl_Probe : public ICommandReceiver
{
public:
    cl_Probe() { cl_ScriptSystem::GetSingletonPtr()->RegisterCmdReceiver("probe", this); }
    ~cl_Probe() { cl_ScriptSystem::GetSingletonPtr()->UnRegisterCmdReceiver("probe"); }
    bool ExecuteCmd(cl_Command& command) override
    {
        const cl_Argument* text = command.GetArguments().Get(0);
        const std::string mark = text ? text->GetText() : "";
        LOG_I("probe %s", mark.c_str());
        marks.push_back(mark + (onMark ? onMark() : ""));
        return true;
    }
    std::function<std::string()> onMark;
    std::vector<std::string> marks;
};

class cl_CharacterChanges : public IGameComponentListener
{
public:
    void OnHoveredItemChanged(cl_ItemAsset*) override {}
    void OnHeldItemChanged(cl_ItemAsset*) override { ++heldChanges; }
    void OnCurrentCharacterChanged(const Ogre::String& id) override { changes.push_back(id); }
    std::vector<std::string> changes;
    int heldChanges = 0;
};

/** The headless chapter host whose chapter unload takes the current scene down, as the game's does. */
class cl_SceneChapterHost : public cl_HeadlessChapterHost
{
public:
    explicit cl_SceneChapterHost(const std::string& data) : cl_HeadlessChapterHost(data, data + "scripts/") {}
    void UnloadCurrentScene() override
    {
        if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
            scenes->UnloadCurrentScene();
    }
};

class cl_SceneWorld : public cl_HeadlessChapterRuntime
{
public:
    /** The host, when given, must outlive the world. */
    explicit cl_SceneWorld(IChapterHost* host = nullptr)
    {
        StartOgre("scene-world.log", host);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        m_camera = m_ogre->createCamera("LocationCam");
        m_world = std::make_unique<cl_LuaWorld>();
        m_managers = std::make_unique<cl_SceneManagers>(m_ogre, m_camera);
        m_game = m_managers->m_game.get();
        m_characters = m_managers->m_characters.get();
        m_items = m_managers->m_items.get();
        m_items->SetSceneManager(m_ogre);
        m_characters->SetSceneManager(m_ogre);
        m_shots = m_managers->m_shots.get();
        m_scenes = m_managers->m_scenes.get();
        m_game->GetListeners().push_back(&m_changes);
        m_scenes->SetHud(&m_hud);
        m_probe = std::make_unique<cl_Probe>();
    }

    ~cl_SceneWorld()
    {
        m_probe.reset();
        m_managers.reset();
        m_world.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    /** Hands the sections (elements of a "vreldata" root) to their parsers, as a chapter file does. */
    void ParseSections(const std::string& sections) { m_loader->ParseVrd("CHAPTERDATA", "<vreldata>" + sections + "</vreldata>", "test.vrd"); }

    cl_TestCharacter& AddCharacter(const std::string& id)
    {
        m_testCharacters.push_back(std::make_unique<cl_TestCharacter>(id, m_characterCalls));
        m_characters->AddCharacter(id, m_testCharacters.back().get());
        return *m_testCharacters.back();
    }

    /**
     * What the render set-up's materials give the import, without their programs: the
     * casters and receivers of both shadow techniques, the new receiver with the texture
     * slot the import fills (unit 1 of pass 1).
     */
    static void AddShadowMaterialStandIns(const Ogre::String& group)
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        Ogre::MaterialPtr receiver = materials.create("Vrel/DepthShadowMapEx/Receiver", group);
        Ogre::Pass* lighting = receiver->getTechnique(0)->createPass();
        lighting->createTextureUnitState("shadow");
        lighting->createTextureUnitState("placeholder.png");
        for (const char* name : {"Vrel/DepthShadowMapEx/Caster", "Vrel/DepthShadowmap/Caster", "Vrel/DepthShadowmap/Receiver"})
            materials.create(name, group);
    }

    /** Updates the game clock until the curtain is idle (at most 10 seconds of frames). */
    void SettleCurtain()
    {
        for (int frame = 0; frame < 600 && m_scenes->GetCurtain()->IsFading(); ++frame)
            m_world->Tick(1.0f / 60.0f);
        // The listeners are told one update after the fade has run out.
        m_world->Tick(1.0f / 60.0f);
    }

    Ogre::SceneManager* m_ogre = nullptr;
    Ogre::Camera* m_camera = nullptr;
    std::unique_ptr<cl_LuaWorld> m_world;
    std::unique_ptr<cl_SceneManagers> m_managers;
    cl_GameComponents* m_game = nullptr;
    cl_CharacterManager* m_characters = nullptr;
    cl_ItemManager* m_items = nullptr;
    cl_Camera* m_shots = nullptr;
    cl_SceneManager* m_scenes = nullptr;
    std::unique_ptr<cl_Probe> m_probe;
    cl_RecordingHud m_hud;
    cl_CharacterChanges m_changes;
    std::vector<std::string> m_characterCalls;
    std::vector<std::unique_ptr<cl_TestCharacter>> m_testCharacters;
};
