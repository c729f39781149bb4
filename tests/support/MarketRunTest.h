#pragma once
/**
 * The real program entered into the demo's market square: where the market
 * picture lies on the screen (found by its lamp and key spots), where the
 * market's camera shows a point of the square and the way in from the title
 * screen. Used by the end-to-end tests of the market, of the HUD's panels,
 * of the market's people and of its props.
 */
#include "support/GameHome.h"
#include "support/ScreenSpots.h"

#include <cmath>
#include <string>

/**
 * Where the market picture lies on the screen, taken from its red (lamp) and
 * green (key) spots: one scale for both axes, as the picture keeps its shape.
 * The blue spot marks where the chest stands, so the chest covers it.
 */
struct st_PictureOnScreen
{
    double scale = 0.0;
    double left = 0.0;
    double top = 0.0;

    double X(double pictureX) const { return left + pictureX * scale; }
    double Y(double pictureY) const { return top + pictureY * scale; }
};

// The marker spots' centres in the picture (tools/pictures/make_ch01_pictures.sh).
inline const double LAMP_X = 197, LAMP_Y = 173, KEY_X = 512, KEY_Y = 439, CHEST_X = 890, CHEST_Y = 192;
// A drawn spot has a radius of 14 picture pixels; at any fitting scale far more than this shows.
inline const long SPOT_PIXELS = 200;

/**
 * The lamp's and the key's whole spots shown at full light: the picture's
 * place on the screen, or a scale of 0. A frame of the fade into the market
 * already shows both spots, dimmed a little; the chest's thin rim of spot,
 * a few pixels that only just pass the bounds at full light, would be missing.
 */
inline st_PictureOnScreen FindPicture(const st_Screen& screen)
{
    const st_Spot lamp = FindSpot(screen, 16);
    const st_Spot key = FindSpot(screen, 8);
    st_PictureOnScreen picture;
    if (lamp.count < SPOT_PIXELS || key.count < SPOT_PIXELS || lamp.peak < 255 || key.peak < 255)
        return picture;
    picture.scale = std::hypot(key.x - lamp.x, key.y - lamp.y) / std::hypot(KEY_X - LAMP_X, KEY_Y - LAMP_Y);
    picture.left = lamp.x - LAMP_X * picture.scale;
    picture.top = lamp.y - LAMP_Y * picture.scale;
    return picture;
}

/**
 * Where the market's camera (cam_market: at (0, 1100, 1500), looking at the
 * origin, 44 degrees across the 1024 pixels) shows the point of the square:
 * the projection that tools/pictures/make_ch01_pictures.sh paints the marker
 * spots and the boards by.
 */
inline st_PicturePoint MarketPicturePoint(double x, double y, double z)
{
    const double focal = 512.0 / std::tan(22.0 * M_PI / 180.0);
    const double length = std::hypot(1100.0, 1500.0);
    // Forward (0, -1100, -1500) / length; right (1, 0, 0); up = right x forward.
    const double fy = -1100.0 / length, fz = -1500.0 / length;
    const double uy = -fz, uz = fy;
    const double vx = x, vy = y - 1100.0, vz = z - 1500.0;
    const double depth = vy * fy + vz * fz;
    return {512.0 + focal * vx / depth, 384.0 - focal * (vy * uy + vz * uz) / depth};
}

class cl_MarketRunTest : public cl_GameHomeTest
{
protected:
    using cl_GameHomeTest::cl_GameHomeTest;

    /** Waits for the text in the log, pressing Escape every few seconds (the title screen waits for it). */
    bool WaitForLog(cl_GameProcess& game, const std::string& text, double seconds)
    {
        return PressEscapeUntil(
            game, [&] { return ReadWholeFile(UserFile("quab.log")).find(text) != std::string::npos; }, 3.0, seconds, 0.1);
    }

    /**
     * Whether Ogre's line for the alley's ground is in the log: a click at the
     * market's edge exit was taken, and the alley loads.
     */
    bool LeavingForTheAlley()
    {
        return ReadWholeFile(UserFile("quab.log")).find("Mesh: Loading ch01_alley_ground.mesh") != std::string::npos;
    }

    /**
     * Enters the chapter loaded behind the title screen with Escape and waits
     * until the market's picture shows at full light: true with the screen and
     * the picture's place. A press the program missed is repeated; one that
     * opened the menu over the game is undone by the next.
     */
    bool EnterMarket(cl_GameProcess& game, st_Screen& screen, st_PictureOnScreen& picture)
    {
        // The HUD draws the pointer: keep it off the picture's spots.
        m_display.Run("xdotool mousemove 4 1020");
        return PressEscapeUntil(
            game, [&] { return Grab(m_display.Name(), screen) && (picture = FindPicture(screen)).scale > 0.0; }, 4.0,
            120.0, 0.2);
    }
};
