/*
 * Walks a graph of animation groups: each animation leads to a next group, and each group's flags
 * say for which visual states it may be entered, left or stayed in. FromXml reads the graph and
 * links it by index. While inactive, OnUpdate asks for activation if the visual state has an
 * entry; while active, it lets the current animation play, then has ChooseFollowUp pick the next
 * one and StartAnimation start it. Where no direct step fits, ShortestRoute finds the first step
 * of the cheapest way.
 */
#include "graphics/puppet/AutoAnimationControl.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/FrequencyChoice.h"
#include "graphics/puppet/PuppetMainAnimation.h"

#include <limits>

namespace
{
// Below the 500 of the auto-action control, which asks for the same channels, so the two requests
// conflict.
const int kPriority = 100;
const unsigned kChannels = 3;
/** What an abortable animation adds to a route: it can be left almost at once. */
const float kAbortableCost = 0.25f;
const float kNoDistance = std::numeric_limits<float>::infinity();
/** The exit log: the puppet-control trace at warning level. */
const int kExitLogLevel = LOG_PUPPETCONTROL | LOG_WARNING;

// Only the exact text "true" counts; other spellings read as false.
bool IsTrue(pugi::xml_node element, const char* name)
{
    return Ogre::String(XmlAttribute(element, name)) == "true";
}
} // namespace

// Links are resolved only after reading, since "nextgroup" may name a group that comes later in
// the XML. The result is true even for an element of another name, which leaves an empty graph.
bool cl_AutoAnimationControl::FromXml(pugi::xml_node element)
{
    m_groups.clear();
    m_animations.clear();
    m_groupList.clear();
    if (Ogre::String(element.name()) == "autoanimctrl")
    {
        m_source = DescribeSource(element);
        for (pugi::xml_node group = XmlFirstElement(element, "group"); group; group = XmlNextElement(group, "group"))
            ReadGroup(group);
    }
    // Filled in map order, the same order GroupIndex counts in, so its result can index this list
    // directly. The pointers hold because map elements do not move.
    for (const auto& group : m_groups)
        m_groupList.push_back(&group.second);
    for (st_Animation& animation : m_animations)
        animation.nextIndex = GroupIndex(animation.nextGroup);
    OnAttach(m_puppet);
    return true;
}

void cl_AutoAnimationControl::ReadGroup(pugi::xml_node element)
{
    if (!element.attribute("name"))
    {
        LOG_W("Skipping group missing mandatory argument!%s", m_source.c_str());
        return;
    }
    // A group name used twice extends the first group: animations are appended, while the flags of
    // a repeated visual state are overwritten.
    st_Group& group = m_groups[XmlAttribute(element, "name")];
    for (pugi::xml_node state = XmlFirstElement(element, "visualstate"); state;
         state = XmlNextElement(state, "visualstate"))
    {
        if (!state.attribute("name"))
        {
            LOG_W("Skipping visualstate missing mandatory argument!%s", m_source.c_str());
            continue;
        }
        st_StateFlags& flags = group.states[XmlAttribute(state, "name")];
        flags.enter = IsTrue(state, "enter");
        flags.exit = IsTrue(state, "exit");
        flags.supported = IsTrue(state, "supported");
    }
    for (pugi::xml_node animation = XmlFirstElement(element, "animation"); animation;
         animation = XmlNextElement(animation, "animation"))
        ReadAnimation(animation, group);
}

void cl_AutoAnimationControl::ReadAnimation(pugi::xml_node element, st_Group& group)
{
    if (!element.attribute("path") || !element.attribute("nextgroup"))
    {
        LOG_W("Skipping animation missing mandatory argument!%s", m_source.c_str());
        return;
    }
    st_Animation animation;
    animation.path = XmlAttribute(element, "path");
    animation.nextGroup = XmlAttribute(element, "nextgroup");
    animation.frequency = XmlAttributeInt(element, "frequency", 1);
    animation.minRepeat = XmlAttributeInt(element, "minrepeat", -1);
    animation.maxRepeat = XmlAttributeInt(element, "maxrepeat", -1);
    animation.abortable = IsTrue(element, "abortable");
    animation.optional = IsTrue(element, "optional");
    animation.fixedTime = ReadFixedTime(element);
    // The index is the record's place in m_animations, which the per-animation vectors share.
    // Skipped elements returned above and use up no number.
    animation.index = static_cast<int>(m_animations.size());
    group.animations.push_back(animation.index);
    m_animations.push_back(animation);
}

