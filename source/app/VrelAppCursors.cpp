// The cursor pairs of "interface/textures", the arrow that stands in for a missing one, and the
// window's icon beside them.
#include "app/VrelApp.h"

#include "app/services/Preferences.h"
#include "common/Logger.h"

#include <OgreRenderWindow.h>

std::string VrelApp::GetIconFile() const
{
    return (m_preferences ? m_preferences->GetDataPath() : "") + "interface/textures/window_icon.pam";
}

void VrelApp::BindCursorsToWindow()
{
    unsigned long window = 0;
    if (m_window)
        m_window->getCustomAttribute("WINDOW", &window);
    Platform::SetCursorWindow(window);
    // Until the HUD sets a pair, the start screen shows the plain arrow.
    if (!m_currentCursor)
        GetCursor("mp_none");
}

VrelApp::st_CursorPair* VrelApp::GetCursor(const Ogre::String& name)
{
    auto found = m_cursors.find(name);
    if (found == m_cursors.end())
    {
        const Ogre::String folder = (m_preferences ? m_preferences->GetDataPath() : "") + "interface/textures/";
        st_CursorPair pair;
        std::string error;
        pair.normal = Platform::LoadCursorFromFile(folder + name + ".cur", error);
        if (!pair.normal)
        {
            // Without its file the pointer would vanish over the window; the arrow keeps it usable.
            LOG_E("Cursor '%s' cannot be loaded (%s); showing the arrow instead.", name.c_str(), error.c_str());
            pair.normal = GetFallbackCursor();
        }
        pair.small = Platform::LoadCursorFromFile(folder + name + "_small.cur", error);
        if (!pair.small)
        {
            LOG_E("Cursor '%s_small' cannot be loaded (%s); showing the arrow instead.", name.c_str(),
                  error.c_str());
            pair.small = GetFallbackCursor();
        }
        found = m_cursors.emplace(name, pair).first;
    }
    m_currentCursor = &found->second;
    return m_currentCursor;
}

Platform::CursorHandle VrelApp::GetFallbackCursor()
{
    if (m_fallbackCursor)
        return m_fallbackCursor;
    // The classic 12 x 19 arrow: '#' outline, '.' fill, hotspot at the tip.
    static const char* const ARROW[] = {
        "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ",
        "#....#      ", "#.....#     ", "#......#    ", "#.......#   ", "#........#  ",
        "#.........# ", "#......#####", "#...#..#    ", "#..##..#    ", "#.#  #..#   ",
        "##   #..#   ", "#     #..#  ", "      #..#  ", "       ##   "};
    Platform::st_CursorImage image;
    image.m_width = 12;
    image.m_height = 19;
    image.m_rgba.assign(static_cast<size_t>(image.m_width * image.m_height * 4), 0);
    for (int y = 0; y < image.m_height; ++y)
    {
        for (int x = 0; x < image.m_width; ++x)
        {
            const char c = ARROW[y][x];
            if (c == ' ')
                continue;
            uint8_t* pixel = &image.m_rgba[static_cast<size_t>((y * image.m_width + x) * 4)];
            const uint8_t value = c == '.' ? 255 : 0;
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    }
    m_fallbackCursor = Platform::CreateCursor(image);
    return m_fallbackCursor;
}
