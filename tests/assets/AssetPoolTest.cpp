/*
 * Checks how asset pools read XML from a chapter folder and a common folder, and what the
 * resulting assets hold. The loading tests write small files into temporary folders, call
 * LoadAssets or ReloadAll, and compare what the pool returns with the lines caught by the log
 * capture. The first definition of an id wins, so the order of the load calls decides which file
 * counts. Other tests call pools or text helpers directly, without files. Warnings are matched by
 * text and number, so rewording or repeating a log line makes these tests fail.
 */
#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/SpokentextPool.h"
#include "assets/TextAsset.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::string Asset(const std::string& id, const std::string& body = "")
{
    return "<asset id=\"" + id + "\">" + body + "</asset>";
}

std::string Pool(const std::string& assets)
{
    return "<assetpool>" + assets + "</assetpool>";
}

// A missing asset gives one tag that no test expects, so a failed lookup shows up as a readable
// mismatch instead of a crash on null.
std::vector<std::string> Tags(const cl_Asset* asset)
{
    return asset ? asset->GetTags() : std::vector<std::string>{"<missing>"};
}

class AssetPoolTest : public ::testing::Test
{
protected:
    cl_LogCapture m_log;
    cl_TempFolder m_chapter;
    cl_TempFolder m_common;
};
} // namespace

TEST_F(AssetPoolTest, ChapterDefinitionsWinOverCommonOnesAndFolderFilesOverThePoolFile)
{
    // The ids overlap in a chain: lamp stands in both chapter files, key in the chapter's pool
    // file and the common folder, coin in both common files, and map only in the common pool file.
    // Each tag names its place, so the surviving tag tells which definition won.
    m_chapter.Write("items/a.xml", Asset("items.lamp", "<tags>chapter-folder</tags>"));
    m_chapter.Write("items.xml", Pool(Asset("items.lamp", "<tags>chapter-pool</tags>") +
                                      Asset("items.key", "<tags>chapter-pool</tags>")));
    m_common.Write("items/b.xml", Asset("items.key", "<tags>common-folder</tags>") +
                                      Asset("items.coin", "<tags>common-folder</tags>"));
    m_common.Write("items.xml", Pool(Asset("items.coin", "<tags>common-pool</tags>") +
                                     Asset("items.map", "<tags>common-pool</tags>")));

    cl_ItemPool pool;
    pool.LoadAssets(m_chapter.Path());
    pool.LoadAssets(m_common.Path());

    EXPECT_EQ(Tags(pool.Find("items.lamp")), std::vector<std::string>{"chapter-folder"});
    EXPECT_EQ(Tags(pool.Find("items.key")), std::vector<std::string>{"chapter-pool"});
    EXPECT_EQ(Tags(pool.Find("items.coin")), std::vector<std::string>{"common-folder"});
    EXPECT_EQ(Tags(pool.Find("items.map")), std::vector<std::string>{"common-pool"});
    EXPECT_EQ(m_log.Count("Duplicate id"), 0) << "definitions met again are skipped silently";
    // The first load adds lamp and key; the second adds coin and map and reports the running total
    // of 2 + 2 = 4.
    EXPECT_EQ(m_log.Count("2 items loaded in "), 1);
    EXPECT_EQ(m_log.Count("4 items loaded in "), 1) << "the count includes the chapter's assets";

    EXPECT_EQ(pool.Find("items.lamp")->GetSourceFile(), m_chapter.Path() + "items/a.xml");
    // An asset from the pool file gives an empty source file; the one from a folder file gives its
    // full path.
    EXPECT_EQ(pool.Find("items.key")->GetSourceFile(), "");
    EXPECT_EQ(pool.Find("items.lamp")->GetPool(), &pool);
}

