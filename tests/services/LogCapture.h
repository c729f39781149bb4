#pragma once
/**
 * A logger with every bit switched on that keeps the lines it was given, for
 * tests that check what a class logs.
 */
#include "app/services/VrelLog.h"
#include "common/ILogListener.h"

#include <string>
#include <vector>

class cl_LogCapture : public ILogListener
{
public:
    cl_LogCapture()
    {
        m_log.SetMask(-1);
        m_log.AddListener(this);
    }
    ~cl_LogCapture() override { m_log.RemoveListener(this); }

    bool OnLog(const Ogre::String& line, int levelBits) override
    {
        m_lines.push_back(line);
        m_bits.push_back(levelBits);
        return true;
    }

    /** True when a logged line contains the text. */
    bool Contains(const std::string& text) const
    {
        for (const Ogre::String& line : m_lines)
        {
            if (line.find(text) != Ogre::String::npos)
                return true;
        }
        return false;
    }

    cl_VrelLog& Log() { return m_log; }
    const std::vector<Ogre::String>& Lines() const { return m_lines; }
    const std::vector<int>& Bits() const { return m_bits; }
    void Clear()
    {
        m_lines.clear();
        m_bits.clear();
    }

private:
    cl_VrelLog m_log;
    std::vector<Ogre::String> m_lines;
    std::vector<int> m_bits;
};
