/*
 * Runs a table of cases against cl_Localizer, each a small lambda whose returned string is
 * compared with an expected one. Every case gets a new localizer that has read the same CSV table
 * and then the same language section, followed by the case's own section if it has one. The order
 * matters, because a later section replaces texts read before it. A last test asks a localizer
 * that has read nothing.
 */
#include "common/Localizer.h"

#include "common/GameTime.h"
#include "common/XmlHelpers.h"

#include <OgreDataStream.h>
#include <gtest/gtest.h>

#include <functional>

namespace
{
// The text table every case starts from: one line per CSV rule.
const char kTextTable[] =
    "\xEF\xBB\xBF"
    "_hour;Stunde\n"
    "_hours;Stunden\n"
    "_minute;Minute\n"
    "_minutes;Minuten\n"
    "greeting;Hallo\r\n"
    "   spaced;trimmed   \n"
    "\"semi;key\";\"a;b\"\n"
    "quote;\"say \"\"hi\"\"\"\n"
    "three;second;third\n"
    "lonely\n"
    "\n"
    "empty;\n";

// The "language" section every case starts from; its token text keeps its line breaks.
const char kLanguageSection[] = "<language><tokens>\n"
                                "    name|Marrowick\n"
                                "    pipe|a|b\n"
                                "    nobar\n"
                                "    |keyless\n"
                                "</tokens></language>";

// The month counts from 1 and the hour from 0 to 23, so At(2011, 3, 7, 14, 5) is 7 March 2011,
// 2:05 pm.
st_DateTime At(int year, int month, int day, int hour, int minute)
{
    st_DateTime dateTime;
    dateTime.year = year;
    dateTime.month = month;
    dateTime.day = day;
    dateTime.hour = hour;
    dateTime.minute = minute;
    return dateTime;
}

// The document lives only as long as this call, while the cases ask for texts and formats later,
// so the localizer must hold its own copies by then. A failed assertion leaves this helper alone,
// not the calling test, which goes on with what the localizer has so far.
void ParseSection(cl_Localizer& localizer, const char* xml, bool unload = false)
{
    pugi::xml_document document;
    const st_XmlResult parsed = ParseXml(document, xml);
    ASSERT_TRUE(parsed) << parsed.description;
    // Parse gets the root element itself, here the language element, not the document node around
    // it.
    localizer.Parse(XmlFirstElement(document), "CHAPTERDATA", unload);
}

void LoadTable(cl_Localizer& localizer, const Ogre::String& table)
{
    // The stream works on the string's own bytes. The first flag keeps it from freeing them on
    // close and the second makes it read-only; the cast is there because the constructor takes a
    // non-const pointer.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(
        const_cast<char*>(table.data()), table.size(), false, true));
    localizer.LoadTexts(stream);
}

// One row of the table. The localizer is passed by non-const reference so that a case can feed it
// more input before it asks for a text, as the unload case does.
struct st_LocalizerCase
{
    const char* what;
    const char* formats; // an extra "language" section read after the common one, or null
    std::function<Ogre::String(cl_Localizer&)> run;
    const char* expected;
};

// Month, day and minute have one digit and the hour is past noon, so each choice of format shows:
// 03 or 3, 07 or 7, 05 or 5, 14 or 2.
const st_DateTime kMarch7th = At(2011, 3, 7, 14, 5);