TEST_F(AssetPoolTest, FolderFilesAreReadBelowSubFoldersWithTheExactExtension)
{
    m_chapter.Write("items/deep/er/a.xml", Asset("items.deep"));
    m_chapter.Write("items/b.XML", Asset("items.capitals"));
    m_chapter.Write("items/c.xml.bak", Asset("items.backup"));
    // In a folder file only top-level asset elements are read, so items.nested inside its pool
    // element is passed over while items.toplevel beside it is taken.
    m_chapter.Write("items/d.xml", Pool(Asset("items.nested")) + Asset("items.toplevel"));
    m_chapter.Write("items/e.xml", Asset("items.first") + Asset("items.second") +
                                       "<asset name='no id'/>");

    cl_ItemPool pool;
    pool.LoadAssets(m_chapter.Path());

    std::list<cl_Asset*> assets;
    pool.GetAssets(assets);
    std::vector<std::string> ids;
    for (const cl_Asset* asset : assets)
        ids.push_back(asset->GetId());
    // The list comes in the order of the ids, not of the files: items.toplevel from d.xml stands
    // behind items.first and items.second from e.xml.
    EXPECT_EQ(ids, (std::vector<std::string>{"items.deep", "items.first", "items.second",
                                              "items.toplevel"}));
}

TEST_F(AssetPoolTest, TheSameIdTwiceInOneFileKeepsTheFirst)
{
    m_chapter.Write("texts.xml", Pool(Asset("texts.a", "<content>first</content>") +
                                      Asset("texts.a", "<content>second</content>")));
    cl_TextPool pool;
    pool.LoadAssets(m_chapter.Path());
    EXPECT_EQ(static_cast<cl_TextAsset*>(pool.Find("texts.a"))->GetContent(), "first");
}

TEST_F(AssetPoolTest, AnAssetWithoutIdOrWithATakenIdIsDroppedWithAWarningNamingItsPlace)
{
    // The line breaks are part of the test: they put the first texts.a in row 2, the asset without
    // id in row 3 and the second texts.a in row 4, which are the rows the warnings must name.
    m_chapter.Write("texts.xml", "<assetpool>\n<asset id='texts.a'/>\n<asset/>\n  <asset id='texts.a'/></assetpool>");
    m_chapter.Write("texts/b.xml", "<asset id='texts.a'/>");
    cl_TextPool pool;
    pool.LoadAssets(m_chapter.Path());
    EXPECT_EQ(pool.GetCount(), 1u);
    EXPECT_EQ(m_log.Count("An asset in '" + m_chapter.Path() + "texts.xml' (row 3) has no id"), 1);
    // The folder file is read first, so both of the pool file's "texts.a" find the id taken.
    for (const char* place : {"(row 2)", "(row 4)"})
        EXPECT_EQ(m_log.Count("The asset 'texts.a' in '" + m_chapter.Path() + "texts.xml' " + place +
                              " has an id that is already taken"),
                  1)
            << place;
    // Rows 2, 3 and 4 give one warning each, which leaves the folder file's texts.a as the only
    // asset.
    EXPECT_EQ(m_log.Count("is skipped"), 3);
}

TEST_F(AssetPoolTest, ABrokenPoolFileIsSkippedWithOneWarningNamingRowAndColumn)
{
    // The end tag in row 2 does not match its start tag, so the whole file is rejected and items.a
    // is not added.
    m_chapter.Write("items/broken.xml", "<asset id='items.a'>\n<tags>x</tag></asset>");
    m_chapter.Write("items/good.xml", Asset("items.b"));
    cl_ItemPool pool;
    pool.LoadAssets(m_chapter.Path());

    EXPECT_EQ(pool.GetCount(), 1u);
    EXPECT_EQ(m_log.Count("broken.xml' could not be read"), 1);
    EXPECT_EQ(m_log.Count("(row 2, column"), 1);
    EXPECT_EQ(m_log.Count("items.xml"), 0) << "a missing pool file is no error";
}

