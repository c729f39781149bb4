#include "common/LuaCommandReceiver.h"

#include "common/Command.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"

cl_LuaCommandReceiver::cl_LuaCommandReceiver(const Ogre::String& name) : m_name(name)
{
    if (cl_ScriptSystem* system = cl_ScriptSystem::GetSingletonPtr())
        system->RegisterCmdReceiver(m_name, this);
}

cl_LuaCommandReceiver::~cl_LuaCommandReceiver()
{
    // A receiver whose name was taken before it came must not remove the other one.
    cl_ScriptSystem* system = cl_ScriptSystem::GetSingletonPtr();
    if (system && system->FindReceiver(m_name) == this)
        system->UnRegisterCmdReceiver(m_name);
}

bool cl_LuaCommandReceiver::ExecuteCmd(cl_Command& command)
{
    LOG_I("Receiver '%s' received the command '%s'.", m_name.c_str(), command.GetNameText());
    return true;
}
