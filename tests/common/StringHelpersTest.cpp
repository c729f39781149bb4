/*
 * Pins down the edge cases of the string helpers: where long output is cut, what a split gives
 * when there is nothing to split at, and how replacing and escaping treat text that contains their
 * own output.
 */
#include "common/StringHelpers.h"

#include <gtest/gtest.h>

TEST(FormatString, CutsLongOutputToItsFirst1023Characters)
{
    const String long2000(2000, 'x');
    const String result = FormatString("%s", long2000.c_str());
    EXPECT_EQ(result.size(), 1023u);
    EXPECT_EQ(FormatString("%d-%s", 7, "a"), "7-a");
}

TEST(SplitString, SplitsAtTheFirstSeparatorOnly)
{
    String before, after;
    EXPECT_EQ(SplitString("a;b;c", ";", before, after), "a");
    EXPECT_EQ(before, "a");
    EXPECT_EQ(after, "b;c");

    // Without a separator the whole text lands in after, and before is emptied.
    SplitString("abc", ";", before, after);
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "abc");
}

TEST(ReplaceAll, ReplacesEveryOccurrenceAndCountsThem)
{
    String path = "C:\\games\\vrel\\data";
    EXPECT_EQ(ReplaceAll(path, "\\", "/"), 3);
    EXPECT_EQ(path, "C:/games/vrel/data");
    String unchanged = "abc";
    EXPECT_EQ(ReplaceAll(unchanged, "x", "y"), 0);
}

// Searching again from the start of each replacement would find a new "a" every time and never
// end.
TEST(ReplaceAll, AReplacementContainingTheSearchTextDoesNotHang)
{
    String text = "aa";
    EXPECT_GE(ReplaceAll(text, "a", "aa"), 1);
}

TEST(EscapeXml, EscapesEachCharacterOnceIncludingExistingEntities)
{
    // The ampersand of an existing entity is escaped too, so escaping twice changes the text
    // twice.
    EXPECT_EQ(EscapeXml("&lt;"), "&amp;lt;");
    EXPECT_EQ(EscapeXml("<a href=\"x\">'b'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;b&apos;&lt;/a&gt;");
}

TEST(SplitString, SeparatorAtTheEdgesAndLongerSeparators)
{
    struct st_Case
    {
        const char* text;
        const char* separator;
        const char* before;
        const char* after;
    };
    // A leading separator gives the same empty before as a missing one. The last case holds only
    // the first character of its separator, which must not count as a match.
    const st_Case cases[] = {
        {";rest", ";", "", "rest"},
        {"head;", ";", "head", ""},
        {"key -> value -> more", " -> ", "key", "value -> more"},
        {"", ";", "", ""},
        {"a-b", "->", "", "a-b"},
    };
    for (const st_Case& c : cases)
    {
        // Old content shows whether both outputs are overwritten, even with an empty result.
        String before = "stale", after = "stale";
        EXPECT_EQ(SplitString(c.text, c.separator, before, after), c.before) << c.text;
        EXPECT_EQ(before, c.before) << c.text;
        EXPECT_EQ(after, c.after) << c.text;
    }
}

TEST(FormatString, KeepsAResultOf1023CharactersWhole)
{
    const String exact(1023, 'y');
    EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
    EXPECT_EQ(FormatString("%s!", exact.c_str()), exact) << "the 1024th character is cut";
    EXPECT_EQ(FormatString("%s", ""), "");
}
