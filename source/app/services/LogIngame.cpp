/*
 * Collects accepted log lines as records, ages them with the game clock, and recomputes their
 * positions whenever one is added or expires.
 */
#include "app/services/LogIngame.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <algorithm>

cl_logIngame::~cl_logIngame()
{
    Deactivate();
}

// The mask starts at -1, all bits set, so a line with any level bit is kept.
bool cl_logIngame::OnLog(const Ogre::String& line, int levelBits)
{
    if (levelBits & m_mask)
        AddLine(line);
    return true;
}

void cl_logIngame::Update(float dt)
{
    for (st_Line& line : m_lines)
        line.age += dt;
    const auto expired = std::remove_if(m_lines.begin(), m_lines.end(),
                                        [](const st_Line& line) { return line.age > kMaxAge; });
    if (expired == m_lines.end())
        return;
    m_lines.erase(expired, m_lines.end());
    Layout();
}

void cl_logIngame::Deactivate()
{
    if (!m_active)
        return;
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_Logger* logger = cl_Logger::GetSingletonPtr())
        logger->RemoveListener(this);
    m_active = false;
    m_lines.clear();
}

void cl_logIngame::AddLine(const Ogre::String& line)
{
    st_Line record;
    record.name = FormatString("LogIngame_msg%02i", m_counter);
    record.caption = line;
    m_lines.push_back(record);
    // Clearing the lines does not reset the counter, so no name is reused.
    ++m_counter;
    Layout();
}

void cl_logIngame::Layout()
{
    // Whenever the lines would reach three quarters of the screen, the oldest
    // goes and the walk starts again from the top.
    float height = 0.0f;
    // Line heights add up to 0.7425 after 27 lines and 0.77 after 28, so the 28th drops the oldest
    // and the remaining 27 are placed again from zero.
    for (size_t i = 0; i < m_lines.size();)
    {
        m_lines[i].top = height;
        height += kLineHeight;
        ++i;
        if (height >= kMaxHeight)
        {
            m_lines.erase(m_lines.begin());
            height = 0.0f;
            i = 0;
        }
    }
}
