#pragma once
class cl_Command;

/** An object that executes commands by name; registered by name with the distributor. */
class ICommandReceiver
{
public:
    virtual bool ExecuteCmd(cl_Command& command) = 0;

protected:
    ~ICommandReceiver() = default;
};