// A text that was not stored shows up as its own key, so the rows for nobar and lonely expect the
// key, while the row for empty expects no text at all and so proves that the entry is there. The
// keyless line must not be stored either, or a$$b would give akeylessb. Durations drop leftover
// seconds and parts that are zero, and use the singular for one: 3720 s is 3600 + 120, giving 1
// Stunde, 2 Minuten, and 179 s is 2 minutes with 59 s dropped.
const st_LocalizerCase kCases[] = {
    // Texts and tokens.
    {"known key", nullptr, [](cl_Localizer& l) { return l.GetText("greeting"); }, "Hallo"},
    {"unknown key gives the key", nullptr, [](cl_Localizer& l) { return l.GetText("nope"); },
     "nope"},
    {"token replaced", nullptr, [](cl_Localizer& l) { return l.ReplaceTokens("Hi $name$!"); },
     "Hi Marrowick!"},
    {"token without text shows bare", nullptr,
     [](cl_Localizer& l) { return l.ReplaceTokens("Hi $nobody$, $name$."); },
     "Hi nobody, Marrowick."},
    {"single dollar unchanged", nullptr,
     [](cl_Localizer& l) { return l.ReplaceTokens("costs 5$ now"); }, "costs 5$ now"},
    {"unclosed dollar after a token stays", nullptr,
     [](cl_Localizer& l) { return l.ReplaceTokens("$name$ pays 5$"); }, "Marrowick pays 5$"},
    {"double dollar is the empty key", nullptr,
     [](cl_Localizer& l) { return l.ReplaceTokens("a$$b"); }, "ab"},
    {"token line keeps later bars", nullptr, [](cl_Localizer& l) { return l.GetText("pipe"); },
     "a|b"},
    {"token line without bar skipped", nullptr,
     [](cl_Localizer& l) { return l.GetText("nobar"); }, "nobar"},
    {"later section replaces a text", "<language><tokens>greeting|Servus</tokens></language>",
     [](cl_Localizer& l) { return l.GetText("greeting"); }, "Servus"},
    {"unload flag reads nothing", nullptr,
     [](cl_Localizer& l) {
         // The same section without the flag gives Servus in the row above, so Hallo here shows
         // that the flag alone kept it from being read.
         ParseSection(l, "<language><tokens>greeting|Servus</tokens></language>", true);
         return l.GetText("greeting");
     },
     "Hallo"},

    // CSV text tables.
    {"CSV line trimmed", nullptr, [](cl_Localizer& l) { return l.GetText("spaced"); },
     "trimmed"},
    {"CSV quoted separator", nullptr, [](cl_Localizer& l) { return l.GetText("semi;key"); },
     "a;b"},
    {"CSV doubled quotes", nullptr, [](cl_Localizer& l) { return l.GetText("quote"); },
     "say \"hi\""},
    {"CSV third field ignored", nullptr, [](cl_Localizer& l) { return l.GetText("three"); },
     "second"},
    {"CSV one field skipped", nullptr, [](cl_Localizer& l) { return l.GetText("lonely"); },
     "lonely"},
    {"CSV empty second field stored", nullptr, [](cl_Localizer& l) { return l.GetText("empty"); },
     ""},
    {"CSV byte-order mark not in the first key", nullptr,
     [](cl_Localizer& l) { return l.GetText("_hour"); }, "Stunde"},

    // Dates and times.
    {"default formats", nullptr, [](cl_Localizer& l) { return l.FormatDateTime(kMarch7th); },
     "2011-03-07 2:05 pm"},
    {"midnight is 12 am", nullptr,
     [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 0, 30)); }, "12:30 am"},
    {"noon is 12 pm", nullptr,
     [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 12, 0)); }, "12:00 pm"},
    {"11 pm", nullptr, [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 23, 59)); },
     "11:59 pm"},
    {"24-hour padded", "<language><timeformat>HH:MM</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 9, 5)); }, "09:05"},
    {"12-hour padded", "<language><timeformat>hh:MM A</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 21, 5)); }, "09:05 pm"},
    {"unpadded hour and minute", "<language><timeformat>H.M</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(At(2011, 3, 7, 9, 5)); }, "9.5"},
    {"literal word in a time format", "<language><timeformat>HH:MM Uhr</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(kMarch7th); }, "14:05 Uhr"},
    {"German date", "<language><dateformat>DD.MM.YY</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "07.03.11"},
    {"unpadded date", "<language><dateformat>D.M.YYYY</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "7.3.2011"},
    {"tokens without separators", "<language><dateformat>YYYYMMDD</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "20110307"},
    // Only letters join tokens into a word; other signs between tokens part them.
    {"tokens between CJK signs",
     "<language><dateformat>YYYY\xE5\xB9\xB4M\xE6\x9C\x88" "D\xE6\x97\xA5</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); },
     "2011\xE5\xB9\xB4" "3\xE6\x9C\x88" "7\xE6\x97\xA5"},
    {"tokens around en dashes",
     "<language><dateformat>DD\xE2\x80\x93MM\xE2\x80\x93YYYY</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "07\xE2\x80\x93" "03\xE2\x80\x93" "2011"},
    {"no-break space before the marker", "<language><timeformat>h:MM\xC2\xA0" "A</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(kMarch7th); }, "2:05\xC2\xA0" "pm"},
    {"a word that starts with an accented letter stays whole",
     "<language><dateformat>D. \xC3\x84" "DM YYYY</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "7. \xC3\x84" "DM 2011"},
    // Tokens are replaced from the start of a word for as long as they fit; the rest is literal.
    {"ordinal suffix after the day", "<language><dateformat>DDth MM</dateformat></language>",
     [](cl_Localizer& l) { return l.FormatDate(kMarch7th); }, "07th 03"},
    {"a marker letter that is no token", "<language><timeformat>h.MMa</timeformat></language>",
     [](cl_Localizer& l) { return l.FormatTime(kMarch7th); }, "2.05a"},
    {"date-time format with words",
     "<language><dateformat>D.M.</dateformat><timeformat>H:MM</timeformat>"
     "<datetimeformat>am date um time Uhr</datetimeformat></language>",
     [](cl_Localizer& l) { return l.FormatDateTime(kMarch7th); }, "am 7.3. um 14:05 Uhr"},
    {"empty format element clears it", "<language><dateformat/></language>",
     [](cl_Localizer& l) { return l.FormatDateTime(kMarch7th); }, " 2:05 pm"},

    // Durations.
    {"one hour", nullptr, [](cl_Localizer& l) { return l.FormatDuration(3600); }, "1 Stunde"},
    {"hour and minutes", nullptr, [](cl_Localizer& l) { return l.FormatDuration(3720); },
     "1 Stunde, 2 Minuten"},
    {"hours and one minute", nullptr, [](cl_Localizer& l) { return l.FormatDuration(7260); },
     "2 Stunden, 1 Minute"},
    {"minutes only", nullptr, [](cl_Localizer& l) { return l.FormatDuration(179); },
     "2 Minuten"},
    {"under a minute", nullptr, [](cl_Localizer& l) { return l.FormatDuration(59); }, ""},
};
} // namespace

TEST(Localizer, TextsTokensFormatsAndDurations)
{
    for (const st_LocalizerCase& c : kCases)
    {
        // A new localizer for each row, since texts and formats read for one row would otherwise
        // still be set in the next.
        cl_Localizer localizer;
        LoadTable(localizer, kTextTable);
        ParseSection(localizer, kLanguageSection);
        // Read last so that it wins over the common texts; despite the field's name it may hold
        // tokens as well as formats.
        if (c.formats)
            ParseSection(localizer, c.formats);
        EXPECT_EQ(c.run(localizer), c.expected) << c.what;
    }
}

// 3660 s is one hour and one minute. With no texts read, each unit lookup gives its key back, and
// the keys seen here are the singular ones.
TEST(Localizer, DurationUnitsFallBackToTheirKeys)
{
    cl_Localizer localizer;
    EXPECT_EQ(localizer.FormatDuration(3660), "1 _hour, 1 _minute");
}
