/*
 * Checks the cursor calls by their return values and then, in WindowCursor, by asking the X server
 * which picture it shows over a real window. The current cursor, the display count and the cursor
 * window are shared by the whole process, so each test has to leave the count at 0 and no cursor
 * set, or later tests fail. Window tests are skipped where there is no display or the server
 * cannot report its cursor.
 */
#include "platform/Cursor.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include "support/CursorProbe.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = boost::filesystem;
using Platform::st_CursorImage;

namespace
{
/** Reads the display count without leaving it changed. */
int DisplayCount()
{
    // ShowCursor returns the count after its change, so a step up and a step down end on the value
    // found: from 0 they give 1 and then 0.
    Platform::ShowCursor(true);
    return Platform::ShowCursor(false);
}

/** An arrow-like picture: a black outline, a white inside and transparency around it. */
st_CursorImage MakeArrow(int size, int hotX, int hotY)
{
    st_CursorImage image;
    image.m_width = image.m_height = size;
    image.m_hotspotX = hotX;
    image.m_hotspotY = hotY;
    image.m_rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Draws a triangle cut off at half the width. At size 32, row 3 has four pixels, and each row
    // from 15 on has sixteen; everything else keeps alpha 0.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x <= y && x < size / 2; ++x)
        {
            std::uint8_t* p = &image.m_rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const bool edge = x == 0 || x == y || x == size / 2 - 1;
            p[0] = p[1] = p[2] = edge ? 0 : 255;
            p[3] = 255;
        }
    return image;
}
}

TEST(ShowCursor, CountsLikeTheWindowsDisplayCount)
{
    ASSERT_EQ(DisplayCount(), 0) << "the count starts at 0 and every test leaves it there";
    // The calls go to -2 and up to 2, so a count that stopped at -1 or 0 would be noticed, and
    // they end at 0 for the next test.
    const struct
    {
        bool m_show;
        int m_result;
    } calls[] = {{false, -1}, {false, -2}, {true, -1}, {true, 0}, {true, 1}, {true, 2}, {false, 1}, {false, 0}};
    for (const auto& call : calls)
        EXPECT_EQ(Platform::ShowCursor(call.m_show), call.m_result);
}

TEST(SetCursor, ReturnsThePreviousCursorAndNullClearsIt)
{
    Platform::CursorHandle const first = Platform::CreateCursor(MakeArrow(32, 0, 0));
    Platform::CursorHandle const second = Platform::CreateCursor(MakeArrow(16, 1, 1));
    ASSERT_TRUE(first && second);
    // Null is returned only if no earlier test left a cursor set.
    EXPECT_EQ(Platform::SetCursor(first), nullptr);
    EXPECT_EQ(Platform::SetCursor(second), first);
    EXPECT_EQ(Platform::GetCursor(), second);
    EXPECT_EQ(Platform::SetCursor(nullptr), second);
    EXPECT_EQ(Platform::GetCursor(), nullptr);

    Platform::SetCursor(first);
    Platform::DestroyCursor(first);
    EXPECT_EQ(Platform::GetCursor(), nullptr) << "a destroyed cursor must not stay current";
    Platform::DestroyCursor(second);
    // Null must be accepted, since a failed CreateCursor returns it.
    Platform::DestroyCursor(nullptr);
}

TEST(SetCursor, MalformedPictureOrFileGivesNoCursor)
{
    st_CursorImage broken = MakeArrow(8, 0, 0);
    // An 8 x 8 picture needs 256 bytes, so 10 do not match its size.
    broken.m_rgba.resize(10);
    EXPECT_EQ(Platform::CreateCursor(broken), nullptr);

    std::string error;
    EXPECT_EQ(Platform::LoadCursorFromFile("/nonexistent/mp_none.cur", error), nullptr);
    EXPECT_FALSE(error.empty());
}