TEST(AssetTags, SplitAtBlanksUntilAnEmptyWord)
{
    struct st_Case
    {
        const char* text;
        std::vector<std::string> tags;
    };
    // A blank ends a word, and an empty word ends the splitting: what follows that blank becomes
    // one last tag, inner blanks included. In " door red" the first word is empty, so "door red"
    // stays whole; in "door red " nothing follows the last blank, which gives an empty tag. A tag
    // met twice is kept once.
    const st_Case cases[] = {
        {"door red wood", {"door", "red", "wood"}},
        {"door  red", {"door", "red"}},
        {" door red", {"door red"}},
        {"door red ", {"door", "red", ""}},
        {"single", {"single"}},
        {"door door", {"door"}},
    };
    // The application reads XML without condensing blanks; so does this test.
    for (const st_Case& c : cases)
    {
        // Each case reuses the id items.a, so it needs its own folder and pool; in a shared pool
        // the first case's asset would win.
        cl_TempFolder folder;
        folder.Write("items.xml", Pool(Asset("items.a", std::string("<tags>") + c.text + "</tags>")));
        cl_ItemPool pool;
        pool.LoadAssets(folder.Path());
        EXPECT_EQ(Tags(pool.Find("items.a")), c.tags) << "tags '" << c.text << "'";
    }
}

TEST_F(AssetPoolTest, ALogicWithoutChartKeepsParametersAndTriggers)
{
    m_chapter.Write("items.xml",
                    Pool(Asset("items.lamp",
                               "<logic><parameter key='k' assetid='a1'/><parameter key='k' assetid='a2'/>"
                               "<parameter key='broken'/><trigger name='t' condition='x == 1'>print(1)</trigger>"
                               "<trigger condition='nameless'/></logic>")));
    cl_ItemPool pool;
    pool.LoadAssets(m_chapter.Path());
    cl_AssetLogic* logic = pool.Find("items.lamp")->GetLogic();
    ASSERT_TRUE(logic);
    EXPECT_FALSE(logic->HasChart());
    EXPECT_EQ(logic->GetParam("k"), "a2") << "the last parameter of a key wins";
    // A parameter without an assetid reads like a key that does not exist: both give an empty
    // string.
    EXPECT_EQ(logic->GetParam("broken"), "");
    EXPECT_EQ(logic->GetParam("unknown"), "");
    ASSERT_EQ(logic->GetTriggers().size(), 1u);
    EXPECT_EQ(logic->GetTriggers()[0].condition, "x == 1");
    EXPECT_EQ(logic->GetTriggers()[0].script, "print(1)");
}

TEST_F(AssetPoolTest, AddAssetRefusesADuplicateWithAnError)
{
    cl_ItemPool pool;
    ASSERT_TRUE(pool.CreateEmptyAsset("items.a"));
    EXPECT_FALSE(pool.CreateEmptyAsset("items.a"));
    cl_ItemAsset* duplicate = new cl_ItemAsset();
    duplicate->SetId("items.a");
    EXPECT_FALSE(pool.AddAsset(duplicate));
    // One line for two refusals: CreateEmptyAsset reports a taken id only through its return
    // value, while AddAsset also logs it.
    EXPECT_EQ(m_log.Count("Duplicate id 'items.a' in AssetPool items found."), 1);
}

TEST_F(AssetPoolTest, GetAssetXmlGivesTheSourceElementWithoutItsHash)
{
    m_chapter.Write("items/a.xml", "<asset id='items.a' hash='123' name='A'>\n  <tags>x</tags>\n</asset>"
                                   "<asset id='items.b'/>");
    cl_ItemPool pool;
    pool.LoadAssets(m_chapter.Path());
    // The result covers the source file's whole content, so items.b comes along though items.a was
    // asked for. The hash attribute and the blanks between elements are gone.
    EXPECT_EQ(pool.GetAssetXml(pool.Find("items.a")),
              "<asset id=\"items.a\" name=\"A\"><tags>x</tags></asset><asset id=\"items.b\"/>");
    EXPECT_EQ(pool.GetAssetXml(nullptr), "");
}

