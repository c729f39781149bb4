#pragma once
/**
 * Finds a command receiver by its exact name and runs a command on it at
 * once. The script system is the program's one distributor.
 */
#include <OgrePrerequisites.h>

#include <functional>
#include <map>
#include <string_view>

class cl_Command;
class ICommandReceiver;

class cl_CommandDistributor
{
public:
    cl_CommandDistributor() = default;
    virtual ~cl_CommandDistributor() = default;
    cl_CommandDistributor(const cl_CommandDistributor&) = delete;
    cl_CommandDistributor& operator=(const cl_CommandDistributor&) = delete;

    bool RegisterCmdReceiver(const Ogre::String& name, ICommandReceiver* receiver);
    bool UnRegisterCmdReceiver(const Ogre::String& name);
    /** The name is looked up as it stands, without building a string from it. */
    bool SendCmd(std::string_view receiverName, cl_Command& command);
    ICommandReceiver* FindReceiver(std::string_view name) const;
    /** True while a command sent through SendCmd runs (its receiver may be deep in a script). */
    bool IsExecuting() const { return m_depth > 0; }

protected:
    void ClearReceivers()
    {
        m_receivers.clear();
        m_lastFound = m_receivers.end();
    }

private:
    bool Execute(ICommandReceiver& receiver, cl_Command& command);

    using ReceiverMap = std::map<Ogre::String, ICommandReceiver*, std::less<>>;
    ReceiverMap m_receivers;
    // Scripts send to the same receiver many times in a row: the last one
    // found is tried first. Any change of the map forgets it.
    ReceiverMap::const_iterator m_lastFound = m_receivers.end();
    int m_depth = 0;
};
