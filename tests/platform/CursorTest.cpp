#include "platform/Cursor.h"

#include <boost/filesystem.hpp>
#include <dlfcn.h>
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <fstream>

namespace fs = boost::filesystem;
using Platform::st_CursorImage;

namespace
{
/** Reads the display count without leaving it changed. */
int DisplayCount()
{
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
    EXPECT_EQ(Platform::SetCursor(first), nullptr);
    EXPECT_EQ(Platform::SetCursor(second), first);
    EXPECT_EQ(Platform::GetCursor(), second);
    EXPECT_EQ(Platform::SetCursor(nullptr), second);
    EXPECT_EQ(Platform::GetCursor(), nullptr);

    Platform::SetCursor(first);
    Platform::DestroyCursor(first);
    EXPECT_EQ(Platform::GetCursor(), nullptr) << "a destroyed cursor must not stay current";
    Platform::DestroyCursor(second);
    Platform::DestroyCursor(nullptr);
}

TEST(SetCursor, MalformedPictureOrFileGivesNoCursor)
{
    st_CursorImage broken = MakeArrow(8, 0, 0);
    broken.m_rgba.resize(10);
    EXPECT_EQ(Platform::CreateCursor(broken), nullptr);

    std::string error;
    EXPECT_EQ(Platform::LoadCursorFromFile("/nonexistent/mp_none.cur", error), nullptr);
    EXPECT_FALSE(error.empty());
}

namespace
{
/** The server's own view of the cursor under the pointer, through the XFixes extension. */
class cl_CursorProbe
{
public:
    explicit cl_CursorProbe(Display* display) : m_display(display)
    {
        m_library = dlopen("libXfixes.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
            return;
        auto queryExtension = reinterpret_cast<Bool (*)(Display*, int*, int*)>(dlsym(m_library, "XFixesQueryExtension"));
        auto queryVersion = reinterpret_cast<Status (*)(Display*, int*, int*)>(dlsym(m_library, "XFixesQueryVersion"));
        m_getImage = reinterpret_cast<XFixesCursorImage* (*)(Display*)>(dlsym(m_library, "XFixesGetCursorImage"));
        int eventBase = 0, errorBase = 0, major = 4, minor = 0;
        if (!queryExtension || !queryVersion || !m_getImage || !queryExtension(display, &eventBase, &errorBase)
            || !queryVersion(display, &major, &minor))
            m_getImage = nullptr;
    }
    ~cl_CursorProbe()
    {
        if (m_library)
            dlclose(m_library);
    }
    bool IsAvailable() const { return m_getImage != nullptr; }

    /**
     * The cursor shown over the window as RGBA, its hotspot and size; empty
     * pixels when nothing can be read. Other test programs share the X
     * server and its one pointer, so the server is held while the pointer is
     * put over the raised window and the cursor is read.
     */
    st_CursorImage ShownOver(Window window) const
    {
        XGrabServer(m_display);
        XRaiseWindow(m_display, window);
        XWarpPointer(m_display, None, window, 0, 0, 0, 0, 50, 50);
        XSync(m_display, False);
        XFixesCursorImage* const image = m_getImage(m_display);
        XUngrabServer(m_display);
        XSync(m_display, False);
        st_CursorImage result;
        if (!image)
            return result;
        result.m_width = image->width;
        result.m_height = image->height;
        result.m_hotspotX = image->xhot;
        result.m_hotspotY = image->yhot;
        for (int i = 0; i < image->width * image->height; ++i)
        {
            const unsigned long argb = image->pixels[i];
            result.m_rgba.push_back((argb >> 16) & 0xff);
            result.m_rgba.push_back((argb >> 8) & 0xff);
            result.m_rgba.push_back(argb & 0xff);
            result.m_rgba.push_back((argb >> 24) & 0xff);
        }
        XFree(image);
        return result;
    }

private:
    Display* m_display;
    void* m_library = nullptr;
    XFixesCursorImage* (*m_getImage)(Display*) = nullptr;
};

bool IsBlank(const st_CursorImage& image)
{
    for (std::size_t i = 3; i < image.m_rgba.size(); i += 4)
        if (image.m_rgba[i] != 0)
            return false;
    return !image.m_rgba.empty();
}

class WindowCursor : public testing::Test
{
protected:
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
        XSync(m_display, False);
        ASSERT_EQ(DisplayCount(), 0);
    }
    void TearDown() override
    {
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
        std::ofstream(path.string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        Platform::CursorHandle const cursor = Platform::LoadCursorFromFile(path.string(), error);
        fs::remove(path);
        EXPECT_TRUE(cursor) << error;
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
    m_cursors.pop_back();
    EXPECT_TRUE(IsBlank(Shown())) << "destroying the current cursor leaves none";
}

TEST_F(WindowCursor, WindowThatWentAwayIsNoError)
{
    Platform::SetCursorWindow(m_window);
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 0, 0)));
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
    m_window = 0;

    // Must neither end the program through the default X error handler nor throw.
    Platform::SetCursor(LoadFromFile(MakeArrow(32, 1, 1)));
    EXPECT_EQ(Platform::ShowCursor(false), -1);
    EXPECT_EQ(Platform::ShowCursor(true), 0);
}
