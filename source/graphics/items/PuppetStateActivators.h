#pragma once
/**
 * Visual-state elements that work on the holder's puppet (slaves, submeshes,
 * controls), run scripts, or set a character's emotion. The holder's
 * description reader makes them; each runs its entries in order and stops at
 * the first one it cannot resolve.
 */
#include "graphics/items/IVisualStateElement.h"

#include <OgrePrerequisites.h>

#include <vector>

struct st_NamedSwitch
{
    Ogre::String name;
    bool on = false;
};

/** Entries of "name" and a flag attribute that is on only when exactly "true". */
class cl_NamedSwitchActivator : public IVisualStateElement
{
public:
    explicit cl_NamedSwitchActivator(const char* flag) : m_flag(flag) {}
    bool ReadEntry(pugi::xml_node entry) override;
    const std::vector<st_NamedSwitch>& GetEntries() const { return m_entries; }

protected:
    std::vector<st_NamedSwitch> m_entries;

private:
    const char* m_flag;
};

class cl_SlaveStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_SlaveStateActivator() : cl_NamedSwitchActivator("visible") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

class cl_MeshStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_MeshStateActivator() : cl_NamedSwitchActivator("visible") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

class cl_CtrlStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_CtrlStateActivator() : cl_NamedSwitchActivator("enabled") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

class cl_ScriptStateActivator : public IVisualStateElement
{
public:
    bool ReadEntry(pugi::xml_node entry) override;
    void Activate(cl_VisualStateHolder* holder) override;

private:
    std::vector<Ogre::String> m_scripts;
};

/**
 * A character's emotions of one visual state ("emo" children: "name",
 * "strength", "fade"), shown on its face control until changed, in document
 * order. A holder without a face control logs each missing one.
 */
class cl_EmoStateActivator : public IVisualStateElement
{
public:
    bool ReadEntry(pugi::xml_node entry) override;
    void Activate(cl_VisualStateHolder* holder) override;

private:
    struct st_Emotion
    {
        Ogre::String name;
        float strength = 0.0f;
        float fade = 0.0f;
    };
    std::vector<st_Emotion> m_entries;
};
