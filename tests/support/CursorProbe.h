#pragma once
/**
 * Reads the cursor the X server shows, through the XFixes extension (loaded
 * at run time, so the tests need no link to it): what a player sees over a
 * window, whatever the program set.
 */
#include "platform/CursorImage.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>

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
    Platform::st_CursorImage ShownOver(Window window) const
    {
        XGrabServer(m_display);
        XRaiseWindow(m_display, window);
        XWarpPointer(m_display, None, window, 0, 0, 0, 0, 50, 50);
        XSync(m_display, False);
        Platform::st_CursorImage result = Shown();
        XUngrabServer(m_display);
        XSync(m_display, False);
        return result;
    }

    /** The cursor shown where the pointer is now; empty pixels when nothing can be read. */
    Platform::st_CursorImage Shown() const
    {
        XFixesCursorImage* const image = m_getImage(m_display);
        Platform::st_CursorImage result;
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

/** Nothing of the cursor shows. */
inline bool IsBlank(const Platform::st_CursorImage& image)
{
    for (std::size_t i = 3; i < image.m_rgba.size(); i += 4)
        if (image.m_rgba[i] != 0)
            return false;
    return !image.m_rgba.empty();
}

/** Same size, hotspot and outline: the cursor the game loaded is the one shown. */
inline bool IsShownAs(const Platform::st_CursorImage& shown, const Platform::st_CursorImage& wanted)
{
    if (shown.m_width != wanted.m_width || shown.m_height != wanted.m_height ||
        shown.m_hotspotX != wanted.m_hotspotX || shown.m_hotspotY != wanted.m_hotspotY ||
        shown.m_rgba.size() != wanted.m_rgba.size())
        return false;
    for (std::size_t i = 3; i < wanted.m_rgba.size(); i += 4)
        if ((shown.m_rgba[i] != 0) != (wanted.m_rgba[i] != 0))
            return false;
    return true;
}
