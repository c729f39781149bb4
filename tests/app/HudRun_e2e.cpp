// Runs the real program into the demo's market square under a private X
// server and checks the HUD's looks there that the panels' runs leave out:
// the hardware cursor (the ".cur" file, its small one while a button is held,
// no picture drawn), the pointer's look over the chest with the key in hand,
// the pulse of the hot-spot markers, the hint over a dimmed screen at the
// hard difficulty, and the pillar-box columns of a 16:9 screen with the market's wide shot
// between them.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "platform/CursorImage.h"
#include "support/CursorProbe.h"
#include "support/HudProbeRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

namespace
{
// A white overlay right of the middle, where nothing of the market can be used.
const char* const PROBE_STEPS =
    "probe = [[sendcmd(\"gui\", \"addCustomOverlay\", \"probe\", \"BaseWhiteNoLighting\", 0.8, 0.4, 0.15, 0.2)]],"
    "unprobe = [[sendcmd(\"gui\", \"removeCustomOverlay\", \"probe\")]]";

/** The blue ring of the "used by" pointer (48, 96, 192): the held item can be used on what lies under it. */
bool UsedByBlue(int r, int g, int b)
{
    return std::abs(r - 48) < 20 && std::abs(g - 96) < 20 && std::abs(b - 192) < 25;
}

/** The mean of red, green and blue over the box. */
double Brightness(const st_Screen& screen, const st_Box& box)
{
    double sum = 0.0;
    long count = 0;
    for (int y = std::max(0, box.top); y < std::min(screen.height, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(screen.width, box.right); ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            sum += ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
            ++count;
        }
    return count ? sum / (3.0 * count) : 0.0;
}

Platform::st_CursorImage ReadCursor(const std::string& name)
{
    Platform::st_CursorImage image;
    std::string error;
    EXPECT_TRUE(Platform::ReadCursorFile(VREL_SOURCE_DIR "/data/interface/textures/" + name, image, error)) << error;
    return image;
}
} // namespace

class HudRun : public cl_HudProbeRunTest
{
protected:
    HudRun() : cl_HudProbeRunTest("hud") {}
};

TEST_F(HudRun, TheHardwareCursorIsItsCurFileSmallWhileAButtonIsHeldAndNoPictureIsDrawn)
{
    UseProbe("", PROBE_STEPS);
    Prefer("hwcursor", "false", "true");
    const Platform::st_CursorImage arrow = ReadCursor("mp_none.cur");
    const Platform::st_CursorImage small = ReadCursor("mp_none_small.cur");
    ASSERT_FALSE(IsShownAs(small, arrow)) << "the small cursor differs";

    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int width = screen.width, height = screen.height;
    const st_Box probe = {static_cast<int>(0.8 * width) + 2, static_cast<int>(0.4 * height) + 2,
                          static_cast<int>(0.95 * width) - 2, static_cast<int>(0.6 * height) - 2};
    const long area = static_cast<long>(probe.right - probe.left) * (probe.bottom - probe.top);
    Step("probe");
    Pointer(0.85 * width, 0.5 * height);

    Display* x = XOpenDisplay(m_display.Name().c_str());
    ASSERT_NE(x, nullptr);
    {
        cl_CursorProbe cursor(x);
        ASSERT_TRUE(cursor.IsAvailable());
        // The X cursor over nothing to use is the arrow's file, and the white under the pointer
        // stays white: no picture of a pointer is drawn into the frame.
        const auto shows = [&](const Platform::st_CursorImage& wanted) {
            return LookUntil(game, screen, [&](const st_Screen& s) {
                return IsShownAs(cursor.Shown(), wanted) && Count(s, probe, White) == area;
            }, 30.0);
        };
        EXPECT_TRUE(shows(arrow)) << Shot(screen, "hw-arrow") << "\n" << Written();
        m_display.Run("xdotool mousedown 1");
        EXPECT_TRUE(shows(small)) << "button 1 held: the small one; " << Shot(screen, "hw-small");
        m_display.Run("xdotool mouseup 1");
        EXPECT_TRUE(shows(arrow)) << "let go: the arrow again; " << Shot(screen, "hw-released");
    }
    XCloseDisplay(x);
    EXPECT_EQ(Quit(game), 0) << Written();
}

TEST_F(HudRun, WithTheKeyInHandThePointerOverTheChestShowsThatTheKeyCanBeUsedOnIt)
{
    // Taken, the key is in the player's things and the chest accepts it; then it is taken in hand.
    UseProbe("", "hold = [[sendcmd(\"poolmanager\", \"SendToAsset\", \"items_ch01_key\", \"take\")\n"
                 "sendcmd(\"game\", \"UseItem\", \"items_ch01_key\")]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    // The pointer is 0.04 of the width wide and as tall, its corner at the X pointer.
    const int chestX = static_cast<int>(picture.X(CHEST_X)), chestY = static_cast<int>(picture.Y(CHEST_Y));
    const int size = static_cast<int>(0.04 * screen.width) + 2;
    const st_Box pointer = {chestX, chestY, chestX + size, chestY + size};
    Pointer(chestX, chestY);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, pointer, Lit) > 50; }, 30.0))
        << Shot(screen, "chest");
    EXPECT_LT(Count(screen, pointer, UsedByBlue), 10) << "empty-handed the chest is no target; "
                                                      << Shot(screen, "chest");

    Step("hold");
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, pointer, UsedByBlue) > 40; }, 30.0))
        << "the key in hand: the ring of \"gui/mp_used_by\"; " << Shot(screen, "used-by") << "\n" << Written();
    // Away from the chest the key in hand has nothing to be used on.
    Pointer(0.9 * screen.width, 0.5 * screen.height);
    const int awayX = static_cast<int>(0.9 * screen.width), awayY = screen.height / 2;
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        return Count(s, {awayX, awayY, awayX + size, awayY + size}, UsedByBlue) < 10 && Count(s, pointer, UsedByBlue) < 10;
    }, 30.0))
        << Shot(screen, "away");
    EXPECT_EQ(Quit(game), 0) << Written();
}

