/*
 * Prints the message to standard error and then, where allowed and possible, draws it in a bare
 * Xlib window on a display connection of its own. The text is cut into lines first, because the
 * window's size follows from the number of lines, the longest line and the font's measures. The
 * constructor builds and maps the window, Run handles events until a dismissal or the deadline,
 * and the destructor releases the X objects while the connection is still open.
 */
#include "platform/MessageBox.h"

#include "platform/Clock.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace
{
const std::size_t c_MaxColumns = 100;
const std::size_t c_MaxLines = 40;
const int c_Margin = 16;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

/** Breaks the text into lines of at most c_MaxColumns characters, tabs expanded, at most c_MaxLines of them. */
std::vector<std::string> LayOutLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (const char c : text)
    {
        if (c == '\r')
            continue;
        if (c == '\n')
        {
            lines.emplace_back();
            continue;
        }
        // The break waits for a further character, so a line of exactly 100 characters is not
        // followed by an empty one.
        if (lines.back().size() >= c_MaxColumns)
            lines.emplace_back();
        // A tab fills up to the next multiple of 4: three spaces at column 5, four at column 4. As
        // 100 is such a multiple, a tab cannot overrun the limit.
        if (c == '\t')
            lines.back().append(4 - lines.back().size() % 4, ' ');
        else
            lines.back() += c;
    }
    // Of 45 lines the first 39 stay and the fortieth becomes "...".
    if (lines.size() > c_MaxLines)
    {
        lines.resize(c_MaxLines);
        lines.back() = "...";
    }
    return lines;
}

// The defaults stand when the server yields no font measures.
struct st_FontMetrics
{
    int m_ascent = 10;
    int m_lineHeight = 13;
    int m_charWidth = 6;
};

class cl_MessageWindow
{
public:
    cl_MessageWindow(Display* display, const std::string& caption, const std::string& text)
        : m_display(display), m_lines(LayOutLines(text))
    {
        const int screen = DefaultScreen(m_display);
        m_font = XLoadQueryFont(m_display, "fixed");
        MeasureFont();

        std::size_t columns = 0;
        for (const std::string& line : m_lines)
            columns = std::max(columns, line.size());
        // 80 columns of 6 pixels give 32 + 480 = 512; 20 columns would give 152 and are raised to
        // 320.
        const int width = std::max(320, 2 * c_Margin + static_cast<int>(columns) * m_metrics.m_charWidth);
        const int height = 2 * c_Margin + static_cast<int>(m_lines.size()) * m_metrics.m_lineHeight;
        const int x = std::max(0, (DisplayWidth(m_display, screen) - width) / 2);
        const int y = std::max(0, (DisplayHeight(m_display, screen) - height) / 2);

        m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, width, height, 1,
                                       BlackPixel(m_display, screen), WhitePixel(m_display, screen));
        XStoreName(m_display, m_window, caption.c_str());
        XSizeHints hints{};
        hints.flags = PPosition | PSize;
        hints.x = x;
        hints.y = y;
        hints.width = width;
        hints.height = height;
        XSetWMNormalHints(m_display, m_window, &hints);
        // With this protocol the close button arrives as a client message for IsDismissal; without
        // it the window manager may cut the connection, which Xlib treats as fatal.
        m_deleteAtom = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(m_display, m_window, &m_deleteAtom, 1);
        // Events are selected before the window is mapped, or the first Expose could be missed and
        // the text never drawn.
        XSelectInput(m_display, m_window, ExposureMask | KeyPressMask | ButtonPressMask);
        m_gc = XCreateGC(m_display, m_window, 0, nullptr);
        XSetForeground(m_display, m_gc, BlackPixel(m_display, screen));
        if (m_font)
            XSetFont(m_display, m_gc, m_font->fid);
        XMapRaised(m_display, m_window);
        XFlush(m_display);
    }

    ~cl_MessageWindow()
    {
        XFreeGC(m_display, m_gc);
        XDestroyWindow(m_display, m_window);
        if (m_font)
            XFreeFont(m_display, m_font);
        XFlush(m_display);
    }

    /** Handles events until the window is dismissed or the time is up. */
    void Run(int timeoutMilliseconds)
    {
        const std::uint32_t start = Platform::GetTickCount();
        for (;;)
        {
            // Xlib may already hold events in its own queue, which poll on the socket would not
            // report, so the queue is emptied before each wait.
            while (XPending(m_display) > 0)
            {
                XEvent event;
                XNextEvent(m_display, &event);
                if (IsDismissal(event))
                    return;
                if (event.type == Expose && event.xexpose.count == 0)
                    Draw();
            }
            // Unsigned subtraction stays right when the 32-bit tick value wraps during the wait.
            const std::uint32_t elapsed = Platform::GetTickCount() - start;
            if (elapsed >= static_cast<std::uint32_t>(std::max(0, timeoutMilliseconds)))
                return;
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(std::min<std::uint32_t>(100, timeoutMilliseconds - elapsed)));
        }
    }

private:
    void MeasureFont()
    {
        // Without the named font the measures come from the default graphics context, whose font
        // the window's text then uses as well.
        XFontStruct* const metrics = m_font ? m_font : XQueryFont(m_display, XGContextFromGC(DefaultGC(m_display, DefaultScreen(m_display))));
        if (!metrics)
            return;
        m_metrics.m_ascent = metrics->ascent;
        m_metrics.m_lineHeight = metrics->ascent + metrics->descent + 2;
        m_metrics.m_charWidth = std::max<int>(1, metrics->max_bounds.width);
        // Measures queried that way belong to no loaded font, so only the description is freed;
        // m_font stays for the destructor.
        if (metrics != m_font)
            XFreeFontInfo(nullptr, metrics, 1);
    }

    bool IsDismissal(const XEvent& event) const
    {
        if (event.type == KeyPress || event.type == ButtonPress)
            return true;
        return event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == m_deleteAtom;
    }

    void Draw()
    {
        // XDrawString takes the baseline, not the top of the text, hence the ascent.
        int y = c_Margin + m_metrics.m_ascent;
        for (const std::string& line : m_lines)
        {
            XDrawString(m_display, m_window, m_gc, c_Margin, y, line.c_str(), static_cast<int>(line.size()));
            y += m_metrics.m_lineHeight;
        }
        XFlush(m_display);
    }

    Display* m_display;
    std::vector<std::string> m_lines;
    XFontStruct* m_font = nullptr;
    st_FontMetrics m_metrics;
    Window m_window = 0;
    GC m_gc = nullptr;
    Atom m_deleteAtom = 0;
};
}

namespace Platform
{
bool ShowMessageBox(const std::string& caption, const std::string& text, int timeoutMilliseconds)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (IsSet("VREL_NO_MESSAGEBOX") || IsSet("CI"))
        return false;
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    {
        // The block destroys the window before XCloseDisplay, since the destructor still uses the
        // connection.
        cl_MessageWindow window(display, caption, text);
        window.Run(timeoutMilliseconds);
    }
    XCloseDisplay(display);
    return true;
}
}
