#pragma once
/**
 * Finds a command receiver by its exact name and runs a command on it at
 * once. The script system is the program's one distributor.
 */
#include "common/ICommandReceiver.h"

#include <OgrePrerequisites.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

class cl_Command;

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
    /** Runs the command on a receiver that FindReceiver gave while the generation was the same. */
    bool SendCmd(ICommandReceiver& receiver, cl_Command& command) { return Execute(receiver, command); }
    /**
     * Changes with every registration and removal, and differs between any
     * two distributors: a receiver found by name may be kept and used again
     * for as long as the generation stays the same.
     */
    std::uint64_t GetReceiverGeneration() const { return m_generation; }
    /** True while a command sent through SendCmd runs (its receiver may be deep in a script). */
    bool IsExecuting() const { return m_depth > 0; }

protected:
    void ClearReceivers()
    {
        m_receivers.clear();
        ReceiversChanged();
    }

private:
    bool Execute(ICommandReceiver& receiver, cl_Command& command)
    {
        ++m_depth;
        const bool result = receiver.ExecuteCmd(command);
        --m_depth;
        return result;
    }
    void ReceiversChanged()
    {
        m_generation = ++ms_lastGeneration;
    }

    using ReceiverMap = std::map<Ogre::String, ICommandReceiver*, std::less<>>;
    ReceiverMap m_receivers;
    int m_depth = 0;
    // One counter for all distributors, so that no two ever share a generation.
    static inline std::uint64_t ms_lastGeneration = 0;
    std::uint64_t m_generation = ++ms_lastGeneration;
};