void cl_AutoAnimationControl::GetSupportedVisualStates(std::set<Ogre::String>& names) const
{
    for (const auto& group : m_groups)
    {
        for (const auto& state : group.second.states)
            names.insert(state.first);
    }
}

void cl_AutoAnimationControl::OnAttach(cl_ControlledPuppet*)
{
    // Paths resolve against the puppet's trees: a new read or a new puppet starts again.
    m_current = nullptr;
    // These vectors run parallel to m_animations and must have its size before AnimationOf or
    // ShortestRoute indexes them.
    m_resolved.assign(m_animations.size(), nullptr);
    m_resolveTried.assign(m_animations.size(), 0);
    m_distance.assign(m_animations.size(), kNoDistance);
    m_predecessor.assign(m_animations.size(), -1);
    m_entryCache.clear();
}

// Gives -1 for an unknown name. FlagsOf and BuildDistanceMap accept that value, so a dangling
// "nextgroup" is a dead end rather than a bad access.
int cl_AutoAnimationControl::GroupIndex(const Ogre::String& name) const
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? -1 : static_cast<int>(std::distance(m_groups.begin(), found));
}

cl_AutoAnimationControl::st_StateFlags cl_AutoAnimationControl::FlagsOf(int group, const Ogre::String& visualState) const
{
    if (group < 0 || group >= static_cast<int>(m_groupList.size()))
        return st_StateFlags();
    const auto found = m_groupList[group]->states.find(visualState);
    return found == m_groupList[group]->states.end() ? st_StateFlags() : found->second;
}

// The separate tried flag tells a failed lookup from one not yet made, as both have a null result.
cl_PuppetMainAnimation* cl_AutoAnimationControl::AnimationOf(int index)
{
    if (!m_resolveTried[index])
    {
        m_resolveTried[index] = 1;
        m_resolved[index] = GetAnimation(m_animations[index].path);
        // Once per path and read: the entry search asks in every pass while inactive.
        if (!m_resolved[index])
            LOG_E("AnimationPath '%s' could not not be resolved to an animation!", m_animations[index].path.c_str());
    }
    return m_resolved[index];
}

// An abortable animation costs 0.25 whatever its length. The animation is resolved first even
// then, so a bad path is still reported.
float cl_AutoAnimationControl::CostOf(int index)
{
    cl_PuppetMainAnimation* animation = AnimationOf(index);
    if (m_animations[index].abortable)
        return kAbortableCost;
    // Without an animation the step costs nothing: a negative cost would let
    // a cycle through it shrink on every pass and never end.
    const float length = animation ? animation->GetLength() : 0.0f;
    return length > 0.0f ? length : 0.0f;
}

// Depth-first search that goes on only where it finds a strictly cheaper way, which is what ends
// cycles. Say the group is reached at 2.0 and holds an abortable animation leading back to it:
// that one gets 2.25, and the second visit would give 2.5, so the search stops there.
void cl_AutoAnimationControl::BuildDistanceMap(int group, float distance, int predecessor)
{
    if (group < 0 || group >= static_cast<int>(m_groupList.size()))
        return;
    for (int index : m_groupList[group]->animations)
    {
        const float reached = distance + CostOf(index);
        if (reached >= m_distance[index])
            continue;
        m_distance[index] = reached;
        m_predecessor[index] = predecessor;
        BuildDistanceMap(m_animations[index].nextIndex, reached, index);
    }
}

// Returns the start whose route reaches a target most cheaply, or -1 if no target can be reached.
// Starts stand at distance 0 and costs are not negative, so no route can improve on a start or
// give it a predecessor; the walk back therefore ends at a start. A start that is itself a target
// has distance 0 and so returns itself.
int cl_AutoAnimationControl::ShortestRoute(const std::vector<int>& starts, const std::vector<int>& targets)
{
    std::fill(m_distance.begin(), m_distance.end(), kNoDistance);
    std::fill(m_predecessor.begin(), m_predecessor.end(), -1);
    for (int start : starts)
    {
        m_distance[start] = 0.0f;
        m_predecessor[start] = -1;
    }
    for (int start : starts)
        BuildDistanceMap(m_animations[start].nextIndex, CostOf(start), start);
    int best = -1;
    float bestScore = 0.0f;
    for (int target : targets)
    {
        if (m_distance[target] == kNoDistance)
            continue;
        // The 0.1 avoids dividing by zero: distance 0 scores 10, distance 2.25 about 0.43. On
        // equal scores the earlier target stays.
        const float score = 1.0f / (m_distance[target] + 0.1f);
        if (best < 0 || score > bestScore)
        {
            best = target;
            bestScore = score;
        }
    }
    // Back along the predecessors to the starting animation that begins the route.
    for (size_t steps = 0; best >= 0 && m_predecessor[best] >= 0 && steps < m_animations.size(); ++steps)
        best = m_predecessor[best];
    return best;
}

