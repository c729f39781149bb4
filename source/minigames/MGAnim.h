#pragma once
/**
 * The animation wait (type "anim"): plays one animation on each of a list of
 * entities of the current scene at once and sends "done" when all have
 * reached their end, so a state chart can wait for them as for a minigame.
 * Escape sends "cancel". The scene, the camera and the HUD stay as they are.
 * Each animation plays once (an entity's animations loop when the scene is
 * loaded), unless its item asks to loop ("loop" "true"): then the wait lasts
 * until its owner ends it.
 */
#include "minigames/Minigame.h"

#include <OgreString.h>

#include <vector>

namespace Ogre
{
class AnimationState;
}

/** One entity's animation: the entity's and the animation's names and the state found at Start. */
struct st_AnimEntry
{
    Ogre::String entity;
    Ogre::String animation;
    Ogre::AnimationState* state = nullptr;
    /** "loop" is "true": the animation wraps as it plays and never ends the wait. */
    bool loop = false;
    /** Where the entry was read, for the warning at Start. */
    Ogre::String where;
};

class cl_MGAnim : public cl_Minigame
{
public:
    /** Advances every animation that has not reached its end; none left: "done", and false. */
    bool Update(float seconds) override;
    /** Escape sends "cancel"; the minigame runs on until its owner stops it. */
    void OnKeyPressed(int key) override;
    /** One entry per "item" child with "anim" (its text the entity); the list of an earlier reading goes. */
    void FromXml(pugi::xml_node element) override;
    /**
     * Finds each entry's entity among the current scene's plain entities and
     * its animation, enabled with weight 1, looping only when the item asks
     * (its time as the entity has it); an entity or animation the scene lacks is warned of and the
     * entry waits for nothing.
     */
    void Start(const Ogre::String& name) override;

    const std::vector<st_AnimEntry>& GetAnimations() const { return m_animations; }

protected:
    /** The entity's animation state in the current scene; entityFound tells which of the two is missing. */
    virtual Ogre::AnimationState* FindAnimation(const Ogre::String& entity, const Ogre::String& animation,
                                                bool& entityFound);

private:
    std::vector<st_AnimEntry> m_animations;
    /** Counts the starts, to tell a restart inside "done" from a stop. */
    unsigned m_runs = 0;
};
