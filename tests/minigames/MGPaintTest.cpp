// The paint canvas without a render engine: the judge as a pure function over two pictures, the
// strokes (the eleventh stamp commits, a release commits the rest, a finish during a drag commits
// first), the colour keys and pots, the edge rule, and what the scene or the data lacks.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "minigames/MGPaint.h"

#include <OgreMaterialManager.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kSize = cl_MGPaint::SIZE;

/** Two pictures of one colour each (four bytes a pixel: B, G, R, A). */
struct st_Pictures
{
    // Both pictures start equal, so every judged pixel matches until a test changes one. The value
    // 100 leaves room for the offsets used below: 100 - 20 and 100 + 155 both still fit into a
    // byte.
    std::vector<uint8_t> painting = std::vector<uint8_t>(size_t(kSize) * kSize * 4, 100);
    std::vector<uint8_t> solution = std::vector<uint8_t>(size_t(kSize) * kSize * 4, 100);
    // The pointer goes straight into the given vector, so writing through it changes the picture.
    // It addresses the blue byte; [1], [2] and [3] are green, red and alpha.
    uint8_t* Pixel(std::vector<uint8_t>& picture, int x, int y) { return &picture[(size_t(y) * kSize + x) * 4]; }
    /** The first n judged pixels of the painting, in memory order, differ by 60 in red. */
    void Spoil(long n)
    {
        // The index runs along the judged width and not the full picture width, so no spoiled
        // pixel falls outside the judged columns. With 740 columns, i = 740 is x 0, y 1, and
        // 67,340 pixels fill exactly 91 rows.
        for (long i = 0; i < n; ++i)
            Pixel(painting, int(i % cl_MGPaint::JUDGED_WIDTH), int(i / cl_MGPaint::JUDGED_WIDTH))[2] = 160;
    }
    bool Wins(float accuracy) { return cl_MGPaint::Evaluate(painting.data(), solution.data(), kSize, kSize, accuracy); }
};

/** The canvas pick gives the point itself as texture coordinate, or nothing. */
class cl_PaintOnFakes : public cl_MGPaint
{
public:
    explicit cl_PaintOnFakes(IMinigameLocation* location) : cl_MGPaint(location) {}
    bool texCoord = true;

protected:
    // The uv is written even when the pick reports a miss, so a caller that ignored the return
    // value would still stamp at a plausible place, and the test without a texture coordinate
    // would notice.
    bool PickCanvasTexCoord(float x, float y, Ogre::Vector2& uv) override
    {
        uv = Ogre::Vector2(x, y);
        return texCoord;
    }
};

const char* const kMaterials[] = {"mg_paint_canvas", "mg_paint_brush", "mg_paint_purple", "mg_paint_white",
                                  "mg_paint_green",  "mg_paint_red",   "mg_paint_orange"};

// The bases are built before m_fake, which needs m_ogre and m_calls from them, and m_fake is
// destroyed before them. That is why TearDown must stop the minigame while the fake still exists.
class MGPaintTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGPaintTest() : cl_MinigameWorld({"win", "lose"}), m_fake(m_ogre, m_calls) {}

    void SetUp() override
    {
        // The canvas, brush and colour materials must exist before a start, which warns of a
        // missing one. Ogre refuses to create a second material of the same name in a group, hence
        // the removal in TearDown.
        for (const char* material : kMaterials)
            Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
        for (const char* colour : {"purple", "white", "green", "red", "orange"})
        {
            m_fake.AddClickEntity(std::string("co_") + colour);
            m_fake.AddNode(std::string("co_positions_") + colour);
        }
        // The minigame has to be registered under its name before the XML is read, as the element
        // finds it by that name. The log is cleared last so that a test counts only the messages
        // of its own steps.
        m_paint = new cl_PaintOnFakes(&m_fake);
        m_minigames->RegisterMinigame("paint", m_paint);
        ParseMinigames("<minigame name=\"paint\"><accuracy>0.9</accuracy><brush>0.1</brush></minigame>");
        m_world->m_log.Clear();
    }
    void TearDown() override
    {
        m_minigames->StopMinigame();
        // The existence check is needed because one test removes the brush material itself.
        for (const char* material : kMaterials)
            if (Ogre::MaterialManager::getSingleton().resourceExists(material, Ogre::RGN_DEFAULT))
                Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
    }
    void Start() { m_minigames->StartMinigame("paint", Owner()); }
    // The pick result stays set after the call, so a test that goes on to click elsewhere must set
    // m_fake.picked again. The stroke begins with button 1, while the pot and edge tests press
    // with button 0.
    void PressCanvas(float x = 0.5f, float y = 0.5f)
    {
        m_fake.picked = cl_MGPaint::CANVAS;
        m_paint->OnMousePressed(x, y, 1);
    }
    // This only moves and never presses, so it paints only if a stroke is already running. Each
    // call starts again at x = 0.3, which does not matter to the stamp count.
    void DragOnCanvas(int moves)
    {
        m_fake.picked = cl_MGPaint::CANVAS;
        for (int move = 0; move < moves; ++move)
            m_paint->OnMouseMoved(0.3f + 0.01f * move, 0.5f);
    }

    cl_FakeLocation m_fake;
    cl_PaintOnFakes* m_paint = nullptr;
};
} // namespace

