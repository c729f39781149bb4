#include "common/Logger.h"

#include "common/StringHelpers.h"

#include <cstring>

void cl_Logger::WriteLine(int levelBits, const char* file, int line, const char* functionName,
                          const char* format, va_list args)
{
    const Ogre::String message = FormatStringV(format, args);
    const Ogre::String text =
        FormatString("%s -> %s(%i) <%s>", message.c_str(), file, line, functionName);
    if (ms_singleton)
        ms_singleton->Log(text, levelBits);
}

void cl_Logger::Write(int levelBits, const char* file, int line, const char* prettyFunction,
                      const char* format, ...)
{
    const Ogre::String function = ShortFunctionName(prettyFunction);
    va_list args;
    va_start(args, format);
    WriteLine(levelBits, file, line, function.c_str(), format, args);
    va_end(args);
}

void cl_Logger::WriteNamed(int levelBits, const char* file, int line, const char* functionName,
                           const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(levelBits, file, line, functionName, format, args);
    va_end(args);
}

void cl_Logger::WriteBare(int levelBits, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const Ogre::String message = FormatStringV(format, args);
    va_end(args);
    if (ms_singleton)
        ms_singleton->Log(message, levelBits);
}

Ogre::String cl_Logger::ShortFunctionName(const char* prettyFunction)
{
    // "virtual bool cl_Foo::Bar(int) const" -> "cl_Foo::Bar". The name ends at
    // the first '(' outside template brackets and starts after the last blank
    // before it that is outside template brackets.
    const size_t length = std::strlen(prettyFunction);
    int depth = 0;
    size_t end = length;
    for (size_t i = 0; i < length; ++i)
    {
        const char c = prettyFunction[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '(' && depth == 0 && i > 0)
        {
            end = i;
            break;
        }
    }
    size_t begin = 0;
    depth = 0;
    for (size_t i = end; i > 0; --i)
    {
        const char c = prettyFunction[i - 1];
        if (c == '>')
            ++depth;
        else if (c == '<')
            --depth;
        else if ((c == ' ' || c == '*' || c == '&') && depth == 0)
        {
            begin = i;
            break;
        }
    }
    Ogre::String name(prettyFunction + begin, end - begin);
    // Keep only the last class and the method: "ns::cl_Foo::Bar" -> "cl_Foo::Bar".
    const size_t last = name.rfind("::");
    if (last != Ogre::String::npos && last > 0)
    {
        const size_t previous = name.rfind("::", last - 1);
        if (previous != Ogre::String::npos)
            name.erase(0, previous + 2);
    }
    // Drop template arguments of the class: "ISingleton<cl_X>::Get" -> "ISingleton::Get".
    const size_t open = name.find('<');
    if (open != Ogre::String::npos && open < name.rfind("::"))
    {
        const size_t close = name.find(">::", open);
        if (close != Ogre::String::npos)
            name.erase(open, close + 1 - open);
    }
    return name;
}
