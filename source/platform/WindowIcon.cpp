/*
 * Turns a run of PAM pictures into ARGB pixels and hands them to the X server as one window
 * property. Reading and parsing need no display; the upload opens its own connection and swaps in
 * an error handler that counts, for the length of the request. That handler and its counter are
 * process-wide, so Xlib errors raised by other threads meanwhile would be counted too. When
 * parsing fails, the pictures completed before the fault stay in the vector.
 */
#include "platform/WindowIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
const int MAX_SIDE = 256;

// An Xlib error handler gets no user pointer, so the count has to live outside the function that
// reads it.
int g_trappedErrors = 0;

int TrapError(Display*, XErrorEvent*)
{
    ++g_trappedErrors;
    return 0;
}

/** The header's lines up to "ENDHDR" as key and value pairs; false when it ends before. */
bool ReadHeader(const std::string& bytes, size_t& at, int& width, int& height, int& depth, int& maxval,
                std::string& tupleType)
{
    while (at < bytes.size())
    {
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos)
            return false;
        std::istringstream line(bytes.substr(at, end - at));
        // Moving on before the key is looked at leaves the position on the first pixel byte once
        // ENDHDR is met.
        at = end + 1;
        std::string key;
        if (!(line >> key) || key[0] == '#')
            continue;
        if (key == "ENDHDR")
            return true;
        if (key == "TUPLTYPE")
            line >> tupleType;
        else
        {
            // Unknown keys are ignored, but they too need a number from 0 to 65535, or the header
            // counts as broken.
            long value = -1;
            line >> value;
            if (!line || value < 0 || value > 65535)
                return false;
            if (key == "WIDTH")
                width = static_cast<int>(value);
            else if (key == "HEIGHT")
                height = static_cast<int>(value);
            else if (key == "DEPTH")
                depth = static_cast<int>(value);
            else if (key == "MAXVAL")
                maxval = static_cast<int>(value);
        }
    }
    return false;
}
}

namespace Platform
{
bool ParseIconFile(const std::string& bytes, std::vector<st_IconImage>& images, std::string& error)
{
    images.clear();
    size_t at = 0;
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
        ++at;
    while (at < bytes.size())
    {
        const int number = static_cast<int>(images.size()) + 1;
        // With fewer than three bytes left, compare sees a shorter string, which is unequal, so a
        // stray tail is reported here.
        if (bytes.compare(at, 3, "P7\n") != 0)
        {
            error = "picture " + std::to_string(number) + " is no PAM picture";
            return false;
        }
        at += 3;
        int width = 0, height = 0, depth = 0, maxval = 0;
        std::string tupleType;
        if (!ReadHeader(bytes, at, width, height, depth, maxval, tupleType))
        {
            error = "picture " + std::to_string(number) + " has a broken header";
            return false;
        }
        // These bounds come before the size is computed and memory is taken: at most 256 x 256
        // pixels, or 262144 bytes, a picture.
        if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE || depth != 4 || maxval != 255 ||
            tupleType != "RGB_ALPHA")
        {
            error = "picture " + std::to_string(number) + " is not 8-bit RGB with alpha of 1 to 256 pixels a side";
            return false;
        }
        const size_t size = static_cast<size_t>(width) * height;
        // The position never passes the end, so this subtraction cannot wrap.
        if (bytes.size() - at < size * 4)
        {
            error = "picture " + std::to_string(number) + " is cut short";
            return false;
        }
        st_IconImage image;
        image.m_width = width;
        image.m_height = height;
        image.m_argb.resize(size);
        for (size_t i = 0; i < size; ++i, at += 4)
        {
            // Plain char may be signed; without the step through unsigned char a byte of 0x80 or
            // more would spread ones over the higher bits.
            const auto byte = [&](size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])); };
            // The file's order is R, G, B, A: the bytes 11 22 33 80 (hex) become 0x80112233.
            image.m_argb[i] = byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
        }
        images.push_back(std::move(image));
        // White space is skipped only after the full pixel block, because pixel bytes may have the
        // same values.
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
    }
    if (images.empty())
    {
        error = "the file holds no picture";
        return false;
    }
    return true;
}

bool ReadIconFile(const std::string& path, std::vector<st_IconImage>& images, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ParseIconFile(bytes, images, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SetWindowIcon(unsigned long window, const std::vector<st_IconImage>& images, std::string& error)
{
    if (!window || images.empty())
    {
        error = !window ? "no window" : "no picture";
        return false;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (!display)
    {
        error = "no X display opens";
        return false;
    }
    // Each size as its width, its height and its pixels; Xlib takes 32-bit items as longs.
    std::vector<unsigned long> data;
    // Sizes 16 x 16 and 32 x 32 together make 2 + 256 + 2 + 1024 = 1284 items.
    for (const st_IconImage& image : images)
    {
        data.push_back(static_cast<unsigned long>(image.m_width));
        data.push_back(static_cast<unsigned long>(image.m_height));
        data.insert(data.end(), image.m_argb.begin(), image.m_argb.end());
    }
    // The window belongs to the renderer's connection: an error about it must not reach the
    // default handler, which exits.
    XSync(display, False);
    g_trappedErrors = 0;
    XErrorHandler const previous = XSetErrorHandler(TrapError);
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Requests are buffered and errors come back later. This round trip brings them in while
    // TrapError is still installed and before the count is read.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (g_trappedErrors != 0)
    {
        error = "the window server refused the icon";
        return false;
    }
    return true;
}
}