// Collects the animations of enterable groups that lead straight to a group supporting the visual
// state. The result, even an empty one, is cached until OnAttach clears it, because OnUpdate asks
// on each inactive update.
const std::vector<int>& cl_AutoAnimationControl::GetEntryCandidates(const Ogre::String& visualState)
{
    const auto cached = m_entryCache.find(visualState);
    if (cached != m_entryCache.end())
        return cached->second;
    std::vector<int> entries;
    std::vector<int> candidates;
    std::vector<int> targets;
    for (size_t group = 0; group < m_groupList.size(); ++group)
    {
        if (!FlagsOf(static_cast<int>(group), visualState).enter)
            continue;
        for (int index : m_groupList[group]->animations)
        {
            entries.push_back(index);
            if (FlagsOf(m_animations[index].nextIndex, visualState).supported)
                candidates.push_back(index);
        }
    }
    // No entry gets there in one step, so a route is sought. If E leads to a group without support
    // and A in that group leads to a supported one, the single candidate is E, and ChooseFollowUp
    // finds A later.
    if (candidates.empty() && !entries.empty())
    {
        for (const st_Animation& animation : m_animations)
        {
            if (FlagsOf(animation.nextIndex, visualState).supported)
                targets.push_back(animation.index);
        }
        const int start = ShortestRoute(entries, targets);
        if (start >= 0)
            candidates.push_back(start);
    }
    return m_entryCache[visualState] = candidates;
}

// Returns an index into m_animations, not a position in the candidates, or -1 when the frequencies
// add up to less than 1, as for an empty list.
int cl_AutoAnimationControl::GetRandomAnimation(const std::vector<int>& candidates) const
{
    int sum = 0;
    for (int index : candidates)
        sum += m_animations[index].frequency;
    if (sum < 1)
    {
        LOG_E("Chosing a random animation failed - sum of probabilities is zero!");
        return -1;
    }
    const int chosen = ChooseByFrequency(candidates, sum, DrawForChoice(),
                                         [this](int index) { return m_animations[index].frequency; });
    return chosen < 0 ? -1 : candidates[chosen];
}

// Works on a copy of the record, so the repeat counters run down without changing the graph.
// m_currentGroup becomes the group the animation leads to, not the one it is in. Both are already
// set when a missing animation makes this return false.
bool cl_AutoAnimationControl::StartAnimation(const st_Animation& record)
{
    RestoreAnimations();
    m_currentRecord = record;
    m_currentGroup = record.nextGroup;
    m_current = record.index >= 0 ? AnimationOf(record.index) : GetAnimation(record.path);
    if (!m_current)
    {
        LOG_E("Starting the chosen animation '%s' failed!", record.path.c_str());
        return false;
    }
    // The counters include this start. A "minrepeat" of 3 goes to 2, 1 and 0 over three plays
    // before others may follow; a "maxrepeat" of 2 reaches 0 on the second play and bars a third.
    // The default -1 is left alone and sets no limit.
    if (m_currentRecord.minRepeat >= 1)
        --m_currentRecord.minRepeat;
    if (m_currentRecord.maxRepeat >= 1)
        --m_currentRecord.maxRepeat;
    SetAnimationWeight(m_current, 1.0f, -1.0f);
    // Hold-last-frame is tested before the plain fixed times. Both freeze the animation at speed
    // 0; other negative values let it play from the start.
    if (record.fixedTime == kHoldLastFrame)
    {
        SetAnimationTime(m_current, m_current->GetLength());
        SetAnimationSpeed(m_current, 0.0f);
    }
    else if (record.fixedTime >= 0.0f)
    {
        SetAnimationTime(m_current, record.fixedTime);
        SetAnimationSpeed(m_current, 0.0f);
    }
    else
    {
        SetAnimationTime(m_current, 0.0f);
        SetAnimationSpeed(m_current, 1.0f);
    }
    return true;
}

void cl_AutoAnimationControl::EnterGraph()
{
    const int chosen = GetRandomAnimation(GetEntryCandidates(GetOwnerVisualState()));
    if (chosen >= 0)
        StartAnimation(m_animations[chosen]);
}

