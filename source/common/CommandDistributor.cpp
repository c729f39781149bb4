/*
 * Keeps a map from names to receivers and runs commands on them synchronously. The map stores
 * plain pointers and never deletes a receiver, so one must be unregistered before it is destroyed.
 * Successful changes move the generation on, which tells holders of a pointer from FindReceiver to
 * look it up again.
 */
#include "common/CommandDistributor.h"

#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/Logger.h"

bool cl_CommandDistributor::RegisterCmdReceiver(const Ogre::String& name,
                                                ICommandReceiver* receiver)
{
    // A null entry would be called by the next send to the name.
    if (!receiver)
    {
        LOG_W("A CmdReceiver without an object cannot be registered as %s!", name.c_str());
        return false;
    }
    // emplace leaves an existing entry alone: the first receiver keeps the name and the generation
    // stays the same.
    if (!m_receivers.emplace(name, receiver).second)
    {
        LOG_W("A CmdReceiver with the name %s is allready registered!", name.c_str());
        return false;
    }
    ReceiversChanged();
    return true;
}

bool cl_CommandDistributor::UnRegisterCmdReceiver(const Ogre::String& name)
{
    if (m_receivers.erase(name) == 0)
    {
        LOG_W("A CmdReceiver with the name %s does not exist!", name.c_str());
        return false;
    }
    ReceiversChanged();
    return true;
}

bool cl_CommandDistributor::SendCmd(std::string_view receiverName, cl_Command& command)
{
    const auto it = m_receivers.find(receiverName);
    if (it == m_receivers.end())
    {
        // A view need not end with a NUL, so its length is passed along.
        LOG_W("A Command-Receiver with the name '%.*s' does not exist!",
              static_cast<int>(receiverName.size()), receiverName.data());
        return false;
    }
    return Execute(*it->second, command);
}

ICommandReceiver* cl_CommandDistributor::FindReceiver(std::string_view name) const
{
    const auto it = m_receivers.find(name);
    return it == m_receivers.end() ? nullptr : it->second;
}
