#pragma once
/**
 * Keeps the minigames by name and runs at most one of them. The application
 * starts the splash screens and the difficulty choice through it, routes
 * input to the running minigame and watches for it to end. This form holds
 * the registry and the running game; the minigames themselves come with the
 * minigame data.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_AssetLogic;
class cl_Minigame;

class cl_MinigameManager : public ISingleton<cl_MinigameManager>
{
public:
    cl_MinigameManager() = default;
    ~cl_MinigameManager() override;

    /** Takes ownership; a minigame registered earlier under the name is deleted. */
    void RegisterMinigame(const Ogre::String& name, cl_Minigame* minigame);
    bool HasMinigame(const Ogre::String& name) const;

    /**
     * Stops the running minigame, then starts the one registered under the
     * name ("default" when the name is unknown) for the owner. False when
     * neither is registered.
     */
    bool StartMinigame(const Ogre::String& name, cl_AssetLogic* owner);
    void StopMinigame();

    /** Null while no minigame runs. */
    cl_Minigame* GetCurrentMinigame() const { return m_current; }
    cl_AssetLogic* GetOwner() const { return m_owner; }
    /** A minigame that ends by itself tells the manager through this. */
    void OnMinigameEnded(cl_Minigame* minigame);

private:
    std::map<Ogre::String, cl_Minigame*> m_registry;
    cl_Minigame* m_current = nullptr;
    cl_AssetLogic* m_owner = nullptr;
};
