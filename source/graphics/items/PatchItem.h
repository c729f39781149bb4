#pragma once
/**
 * An item whose look is a set of animated backdrop patches of the current
 * location. Plays one named animation at a time and tells the waiting
 * initiator when it has ended (after its follow-ups). The item manager owns
 * patch items; sequences, commands and minigames play their animations.
 */
#include "common/IGameTimeListener.h"
#include "graphics/items/PatchAnimation.h"
#include "graphics/items/VisualStateHolder.h"

class cl_AnimatedPatch;
class IActionInitiator;

class cl_PatchItem : public IGameTimeListener, public cl_VisualStateHolder
{
public:
    cl_PatchItem();
    ~cl_PatchItem() override;
    cl_PatchItem(const cl_PatchItem&) = delete;
    cl_PatchItem& operator=(const cl_PatchItem&) = delete;
    /** False once the patch item is deleted: listeners holding one ask before they unsubscribe. */
    static bool Exists(const cl_PatchItem* item);

    void Update(float dt) override;
    /** Ends what plays (its initiator hears 1); an unknown animation or missing patch gives 2. */
    void PlayAnimation(const Ogre::String& name, IActionInitiator* initiator);
    /** The patch gets its visibility back; a waiting initiator hears 1. */
    void StopAnimation();
    /** The path is "animation#event". */
    void AddEventListener(const Ogre::String& path, IPatchEventListener* listener);
    void RemoveEventListener(const Ogre::String& path, IPatchEventListener* listener);

    /** Replaces an animation of that name. */
    void SetAnimation(const Ogre::String& name, const st_PatchAnimationProperties& animation);
    void ClearAnimations();
    const std::map<Ogre::String, st_PatchAnimationProperties>& GetAnimations() const { return m_animations; }
    bool IsAnimating() const { return m_currentAnimation != nullptr; }
    cl_AnimatedPatch* GetCurrentPatch() const { return m_currentPatch; }
    /** The initiator the playing animation reports to; null when none. */
    IActionInitiator* GetWaitingInitiator() const { return m_waitingInitiator; }

private:
    bool StartAnimation(st_PatchAnimationProperties& animation);
    void ReleasePatch();
    /** Clears the animation, leaves game time and tells a waiting initiator the code. */
    void Finish(int doneCode);
    void FireEvents(float from, float to);

    std::map<Ogre::String, st_PatchAnimationProperties> m_animations;
    st_PatchAnimationProperties* m_currentAnimation = nullptr;
    cl_AnimatedPatch* m_currentPatch = nullptr;
    float m_elapsed = 0.0f;
    /** The patch's time position at the last update (or the start): events between it and the next fire. */
    float m_lastTimePosition = 0.0f;
    bool m_patchWasVisible = false;
    IActionInitiator* m_waitingInitiator = nullptr;
    bool m_registered = false;
};
