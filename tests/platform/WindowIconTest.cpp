#include "platform/WindowIcon.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

using Platform::st_IconImage;

namespace
{
/** A PAM picture's header with the given lines, then its pixels. */
std::string Pam(const std::string& lines, const std::string& pixels)
{
    return "P7\n" + lines + "ENDHDR\n" + pixels;
}

std::string RgbaHeader(int width, int height)
{
    return "WIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
           "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\n";
}

/** The window's "_NET_WM_ICON" items, empty when it has none. */
std::vector<unsigned long> IconProperty(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        data && format == 32)
    {
        // Xlib hands 32-bit items over as longs, sign-extended.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            items.push_back(static_cast<unsigned long>(values[i]) & 0xffffffffUL);
    }
    if (data)
        XFree(data);
    return items;
}
}

// The demo's icon file: the same picture at 32 and 64 pixels a side, with an opaque middle and
// transparent corners, and the pixels of a file in their order, the alpha first.
TEST(ParseIconFile, ReadsEachPictureAsArgbRowsFromTheTop)
{
    std::vector<st_IconImage> images;
    std::string error;
    ASSERT_TRUE(Platform::ReadIconFile(VREL_SOURCE_DIR "/data/interface/textures/window_icon.pam", images, error))
        << error;
    ASSERT_EQ(images.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const int side = i == 0 ? 32 : 64;
        const st_IconImage& image = images[i];
        ASSERT_EQ(image.m_width, side);
        ASSERT_EQ(image.m_height, side);
        ASSERT_EQ(image.m_argb.size(), static_cast<size_t>(side * side));
        EXPECT_EQ(image.m_argb[0] >> 24, 0u) << "a transparent corner";
        EXPECT_EQ(image.m_argb[side * side / 2 + side / 2] >> 24, 255u) << "an opaque middle";
    }

    const std::string pixels("\x10\x20\x30\x40" "\x50\x60\x70\x80" "\x90\xa0\xb0\xc0" "\xd0\xe0\xf0\xff", 16);
    ASSERT_TRUE(Platform::ParseIconFile(Pam("# two by two\n" + RgbaHeader(2, 2), pixels) + "\n" +
                                            Pam(RgbaHeader(1, 1), std::string("\x01\x02\x03\x04", 4)),
                                        images, error))
        << error;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].m_argb, (std::vector<std::uint32_t>{0x40102030, 0x80506070, 0xc090a0b0, 0xffd0e0f0}));
    EXPECT_EQ(images[1].m_argb, (std::vector<std::uint32_t>{0x04010203}));
}

TEST(ParseIconFile, RefusesWhatIsNoWholeEightBitRgbaPicture)
{
    const std::string four(16, '\x7f');
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a PNG", "\x89PNG\r\n\x1a\n"},
        {"a plain PPM", "P6\n2 2\n255\n" + std::string(12, '\0')},
        {"no end of the header", "P7\n" + RgbaHeader(2, 2)},
        {"cut short", Pam(RgbaHeader(2, 2), four.substr(0, 15))},
        {"RGB without alpha", Pam("WIDTH 2\nHEIGHT 2\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\n", four)},
        {"16 bits", Pam("WIDTH 2\nHEIGHT 2\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA\n", four + four)},
        {"no width", Pam("HEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\n", four)},
        {"a broken number", Pam("WIDTH two\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\n", four)},
        {"too large", Pam(RgbaHeader(257, 1), std::string(257 * 4, '\0'))},
        {"a good picture, then rubbish", Pam(RgbaHeader(2, 2), four) + "rubbish"},
    };
    for (const auto& c : cases)
    {
        std::vector<st_IconImage> images;
        std::string error;
        EXPECT_FALSE(Platform::ParseIconFile(c.bytes, images, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::vector<st_IconImage> images;
    std::string error;
    EXPECT_FALSE(Platform::ReadIconFile(VREL_SOURCE_DIR "/data/no_such_icon.pam", images, error));
    EXPECT_NE(error.find("no_such_icon.pam"), std::string::npos) << error;
}

// On a window of another connection the icon is the "_NET_WM_ICON" property: each size's width,
// height and pixels, one after the other. Without a window or a picture, or on a window that is
// gone, nothing is set and the program goes on.
TEST(SetWindowIcon, GivesTheWindowEverySizeAsItsNetWmIcon)
{
    Display* const display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "the tests run under Xvfb";
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 40, 30, 0, 0, 0);
    XSync(display, False);

    st_IconImage small, large;
    small.m_width = small.m_height = 2;
    small.m_argb = {0xff102030, 0x00000000, 0x80405060, 0xffffffff};
    large.m_width = 3;
    large.m_height = 1;
    large.m_argb = {0x11223344, 0x55667788, 0x99aabbcc};
    std::string error;
    ASSERT_TRUE(Platform::SetWindowIcon(window, {small, large}, error)) << error;
    EXPECT_EQ(IconProperty(display, window),
              (std::vector<unsigned long>{2, 2, 0xff102030, 0x00000000, 0x80405060, 0xffffffff, 3, 1, 0x11223344,
                                          0x55667788, 0x99aabbcc}));

    EXPECT_FALSE(Platform::SetWindowIcon(0, {small}, error));
    EXPECT_FALSE(Platform::SetWindowIcon(window, {}, error));
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_FALSE(Platform::SetWindowIcon(window, {small}, error)) << "the window is gone";
    EXPECT_FALSE(error.empty());
    XCloseDisplay(display);
}
