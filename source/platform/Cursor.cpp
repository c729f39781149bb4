#include "platform/Cursor.h"

#include "platform/Clock.h"

#include <X11/Xlib.h>

#include <algorithm>

struct Platform::st_Cursor
{
    st_CursorImage m_image;
    ::Cursor m_xCursor = 0;
};

namespace
{
using Platform::CursorHandle;

/** What the calls above share, as the window system keeps it for a thread. */
struct st_CursorState
{
    Display* m_display = nullptr;
    bool m_displayTried = false;
    Window m_window = 0;
    CursorHandle m_current = nullptr;
    int m_displayCount = 0;
    ::Cursor m_blank = 0;
    /** The X cursor defined on m_window; 0 when unknown, so the next update defines it. */
    ::Cursor m_defined = 0;
    /** When it was defined (Platform::GetTickCount). */
    std::uint32_t m_definedAt = 0;
};

st_CursorState& State()
{
    static st_CursorState state;
    return state;
}

const std::uint32_t c_RenewMilliseconds = 250;

int g_trappedErrors = 0;

int TrapError(Display*, XErrorEvent*)
{
    ++g_trappedErrors;
    return 0;
}

/**
 * The window belongs to the renderer's connection and may be gone already;
 * an error about it must not reach the default handler, which exits.
 */
template <typename t_Call>
bool WithErrorsTrapped(Display* display, t_Call call)
{
    XSync(display, False);
    g_trappedErrors = 0;
    XErrorHandler const previous = XSetErrorHandler(TrapError);
    call();
    XSync(display, False);
    XSetErrorHandler(previous);
    return g_trappedErrors == 0;
}

Display* OpenDisplay()
{
    st_CursorState& state = State();
    if (!state.m_displayTried)
    {
        state.m_displayTried = true;
        state.m_display = XOpenDisplay(nullptr);
    }
    return state.m_display;
}

::Cursor MakePixmapCursor(Display* display, int width, int height, const std::vector<char>& source,
                          const std::vector<char>& mask, XColor& foreground, XColor& background, int hotX, int hotY)
{
    const Window root = DefaultRootWindow(display);
    const Pixmap sourceMap = XCreateBitmapFromData(display, root, source.data(), width, height);
    const Pixmap maskMap = XCreateBitmapFromData(display, root, mask.data(), width, height);
    const ::Cursor cursor = XCreatePixmapCursor(display, sourceMap, maskMap, &foreground, &background,
                                                static_cast<unsigned>(hotX), static_cast<unsigned>(hotY));
    XFreePixmap(display, sourceMap);
    XFreePixmap(display, maskMap);
    return cursor;
}

::Cursor BlankCursor(Display* display)
{
    st_CursorState& state = State();
    if (!state.m_blank)
    {
        XColor black{};
        state.m_blank = MakePixmapCursor(display, 1, 1, {0}, {0}, black, black, 0, 0);
    }
    return state.m_blank;
}

unsigned short ToXChannel(unsigned sum, unsigned count)
{
    return static_cast<unsigned short>(count ? sum / count * 257 : 0);
}

/**
 * Core X cursors have two colours and a 1-bit mask: opaque pixels (alpha
 * 128 and up) are split by brightness, and each half is drawn in its mean
 * colour.
 */
::Cursor MakeXCursor(Display* display, const Platform::st_CursorImage& image)
{
    const int width = image.m_width;
    const int height = image.m_height;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    std::vector<char> source(rowBytes * height, 0);
    std::vector<char> mask(rowBytes * height, 0);
    unsigned darkSum[3] = {0, 0, 0}, lightSum[3] = {0, 0, 0};
    unsigned darkCount = 0, lightCount = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = &image.m_rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            if (p[3] < 128)
                continue;
            const std::size_t byte = y * rowBytes + x / 8;
            const char bit = static_cast<char>(1 << (x % 8));
            mask[byte] |= bit;
            const unsigned luminance = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
            unsigned* sum = luminance < 128 ? darkSum : lightSum;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            if (luminance < 128)
            {
                source[byte] |= bit;
                ++darkCount;
            }
            else
                ++lightCount;
        }
    XColor dark{};
    XColor light{};
    dark.red = ToXChannel(darkSum[0], darkCount);
    dark.green = ToXChannel(darkSum[1], darkCount);
    dark.blue = ToXChannel(darkSum[2], darkCount);
    light.red = lightCount ? ToXChannel(lightSum[0], lightCount) : 0xffff;
    light.green = lightCount ? ToXChannel(lightSum[1], lightCount) : 0xffff;
    light.blue = lightCount ? ToXChannel(lightSum[2], lightCount) : 0xffff;
    dark.flags = light.flags = DoRed | DoGreen | DoBlue;
    return MakePixmapCursor(display, width, height, source, mask, dark, light, image.m_hotspotX, image.m_hotspotY);
}

