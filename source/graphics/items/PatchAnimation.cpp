/*
 * Reads an animation's description from XML and turns it into playable numbers in two steps.
 * LoadFromXml keeps start, end and duration as text, since their defaults and "max" depend on a
 * patch not known yet. ResolveTiming then computes frames, duration and speed from the patch's
 * frame count and length, and can be repeated for another patch because it starts from the kept
 * text each time.
 */
#include "graphics/items/PatchAnimation.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"

#include <cstdlib>
#include <sstream>

namespace
{
/** "1,3-5,2": single frames and ascending ranges; a descending range adds nothing. */
std::vector<int> ParseFrameSequence(const Ogre::String& text)
{
    std::vector<int> frames;
    std::istringstream stream(text);
    Ogre::String item;
    while (std::getline(stream, item, ','))
    {
        // The search starts after the first non-blank character, so a leading minus is a sign and
        // not a range: "-1" is one frame, "3-5" gives 3, 4, 5.
        const size_t dash = item.find('-', item.find_first_not_of(" \t") + 1);
        if (dash == Ogre::String::npos)
        {
            frames.push_back(std::atoi(item.c_str()));
            continue;
        }
        const int from = std::atoi(item.substr(0, dash).c_str());
        const int to = std::atoi(item.substr(dash + 1).c_str());
        for (int frame = from; frame <= to; ++frame)
            frames.push_back(frame);
    }
    return frames;
}

/** The number in the text; false for text that starts with none. */
bool ParseNumber(const Ogre::String& text, float& out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Nothing consumed means no number. Text after a number is ignored, so "0.5s" reads as 0.5.
    if (end == text.c_str())
        return false;
    out = static_cast<float>(value);
    return true;
}
} // namespace

bool st_PatchAnimationProperties::LoadFromXml(pugi::xml_node element)
{
    patch = XmlAttribute(element, "patch");
    if (patch.empty())
        return false;
    if (*XmlAttribute(element, "mode"))
        LOG_W("Looped Animations aren't supported anymore! Use VisualStates...");
    const Ogre::String sequence = XmlAttribute(element, "framesequence");
    // Depends on the text, not on the frames found: "5-3" counts as a sequence but is empty, and
    // ResolveTiming refuses it.
    hasFrameSequence = !sequence.empty();
    if (hasFrameSequence)
        frameSequence = ParseFrameSequence(sequence);
    m_startText = element.attribute("start") ? XmlAttribute(element, "start") : "";
    m_endText = element.attribute("end") ? XmlAttribute(element, "end") : "";
    m_durationText = XmlAttribute(element, "duration");
    followup = XmlAttribute(element, "followup");
    return true;
}

bool st_PatchAnimationProperties::ResolveTiming(int frameCount, float patchDuration)
{
    if (frameCount < 1)
        return false;
    int count = 0;
    speed = 1.0f;
    if (hasFrameSequence)
    {
        if (frameSequence.empty())
            return false;
        startFrame = frameSequence.front();
        endFrame = frameSequence.back();
        count = static_cast<int>(frameSequence.size());
    }
    else
    {
        // An empty start text reads as frame 0, an empty end text means the last frame.
        startFrame = m_startText == "max" ? frameCount - 1 : std::atoi(m_startText.c_str());
        endFrame = m_endText.empty() ? frameCount - 1 : std::atoi(m_endText.c_str());
        speed = endFrame < startFrame ? -1.0f : 1.0f;
        count = std::abs(endFrame - startFrame) + 1;
    }
    const float frameTime = patchDuration / static_cast<float>(frameCount);
    if (!ParseNumber(m_durationText, duration))
        duration = frameTime * static_cast<float>(count);
    if (!(duration > 0.0f))
        return false;
    // Speed is the frames' natural time over the wanted duration. With 10 frames in 1 s, frames 2
    // to 5 last 0.4 s; a duration of 0.8 gives speed 0.5, and 5 to 2 gives -0.5.
    speed *= frameTime * static_cast<float>(count) / duration;
    return true;
}