TEST(MGPaintEvaluate, TheShareOfMatchingJudgedPixelsMustExceedTheAccuracy)
{
    // 673,400 judged pixels; at 0.9 606,060 matches are exactly 90 % and lose, one more wins.
    st_Pictures lose;
    // This spoils 67,340 pixels, which leaves exactly 606,060 matches. A red difference of 60 is
    // above the limit of 50 that the cases below pin down.
    lose.Spoil(673400 - 606060);
    long matches = 0, judged = 0;
    cl_MGPaint::MatchShare(lose.painting.data(), lose.solution.data(), kSize, kSize, matches, judged);
    EXPECT_EQ(judged, 673400);
    EXPECT_EQ(matches, 606060);
    // The comparison is strict, and this boundary also depends on float precision. 0.9f lies
    // slightly below 0.9, so a share of exactly 0.9 held in double would exceed it and win.
    // Rounded to float the two are equal and the picture loses.
    EXPECT_FALSE(lose.Wins(0.9f));
    st_Pictures win;
    win.Spoil(673400 - 606061);
    EXPECT_TRUE(win.Wins(0.9f));

    // The channel values are offsets from the common 100, not colours. Blue, green and red
    // differences are added up and may reach 50, while alpha is not counted.
    struct st_Case
    {
        int blue, green, red, alpha;
        bool matches;
    };
    const st_Case cases[] = {
        {10, 20, 20, 0, true},    // a sum of 50
        {11, 20, 20, 0, false},   // 51
        {0, 0, 0, 155, true},     // alpha alone
        {-20, -20, -10, 0, true}, // below as well as above
    };
    for (const st_Case& c : cases)
    {
        // Fresh pictures for each case keep the changed pixel at (5, 5) the only one that can
        // fail, so the expected count is either all 673,400 or one less.
        st_Pictures pictures;
        uint8_t* pixel = pictures.Pixel(pictures.painting, 5, 5);
        const int channels[] = {c.blue, c.green, c.red, c.alpha};
        for (int i = 0; i < 4; ++i)
            pixel[i] = uint8_t(100 + channels[i]);
        // The counters still hold the numbers of the call before, so the exact expectation also
        // shows that MatchShare sets them and does not add to them.
        cl_MGPaint::MatchShare(pictures.painting.data(), pictures.solution.data(), kSize, kSize, matches, judged);
        EXPECT_EQ(matches, c.matches ? 673400 : 673399) << c.blue << " " << c.green << " " << c.red << " " << c.alpha;
    }

    // Columns from 740 and rows from 910 never count.
    st_Pictures outside;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (x >= 740 || y >= 910)
                outside.Pixel(outside.painting, x, y)[1] = 0;
    // One counted mismatch would give 673,399 / 673,400, about 0.9999985, and lose against
    // 0.999999. An accuracy of 1 could not be used here, since the share must exceed it.
    EXPECT_TRUE(outside.Wins(0.999999f));
}

TEST_F(MGPaintTest, AStrokeCommitsAtItsEleventhStampAndAtTheRelease)
{
    Start();
    EXPECT_FALSE(m_fake.inventoryMayOpen);
    EXPECT_TRUE(m_fake.partyHidden);
    EXPECT_EQ(m_fake.AttachedTo("co_green"), "co_positions_green");
    PressCanvas();
    EXPECT_TRUE(m_paint->IsPainting());
    EXPECT_EQ(m_paint->GetPendingCount(), 1u);
    // The press has made the first stamp, so nine moves bring the pending ones to ten, the largest
    // number that stays uncommitted.
    DragOnCanvas(9);
    EXPECT_EQ(m_paint->GetPendingCount(), 10u);
    DragOnCanvas(1);
    EXPECT_EQ(m_paint->GetPendingCount(), 0u) << "the eleventh stamp commits";
    // The count starts again from zero after a commit, so here it takes eleven moves, with no
    // press to supply the first stamp.
    DragOnCanvas(11);
    EXPECT_EQ(m_paint->GetPendingCount(), 0u) << "and so does every further eleventh";
    DragOnCanvas(3);
    // Three stamps are pending at this point. The release names button 0 although the stroke began
    // with button 1, and it still commits them and ends the stroke.
    m_paint->OnMouseReleased(0.5f, 0.5f, 0);
    EXPECT_EQ(m_paint->GetPendingCount(), 0u);
    EXPECT_FALSE(m_paint->IsPainting());
    DragOnCanvas(2);
    EXPECT_EQ(m_paint->GetPendingCount(), 0u) << "moves without a press paint nothing";

    // A canvas hit without a texture coordinate makes no stamp.
    m_paint->texCoord = false;
    PressCanvas();
    EXPECT_EQ(m_paint->GetPendingCount(), 0u);
    m_minigames->StopMinigame();
    EXPECT_TRUE(m_fake.inventoryMayOpen);
    EXPECT_FALSE(m_fake.partyHidden);
}

