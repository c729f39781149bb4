#pragma once
/**
 * The effects of the loaded scene (particle systems, light shafts,
 * reflections, refractions, compositors, ambient sounds), by id. The scene
 * loader hands it a scene's "effects" section at load and at unload; the
 * scene manager tells it when a scene is being left; scripts switch and tune
 * effects through the receiver "effectmanager" and visual states through the
 * map. It ticks the effects on "fx". The application creates it last.
 */
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>

class cl_BaseEffect;
class cl_SceneLoader;
class cl_Command;

class cl_EffectManager : public ICommandReceiver, public IGameTimeListener, public ISingleton<cl_EffectManager>
{
public:
    /** Whether the scene's quality rules let the effect of that id be made (empty: all). */
    using QualityFilter = std::function<bool(const Ogre::String& id)>;

    /** Registers "effectmanager" and the "fx" tick (order 0). */
    cl_EffectManager();
    /** Deletes the effects still stored without unloading them. */
    ~cl_EffectManager() override;

    /** Creates the "effect" children in document order (a null element does nothing). */
    void LoadEffects(Ogre::SceneManager* sceneManager, pugi::xml_node effects, const QualityFilter& allowed = {});
    /** As above, with the quality level and constraints of the scene loader's current scene. */
    void LoadEffects(Ogre::SceneManager* sceneManager, const cl_SceneLoader& loader, pugi::xml_node effects);
    /** Unloads and deletes the effects whose ids the element's children name. */
    void UnloadEffects(pugi::xml_node effects);
    /** The scene is being left: every effect's OnSceneLeave, in id order. */
    void LeaveScene(float seconds);
    /** Every effect's Update, in id order. */
    void Update(float seconds) override;
    bool ExecuteCmd(cl_Command& command) override;

    /** Stores an effect made elsewhere; an effect stored under its id is unloaded and deleted first. */
    void AddEffect(std::unique_ptr<cl_BaseEffect> effect);
    /** The effect of that id, or null; for the effect state activator. */
    cl_BaseEffect* GetEffect(const Ogre::String& id) const;
    const std::map<Ogre::String, std::unique_ptr<cl_BaseEffect>>& GetEffects() const { return m_effects; }

    /** A new effect of the kind ("particle", "lightshaft", ...), or null for another name. */
    static std::unique_ptr<cl_BaseEffect> CreateEffect(const Ogre::String& kind, const Ogre::String& id);

private:
    using CommandHandler = void (cl_EffectManager::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
        int minArguments;
    };
    static const st_CommandEntry ms_commands[];

    void CreateFromXml(Ogre::SceneManager* sceneManager, pugi::xml_node element);
    void RemoveEarlier(const Ogre::String& id);
    void CmdSetActive(cl_Command& command);
    void CmdSetParameter(cl_Command& command);

    std::map<Ogre::String, std::unique_ptr<cl_BaseEffect>> m_effects;
};
