#pragma once
/**
 * Reads of a command's arguments for the receivers of every subsystem
 * ("game", "inventory", "camera", ...). The typed reads (`String`, `Number`)
 * give false or null, with a warning naming the command and the argument,
 * when the argument is missing or of another type. The loose reads
 * (`StringArg`, `DoubleArg`, `IntArg`) convert through the argument's own
 * getter, which warns on a type it cannot convert, and give "" or 0 for a
 * missing argument: for receivers whose commands check their arguments
 * themselves.
 */
#include "common/Argument.h"
#include "common/Command.h"
#include "common/Logger.h"

namespace commandargs
{
/** Argument index (from 0) as a string. */
inline bool String(const cl_Command& command, int index, Ogre::String& out, const char* where)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    if (!argument || argument->GetType() != cl_Argument::TYPE_STRING)
    {
        VREL_LOG_AT(LOG_WARNING, where, "Command '%s': argument %i must be a string.", command.GetNameText(),
                    index + 1);
        return false;
    }
    out = argument->GetText();
    return true;
}

/** A number; a Lua number arrives as an int or a double. */
inline const cl_Argument* Number(const cl_Command& command, int index, const char* where)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    if (!argument || (argument->GetType() != cl_Argument::TYPE_INT && argument->GetType() != cl_Argument::TYPE_DOUBLE))
    {
        VREL_LOG_AT(LOG_WARNING, where, "Command '%s': argument %i must be a number.", command.GetNameText(),
                    index + 1);
        return nullptr;
    }
    return argument;
}

/** The number of arguments the command carries. */
inline int ArgCount(const cl_Command& command)
{
    return command.GetArguments().GetCount();
}

inline bool IsStringArg(const cl_Command& command, int index)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    return argument && argument->GetType() == cl_Argument::TYPE_STRING;
}

inline Ogre::String StringArg(const cl_Command& command, int index)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    return argument ? argument->GetString() : Ogre::String();
}

inline double DoubleArg(const cl_Command& command, int index)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    return argument ? argument->GetDouble() : 0.0;
}

inline int IntArg(const cl_Command& command, int index)
{
    const cl_Argument* argument = command.GetArguments().Get(index);
    return argument ? argument->GetInt() : 0;
}
} // namespace commandargs
