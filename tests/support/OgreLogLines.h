#pragma once
/**
 * Keeps every line that reaches an Ogre log, for tests that check what the
 * render engine or the program wrote there.
 */
#include <OgreLog.h>

#include <string>
#include <vector>

class cl_OgreLogLines : public Ogre::LogListener
{
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override
    {
        lines.push_back(message);
    }
    /** The index of the first line equal to the text from index from on, -1 when none. */
    int IndexOf(const std::string& text, int from = 0) const
    {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
            if (lines[i] == text)
                return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> lines;
};
