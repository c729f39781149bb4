#pragma once
/**
 * One named animation of a patch item: which patch, which frames (a range or
 * an explicit sequence), how long, what follows, and the events it fires.
 * Its timing depends on the patch's frame count and length, so it is worked
 * out each time the animation starts on its patch.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <set>
#include <vector>

/** Told when an event of a patch animation fires. */
class IPatchEventListener
{
public:
    virtual void OnPatchEvent(const Ogre::String& event) = 0;

protected:
    ~IPatchEventListener() = default;
};

struct st_PatchAnimationProperties
{
    Ogre::String patch;
    Ogre::String followup;
    int startFrame = 0;
    int endFrame = 1;
    float speed = 1.0f;
    float duration = 0.0f;
    std::map<Ogre::String, std::set<IPatchEventListener*>> eventListeners;
    std::map<Ogre::String, float> events;
    std::vector<int> frameSequence;
    bool hasFrameSequence = false;

    /** Reads an "animation" element; false without a patch name. */
    bool LoadFromXml(pugi::xml_node element);
    /**
     * Works out frames, duration and speed for a patch of that many frames
     * and that length; false when the patch has no frames or the animation
     * would take no time.
     */
    bool ResolveTiming(int frameCount, float patchDuration);

private:
    Ogre::String m_startText;
    Ogre::String m_endText;
    Ogre::String m_durationText;
};
