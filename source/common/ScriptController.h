#pragma once
/**
 * Runs a Lua text once every frame of the "default" channel, also while that
 * channel's time stands still. Scenes declare them for small ambient scripts.
 */
#include "common/Controller.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>

class cl_ScriptController : public cl_Controller, public IGameTimeListener
{
public:
    /** Registers with the game clock on "default" with order 0. */
    explicit cl_ScriptController(const Ogre::String& script);
    ~cl_ScriptController() override;

    void Update(float dt) override;

    const Ogre::String& GetScript() const { return m_script; }

private:
    Ogre::String m_script;
};
