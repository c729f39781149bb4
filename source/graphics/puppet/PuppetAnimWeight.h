#pragma once
/**
 * One node of a puppet's animation tree. A node has a weight that can fade,
 * a speed, at most one main animation (a state of the puppet's skeleton),
 * slave animations (states of its slave objects) and named children. Its
 * effective weight is its value times its parent's; its animations play with
 * that weight, or with its share of a normalization group's sum. Nodes under
 * a "sync" node keep their animations in phase. The puppet runs PrepareSync,
 * Update and Advance on every tree root each frame; controls change the tree
 * through paths ("skeletal/walk/loop/left", `cl_Puppet::ResolveAnimPath`).
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <memory>

class cl_Puppet;
class cl_PuppetMainAnimation;
class cl_PuppetSlaveAnimation;

/** A sum of effective weights shared by the nodes that name the group; owned by the puppet. */
struct st_NormalizationGroup
{
    Ogre::String name;
    float sum = 0.0f;
};

class cl_PuppetAnimWeight
{
public:
    using Children = std::map<Ogre::String, std::unique_ptr<cl_PuppetAnimWeight>>;
    using SlaveAnimations = std::map<Ogre::String, std::unique_ptr<cl_PuppetSlaveAnimation>>;

    /** A tree root. */
    cl_PuppetAnimWeight();
    /** A child under the name; the parent owns it. */
    cl_PuppetAnimWeight(cl_PuppetAnimWeight* parent, const Ogre::String& name);
    virtual ~cl_PuppetAnimWeight();
    cl_PuppetAnimWeight(const cl_PuppetAnimWeight&) = delete;
    cl_PuppetAnimWeight& operator=(const cl_PuppetAnimWeight&) = delete;

    /** Runs the fade and computes the effective weights of the subtree, adding them to the groups. */
    virtual void Update(float dt);
    /** Steps the children, then the main and the slave animations, by speed × dt. */
    virtual void Advance(float dt);
    /**
     * The sync time: the smallest time position of the active main animations
     * of a synced subtree, -1 for none. Also sets the sums of the subtree's
     * normalization groups to 0.
     */
    virtual void PrepareSync();

    /** Reads a "weight" element into this node (values re-set, animations and children added or read again). */
    bool FromXml(pugi::xml_node element, cl_Puppet* puppet);
    /**
     * time 0 sets at once; time > 0 fades over that time; time < 0 fades over
     * the node's fade-in time (towards a larger value) or fade-out time (a
     * smaller one). Marks the node's animations' weight as changed.
     */
    void SetWeight(float value, float time);
    /** Ends the fades of the subtree at their targets. */
    void FinishFades();
    /** The node's main animation, created when missing (a second one warns and gives the first). */
    cl_PuppetMainAnimation* AddMainAnimation(cl_Puppet* puppet);
    cl_PuppetSlaveAnimation* AddSlaveAnimation(const Ogre::String& slave, cl_Puppet* puppet);

    /** The index-th child in name order; null outside [0, count). */
    cl_PuppetAnimWeight* GetChild(int index) const;
    /** The child of that name, null when there is none. */
    cl_PuppetAnimWeight* FindChild(const Ogre::String& name) const;
    /** The child of that name; a new one (weight 0) when there is none. */
    cl_PuppetAnimWeight* GetOrCreateChild(const Ogre::String& name);
    /** "/walk/loop" below the tree root; "" for the root. */
    Ogre::String GetPath() const;
    /** Sets the time of the main animation and of every slave animation of this node. */
    void SetTimePosition(float t);
    /** From this node up while the next ancestor syncs: the sync time of the last node reached. */
    float GetSyncTime() const;
    /** The longest remaining fade towards 0 in the subtree. */
    float GetMaxFadeOutTime() const;
    void WriteStatus(pugi::xml_node element) const;
    /** An "anim" child (attribute "name" = path) per node with a main animation, depth first in name order. */
    void WriteAnimList(const Ogre::String& path, pugi::xml_node element) const;

    /** Effective weight over the group's sum in a group, else the effective weight. */
    float GetRelativeWeight() const;
    float GetEffectiveWeight() const { return m_effectiveWeight; }
    float GetValue() const { return m_value; }
    bool IsFading() const { return m_fading; }
    float GetFadeTarget() const { return m_fadeTarget; }
    float GetFadeInTime() const { return m_fadeInTime; }
    float GetFadeOutTime() const { return m_fadeOutTime; }
    void SetFadeInTime(float time) { m_fadeInTime = time; }
    void SetFadeOutTime(float time) { m_fadeOutTime = time; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsSync() const { return m_sync; }
    void SetSync(bool sync) { m_sync = sync; }
    float GetOwnSyncTime() const { return m_syncTime; }
    st_NormalizationGroup* GetNormalizationGroup() const { return m_group; }
    void SetNormalizationGroup(st_NormalizationGroup* group) { m_group = group; }
    cl_PuppetAnimWeight* GetParent() const { return m_parent; }
    const Ogre::String& GetName() const { return m_name; }
    cl_PuppetMainAnimation* GetMainAnimation() const { return m_mainAnimation.get(); }
    cl_PuppetSlaveAnimation* GetSlaveAnimation(const Ogre::String& slave) const;
    const SlaveAnimations& GetSlaveAnimations() const { return m_slaveAnimations; }
    const Children& GetChildren() const { return m_children; }

private:
    void ReadAnimation(pugi::xml_node element, cl_Puppet* puppet);
    void MarkWeightChanged();

    Children m_children;
    cl_PuppetAnimWeight* m_parent = nullptr;
    std::unique_ptr<cl_PuppetMainAnimation> m_mainAnimation;
    SlaveAnimations m_slaveAnimations;
    bool m_sync = false;
    float m_speed = 1.0f;
    float m_value = 0.0f;
    float m_effectiveWeight = 0.0f;
    float m_syncTime = -1.0f;
    st_NormalizationGroup* m_group = nullptr; // the puppet's
    float m_fadeStart = 0.0f;
    float m_fadeTarget = 0.0f;
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
    bool m_fading = false;
    float m_fadeInTime = 0.0f;
    float m_fadeOutTime = 0.0f;
    Ogre::String m_name;
};
