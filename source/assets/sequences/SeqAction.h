#pragma once
/**
 * The base of every sequence action: its id and optional Lua condition,
 * the listeners it reports its progress to (its input triggers and its
 * sequence), and the activation protocol: a trigger queues it, Activate
 * tests the condition and starts it, and it reports done, aborted or
 * skipped. Actions are created by the sequence pool's factory and owned
 * by their sequence.
 */
#include "assets/sequences/IActionTriggerListener.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <vector>

class cl_SequenceAsset;
class IActionListener;
class ISequenceStage;
class IStageCharacter;

class cl_SeqAction : public IActionTriggerListener
{
public:
    /** Reads "id" and the text of the child "condition"; a null element gives empty ones. */
    explicit cl_SeqAction(const pugi::xml_node& element);
    cl_SeqAction(const cl_SeqAction&) = delete;
    cl_SeqAction& operator=(const cl_SeqAction&) = delete;
    virtual ~cl_SeqAction() = default;

    /** Appends the action to its sequence's activation queue. */
    void OnTriggered(cl_BaseActionTrigger* trigger) override;
    void OnUntriggered(cl_BaseActionTrigger* trigger) override {}
    Ogre::String GetId() const override { return m_id; }

    /** Called every frame while the action runs. */
    virtual void Update(float dt) {}
    virtual void Reset();
    /**
     * Tests the condition, then refuses when already activated since the
     * last reset or when the sequence has finished; otherwise marks it
     * activated, tells the listeners and starts it.
     */
    virtual bool Activate();
    /** Sets done and tells every listener OnAborted (this, true). */
    virtual void Skip();
    /** The type name under which the action is written. */
    virtual Ogre::String GetTypeName() const = 0;
    /** Called on every action when its sequence starts. */
    virtual void Prepare() {}
    /** Called on every action when its sequence ends (false) or is aborted (true). */
    virtual void Finish(bool aborted) {}
    /** Writes "id", "type" and the condition child. */
    virtual void WriteXml(pugi::xml_node& element) const;
    /** Begins the action's work; here it only tells the listeners that it started. */
    virtual void Start();

    /** An empty text holds; otherwise "return " goes in front unless it begins with "return",
        and the condition holds when the chunk's first result is the bool true. */
    static bool EvaluateCondition(const Ogre::String& text);

    void AddListener(IActionListener* listener) { m_listeners.push_back(listener); }
    /** Leaves the sequence: no sequence and no listeners any more. */
    void Detach();
    void SetSequence(cl_SequenceAsset* sequence) { m_sequence = sequence; }
    cl_SequenceAsset* GetSequence() const { return m_sequence; }
    const Ogre::String& GetCondition() const { return m_condition; }
    bool IsInterruptible() const { return m_interruptible; }
    void SetInterruptible(bool interruptible) { m_interruptible = interruptible; }
    bool IsDone() const { return m_done; }
    bool IsActivated() const { return m_activated; }

protected:
    /** Sets done, then tells every listener OnDone (this, success). */
    void Done(bool success);
    /** Sets done, then tells every listener OnAborted (this, true). */
    void NotifyAborted();
    /** Tells every listener OnStarted (this). */
    void NotifyStarted();
    void NotifyActivated();
    /** The stage of the owning sequence; null without one. */
    ISequenceStage* GetStage() const;
    /** "" and "avatar": the current character; otherwise the loaded character of that id. */
    IStageCharacter* ResolveCharacter(const Ogre::String& name) const;
    /** The activation tests shared with the condition action. */
    bool MayActivate();

    bool m_interruptible = false;
    Ogre::String m_id;
    Ogre::String m_condition;
    cl_SequenceAsset* m_sequence = nullptr;
    std::vector<IActionListener*> m_listeners;
    bool m_done = false;
    bool m_activated = false;
};
