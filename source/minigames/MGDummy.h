#pragma once
/**
 * The placeholder for a minigame that is not built yet (type "dummy"): a
 * text panel with the title, "WORK IN PROGRESS" and the keys 1 to 9 and 0,
 * each sending one of the element's events to the owner, so a chapter can
 * be played through every outcome. Optionally shows a backdrop and a shot
 * of the current scene while it runs.
 */
#include "common/CameraShot.h"
#include "minigames/Minigame.h"

#include <OgreString.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** One event of the placeholder and the key that sends it. */
struct st_DummyEvent
{
    Ogre::String name;
    /** "1" to "9", "0"; "-" for an event past the tenth, which no key sends. */
    Ogre::String label;
    /** OIS key code, 0 for none. */
    int key = 0;
};

class cl_MGDummy : public cl_Minigame
{
public:
    static constexpr int MAX_EVENTS = 10;
    static constexpr int KEY_TAB = 15;

    cl_MGDummy();
    ~cl_MGDummy() override;

    /** TAB hides or shows the text; an event's key sends it (the first event of the key wins). */
    void OnKeyPressed(int key) override;
    /**
     * "backdrop" and "shot" when present, the title from "name", one event per
     * child element of "events". The events replace those of an earlier
     * reading; a child that is no element is skipped with a warning.
     */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** The key label of the n-th event (from 0): "1" to "9", "0", then "-". */
    static Ogre::String GetStringForIndex(int index);
    /** The OIS code of the n-th event's key: 2 to 11, then 0. */
    static int GetKeycodeForIndex(int index);

    const Ogre::String& GetTitle() const { return m_title; }
    const std::vector<st_DummyEvent>& GetEvents() const { return m_events; }
    /** "Minigame - " + title + "\n WORK IN PROGRESS". */
    Ogre::String GetHeaderCaption() const;
    /** The list of keys shown under the header. */
    Ogre::String GetHelpText() const;
    bool IsHelpHidden() const { return m_helpHidden; }
    bool IsRunning() const { return m_running; }

private:
    void CreateOverlay(const Ogre::String& name);
    void DestroyOverlay();
    void EnterBackdrop();
    void LeaveBackdrop();

    Ogre::String m_backdrop;
    Ogre::String m_shot;
    Ogre::String m_savedBackdrop;
    st_Shot m_savedShot;
    Ogre::String m_title;
    std::vector<st_DummyEvent> m_events;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_container = nullptr;
    Ogre::OverlayElement* m_header = nullptr;
    Ogre::OverlayElement* m_text = nullptr;
    bool m_helpHidden = false;
    bool m_running = false;
};
