/*
 * Builds argument values from text, a number or a flag, and puts them behind a command name in the
 * order given, so a test can write a whole command as one expression.
 */
#pragma once
/**
 * Command and parameter arguments for the effect tests, made the way a
 * script's values arrive.
 */
#include "common/Argument.h"
#include "common/Command.h"

#include <initializer_list>
#include <string>

inline cl_Argument Arg(const std::string& text)
{
    cl_Argument argument;
    argument.SetString(text);
    return argument;
}

/* Without this overload a string literal would pick the bool one, since pointer to bool is a
   built-in conversion and ranks before the conversion to std::string. */
inline cl_Argument Arg(const char* text)
{
    return Arg(std::string(text));
}

inline cl_Argument Arg(double value)
{
    cl_Argument argument;
    argument.SetDouble(value);
    return argument;
}

inline cl_Argument Arg(bool value)
{
    cl_Argument argument;
    argument.SetBool(value);
    return argument;
}

inline cl_Command Command(const std::string& name, std::initializer_list<cl_Argument> arguments)
{
    cl_Command command(name);
    for (const cl_Argument& argument : arguments)
        command.GetArguments().Append(argument);
    return command;
}