TEST_F(MGPaintTest, KeysAndPotsChooseTheColour)
{
    Start();
    EXPECT_EQ(m_paint->GetColour(), "red");
    // Red comes last because it is also the colour at the start: tested first, a key that did
    // nothing would pass.
    const std::pair<int, const char*> keys[] = {{3, "green"}, {4, "white"}, {5, "orange"}, {6, "purple"}, {2, "red"}};
    for (const auto& [key, colour] : keys)
    {
        m_paint->OnKeyPressed(key);
        EXPECT_EQ(m_paint->GetColour(), colour) << key;
    }
    m_paint->OnKeyPressed(7);
    EXPECT_EQ(m_paint->GetColour(), "red");
    m_fake.picked = "co_orange";
    m_paint->OnMouseMoved(0.5f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    m_paint->OnMousePressed(0.5f, 0.5f, 0);
    EXPECT_EQ(m_paint->GetColour(), "orange");
    EXPECT_EQ(m_fake.lastMask, 9u);
    m_minigames->StopMinigame();
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);
}

TEST_F(MGPaintTest, EmptySpaceNearTheLeftRightOrTopEdgeFinishesButNotTheBottomOne)
{
    Start();
    // This drops what the start recorded, so the first case sees only its own event.
    Take();
    struct st_Case
    {
        float x, y;
        const char* picked;
        const char* events;
    };
    // The corner (0.02, 0.97) is inside the left strip and the bottom one, and the bottom one
    // decides: nothing is sent. Anything picked under the pointer also prevents the finish,
    // whether it is a pot or an unrelated entity.
    const st_Case cases[] = {
        {0.02f, 0.5f, "", "owner lose"}, {0.97f, 0.5f, "", "owner lose"},       {0.5f, 0.02f, "", "owner lose"},
        {0.5f, 0.96f, "", ""},           {0.02f, 0.97f, "", ""},                {0.5f, 0.5f, "", ""},
        {0.02f, 0.5f, "co_white", ""},   {0.02f, 0.5f, "ao_something_else", ""},
    };
    for (const st_Case& c : cases)
    {
        m_fake.picked = c.picked;
        // The owner here does not stop the minigame on "lose", so the same run can serve all the
        // cases.
        m_paint->OnMousePressed(c.x, c.y, 0);
        EXPECT_EQ(Take(), c.events) << c.x << " " << c.y << " " << c.picked;
    }
    m_fake.picked = "";
    m_paint->OnMouseMoved(0.02f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);

    // Escape during a drag commits the drag's stamps before the judge; finishing twice sends twice.
    PressCanvas();
    DragOnCanvas(3);
    m_paint->OnKeyPressed(1);
    EXPECT_EQ(m_paint->GetPendingCount(), 0u);
    m_paint->OnKeyPressed(1);
    EXPECT_EQ(Take(), "owner lose | owner lose") << "without a render engine nothing can be judged a win";

    // A running sequence takes the press.
    m_fake.busy = true;
    // The press is the same as in the first case, which sent "owner lose". With the sequence
    // running it is used up as a skip instead.
    m_fake.picked = "";
    m_paint->OnMousePressed(0.02f, 0.5f, 0);
    EXPECT_EQ(Take(), "skip");
}

TEST_F(MGPaintTest, WhatTheSceneOrTheDataLacksIsWarnedAndThePaintingStillEnds)
{
    // The material must go before the start, since that is when the scene is checked. The canvas
    // entity is never added by the fixture, so its warning comes as well.
    Ogre::MaterialManager::getSingleton().remove("mg_paint_brush", Ogre::RGN_DEFAULT);
    Start();
    EXPECT_EQ(m_world->m_log.Count("The paint minigame in scene 'workshop' has no material 'mg_paint_brush'"), 1);
    EXPECT_EQ(m_world->m_log.Count("has no canvas 'ao_leinwand_malen_minigame'"), 1) << m_world->m_log.Complaints();
    PressCanvas();
    EXPECT_EQ(m_paint->GetPendingCount(), 0u) << "no brush, no stamp";
    m_paint->OnKeyPressed(1);
    EXPECT_EQ(Take(), "owner lose");

    auto* bare = new cl_MGPaint(&m_fake);
    m_minigames->RegisterMinigame("bare", bare);
    m_world->m_log.Clear();
    // Two warnings are expected from one element: the accuracy is no number and the brush is
    // absent altogether.
    ParseMinigames("<minigame name=\"bare\"><accuracy>x</accuracy></minigame>");
    EXPECT_EQ(m_world->m_log.Count("The paint minigame in 'test.vrd' (row 1), element 'minigame' gives no number"), 2)
        << m_world->m_log.Complaints();
    // These ask the first minigame, not the bare one: reading another element must leave the
    // numbers from SetUp alone.
    EXPECT_FLOAT_EQ(m_paint->GetAccuracy(), 0.9f);
    EXPECT_FLOAT_EQ(m_paint->GetBrush(), 0.1f);
}
