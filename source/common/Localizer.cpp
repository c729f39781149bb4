#include "common/Localizer.h"

#include "common/GameTime.h"
#include "common/StringHelpers.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"


#include <algorithm>
#include <iterator>

namespace
{
struct st_FormatToken
{
    std::string_view token;
    Ogre::String value;
};

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

/** Calls onLine with every line of the text, trimmed of surrounding white space. */
template <typename F>
void ForEachTrimmedLine(std::string_view text, F onLine)
{
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        onLine(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
}

/**
 * The length in bytes of the letter at the position, 0 when it is none. Letters
 * are the ASCII ones and the accented Latin ones (U+00C0 to U+024F without the
 * multiplication and division signs), so that "Mär" stays one word. Any
 * other character, such as a no-break space, a dash or the CJK signs between
 * the tokens of a Japanese date, parts words.
 */
size_t LetterLength(std::string_view text, size_t at)
{
    const unsigned char u = static_cast<unsigned char>(text[at]);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return 1;
    if (u < 0xC3 || u > 0xC9 || at + 1 >= text.size())
        return 0;
    const unsigned char next = static_cast<unsigned char>(text[at + 1]);
    if ((next & 0xC0) != 0x80 || (u == 0xC3 && (next == 0x97 || next == 0xB7)))
        return 0;
    return 2;
}

/** The token of the table that fits at the position (the first one that does), or null. */
const st_FormatToken* TokenAt(std::string_view word, size_t pos, const st_FormatToken* tokens, size_t tokenCount)
{
    for (size_t i = 0; i < tokenCount; ++i)
    {
        if (word.substr(pos, tokens[i].token.size()) == tokens[i].token)
            return &tokens[i];
    }
    return nullptr;
}

/**
 * Replaces the tokens of a format. Within a word (a run of letters) tokens
 * are replaced from its start for as long as they fit, and the rest of the
 * word is literal: "DDth" gives "07th" and "MMa" "05a". A word that starts
 * with a letter that begins no token is literal to its end, so "Uhr" in
 * "HH:MM Uhr" keeps its "h".
 */
Ogre::String ReplaceFormatTokens(std::string_view format, const st_FormatToken* tokens,
                                 size_t tokenCount)
{
    Ogre::String result;
    result.reserve(format.size() + 8);
    size_t at = 0;
    while (at < format.size())
    {
        if (LetterLength(format, at) == 0)
        {
            result += format[at++];
            continue;
        }
        size_t wordEnd = at;
        while (wordEnd < format.size())
        {
            const size_t length = LetterLength(format, wordEnd);
            if (length == 0)
                break;
            wordEnd += length;
        }
        const std::string_view word = format.substr(at, wordEnd - at);

        size_t pos = 0;
        while (const st_FormatToken* token = TokenAt(word, pos, tokens, tokenCount))
        {
            result += token->value;
            pos += token->token.size();
        }
        result.append(word.data() + pos, word.size() - pos);
        at = wordEnd;
    }
    return result;
}

/**
 * Splits one CSV line (";" separated; a field in double quotes may hold ";",
 * and two double quotes inside it stand for one) and gives the first two
 * fields; false when the line has fewer than two.
 */
bool ReadFirstTwoCsvFields(std::string_view line, Ogre::String& first, Ogre::String& second)
{
    size_t at = 0;
    for (int field = 0; field < 2; ++field)
    {
        Ogre::String& out = field == 0 ? first : second;
        out.clear();
        if (field == 1)
        {
            if (at >= line.size() || line[at] != ';')
                return false;
            ++at;
        }
        if (at < line.size() && line[at] == '"')
        {
            ++at;
            while (at < line.size())
            {
                const char c = line[at];
                if (c != '"')
                {
                    out += c;
                    ++at;
                }
                else if (at + 1 < line.size() && line[at + 1] == '"')
                {
                    out += '"';
                    at += 2;
                }
                else
                {
                    ++at; // the closing quote
                    break;
                }
            }
        }
        // Unquoted text, or what stands between a closing quote and the next separator.
        const size_t end = std::min(line.find(';', at), line.size());
        out.append(line.data() + at, end - at);
        at = end;
    }
    return true;
}

const char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
} // namespace

cl_Localizer::cl_Localizer()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser("language", this);
}

cl_Localizer::~cl_Localizer()
{
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser("language", this);
}

void cl_Localizer::Parse(pugi::xml_node element, const Ogre::String& resourceGroup,
                         bool unload)
{
    if (unload || !element)
        return;
    ParseLanguage(element);
}

