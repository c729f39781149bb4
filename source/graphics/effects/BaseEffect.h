#pragma once
/**
 * The common base of a scene's effects (particle systems, light shafts,
 * reflections, refractions, compositors, ambient sounds): an id, the kind it
 * was made for, an active flag and named parameters bound to value sources.
 * The effect manager creates the kinds by name, ticks them on "fx" and
 * removes them with their scene; scripts and visual states switch them.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>

class cl_Argument;
class cl_FloatSource;

class cl_BaseEffect
{
public:
    cl_BaseEffect(Ogre::String kind, Ogre::String id);
    virtual ~cl_BaseEffect() = default;
    cl_BaseEffect(const cl_BaseEffect&) = delete;
    cl_BaseEffect& operator=(const cl_BaseEffect&) = delete;

    // The kinds override these in this order; the sound kind relies on it.
    /** Only "active": active when the value is not 0. */
    virtual void SetParameter(const Ogre::String& name, float value);
    /** Only "active": the argument's bool. */
    virtual void SetParameter(const Ogre::String& name, const cl_Argument& value);
    virtual void Update(float seconds) {}
    /** The scene is being left; the effect may fade over the seconds. */
    virtual void OnSceneLeave(float seconds) {}
    /** Reads the "floatsource" bindings (text: the source's name, "target": the parameter). */
    virtual void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager);
    /** Releases the Ogre resources. */
    virtual void Unload() = 0;
    /** Looks the source up in the value-source manager; a missing one is stored as an empty binding. */
    virtual void BindFloatSource(const Ogre::String& parameter, const Ogre::String& sourceName);
    virtual void SetFloatSource(const Ogre::String& parameter, cl_FloatSource* source);
    /** The kind's reaction to a change of the active flag. */
    virtual void OnActiveChanged(bool on) = 0;

    /** The one way the flag changes: an equal value does nothing, another is stored and announced. */
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    const Ogre::String& GetId() const { return m_id; }
    const Ogre::String& GetKind() const { return m_kind; }
    const std::map<Ogre::String, cl_FloatSource*>& GetBindings() const { return m_bindings; }

private:
    bool m_active = true;
    Ogre::String m_id;
    Ogre::String m_kind;
    std::map<Ogre::String, cl_FloatSource*> m_bindings; // not owned
};
