// The recipe sheet without a window: which boxes get a mark and what the marks are called, where
// the sheet sits, "exit" on any release, a second reading, and the parts the element may lack.
#include "MinigameWorld.h"

#include "common/ScriptSystem.h"
#include "minigames/MGRecipe.h"

#include <gtest/gtest.h>

namespace
{
const char* const kName = "minigames_minigame_-_rezept";

// There is no TearDown here that stops the sheet, so each test must stop what it starts.
class MGRecipeTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // The minigame is looked up anew on each call. The cast gives null if the name is unknown or
    // belongs to another type, which the first test checks before it relies on it.
    cl_MGRecipe* Recipe() { return dynamic_cast<cl_MGRecipe*>(m_minigames->FindMinigame(kName)); }
    // An ASSERT inside a helper leaves only the helper. Bad Lua is reported as a failure, but the
    // calling test goes on.
    void Lua(const std::string& code) { ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->ExecuteString(code)); }
};

// The name written in the text must equal kName, or the data would not reach the recipe. An empty
// boxes string gives a sheet without checkboxes.
std::string Sheet(float height, const std::string& boxes)
{
    return std::string("<minigame name=\"minigames_minigame_-_rezept\" assetid=\"recipe_asset\">") +
           "<size width=\"0.8\" height=\"" + std::to_string(height) + "\"/><bguv u1=\"0.78\" v1=\"1\"/>" +
           "<checkboxstyle><size width=\"0.04\" height=\"0.05\"/><uv u1=\"1\" v1=\"1\"/>" +
           "<checkedmaterial>Minigame/Rezept/Check</checkedmaterial></checkboxstyle>" + boxes + "</minigame>";
}

// The conditions are Lua expressions. Plain names are globals, while "this" stands for the table
// named by the assetid, here recipe_asset.
const char* const kFourBoxes = R"(<checkbox x="0.1" y="0.2">recipe_step >= 1</checkbox>
  <checkbox x="0.1" y="0.4">recipe_step >= 2</checkbox>
  <checkbox x="0.1" y="0.6">this.herbs == true</checkbox>
  <checkbox x="0.1" y="0.8">recipe_step >= 4</checkbox>)";
} // namespace

TEST_F(MGRecipeTest, MarksAreNumberedOverTheTickedBoxesOnlyAndPlacedOnTheSheet)
{
    ASSERT_NE(Recipe(), nullptr) << "a built-in";
    ParseMinigames(Sheet(0.9f, kFourBoxes));
    ASSERT_EQ(Recipe()->GetCheckboxes().size(), 4u);
    struct st_Case
    {
        const char* lua;
        std::vector<bool> ticked;
        std::vector<std::string> marks;
    };
    // With step 1 and the herbs set, boxes 0 and 2 are ticked, but their marks are 0 and 1: the
    // number counts marks and is not the box's index. In the third case herbs is nil, which only
    // leaves its box unticked.
    const st_Case cases[] = {
        {"recipe_step = 0 recipe_asset = {herbs = false}", {false, false, false, false}, {}},
        {"recipe_step = 1 recipe_asset = {herbs = true}", {true, false, true, false}, {"_recipe_cb0", "_recipe_cb1"}},
        {"recipe_step = 2 recipe_asset = {}", {true, true, false, false}, {"_recipe_cb0", "_recipe_cb1"}},
        {"recipe_step = 4 recipe_asset = {herbs = true}",
         {true, true, true, true},
         {"_recipe_cb0", "_recipe_cb1", "_recipe_cb2", "_recipe_cb3"}},
    };
    for (const st_Case& c : cases)
    {
        // The variables must be set before the start, which is when the conditions are evaluated.
        Lua(c.lua);
        m_minigames->StartMinigame(kName, Owner());
        std::vector<bool> ticked;
        for (const st_RecipeCheckbox& box : Recipe()->GetCheckboxes())
            ticked.push_back(box.ticked);
        EXPECT_EQ(ticked, c.ticked) << c.lua;
        EXPECT_EQ(Recipe()->GetMarkNames(), c.marks) << c.lua;
        m_minigames->StopMinigame();
        EXPECT_TRUE(Recipe()->GetMarkNames().empty()) << "Stop removes the marks";
    }

    // The third box's mark sits at its place on the sheet (a 4:3 screen without a window).
    Lua("recipe_step = 0 recipe_asset = {herbs = true}");
    m_minigames->StartMinigame(kName, Owner());
    const st_RecipeRect& sheet = Recipe()->GetSheetRect();
    // On a 4:3 screen widths are scaled by 3/4: 0.8 becomes 0.6, and the mark's 0.04 becomes 0.03.
    EXPECT_NEAR(sheet.width, 0.6f, 1e-5f);
    EXPECT_NEAR(sheet.left, 0.05f, 1e-5f);
    ASSERT_EQ(Recipe()->GetMarkRects().size(), 1u);
    // A mark's place is relative to the sheet, without the sheet's own offset: 0.1 of the width
    // 0.6 is 0.06, and 0.6 of the height 0.9 is 0.54.
    EXPECT_NEAR(Recipe()->GetMarkRects()[0].left, 0.06f, 1e-5f);
    EXPECT_NEAR(Recipe()->GetMarkRects()[0].top, 0.54f, 1e-5f);
    EXPECT_NEAR(Recipe()->GetMarkRects()[0].width, 0.03f, 1e-5f);
    m_minigames->StopMinigame();
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGRecipeTest, TheSheetIsCentredUpAndDownEvenWhenTallerThanTheScreen)
{
    // The tops are 0.05, 0 and -0.2. The last is above the screen, so a limit at 0 would push the
    // tall sheet down and out of the centre.
    for (const float height : {0.9f, 1.0f, 1.4f})
    {
        ParseMinigames(Sheet(height, ""));
        m_minigames->StartMinigame(kName, Owner());
        EXPECT_NEAR(Recipe()->GetSheetRect().top, 0.5f - height / 2.0f, 1e-5f) << height;
        EXPECT_NEAR(Recipe()->GetSheetRect().height, height, 1e-5f) << height;
        m_minigames->StopMinigame();
    }
}

