#pragma once
/**
 * Owns every controller by name. The scene loader hands it a scene's
 * "controller" element when the scene loads (light, scene-object tag and
 * script controllers) and again when it unloads; the GUI and the minigames
 * add controllers of their own.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_Controller;
class ISceneObjectTagPlacer;
namespace pugi
{
class xml_node;
}

class cl_ControllerManager : public ISingleton<cl_ControllerManager>
{
public:
    cl_ControllerManager() = default;
    /** Deletes every controller. */
    ~cl_ControllerManager() override;

    /** Creates the controllers of a "controller" element: lights, then tags, then scripts. */
    void LoadControllers(Ogre::SceneManager* sceneManager, const pugi::xml_node& element);
    /** Deletes the controllers named by the element's children, whatever their element names. */
    void RemoveControllers(const pugi::xml_node& element);

    /**
     * Takes ownership of the controller under the name. A null controller is
     * refused; a controller refused because the name is taken is deleted, so
     * that it never runs unowned. True when stored.
     */
    bool AddController(const Ogre::String& name, cl_Controller* controller);
    /** Forgets every entry holding the controller; does not delete it. */
    void RemoveController(cl_Controller* controller);
    cl_Controller* GetController(const Ogre::String& name) const;
    size_t GetCount() const { return m_controllers.size(); }

    /** How tag controllers reach scene objects; set by the scene subsystem, null when none. */
    void SetTagPointPlacer(ISceneObjectTagPlacer* placer) { m_tagPointPlacer = placer; }
    ISceneObjectTagPlacer* GetTagPointPlacer() const { return m_tagPointPlacer; }

private:
    void LoadLight(Ogre::SceneManager* sceneManager, const pugi::xml_node& element);
    void LoadSceneObjectTag(Ogre::SceneManager* sceneManager, const pugi::xml_node& element);
    void LoadScript(const pugi::xml_node& element);
    void EraseEntries(cl_Controller* controller);

    std::map<Ogre::String, cl_Controller*> m_controllers;
    ISceneObjectTagPlacer* m_tagPointPlacer = nullptr;
};