// A change while active drops the current animation either way. Enabling enters the graph anew;
// after disabling, the next OnUpdate returns false. An inactive control needs nothing here, as
// OnUpdate asks for activation itself.
void cl_AutoAnimationControl::SetEnabled(bool enabled)
{
    const bool changed = enabled != m_enabled;
    cl_PuppetControl::SetEnabled(enabled);
    if (!changed || !m_active)
        return;
    if (m_current)
        SetAnimationWeight(m_current, 0.0f, -1.0f);
    m_current = nullptr;
    if (m_enabled)
        EnterGraph();
}

void cl_AutoAnimationControl::Reset()
{
    if (m_active && m_current)
        SetAnimationWeight(m_current, 0.0f, 0.0f);
    m_current = nullptr;
    cl_PuppetControl::Reset();
}

// Needs a non-null m_current, which OnUpdate checks before calling. The exit flag is that of the
// group the animation leads to.
bool cl_AutoAnimationControl::MayLeave(const Ogre::String& visualState) const
{
    return (m_current->IsFinished() || m_currentRecord.abortable) &&
           FlagsOf(GroupIndex(m_currentGroup), visualState).exit;
}

bool cl_AutoAnimationControl::OnUpdate(float)
{
    const Ogre::String visualState = GetOwnerVisualState();
    if (!m_active)
    {
        if (m_enabled && !GetEntryCandidates(visualState).empty())
            RequestActivation(kPriority, kChannels);
        return true;
    }
    if (!m_enabled || !m_current)
        return false;
    // Taken before the follow-up is chosen, since StartAnimation replaces m_current and
    // m_currentGroup even when it fails, and the log decision below is about the old animation.
    const bool mayLeave = MayLeave(visualState);
    if (m_deactivationRequested && mayLeave)
        return false;
    // An unfinished animation plays on unless it is abortable and its next group does not support
    // the visual state; then it is cut short for a follow-up, for example when the owner's state
    // changes.
    if (!m_current->IsFinished() &&
        (!m_currentRecord.abortable || FlagsOf(GroupIndex(m_currentGroup), visualState).supported))
        return true;
    const int chosen = ChooseFollowUp(visualState);
    if (chosen >= 0)
    {
        // The animation playing again keeps counting its repeats.
        const bool again = chosen == m_currentRecord.index;
        if (StartAnimation(again ? st_Animation(m_currentRecord) : m_animations[chosen]))
            return true;
    }
    if (!mayLeave)
        ExitLog();
    return false;
}

// Picks from the group the current animation leads to, in two stages: a random draw among the
// animations whose next group fits, else the first step of the shortest route to one that does.
// What fits depends on the goal: an exit when deactivation is requested, otherwise support for the
// visual state. Returns -1 when neither stage finds anything.
int cl_AutoAnimationControl::ChooseFollowUp(const Ogre::String& visualState)
{
    const int group = GroupIndex(m_currentGroup);
    std::vector<int>& candidates = m_scratch;
    candidates.clear();
    if (group >= 0)
    {
        for (int index : m_groupList[group]->animations)
        {
            // Outstanding minimum repeats admit only the same record, even when leaving.
            if (m_currentRecord.minRepeat > 0 && index != m_currentRecord.index)
                continue;
            // Compared by path, so a spent maximum also bars another record that plays the same
            // animation.
            if (m_currentRecord.maxRepeat == 0 && m_animations[index].path == m_currentRecord.path)
                continue;
            candidates.push_back(index);
        }
    }
    const bool leaving = m_deactivationRequested;
    auto qualifies = [&](int index) {
        const st_StateFlags next = FlagsOf(m_animations[index].nextIndex, visualState);
        return leaving ? next.exit : next.supported;
    };
    std::vector<int> qualifying;
    for (int index : candidates)
    {
        if (qualifies(index))
            qualifying.push_back(index);
    }
    if (!qualifying.empty())
        return GetRandomAnimation(qualifying);
    if (candidates.empty())
        return -1;
    std::vector<int> targets;
    for (const st_Animation& animation : m_animations)
    {
        if (qualifies(animation.index))
            targets.push_back(animation.index);
    }
    const std::vector<int> starts = candidates;
    return ShortestRoute(starts, targets);
}

// Reached when the control gives up without a permitted exit; the text depends on whether a
// deactivation was pending.
void cl_AutoAnimationControl::ExitLog() const
{
    const Ogre::String visualState = GetOwnerVisualState();
    if (m_deactivationRequested)
        VREL_LOG(kExitLogLevel, "Deactivation requested but no follow up to '%s' found that leads to an exit supporting '%s'!",
                 m_currentGroup.c_str(), visualState.c_str());
    else
        VREL_LOG(kExitLogLevel, "No follow up to '%s' found that leads to an exit or a group supporting '%s'!",
                 m_currentGroup.c_str(), visualState.c_str());
}
