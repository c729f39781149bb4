#pragma once
/**
 * A logger for tests: installs itself as the program's logger with every bit
 * switched on and keeps the lines it receives.
 */
#include "common/Logger.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

class cl_LogCapture : public cl_Logger
{
public:
    cl_LogCapture() { SetMask(-1); }

    bool Log(const Ogre::String& line, int levelBits) override
    {
        if ((levelBits & m_mask) != levelBits)
            return false;
        m_lines.push_back(line);
        m_bits.push_back(levelBits);
        return true;
    }
    void ClearHistory() override {}
    void WriteHistoryToXml(pugi::xml_node, int) override {}

    /** How many lines contain the text. */
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    /** Every error and warning line, each followed by a line break. */
    std::string Complaints() const
    {
        std::string text;
        for (size_t i = 0; i < m_lines.size(); ++i)
        {
            if (m_bits[i] & (LOG_ERROR | LOG_WARNING))
                text += m_lines[i] + "\n";
        }
        return text;
    }
    void Clear()
    {
        m_lines.clear();
        m_bits.clear();
    }
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::vector<int>& Bits() const { return m_bits; }

private:
    std::vector<std::string> m_lines;
    std::vector<int> m_bits;
};
