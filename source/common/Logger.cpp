/*
 * Turns a log call's printf-style arguments into one finished line and hands it to the registered
 * logger. Write first cuts the compiler's signature down to a short name, WriteNamed takes the
 * name as given, and both meet in WriteLine; WriteBare adds no position and goes to the logger
 * directly. None of them tests the level mask, which the macros do beforehand. Without a
 * registered logger the text is dropped.
 */
#include "common/Logger.h"

#include "common/StringHelpers.h"

#include <cctype>
#include <vector>

void cl_Logger::WriteLine(int levelBits, const char* file, int line, const char* functionName,
                          const char* format, va_list args)
{
    // The message is formatted on its own and then enters the line as a %s argument, so a '%' in
    // the finished message is not read as a format again.
    const Ogre::String message = FormatStringV(format, args);
    const Ogre::String text =
        FormatString("%s -> %s(%i) <%s>", message.c_str(), file, line, functionName);
    if (cl_Logger* logger = GetSingletonPtr())
        logger->Log(text, levelBits);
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
    if (cl_Logger* logger = GetSingletonPtr())
        logger->Log(message, levelBits);
}

namespace
{
bool IsIdentifierChar(char c)
{
    // The cast keeps bytes above 127 from reaching isalnum as negative values, which would be
    // undefined behaviour.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/** The start of the keyword "operator" that names the function ending at end, or npos. */
size_t FindOperator(const Ogre::String& text, size_t end)
{
    // Searches backwards and passes over hits inside longer identifiers such as "my_operator". At
    // position 0 it stops, because at - 1 would wrap and restart the search from the end.
    for (size_t at = text.rfind("operator", end); at != Ogre::String::npos;
         at = at > 0 ? text.rfind("operator", at - 1) : Ogre::String::npos)
    {
        const size_t after = at + 8;
        const bool wordStart = at == 0 || !IsIdentifierChar(text[at - 1]);
        const bool wordEnd = after >= text.size() || !IsIdentifierChar(text[after]);
        if (wordStart && wordEnd && after <= end)
            return at;
    }
    return Ogre::String::npos;
}

/** "ns::cl_Foo<T, 2>::" -> "ns::cl_Foo::". */
Ogre::String WithoutTemplateArguments(const Ogre::String& text)
{
    Ogre::String result;
    int depth = 0;
    for (const char c : text)
    {
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0)
            result += c;
    }
    return result;
}
} // namespace

Ogre::String cl_Logger::ShortFunctionName(const char* prettyFunction)
{
    // "virtual bool ns::cl_Foo<T>::Bar(int) const [with T = int]" -> "cl_Foo::Bar".
    Ogre::String text(prettyFunction);
    // Cut before the search for the last ')', since a type listed here, as in "T = void(int)", can
    // hold parentheses of its own.
    const size_t with = text.find(" [with ");
    if (with != Ogre::String::npos)
        text.erase(with);
    // A lambda is named after the function that holds it.
    const size_t lambda = text.find("::<lambda");
    if (lambda != Ogre::String::npos)
        text.erase(lambda);

    // The name ends at the parameter list, the '(' that matches the last ')'.
    size_t end = text.size();
    const size_t close = text.rfind(')');
    if (close != Ogre::String::npos)
    {
        // Counting copes with nested parentheses: in "void cl_Foo::Bar(void (*)(int)) const" the
        // depth returns to 0 only at the '(' after "Bar".
        int depth = 0;
        for (size_t i = close + 1; i-- > 0;)
        {
            if (text[i] == ')')
                ++depth;
            else if (text[i] == '(' && --depth == 0)
            {
                end = i;
                break;
            }
        }
    }

    // An operator's own name may hold '<', '>', '(' and blanks: it is taken whole.
    const size_t op = FindOperator(text, end);
    const size_t qualifierEnd = op != Ogre::String::npos ? op : end;

    // The qualified name starts after the return type: the last blank, '*' or
    // '&' outside template brackets.
    size_t begin = 0;
    // Read backwards, '>' opens a bracket and '<' closes it, so the blank in "cl_Foo<T, 2>::Bar"
    // is skipped at depth 1. A constructor has no return type, and begin stays 0.
    int depth = 0;
    for (size_t i = qualifierEnd; i > 0; --i)
    {
        const char c = text[i - 1];
        if (c == '>')
            ++depth;
        else if (c == '<')
            --depth;
        else if (depth == 0 && (c == ' ' || c == '*' || c == '&'))
        {
            begin = i;
            break;
        }
    }

    const Ogre::String qualified =
        WithoutTemplateArguments(text.substr(begin, qualifierEnd - begin));
    std::vector<Ogre::String> parts;
    for (size_t from = 0; from <= qualified.size();)
    {
        size_t next = qualified.find("::", from);
        if (next == Ogre::String::npos)
            next = qualified.size();
        const Ogre::String part = qualified.substr(from, next - from);
        // An operator's qualifier ends in "::", which yields an empty last part.
        if (!part.empty() && part != "{anonymous}")
            parts.push_back(part);
        from = next + 2;
    }
    if (op != Ogre::String::npos)
        parts.push_back(text.substr(op, end - op));

    // Only the innermost class and the function: "ns::cl_Foo::Bar" -> "cl_Foo::Bar".
    Ogre::String name;
    // The size test keeps the unsigned subtraction from wrapping when there are fewer than two
    // parts.
    for (size_t i = parts.size() > 2 ? parts.size() - 2 : 0; i < parts.size(); ++i)
        name += (name.empty() ? "" : "::") + parts[i];
    return name;
}