TEST_F(HudRun, SpaceHeldPulsesTheMarkersAndAtTheHardDifficultyShowsTheHintOverADimmedScreen)
{
    UseProbe("", "hard = [[_globals.difficulty = 1]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    Pointer(0.9 * screen.width, 0.5 * screen.height);
    const int keyX = static_cast<int>(picture.X(KEY_X)), keyY = static_cast<int>(picture.Y(KEY_Y));
    const st_Box aroundKey = {keyX - 80, keyY - 80, keyX + 80, keyY + 80};
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, aroundKey, MarkerRing) < 20; }, 20.0))
        << Shot(screen, "unmarked");
    // The left half of the market, above the bottom band's texts and clear of the embers.
    const st_Box market = {0, screen.height / 8, screen.width / 2, 3 * screen.height / 4};
    const double bright = Brightness(screen, market);

    // The key's ring grows and shrinks once a second, between 0.8 and 1.2 of its size.
    m_display.Run("xdotool keydown space");
    long smallest = -1, largest = -1;
    const bool pulsed = LookUntil(game, screen, [&](const st_Screen& s) {
        const long ring = Count(s, aroundKey, MarkerRing);
        if (ring > 20)
        {
            smallest = smallest < 0 ? ring : std::min(smallest, ring);
            largest = std::max(largest, ring);
        }
        return smallest > 0 && largest > 1.5 * smallest;
    }, 30.0);
    const std::string seen = Shot(screen, "pulse");
    m_display.Run("xdotool keyup space");
    EXPECT_TRUE(pulsed) << "ring pixels between " << smallest << " and " << largest << "; " << seen << "\n" << Written();
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, aroundKey, MarkerRing) < 20; }, 20.0))
        << Shot(screen, "cleared");

    // At the hard difficulty Space marks nothing: the hint stands in white over a dimmed market.
    Step("hard");
    const st_Box middle = {screen.width / 4, 2 * screen.height / 5, 3 * screen.width / 4, 3 * screen.height / 5};
    bool hinted = false;
    for (int attempt = 0; attempt < 5 && !hinted; ++attempt)
    {
        m_display.Run("xdotool keydown space");
        hinted = LookUntil(game, screen, [&](const st_Screen& s) {
            return Brightness(s, market) < 0.75 * bright && Count(s, middle, White) > 100;
        }, 10.0);
        if (!hinted)
            m_display.Run("xdotool keyup space"); // pressed before the step ran: again
    }
    const std::string hint = Shot(screen, "hint");
    EXPECT_LT(Count(screen, aroundKey, MarkerRing), 20) << "no markers; " << hint;
    m_display.Run("xdotool keyup space");
    EXPECT_TRUE(hinted) << "brightness " << Brightness(screen, market) << " against " << bright << "; " << hint << "\n"
                        << Written();
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        return Brightness(s, market) > 0.9 * bright && Count(s, middle, White) < 20;
    }, 20.0))
        << "let go, the market is lit again; " << Shot(screen, "unhinted");
    EXPECT_EQ(Quit(game), 0) << Written();
}

/** A 16:9 screen, on which the market takes its wide shot. */
class HudWideRun : public cl_HudProbeRunTest
{
protected:
    HudWideRun() : cl_HudProbeRunTest("hud-wide", "1920x1080x24") {}
};

TEST_F(HudWideRun, At16To9BlackColumnsOf96PixelsStandBesideThePicture)
{
    // A script's white overlay over the whole screen, under the HUD's own black columns.
    UseProbe("", "probe = [[sendcmd(\"gui\", \"addCustomOverlay\", \"probe\", \"BaseWhiteNoLighting\", 0, 0, 1, 1)]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    ASSERT_EQ(screen.width, 1920);
    ASSERT_EQ(screen.height, 1080);
    Pointer(960, 540);
    // The market's wide shot lets its picture fill the screen between the columns.
    const st_Box besideLeft = {100, 200, 108, 880}, besideRight = {1920 - 108, 200, 1920 - 100, 880};
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        return Count(s, besideLeft, Lit) == 8 * 680 && Count(s, besideRight, Lit) == 8 * 680;
    }, 20.0))
        << Shot(screen, "wide-picture");
    Step("probe");
    const st_Box left = {0, 0, 96, 1080}, right = {1920 - 96, 0, 1920, 1080};
    const st_Box between = {96, 0, 1920 - 96, 1080};
    const long area = static_cast<long>(between.right - between.left) * (between.bottom - between.top);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        // All white between the columns but for the pointer's corner.
        return Count(s, left, Lit) + Count(s, right, Lit) == 0 && Count(s, between, White) > area - 10000;
    }, 20.0))
        << Shot(screen, "columns") << "\n" << Written();
    const std::string seen = Shot(screen, "columns");
    // Each column reaches past its edges by a pixel of the other axis (1/1080 of the width): up to
    // two pixels more of black, then white.
    EXPECT_EQ(Count(screen, {99, 0, 107, 1080}, White), 8 * 1080) << "white beside the column; " << seen;
    EXPECT_EQ(Count(screen, {1920 - 107, 0, 1920 - 99, 1080}, White), 8 * 1080) << "and beside the other; " << seen;
    EXPECT_EQ(Count(screen, {99, 0, 1920 - 99, 8}, White), (1920 - 198) * 8) << "no bands at 16:9; " << seen;
    EXPECT_EQ(Quit(game), 0) << Written();
}
