#pragma once
/**
 * Finds a command receiver by its exact name and runs a command on it at
 * once. The script system is the program's one distributor.
 */
#include <OgrePrerequisites.h>

#include <map>

class cl_Command;
class ICommandReceiver;

class cl_CommandDistributor
{
public:
    cl_CommandDistributor() = default;
    virtual ~cl_CommandDistributor() = default;

    bool RegisterCmdReceiver(const Ogre::String& name, ICommandReceiver* receiver);
    bool UnRegisterCmdReceiver(const Ogre::String& name);
    bool SendCmd(const Ogre::String& receiverName, cl_Command& command);
    ICommandReceiver* FindReceiver(const Ogre::String& name) const;

protected:
    void ClearReceivers() { m_receivers.clear(); }

private:
    std::map<Ogre::String, ICommandReceiver*> m_receivers;
};
