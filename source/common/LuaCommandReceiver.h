#pragma once
/**
 * A command receiver that only logs what it receives. Render set-up
 * registers one as "root", so scripts that address the engine root find a
 * receiver and leave a trace of what they sent.
 */
#include "common/ICommandReceiver.h"

#include <OgrePrerequisites.h>

class cl_LuaCommandReceiver : public ICommandReceiver
{
public:
    /** Registers under the name with the script system. */
    explicit cl_LuaCommandReceiver(const Ogre::String& name);
    bool ExecuteCmd(cl_Command& command) override;
    /** Unregisters the name. */
    virtual ~cl_LuaCommandReceiver();

    cl_LuaCommandReceiver(const cl_LuaCommandReceiver&) = delete;
    cl_LuaCommandReceiver& operator=(const cl_LuaCommandReceiver&) = delete;

private:
    Ogre::String m_name;
};