TEST_F(MGRecipeTest, AnyReleaseSendsExitAndTheSheetStaysUntilTheOwnerStopsIt)
{
    ParseMinigames(Sheet(0.9f, kFourBoxes));
    m_minigames->StartMinigame(kName, Owner());
    // The two releases differ in place and button, and neither closes the sheet, so the second one
    // sends its event too.
    Recipe()->OnMouseReleased(0.1f, 0.5f, 0);
    Recipe()->OnMouseReleased(0.9f, 0.9f, 1);
    EXPECT_EQ(Take(), "owner exit | owner exit");
    for (int i = 0; i < 5; ++i)
        Tick(1.0f);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), Recipe()) << "it never ends by itself";
    m_minigames->StopMinigame();

    // Without an owner the event goes nowhere.
    m_minigames->StartMinigame(kName, nullptr);
    // The release must cope with the missing owner and still leave the sheet open, since closing
    // is not its task.
    Recipe()->OnMouseReleased(0.5f, 0.5f, 0);
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(Recipe()->IsOpen());
    m_minigames->StopMinigame();
    EXPECT_FALSE(Recipe()->IsOpen());
}

TEST_F(MGRecipeTest, ReadingAgainReplacesTheBoxesButKeepsTheRunningSheetsMarks)
{
    Lua("recipe_step = 4 recipe_asset = {herbs = true}");
    ParseMinigames(Sheet(0.9f, kFourBoxes));
    // Reading the same data twice must give four boxes, not eight.
    ParseMinigames(Sheet(0.9f, kFourBoxes));
    EXPECT_EQ(Recipe()->GetCheckboxes().size(), 4u);
    m_minigames->StartMinigame(kName, Owner());
    // This reading comes while the sheet is open. The list of boxes changes at once, but the marks
    // were made at the start and stay until the stop; the next start makes one from the new list.
    ParseMinigames(Sheet(0.9f, R"(<checkbox x="0.5" y="0.5">true</checkbox>)"));
    EXPECT_EQ(Recipe()->GetCheckboxes().size(), 1u);
    EXPECT_EQ(Recipe()->GetMarkNames().size(), 4u) << "the open sheet does not change";
    m_minigames->StopMinigame();
    m_minigames->StartMinigame(kName, Owner());
    EXPECT_EQ(Recipe()->GetMarkNames().size(), 1u);
    m_minigames->StopMinigame();
}

TEST_F(MGRecipeTest, AMissingPartIsWarnedOfAndTheSheetGoesWithoutIt)
{
    struct st_Case
    {
        const char* xml;
        const char* warning;
        bool sheet;
        size_t marks;
    };
    // The condition is always true, so a missing mark can only come from the part that was left
    // out.
    const std::string box = R"(<checkbox x="0.1" y="0.1">true</checkbox>)";
    const std::string style = R"(<checkboxstyle><size width="0.04" height="0.05"/><uv u1="1" v1="1"/>)"
                              R"(<checkedmaterial>M</checkedmaterial></checkboxstyle>)";
    const std::string head = R"(<minigame name="minigames_minigame_-_rezept">)";
    const std::string size = R"(<size width="0.8" height="0.9"/>)";
    const std::string uv = R"(<bguv u1="1" v1="1"/>)";
    const std::string cases[][2] = {
        {head + uv + style + box + "</minigame>", "no 'size'"},
        {head + size + style + box + "</minigame>", "no 'bguv'"},
        {head + size + uv + box + "</minigame>", "no 'checkboxstyle'"},
        {head + size + uv + R"(<checkboxstyle><uv u1="1" v1="1"/><checkedmaterial>M</checkedmaterial></checkboxstyle>)" +
             box + "</minigame>",
         "no 'size'"},
        {head + size + uv + R"(<checkboxstyle><size width="1" height="1"/><checkedmaterial>M</checkedmaterial></checkboxstyle>)" +
             box + "</minigame>",
         "no 'uv'"},
        {head + size + uv + R"(<checkboxstyle><size width="1" height="1"/><uv u1="1" v1="1"/></checkboxstyle>)" + box +
             "</minigame>",
         "no 'checkedmaterial'"},
    };
    // In the order of the cases above. Only the sheet without its bguv still gets a mark: the
    // marks need the sheet's size and a complete checkbox style, but not the texture coordinates
    // of the background.
    const size_t expectedMarks[] = {0, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        m_world->m_log.Clear();
        ParseMinigames(cases[i][0]);
        EXPECT_EQ(m_world->m_log.Count(cases[i][1]), 1) << cases[i][0] << "\n" << m_world->m_log.Complaints();
        // Each warning names the file, so counting the file name shows that one missing part leads
        // to one warning and not to a series of them.
        EXPECT_EQ(m_world->m_log.Count("test.vrd"), 1) << cases[i][0];
        m_minigames->StartMinigame(kName, Owner());
        EXPECT_EQ(Recipe()->GetMarkNames().size(), expectedMarks[i]) << cases[i][0];
        Recipe()->OnMouseReleased(0.5f, 0.5f, 0);
        EXPECT_EQ(Take(), "owner exit") << "it still runs";
        m_minigames->StopMinigame();
    }
}
