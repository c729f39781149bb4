#pragma once
/**
 * A minigame played in one of the game's own scenes (the "scene" attribute
 * of its element). Start goes there through the curtain and calls
 * OnSceneReady once the scene is shown; Stop goes back to the scene that was
 * current, or that a pending change was heading for, at the start. Without
 * a scene, or in its scene already, the minigame plays where the player is
 * and OnSceneReady comes at once.
 */
#include "assets/sequences/ICurtainListener.h"
#include "minigames/Minigame.h"

class cl_SceneMinigame : public cl_Minigame, public ICurtainListener
{
public:
    ~cl_SceneMinigame() override;

    /** Reads "scene"; without it the minigame plays in the current scene (warned). */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;
    /** The minigame's scene is shown: once after each Start. */
    virtual void OnSceneReady(const Ogre::String& name) {}

    void OnCurtainClosed() override;
    void OnCurtainOpened() override {}

    const Ogre::String& GetScene() const { return m_scene; }
    const Ogre::String& GetPreviousScene() const { return m_previousScene; }
    const Ogre::String& GetName() const { return m_name; }

private:
    void StopListening();

    Ogre::String m_name;
    Ogre::String m_previousScene;
    Ogre::String m_scene;
    /** In the curtain's listener list, waiting for the closing that shows the scene. */
    bool m_waitingForScene = false;
    /** Start changed the scene, so Stop changes back. */
    bool m_changedScene = false;
};
