#pragma once
/**
 * The base of every minigame: the game's puzzles and the full-screen slide
 * shows that run like one (splash screens, screensaver, credits). The
 * minigame manager owns the objects, starts and stops them and ticks the
 * running one; the application, the GUI system and the HUD pass it input.
 * A minigame reports only through events to its owner's state chart
 * (SendEvent), and every third release of C within the cheat window sends
 * "_cheat".
 *
 * A new minigame derives from this class (or from cl_FullscreenMinigame or
 * cl_SceneMinigame), overrides the slots it needs and is created by the
 * manager, by type name or as a built-in.
 */
#include <OgrePrerequisites.h>

#include <vector>

namespace pugi
{
class xml_node;
}

class cl_AssetLogic;
struct st_HotSpot;

class cl_Minigame
{
public:
    /** OIS key codes the bases react to. */
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_CHEAT = 46; // C
    /** Releases of the cheat key that send "_cheat". */
    static constexpr int CHEAT_RELEASES = 3;
    /** Seconds after which the cheat count starts again. */
    static constexpr float CHEAT_WINDOW = 2.6f;

    cl_Minigame() = default;
    cl_Minigame(const cl_Minigame&) = delete;
    cl_Minigame& operator=(const cl_Minigame&) = delete;
    virtual ~cl_Minigame() = default;

    /** The application leaves the game for a menu while the minigame runs, and comes back. */
    virtual void OnPause() {}
    virtual void OnResume() {}
    /**
     * Once a tick on the time channel "minigame" (at most 0.1 s). False ends
     * the minigame: the manager stops it. The manager runs the cheat window
     * itself before this call, so an override need not call the base.
     */
    virtual bool Update(float seconds) { return true; }
    /** x and y as fractions of the window, 0 to 1; only while the main menu is hidden. */
    virtual void OnMouseMoved(float x, float y) {}
    /** button is the OIS mouse button id; only while the main menu is hidden. */
    virtual void OnMousePressed(float x, float y, int button) {}
    /** button 0 left, 1 right; in place of the game's own click handling. */
    virtual void OnMouseReleased(float x, float y, int button) {}
    /** The OIS key code, for every key, before the GUI system sees it. */
    virtual void OnKeyPressed(int key) {}
    /** The base counts releases of C (KEY_CHEAT) for the cheat. */
    virtual void OnKeyReleased(int key);
    /** The minigame's "minigame" element of the chapter data; read again after Reset on a re-read. */
    virtual void FromXml(pugi::xml_node element);
    /** Forgets what FromXml read, before the element is read again. */
    virtual void Reset() {}
    /** May change the hot-spot markers that the HUD shows while the minigame runs. */
    virtual void AdjustHotspots(std::vector<st_HotSpot>& hotSpots) {}
    /**
     * The cheat counter: pressed counts one release of C, and the third one
     * sends "_cheat" (as the last step: the owner may stop the minigame);
     * otherwise seconds run the window, and past CHEAT_WINDOW the count
     * starts again. The window runs from the last reset, not from the first
     * release.
     */
    virtual void CheatInput(bool pressed, float seconds);
    /** name is the one the minigame was started under (a minigame standing in for another gets that name). */
    virtual void Start(const Ogre::String& name) {}
    virtual void Stop() {}

    /**
     * Hands the event to the owner's state chart, which runs it to completion
     * before this returns, so the owner may stop or restart the minigame
     * inside it. Without an owner nothing happens. A minigame sends an event
     * that may end it as its last step and touches none of its objects after
     * it.
     */
    void SendEvent(const Ogre::String& event);

    // The manager sets these around each start and stop.
    void SetOwner(cl_AssetLogic* owner) { m_owner = owner; }
    cl_AssetLogic* GetOwner() const { return m_owner; }
    void ResetCheatCounter();
    int GetCheatCount() const { return m_cheatCount; }
    float GetCheatTimer() const { return m_cheatTimer; }

private:
    float m_cheatTimer = 0.0f;
    int m_cheatCount = 0;
    cl_AssetLogic* m_owner = nullptr;
};
