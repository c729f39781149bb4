#pragma once
/**
 * The on-screen log: a log and game-clock listener that shows accepted lines
 * as text lines for five seconds, newest at the bottom, filling at most three
 * quarters of the screen's height. Nothing in the program switches it on, so
 * it stays inert; it keeps its line records and their layout without overlays.
 */
#include "common/IGameTimeListener.h"
#include "common/ILogListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <cstdint>
#include <vector>

class cl_logIngame : public ILogListener, public IGameTimeListener, public ISingleton<cl_logIngame>
{
public:
    /** One shown line: its text element's name and caption and its place on screen. */
    struct st_Line
    {
        float age = 0.0f; // seconds shown
        Ogre::String name; // "LogIngame_msg%02i"
        Ogre::String caption;
        float top = 0.0f; // relative to the screen's height
    };

    static constexpr float kLineHeight = 0.0275f; // the text's char height
    static constexpr float kMaxAge = 5.0f;
    static constexpr float kMaxHeight = 0.75f;

    cl_logIngame() = default;
    ~cl_logIngame() override;

    bool OnLog(const Ogre::String& line, int levelBits) override;
    void Update(float dt) override;

    /** Leaves the game clock and the logger and drops every line. */
    void Deactivate();

    bool IsActive() const { return m_active; }
    const std::vector<st_Line>& GetLines() const { return m_lines; }

private:
    void AddLine(const Ogre::String& line);
    void Layout();

    bool m_active = false;
    int32_t m_mask = -1;
    int m_counter = 0;
    std::vector<st_Line> m_lines; // oldest first
};
