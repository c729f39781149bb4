#pragma once
/**
 * Plays an endless chain of animations described as a graph: named groups
 * of animations, each animation naming the group that follows it. Per
 * visual state a group may be entered, may be stayed in (supported) or left
 * (exit). The control enters at a group the owner's visual state may enter,
 * draws animations by frequency, keeps to supporting groups, and when it
 * must stop plays on until it reaches an exit. Where no direct choice
 * qualifies it takes the shortest route (by playing time) to one that does.
 * Asks with priority 100 on channels 3. Made from "autoanimctrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <map>
#include <vector>

class cl_AutoAnimationControl : public cl_PuppetControl
{
public:
    struct st_StateFlags
    {
        bool exit = false;
        bool enter = false;
        bool supported = false;
    };
    struct st_Animation
    {
        int frequency = 1;
        int minRepeat = -1;
        int maxRepeat = -1;
        bool abortable = false;
        bool optional = false;
        float fixedTime = kPlayOn;
        Ogre::String path;
        Ogre::String nextGroup;
        int index = -1;     // in the control's list of all animations
        int nextIndex = -1; // of the next group; -1 when the graph has none of that name
    };
    struct st_Group
    {
        std::map<Ogre::String, st_StateFlags> states;
        std::vector<int> animations; // indices, in document order
    };

    /** Clears the groups and reads them; skipped parts warn. Always true. */
    bool FromXml(pugi::xml_node element) override;
    /** A change while active fades the current animation out; enabled again, the graph is entered anew. */
    void SetEnabled(bool enabled) override;
    /** Drops the current animation at once, then the base's reset. */
    void Reset() override;
    void OnAttach(cl_ControlledPuppet* puppet) override;
    bool OnUpdate(float dt) override;
    void OnDeactivate() override { m_current = nullptr; }
    /** Enters the graph. */
    void OnActivate(const st_ActivationRequest& request) override { EnterGraph(); }
    void GetSupportedVisualStates(std::set<Ogre::String>& names) const override;

    /** Gives the earlier changes back and plays the record's animation; false when it has none. */
    bool StartAnimation(const st_Animation& record);
    /** The candidate drawn by frequency, -1 (logged) when their sum is below 1. */
    int GetRandomAnimation(const std::vector<int>& candidates) const;
    /**
     * Stores, for every animation reachable from the group, the shortest
     * playing time to the end of it and the animation it is reached from.
     */
    void BuildDistanceMap(int group, float distance, int predecessor);
    /** The warning (puppet-control trace) that the chain cannot go on. */
    void ExitLog() const;
    /** The entry animations that may start the graph in the visual state (at most one by the shortest route). */
    const std::vector<int>& GetEntryCandidates(const Ogre::String& visualState);

    const std::vector<st_Animation>& GetAnimations() const { return m_animations; }
    const st_Animation& GetCurrentRecord() const { return m_currentRecord; }
    const Ogre::String& GetCurrentGroup() const { return m_currentGroup; }
    cl_PuppetMainAnimation* GetCurrentAnimation() const { return m_current; }

private:
    void ReadGroup(pugi::xml_node element);
    void ReadAnimation(pugi::xml_node element, st_Group& group);
    void EnterGraph();
    /** The flags of the group (by index) for the visual state; all false for none. */
    st_StateFlags FlagsOf(int group, const Ogre::String& visualState) const;
    int GroupIndex(const Ogre::String& name) const;
    /** The animation of the record's path, resolved once per read and puppet. */
    cl_PuppetMainAnimation* AnimationOf(int index);
    /** The playing time an animation adds to a route; 0 (after one error) when its path has no animation. */
    float CostOf(int index);
    /** The start among the starting animations of the shortest route to any target; -1 for none. */
    int ShortestRoute(const std::vector<int>& starts, const std::vector<int>& targets);
    /** Case 6 of the update: a follow-up in the current group, or -1. */
    int ChooseFollowUp(const Ogre::String& visualState);
    bool MayLeave(const Ogre::String& visualState) const;

    std::map<Ogre::String, st_Group> m_groups;
    st_Animation m_currentRecord;
    Ogre::String m_currentGroup;
    cl_PuppetMainAnimation* m_current = nullptr;

    // Flat views of the graph and the caches of the entry search: the graph
    // is fixed between reads, so each visual state's entry is searched once.
    std::vector<st_Animation> m_animations;
    std::vector<const st_Group*> m_groupList;
    std::vector<cl_PuppetMainAnimation*> m_resolved;
    std::vector<char> m_resolveTried;
    std::map<Ogre::String, std::vector<int>> m_entryCache;
    std::vector<float> m_distance;
    std::vector<int> m_predecessor;
    std::vector<int> m_scratch;
    Ogre::String m_source; // the element being read, for its warnings
};