void cl_Localizer::ParseLanguage(const pugi::xml_node& element)
{
    if (const pugi::xml_node tokens = XmlFirstElement(element, "tokens"))
        ParseTokenLines(XmlText(tokens));
    if (const pugi::xml_node format = XmlFirstElement(element, "dateformat"))
        m_dateFormat = XmlText(format);
    if (const pugi::xml_node format = XmlFirstElement(element, "timeformat"))
        m_timeFormat = XmlText(format);
    if (const pugi::xml_node format = XmlFirstElement(element, "datetimeformat"))
        m_dateTimeFormat = XmlText(format);
}

void cl_Localizer::ParseTokenLines(std::string_view text)
{
    ForEachTrimmedLine(text, [this](std::string_view line) {
        const size_t bar = line.find('|');
        if (bar == std::string_view::npos || bar == 0)
            return;
        m_texts[Ogre::String(line.substr(0, bar))] = Ogre::String(line.substr(bar + 1));
    });
}

const Ogre::String* cl_Localizer::FindText(std::string_view key) const
{
    const auto it = m_texts.find(key);
    return it == m_texts.end() ? nullptr : &it->second;
}

Ogre::String cl_Localizer::GetText(const Ogre::String& key) const
{
    const Ogre::String* text = FindText(key);
    return text ? *text : key;
}

Ogre::String cl_Localizer::ReplaceTokens(const Ogre::String& text) const
{
    Ogre::String result;
    result.reserve(text.size() + text.size() / 2);
    size_t at = 0;
    while (at < text.size())
    {
        const size_t open = text.find('$', at);
        const size_t close = open == Ogre::String::npos ? open : text.find('$', open + 1);
        if (close == Ogre::String::npos)
            break;
        result.append(text, at, open - at);
        const std::string_view key(text.data() + open + 1, close - open - 1);
        const Ogre::String* found = FindText(key);
        if (found)
            result += *found;
        else
            result.append(key.data(), key.size());
        at = close + 1;
    }
    result.append(text, at, Ogre::String::npos);
    return result;
}

Ogre::String cl_Localizer::FormatDate(const st_DateTime& dateTime) const
{
    const st_FormatToken tokens[] = {
        {"YYYY", FormatString("%i", dateTime.year)},
        {"YY", FormatString("%02i", dateTime.year % 100)},
        {"MM", FormatString("%02i", dateTime.month)},
        {"M", FormatString("%i", dateTime.month)},
        {"DD", FormatString("%02i", dateTime.day)},
        {"D", FormatString("%i", dateTime.day)},
    };
    return ReplaceFormatTokens(m_dateFormat, tokens, std::size(tokens));
}

Ogre::String cl_Localizer::FormatTime(const st_DateTime& dateTime) const
{
    const int hour12 = dateTime.hour % 12 == 0 ? 12 : dateTime.hour % 12;
    const st_FormatToken tokens[] = {
        {"HH", FormatString("%02i", dateTime.hour)},
        {"hh", FormatString("%02i", hour12)},
        {"H", FormatString("%i", dateTime.hour)},
        {"h", FormatString("%i", hour12)},
        {"MM", FormatString("%02i", dateTime.minute)},
        {"M", FormatString("%i", dateTime.minute)},
        {"A", dateTime.hour >= 12 ? "pm" : "am"},
    };
    return ReplaceFormatTokens(m_timeFormat, tokens, std::size(tokens));
}

Ogre::String cl_Localizer::FormatDateTime(const st_DateTime& dateTime) const
{
    const st_FormatToken tokens[] = {
        {"date", FormatDate(dateTime)},
        {"time", FormatTime(dateTime)},
    };
    return ReplaceFormatTokens(m_dateTimeFormat, tokens, std::size(tokens));
}

Ogre::String cl_Localizer::FormatDuration(int seconds) const
{
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 - hours * 60;
    Ogre::String result;
    if (hours >= 1)
        result = FormatString("%i %s", hours, GetText(hours == 1 ? "_hour" : "_hours").c_str());
    if (minutes >= 1)
    {
        if (!result.empty())
            result += ", ";
        result += FormatString("%i %s", minutes,
                               GetText(minutes == 1 ? "_minute" : "_minutes").c_str());
    }
    return result;
}

void cl_Localizer::LoadTexts(Ogre::DataStreamPtr& stream)
{
    if (!stream)
        return;
    ReadCsv(stream->getAsString());
}

void cl_Localizer::ReadCsv(std::string_view text)
{
    // A byte-order mark is the encoding's signature, not part of the first key.
    if (text.substr(0, 3) == kUtf8ByteOrderMark)
        text.remove_prefix(3);
    Ogre::String key;
    Ogre::String value;
    ForEachTrimmedLine(text, [&](std::string_view line) {
        if (ReadFirstTwoCsvFields(line, key, value))
            m_texts[key] = value;
    });
}
