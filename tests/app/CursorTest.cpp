/*
 * Checks how the application looks up cursor pairs by name, what it uses when a file is missing,
 * and when the chosen cursor reaches the platform. GetCursor both returns a pair and makes it the
 * current one, while the platform's cursor changes at frameStarted, so the tests call them in that
 * order.
 */
#include "AppFixture.h"

#include "app/services/Preferences.h"
#include "platform/Cursor.h"
#include "common/ILogListener.h"
#include "common/Logger.h"

#include <OgreFrameListener.h>

class CursorTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // This comes before a test's first GetCursor, so that the cursor files are looked for in
        // the source tree's demo data.
        cl_Preferences::GetSingletonPtr()->SetValue("gamedata", VREL_SOURCE_DIR "/data/");
    }
};

TEST_F(CursorTest, ACursorIsLoadedOnceAndBecomesCurrent)
{
    VrelApp::st_CursorPair* pair = m_app->GetCursor("mp_none");
    ASSERT_NE(pair, nullptr);
    EXPECT_NE(pair->normal, nullptr);
    EXPECT_NE(pair->small, nullptr);
    EXPECT_NE(pair->normal, pair->small);
    EXPECT_EQ(m_app->GetCurrentCursorPair(), pair);

    VrelApp::st_CursorPair* other = m_app->GetCursor("mp_take");
    EXPECT_EQ(m_app->GetCurrentCursorPair(), other);
    EXPECT_EQ(m_app->GetCursor("mp_none"), pair) << "asked again, it comes from the cache";
    EXPECT_EQ(pair->normal, m_app->GetCursor("mp_none")->normal);
}

namespace
{
// Keeps the lines in the order they arrive, whatever their level, so that a test can check them by
// index.
class cl_Lines : public ILogListener
{
public:
    bool OnLog(const Ogre::String& line, int levelBits) override
    {
        m_lines.push_back(line);
        return true;
    }
    std::vector<std::string> m_lines;
};
}

TEST_F(CursorTest, AMissingCursorFileFallsBackToTheArrowAndIsLogged)
{
    cl_Lines lines;
    cl_Logger::GetSingletonPtr()->AddListener(&lines);
    VrelApp::st_CursorPair* pair = m_app->GetCursor("mp_missing");
    // The listener lives on the stack and is removed before the first ASSERT, which could leave
    // the function early with the logger still pointing at it.
    cl_Logger::GetSingletonPtr()->RemoveListener(&lines);
    // One request logs two lines, as the normal and the small cursor fail separately. The count is
    // asserted first because the lines are then indexed; each is compared only by its beginning.
    ASSERT_EQ(lines.m_lines.size(), 2u);
    EXPECT_EQ(lines.m_lines[0].find("Cursor 'mp_missing' cannot be loaded"), 0u) << lines.m_lines[0];
    EXPECT_EQ(lines.m_lines[1].find("Cursor 'mp_missing_small' cannot be loaded"), 0u) << lines.m_lines[1];
    ASSERT_NE(pair, nullptr);
    EXPECT_NE(pair->normal, nullptr) << "the player must keep a pointer";
    EXPECT_NE(pair->small, nullptr);
    EXPECT_EQ(pair->normal, m_app->GetCursor("mp_also_missing")->normal) << "one arrow serves every missing file";
}

TEST_F(CursorTest, FrameStartShowsTheCurrentPairInItsSize)
{
    const Ogre::FrameEvent frame{};
    m_app->frameStarted(frame);
    EXPECT_EQ(Platform::GetCursor(), nullptr) << "no pair: no cursor over the window";

    VrelApp::st_CursorPair* pair = m_app->GetCursor("mp_use");
    m_app->frameStarted(frame);
    EXPECT_EQ(Platform::GetCursor(), pair->normal);
    // The new size is looked for only after another frame start, with the pair itself unchanged.
    m_app->SetSmallCursor(true);
    m_app->frameStarted(frame);
    EXPECT_EQ(Platform::GetCursor(), pair->small);
}
