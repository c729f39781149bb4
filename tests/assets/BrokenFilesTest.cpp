// Pool files and charts that are cut short (inside a multi-byte character)
// or nested too deep: each is logged with its place, adds nothing, and the
// rest of the chapter loads.
#include "LuaWorld.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"

#include <gtest/gtest.h>

namespace
{
// Nested(2) gives "<x><x></x></x>": every element is closed, so the depth is the only thing wrong
// with the text.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<x>";
    for (int i = 0; i < depth; ++i)
        text += "</x>";
    return text;
}

const std::string kCutO = "\xC3"; // the first of the two bytes of an "Ö"
} // namespace

TEST(BrokenFiles, APoolFileThatCannotBeReadIsLoggedWithItsPlace)
{
    // Columns count characters from 1, so the umlaut before the cut takes one column: 29
    // characters of tags, the umlaut at 30, the l at 31, the cut at 32. In the nested case
    // assetpool and asset are levels 1 and 2, which leaves room for 998 x elements; the next one
    // starts at column 31 + 998 * 3 + 1 = 3026.
    const struct
    {
        const char* label;
        std::string text;
        const char* place;
    } cases[] = {
        {"cut in a text", "<assetpool>\n<asset id=\"texts.a\"><content>\xC3\x96l" + kCutO, "(row 2, column 32)"},
        {"cut in an attribute", "<assetpool>\n<asset id=\"texts." + kCutO, "(row 2, column 12)"}, // the value's start
        {"cut in a name", "<assetpool>\n<asset id=\"a\"/><" + kCutO, "(row 2, column 17)"},
        {"nested too deep", "<assetpool><asset id=\"texts.a\">" + Nested(2000) + "</asset></assetpool>",
         "Elements nested deeper than 1000 levels (row 1, column 3026)"},
    };
    for (const auto& c : cases)
    {
        // A new world for each case keeps the log counts of the cases apart.
        cl_LuaWorld w;
        w.m_chapter.Write("texts.xml", c.text);
        w.WritePool("items", world::Asset("items.fine"));
        w.Start();
        EXPECT_EQ(w.m_log.Count("Pool file '" + w.m_chapter.Path("texts.xml") + "' could not be read: "), 1)
            << c.label;
        EXPECT_EQ(w.m_log.Count(c.place), 1) << c.label;
        EXPECT_EQ(w.m_pools.FindAsset("texts.a"), nullptr) << c.label;
        EXPECT_NE(w.m_pools.FindAsset("items.fine"), nullptr) << c.label;
    }
}

TEST(BrokenFiles, AChartThatCannotBeReadIsLoggedOnceAndItsAssetsHaveNoChart)
{
    // Here scxml is level 1, so 999 x elements fit and the next one starts at column 24 + 999 * 3
    // + 1 = 3022.
    const struct
    {
        const char* label;
        std::string text;
        const char* place;
    } cases[] = {
        {"cut in a script", "<scxml initialstate=\"s\">\n<state id=\"s\"><onentry><script>x = '" + kCutO,
         "in row 2 col 37: "},
        {"nested too deep", "<scxml initialstate=\"s\">" + Nested(1500) + "</scxml>",
         "in row 1 col 3022: Elements nested deeper than 1000 levels"},
    };
    for (const auto& c : cases)
    {
        cl_LuaWorld w;
        w.m_chapter.Write("charts/broken.scxml", c.text);
        // Both assets name the same chart file, so a second attempt to read it would show up as a
        // second log line.
        w.WritePool("items", world::Asset("items.a", world::Logic("broken.scxml")) +
                                 world::Asset("items.b", world::Logic("broken.scxml")));
        w.Start();
        EXPECT_EQ(w.m_log.Count("A parse error occured in '" + w.m_chapter.Path("charts/broken.scxml") +
                                "' " + c.place),
                  1)
            << c.label << ": one line for both assets";
        for (const char* id : {"items.a", "items.b"})
        {
            const cl_Asset* asset = w.m_pools.FindAsset(id);
            ASSERT_NE(asset, nullptr) << c.label;
            // Either outcome is accepted: an asset without any logic, or one whose logic has no
            // chart.
            EXPECT_FALSE(asset->GetLogic() && asset->GetLogic()->HasChart()) << c.label;
        }
    }
}
