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

TEST(ReplaceAll, AReplacementContainingTheSearchTextDoesNotHang)
{
    String text = "aa";
    EXPECT_GE(ReplaceAll(text, "a", "aa"), 1);
}

TEST(EscapeXml, EscapesEachCharacterOnceIncludingExistingEntities)
{
    EXPECT_EQ(EscapeXml("&lt;"), "&amp;lt;");
    EXPECT_EQ(EscapeXml("<a href=\"x\">'b'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&apos;b&apos;&lt;/a&gt;");
}