/** Defines on the window the cursor that the current cursor and the count call for. */
void UpdateWindowCursor()
{
    st_CursorState& state = State();
    if (!state.m_window)
        return;
    Display* const display = OpenDisplay();
    if (!display)
        return;
    ::Cursor wanted = 0;
    if (state.m_current && state.m_displayCount >= 0)
    {
        if (!state.m_current->m_xCursor)
            state.m_current->m_xCursor = MakeXCursor(display, state.m_current->m_image);
        wanted = state.m_current->m_xCursor;
    }
    if (!wanted)
        wanted = BlankCursor(display);
    // Other clients of the window (the input system undefines the cursor of
    // the window it reads) may change it behind our back: the definition is
    // renewed now and then even when nothing changed here.
    const std::uint32_t now = Platform::GetTickCount();
    if (wanted == state.m_defined && now - state.m_definedAt < c_RenewMilliseconds)
        return;
    const Window window = state.m_window;
    // A failed define leaves m_defined unknown, so the next change tries again.
    state.m_defined = WithErrorsTrapped(display, [&] { XDefineCursor(display, window, wanted); }) ? wanted : 0;
    state.m_definedAt = now;
}
}

namespace Platform
{
CursorHandle LoadCursorFromFile(const std::string& path, std::string& error)
{
    st_CursorImage image;
    if (!ReadCursorFile(path, image, error))
        return nullptr;
    return CreateCursor(image);
}

CursorHandle CreateCursor(const st_CursorImage& image)
{
    if (image.m_width < 1 || image.m_height < 1
        || image.m_rgba.size() != static_cast<std::size_t>(image.m_width) * image.m_height * 4)
        return nullptr;
    CursorHandle const cursor = new st_Cursor;
    cursor->m_image = image;
    cursor->m_image.m_hotspotX = std::max(0, std::min(image.m_hotspotX, image.m_width - 1));
    cursor->m_image.m_hotspotY = std::max(0, std::min(image.m_hotspotY, image.m_height - 1));
    return cursor;
}

void DestroyCursor(CursorHandle cursor)
{
    if (!cursor)
        return;
    st_CursorState& state = State();
    if (state.m_current == cursor)
    {
        state.m_current = nullptr;
        UpdateWindowCursor();
    }
    if (cursor->m_xCursor && state.m_display)
    {
        if (state.m_defined == cursor->m_xCursor)
            state.m_defined = 0;
        XFreeCursor(state.m_display, cursor->m_xCursor);
        XFlush(state.m_display);
    }
    delete cursor;
}

CursorHandle SetCursor(CursorHandle cursor)
{
    st_CursorState& state = State();
    CursorHandle const previous = state.m_current;
    state.m_current = cursor;
    UpdateWindowCursor();
    return previous;
}

CursorHandle GetCursor()
{
    return State().m_current;
}

int ShowCursor(bool show)
{
    st_CursorState& state = State();
    state.m_displayCount += show ? 1 : -1;
    UpdateWindowCursor();
    return state.m_displayCount;
}

void SetCursorWindow(unsigned long window)
{
    st_CursorState& state = State();
    if (state.m_window == window)
        return;
    state.m_window = window;
    state.m_defined = 0;
    UpdateWindowCursor();
}
}
