#pragma once
/**
 * The one registry of minigames, by name. It creates the built-ins and the
 * minigames that the chapter data's "minigame" elements name by type, runs
 * at most one of them for an owner (the logic of the asset that started
 * it), ticks it on the time channel "minigame" and stops it when its Update
 * says it is done or someone asks. Scripts start and stop minigames through
 * "game", the application through its states; the application, the GUI
 * system and the HUD pass the running one its input. The manager never
 * tells the owner anything: the minigame's own events do.
 */
#include "common/IGameTimeListener.h"
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"
#include "gui/IMinigameInput.h"

#include <OgrePrerequisites.h>

#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

class cl_AssetLogic;
class cl_Minigame;
class IMinigameHost;

class cl_MinigameManager : public IGameTimeListener,
                           public IVreldataParser,
                           public IMinigameInput,
                           public ISingleton<cl_MinigameManager>
{
public:
    /** One name the chapter data may give as "type", or one built-in name, and how its minigame is made. */
    struct st_MinigameType
    {
        const char* name;
        /** Null for a type whose minigame this program cannot make yet. */
        cl_Minigame* (*create)();
    };

    /**
     * Registers the built-ins, listens on "minigame" (order 0, flow 1.0, at
     * most 0.1 s a tick), reads the section "minigame" and passes the GUI
     * system's pointer input on.
     */
    cl_MinigameManager();
    /** Stops the running minigame, then deletes every minigame in name order. */
    ~cl_MinigameManager() override;

    /** The application's side (the window's camera); null switches no camera. */
    void SetHost(IMinigameHost* host) { m_host = host; }
    IMinigameHost* GetHost() const { return m_host; }

    /**
     * Takes ownership. A name already registered keeps its minigame: the
     * error "A Minigame with the name '%s' is already registered." is logged
     * and the offered one deleted.
     */
    void RegisterMinigame(const Ogre::String& name, cl_Minigame* minigame);
    /** A new minigame of the type (exact, case-sensitive) registered under the name; null for no such type. */
    cl_Minigame* CreateMinigame(const Ogre::String& type, const Ogre::String& name);
    bool HasMinigame(const Ogre::String& name) const;
    /** The minigame registered under the name, null for none. */
    cl_Minigame* FindMinigame(const Ogre::String& name) const;
    /** Every registered minigame by name. */
    const std::map<Ogre::String, cl_Minigame*, std::less<>>& GetMinigames() const { return m_minigames; }

    /**
     * Stops the running minigame (its owner is not told), then starts the
     * one registered under the name, or "default" under that name, for the
     * owner (null for none). May be called from inside the running
     * minigame's Update, input handlers and events.
     */
    void StartMinigame(const Ogre::String& name, cl_AssetLogic* owner);
    /** Stops the running minigame; nothing while none runs. */
    void StopMinigame();

    /** Null while no minigame runs. */
    cl_Minigame* GetCurrentMinigame() const { return m_current; }
    cl_AssetLogic* GetOwner() const { return m_owner; }

    /**
     * The tick: runs the cheat window of the running minigame, then its
     * Update; false stops it, unless that Update already stopped it or
     * started another one.
     */
    void Update(float seconds) override;

    /**
     * The "minigame" element: "name" names the minigame; one already
     * registered is Reset and reads the element again (its "type" is not
     * looked at), a new one is created by "type" first. An element without
     * name, or new without a type or with one that makes no minigame, is
     * skipped with a warning naming the file, row and element.
     */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload) override;
    /** Minigames stay when their chapter goes. */
    void UnloadGroup(const Ogre::String& resourceGroup) override {}

    // IMinigameInput: the GUI system's moves and presses, the HUD's markers.
    bool IsMinigameRunning() const override { return m_current != nullptr; }
    void MinigameMouseMoved(float x, float y) override;
    void MinigameMousePressed(float x, float y, int button) override;
    void AdjustMinigameHotspots(std::vector<st_HotSpot>& hotSpots) override;

    /** The type names the chapter data may give, in the order they are tested. */
    static const st_MinigameType ms_types[];
    static const size_t ms_typeCount;
    /** The minigames registered at construction, in that order. */
    static const st_MinigameType ms_builtIns[];
    static const size_t ms_builtInCount;

private:
    /** Looked up by the element's text as it stands, without a copy (std::less<>). */
    std::map<Ogre::String, cl_Minigame*, std::less<>> m_minigames;
    /** The same by a view of each name (the map's keys stay where they are): the chapter data's lookups. */
    std::unordered_map<std::string_view, cl_Minigame*> m_byName;
    cl_Minigame* m_current = nullptr;
    cl_AssetLogic* m_owner = nullptr;
    IMinigameHost* m_host = nullptr;
};
