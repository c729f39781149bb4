/*
 * Formats, splits, replaces and escapes text in functions that share no changing state.
 * FormatString gathers its arguments and leaves the work to FormatStringV.
 */
#include "common/StringHelpers.h"

#include <cstdio>

namespace
{
constexpr size_t kFormatBufferSize = 1024;

struct st_XmlEntity
{
    char character;
    const char* entity;
};

constexpr st_XmlEntity kXmlEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"},
};
} // namespace

String FormatStringV(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const int written = vsnprintf(buffer, sizeof(buffer), format, args);
    // A negative count means the formatting failed, and the buffer's content can't be relied on.
    if (written < 0)
        return String();
    return String(buffer);
}

String FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    String result = FormatStringV(format, args);
    va_end(args);
    return result;
}

// Splitting "a=b=c" at "=" sets before to "a" and after to "b=c", and returns "a".
String SplitString(const String& text, const String& separator, String& before, String& after)
{
    // find would report an empty separator at position 0, so it is treated as not found.
    const size_t at = separator.empty() ? String::npos : text.find(separator);
    if (at == String::npos)
    {
        before.clear();
        after = text;
    }
    else
    {
        before = text.substr(0, at);
        after = text.substr(at + separator.size());
    }
    return before;
}

int ReplaceAll(String& text, const String& what, const String& with)
{
    // Empty text is found at every position, so the loop below would have nothing to use up.
    if (what.empty())
        return 0;
    int count = 0;
    // Starting over also catches matches that a replacement creates: removing "ab" from "aabb"
    // leaves "ab", which is removed too, so the count is 2.
    for (size_t at = text.find(what); at != String::npos; at = text.find(what))
    {
        text.replace(at, what.size(), with);
        ++count;
        // A replacement that contains what would never end; callers never pass one.
        if (with.find(what) != String::npos)
            break;
    }
    return count;
}

String EscapeXml(const String& text)
{
    String result;
    result.reserve(text.size());
    // The result is never scanned again, so the ampersand of an inserted entity isn't escaped a
    // second time.
    for (const char c : text)
    {
        const char* entity = nullptr;
        for (const st_XmlEntity& e : kXmlEntities)
        {
            if (e.character == c)
            {
                entity = e.entity;
                break;
            }
        }
        if (entity)
            result += entity;
        else
            result += c;
    }
    return result;
}
