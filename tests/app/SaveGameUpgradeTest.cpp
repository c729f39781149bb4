// Saves of older builds of the game's own chapters are mended when loaded.
#include "common/XmlHelpers.h"
#include "gamecomponents/SaveGameUpgrade.h"

#include <gtest/gtest.h>

#include <string>

// Builds saves as text, lets UpgradeSaveGame change the parsed tree in place and compares the
// result, written back to text, with a hand-written expectation. Two lambdas share one skeleton,
// so a save and its expectation differ only in the parts passed in. The chapter, the version and
// the state of topics_lehrer_top_04 together decide which mending is expected. A last save with
// almost no content goes through the same call.
TEST(SaveGameUpgradeTest, OldSavesOfTheGamesOwnChaptersAreMended)
{
    // The items_kaninchen and items_zylinder entries each have an active topic beside them;
    // items_hut has none and stays in every expectation.
    const std::string showman =
        "<items><item idref=\"characters_schausteller\">"
        "<interactmouseover itemref=\"items_kaninchen\"/><interactmouseover itemref=\"items_hut\"/>"
        "<interactmouseover itemref=\"items_zylinder\"/></item></items>"
        "<topics><topic idref=\"topics_schausteller_topic_kaninchen\" active=\"true\"/>"
        "<topic idref=\"topics_schausteller_topic_zylinder\" active=\"true\"/></topics>";
    // The kaninchen topic holds no2, seq01 and yes2 at once, so mending has to take states away;
    // the zylinder topic holds only spoken, so there states have to be added.
    const std::string showmanLogics =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_kaninchen\"/>"
        "<interactionitem item=\"items_zylinder\"/><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"no2\"/><state stateid=\"seq01\"/>"
        "<state stateid=\"yes2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"spoken\"/></logic>";
    // The version text goes straight behind the tag name, so it is either empty or a whole
    // attribute with its leading space. The clickmesh always starts with visible false, so that a
    // change to true shows.
    auto save = [&](const std::string& version, const std::string& chapter, const std::string& teacherState) {
        return "<savegame" + version + "><name>n</name><chapter>" + chapter + "</chapter><gamestate>" + showman +
               "<logics><logic idref=\"topics_lehrer_top_04\">" + teacherState + "</logic>" + showmanLogics +
               "</logics><charactermanager><characters_termite><submeshes><clickmesh visible=\"false\"/>"
               "</submeshes></characters_termite></charactermanager></gamestate></savegame>";
    };
    // Expected of an old chapter2 save whose teacher topic is in inactive or seq01: the two
    // mouseover entries go, while the two topics stay and only turn to active false.
    const std::string closed =
        "<items><item idref=\"characters_schausteller\"><interactmouseover itemref=\"items_hut\"/></item></items>"
        "<topics><topic idref=\"topics_schausteller_topic_kaninchen\" active=\"false\"/>"
        "<topic idref=\"topics_schausteller_topic_zylinder\" active=\"false\"/></topics>";
    // Sibling order counts, because whole texts are compared. The kaninchen topic goes from no2,
    // seq01, yes2 to yes2, inactive, no2: seq01 is gone and no2 now stands behind the new
    // inactive. The zylinder topic loses spoken and gets inactive, no2.
    const std::string closedLogics =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"yes2\"/>"
        "<state stateid=\"inactive\"/><state stateid=\"no2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"inactive\"/>"
        "<state stateid=\"no2\"/></logic>";
    // Expected when the teacher topic is in neither of those states: the interaction items stay
    // and yes2 must stand once in each topic. Kaninchen loses no2 and gets no second yes2;
    // zylinder keeps spoken and gets yes2 behind it.
    const std::string opened =
        "<logic idref=\"characters_schausteller\"><interactionitem item=\"items_kaninchen\"/>"
        "<interactionitem item=\"items_zylinder\"/><interactionitem item=\"items_hut\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_kaninchen\"><state stateid=\"seq01\"/><state stateid=\"yes2\"/></logic>"
        "<logic idref=\"topics_schausteller_topic_zylinder\"><state stateid=\"spoken\"/><state stateid=\"yes2\"/></logic>";
    auto expected = [&](const std::string& version, const std::string& chapter, const std::string& teacherState,
                        const std::string& items, const std::string& logics, const char* visible) {
        return "<savegame" + version + "><name>n</name><chapter>" + chapter + "</chapter><gamestate>" + items +
               "<logics><logic idref=\"topics_lehrer_top_04\">" + teacherState + "</logic>" + logics +
               "</logics><charactermanager><characters_termite><submeshes><clickmesh visible=\"" + visible +
               "\"/></submeshes></characters_termite></charactermanager></gamestate></savegame>";
    };
    const std::string inactive = "<state stateid=\"inactive\"/>";
    const std::string seq01 = "<state stateid=\"seq01\"/>";
    const std::string other = "<state stateid=\"talked\"/>";
    // Version 1.03 leaves chapter2 alone, yet chapter4_3 gets its clickmesh made visible at 1.03
    // as well as without a version. The version attribute is expected back as it was, so mending
    // does not mark the save.
    const struct
    {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"no version, teacher done", save("", "chapter2", inactive),
         expected("", "chapter2", inactive, closed, closedLogics, "false")},
        {"1.00, teacher in seq01", save(" version=\"1.00\"", "chapter2", seq01),
         expected(" version=\"1.00\"", "chapter2", seq01, closed, closedLogics, "false")},
        {"no version, teacher not done", save("", "chapter2", other),
         expected("", "chapter2", other, showman, opened, "false")},
        {"1.03 of chapter2 untouched", save(" version=\"1.03\"", "chapter2", inactive),
         expected(" version=\"1.03\"", "chapter2", inactive, showman, showmanLogics, "false")},
        {"chapter4_3 at 1.03", save(" version=\"1.03\"", "chapter4_3", inactive),
         expected(" version=\"1.03\"", "chapter4_3", inactive, showman, showmanLogics, "true")},
        {"chapter4_3 without version", save("", "chapter4_3", inactive),
         expected("", "chapter4_3", inactive, showman, showmanLogics, "true")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        pugi::xml_document before, after;
        // Text that does not parse ends the whole test here, while a failed comparison below lets
        // the remaining cases run.
        ASSERT_TRUE(ParseXml(before, c.before));
        ASSERT_TRUE(ParseXml(after, c.after));
        UpgradeSaveGame(XmlFirstElement(before));
        // Both sides pass through the same parser and writer, so a difference lies in content or
        // order.
        EXPECT_EQ(XmlToString(before), XmlToString(after));
    }
    pugi::xml_document bare;
    // Without a version and in chapter2, this save counts as old, but it has neither a gamestate
    // nor a teacher topic to look up.
    ASSERT_TRUE(ParseXml(bare, "<savegame><chapter>chapter2</chapter></savegame>"));
    UpgradeSaveGame(XmlFirstElement(bare)); // nothing to mend, nothing breaks
    EXPECT_EQ(XmlToString(bare), "<savegame><chapter>chapter2</chapter></savegame>");
}
