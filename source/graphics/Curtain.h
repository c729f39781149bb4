#pragma once
/**
 * The full-screen black fade between scenes: one overlay panel whose alpha
 * runs from clear to black or back over game time on the channel "default".
 * The scene manager owns the one curtain and is its first listener; fade
 * actions, the scene commands and the video player drive or hide it.
 */
#include "assets/sequences/IStageCurtain.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>

namespace Ogre
{
class Overlay;
class OverlayElement;
}

#include <list>

class ICurtainListener;

class cl_Curtain : public IGameTimeListener, public IStageCurtain
{
public:
    /** Registers on "default" with order 0; closed and shown, nothing to draw yet. */
    cl_Curtain();
    ~cl_Curtain();
    cl_Curtain(const cl_Curtain&) = delete;
    cl_Curtain& operator=(const cl_Curtain&) = delete;

    /** Creates "Material/Fade" and "Overlay/Fade" once; needs Ogre's overlay system. */
    void CreateOverlay();
    /** Starts a fade; 0 seconds or less turns black and tells the listeners before returning. */
    void FadeToBlack(float seconds) override;
    void FadeFromBlack(float seconds) override;
    void AddListener(ICurtainListener* listener) override;
    void RemoveListener(ICurtainListener* listener) override;
    /** No fade running; closed and black, or open and clear; nobody told. */
    void EndFadeAt(bool closed) override;
    /** Closed and black at once, no fade running and nobody told (a game state is about to load). */
    void CloseAtOnce();
    /** Once a frame; with 0 it applies a change of the shown flag at once. */
    void Update(float dt) override;

    /** The panel's opacity: 0 clear, 1 black. */
    float GetAlpha() const { return m_alpha; }
    bool IsFading() const { return m_remaining >= 0.0f; }

    // Read and changed directly by the scene manager, the video player and
    // the scene minigames.
    bool m_open = false;
    bool m_shown = true;
    /** Not owned; told in list order from a copy, so a listener may leave during its call. */
    std::list<ICurtainListener*> m_listeners;

private:
    void SetAlpha(float alpha);
    void Notify();

    float m_duration = 0.0f;
    float m_remaining = -1.0f;
    float m_alpha = 1.0f;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayElement* m_panel = nullptr;
    Ogre::TextureUnitState* m_textureUnit = nullptr;
};