TEST_F(AssetPoolTest, CharactersReadSpeechColourAndTopicsAndOwnTheirTopics)
{
    cl_GameState gameState;
    cl_PoolManager pools;
    m_chapter.Write("topics.xml", Pool(Asset("topics.weather") + Asset("topics.exit")));
    m_chapter.Write("characters.xml",
                    Pool("<asset id='characters.anna' speechcolor='255,0,51'><topics>"
                         "<topic topicref='topics.weather'/><topic/><topic topicref='topics.unknown'/>"
                         "</topics></asset>"
                         "<asset id='characters.ben' speechcolor='10,20'/>"
                         "<asset id='characters.carl'/>"));
    // The common folder is named before the chapter here, the reverse of the order in which a
    // single pool is loaded above.
    pools.ReloadAll(nullptr, m_common.Path(), m_chapter.Path());

    auto* anna = dynamic_cast<cl_CharacterAsset*>(pools.FindItem("characters.anna"));
    ASSERT_TRUE(anna);
    // Each channel is divided by 255, so 51 becomes 0.2; alpha is not part of the text and is 1.
    EXPECT_EQ(anna->GetSpeechColour(), Ogre::ColourValue(1.0f, 0.0f, 0.2f, 1.0f));
    // An entry without a topicref is dropped, but an id that no topic asset has is kept as
    // written.
    EXPECT_EQ(anna->GetTopicIds(), (std::vector<std::string>{"topics.weather", "topics.unknown"}));
    EXPECT_EQ(pools.GetTopicPool().FindTopic("topics.weather")->GetOwner(), anna);
    EXPECT_FALSE(pools.GetTopicPool().FindTopic("topics.exit")->GetOwner());

    auto* ben = dynamic_cast<cl_CharacterAsset*>(pools.FindItem("characters.ben"));
    // Two numbers instead of three count as a parse failure and give black with a warning. A
    // missing attribute, as for carl below, gives white and no warning.
    EXPECT_EQ(ben->GetSpeechColour(), Ogre::ColourValue::Black);
    EXPECT_EQ(m_log.Count("Speechcolor of character could not be parsed. Defaulting to Black"), 1);
    auto* carl = dynamic_cast<cl_CharacterAsset*>(pools.FindItem("characters.carl"));
    EXPECT_EQ(carl->GetSpeechColour(), Ogre::ColourValue::White);
}

TEST_F(AssetPoolTest, ThingsAreExportedForCharactersOnly)
{
    cl_GameState gameState;
    cl_PoolManager pools;
    m_chapter.Write("characters.xml", Pool(Asset("characters.anna")));
    m_chapter.Write("items.xml", Pool(Asset("items.lamp")));
    pools.ReloadAll(nullptr, m_common.Path(), m_chapter.Path());
    pugi::xml_document parentDocument;
    pugi::xml_node parent = parentDocument.append_child("things");
    for (cl_AssetPool* pool : pools.GetPools())
        pool->ExportThings(parent);
    EXPECT_EQ(XmlToString(parent), "<things><thing name=\"characters.anna\" type=\"character\"/></things>");
}

TEST(TextAssets, ShortFormCutsAfterFiftyCharacters)
{
    const std::string fifty(50, 'a');
    EXPECT_EQ(cl_TextAsset::Shorten(fifty), fifty);
    // The dots come on top of the fifty characters kept, so 51 characters turn into 53.
    EXPECT_EQ(cl_TextAsset::Shorten(fifty + "b"), fifty + "...");

    // Characters, not bytes: "\xc3\xa4" is one character (a-umlaut in UTF-8).
    std::string umlauts;
    // Fifty umlauts take 100 bytes, so a limit counted in bytes would cut this text.
    for (int i = 0; i < 50; ++i)
        umlauts += "\xc3\xa4";
    EXPECT_EQ(cl_TextAsset::Shorten(umlauts), umlauts);
    EXPECT_EQ(cl_TextAsset::Shorten(umlauts + "\xc3\xb6"), umlauts + "...");
}

TEST_F(AssetPoolTest, SetLeafIdOfAnUnknownSpokenTextLogsAnError)
{
    cl_SpokentextPool pool;
    pool.SetLeafId("spokentexts.none", "leaf1");
    EXPECT_EQ(m_log.Count("Spokentext's leafid could not be set: Spokenttext 'spokentexts.none' not found."), 1);
}