namespace
{
class WindowCursor : public testing::Test
{
protected:
    // A skip or a failed ASSERT leaves SetUp early but TearDown still runs, so the members it
    // reads must have their null defaults.
    void SetUp() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            GTEST_SKIP() << "no X display";
        m_probe.reset(new cl_CursorProbe(m_display));
        if (!m_probe->IsAvailable())
            GTEST_SKIP() << "the X server cannot show its cursor";
        const int screen = DefaultScreen(m_display);
        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 0, 0, 100, 100, 0,
                                       BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XMapRaised(m_display, m_window);
        // Xlib buffers requests. XSync waits until the server has handled them, so that the window
        // exists for other connections too.
        XSync(m_display, False);
        ASSERT_EQ(DisplayCount(), 0);
    }
    void TearDown() override
    {
        // The cursor and the window are detached first, so that the cursor code does not keep the
        // id of a window that is destroyed below.
        Platform::SetCursor(nullptr);
        Platform::SetCursorWindow(0);
        for (Platform::CursorHandle cursor : m_cursors)
            Platform::DestroyCursor(cursor);
        if (m_display)
        {
            if (m_window)
                XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }

    st_CursorImage Shown() const { return m_probe->ShownOver(m_window); }

    /** Writes the picture as a ".cur" file and loads it back, as the game loads its cursors. */
    Platform::CursorHandle LoadFromFile(const st_CursorImage& image)
    {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(Platform::EncodeCursorFile(image, 32, bytes, error)) << error;
        const fs::path path = fs::temp_directory_path() / fs::unique_path("vrel-%%%%-%%%%.cur");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(path.string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        Platform::CursorHandle const cursor = Platform::LoadCursorFromFile(path.string(), error);
        fs::remove(path);
        EXPECT_TRUE(cursor) << error;
        // TearDown destroys the handles kept here, so a test that destroys one itself must take it
        // off the list.
        m_cursors.push_back(cursor);
        return cursor;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    std::unique_ptr<cl_CursorProbe> m_probe;
    std::vector<Platform::CursorHandle> m_cursors;
};
}

TEST_F(WindowCursor, LoadedCursorIsShownWithItsShapeAndHotspot)
{
    const st_CursorImage arrow = MakeArrow(32, 3, 5);
    Platform::SetCursorWindow(m_window);
    Platform::SetCursor(LoadFromFile(arrow));

    const st_CursorImage shown = Shown();
    ASSERT_EQ(shown.m_width, 32);
    ASSERT_EQ(shown.m_height, 32);
    EXPECT_EQ(shown.m_hotspotX, 3);
    EXPECT_EQ(shown.m_hotspotY, 5);
    for (int i = 0; i < 32 * 32; ++i)
    {
        const std::uint8_t* want = &arrow.m_rgba[i * 4];
        const std::uint8_t* got = &shown.m_rgba[i * 4];
        ASSERT_EQ(got[3] != 0, want[3] != 0) << "mask differs at pixel " << i;
        // A pixel hidden by the mask has no colour worth comparing, and light or dark is enough
        // for a black and white arrow.
        if (want[3])
        {
            ASSERT_EQ(got[0] > 128, want[0] > 128) << "colour differs at pixel " << i;
        }
    }
}

TEST_F(WindowCursor, NegativeCountOrNoCursorShowsNothing)
{
    Platform::SetCursorWindow(m_window);
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 0, 0)));
    ASSERT_FALSE(IsBlank(Shown()));

    EXPECT_EQ(Platform::ShowCursor(false), -1);
    EXPECT_TRUE(IsBlank(Shown()));
    EXPECT_EQ(Platform::ShowCursor(false), -2);
    EXPECT_EQ(Platform::ShowCursor(true), -1);
    EXPECT_TRUE(IsBlank(Shown())) << "shown again only at a count of 0";
    EXPECT_EQ(Platform::ShowCursor(true), 0);
    EXPECT_FALSE(IsBlank(Shown()));

    // The count is 0 again here, so only the missing cursor can blank the window. Merely
    // undefining the window's cursor would let the parent's show through.
    Platform::SetCursor(nullptr);
    EXPECT_TRUE(IsBlank(Shown()));
}

TEST_F(WindowCursor, CursorSetBeforeTheWindowAppearsOnItAndSwitchesLater)
{
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 0, 0)));
    Platform::SetCursorWindow(m_window);
    EXPECT_EQ(Shown().m_hotspotY, 0);

    Platform::CursorHandle const other = LoadFromFile(MakeArrow(32, 2, 9));
    Platform::SetCursor(other);
    EXPECT_EQ(Shown().m_hotspotY, 9);

    Platform::DestroyCursor(other);
    // Keeps TearDown from destroying the same handle twice.
    m_cursors.pop_back();
    EXPECT_TRUE(IsBlank(Shown())) << "destroying the current cursor leaves none";
}

TEST_F(WindowCursor, ACursorAnotherClientTookAwayComesBack)
{
    Platform::SetCursorWindow(m_window);
    Platform::CursorHandle const arrow = LoadFromFile(MakeArrow(32, 3, 5));
    Platform::SetCursor(arrow);
    ASSERT_EQ(Shown().m_hotspotY, 5);

    // As the input system does with the window it reads.
    XUndefineCursor(m_display, m_window);
    XSync(m_display, False);
    ASSERT_NE(Shown().m_hotspotY, 5);
    bool back = false;
    // Setting the handle that is already current must still reach the window in the end. It need
    // not work at the first call, so the loop repeats it for up to 30 seconds and stops once the
    // hotspot row is 5 again.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!back && std::chrono::steady_clock::now() < end)
    {
        Platform::SetCursor(arrow); // every frame sets the cursor again
        back = Shown().m_hotspotY == 5;
        if (!back)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(back);
}

TEST_F(WindowCursor, WindowThatWentAwayIsNoError)
{
    Platform::SetCursorWindow(m_window);
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 0, 0)));
    XDestroyWindow(m_display, m_window);
    // Makes sure that the window is gone before the next cursor is set.
    XSync(m_display, False);
    // Otherwise TearDown would destroy the window again, and Xlib's default handler ends the
    // program on such an error.
    m_window = 0;

    // Must neither end the program through the default X error handler nor throw.
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 1, 1)));
    // The count must go on working without a window, and the pair of calls brings it back to 0.
    EXPECT_EQ(Platform::ShowCursor(false), -1);
    EXPECT_EQ(Platform::ShowCursor(true), 0);
}
