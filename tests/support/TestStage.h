/*
 * Answers a sequence in place of the scene with its characters, items, screen and curtain. An
 * action the sequence starts leaves a line of text in a log, and its initiator is held until the
 * test ends the action by hand. Objects and characters log to their own m_calls, the stage itself
 * to m_placed. A character or object takes an initiator out of its slot before calling OnDone, so
 * the next action may be started from within that call. The test fills the public members first,
 * because ids, nodes and patches the stage does not hold are answered with null or false.
 */
#pragma once
/**
 * A stage for sequence tests: a recording character that notes every walk
 * it is handed and reports start and arrival when told to, item objects,
 * the current scene's asset and the inventory, all set by the test.
 */
#include "assets/SceneAsset.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/ISyncedActionInitiator.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/IStageCamera.h"
#include "assets/sequences/IStageCurtain.h"
#include "assets/sequences/ICurtainListener.h"
#include "assets/sequences/IMovieScreen.h"

#include <OgreStringConverter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

/* Serves as a plain item and as the object half of the character below. One animation can be
   pending at a time: a second PerformAnimation or PlayAnimation takes over the slot, and the
   initiator held before hears nothing. */
class cl_RecordingObject : public IStageObject
{
public:
    Ogre::SceneNode* GetSceneNode() const override { return m_node; }
    void UpdateAttachment() override { m_calls.push_back("UpdateAttachment"); }
    int GetItemExamineDistance() const override { return m_examineDistance; }
    void SetActive(bool active) override { m_calls.push_back(active ? "active" : "inactive"); }
    bool SetLocation(Ogre::SceneNode* node) override
    {
        m_calls.push_back("at node");
        return true;
    }
    /* The name is logged in either case, but the answer is true only for names in
       m_knownLocations. That set starts empty, so each named place fails until the test adds it. */
    bool SetLocation(const Ogre::String& locationName) override
    {
        m_calls.push_back("at " + locationName);
        return m_knownLocations.count(locationName) != 0;
    }
    void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation) override
    {
        /* Only a null parent together with a zero position counts as the origin: a null parent
           with (0, 0, 5) logs "at place". The orientation is not looked at. */
        m_calls.push_back(parent || position != Ogre::Vector3::ZERO ? "at place" : "at origin");
    }
    /* Gives back m_originNode whatever the animation, which is null until the test sets it. */
    Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String& animationName) override
    {
        m_calls.push_back("origin " + animationName);
        return m_originNode;
    }
    void SetQueryFlags(Ogre::uint32 flags) override { m_queryFlags = flags; }

    /* Starts with every bit set, so a call that clears bits shows. Only the last value is kept,
       and m_calls gets no line. */
    Ogre::uint32 m_queryFlags = 0xFFFFFFFF;

    /** Animations answer when the test says so: Started, then Finished with a code. */
    void PerformAnimation(const Ogre::String& animation, IActionInitiator* initiator) override
    {
        m_calls.push_back("perform " + animation);
        m_animationInitiator = initiator;
    }
    void PlayAnimation(const Ogre::String& animation, const Ogre::String& parent,
                       const Ogre::Vector3& offset, const Ogre::Quaternion& rotation,
                       IActionInitiator* initiator) override
    {
        m_calls.push_back("play " + animation + " at " + parent + " " +
                          Ogre::StringConverter::toString(offset));
        m_animationInitiator = initiator;
    }
    void AbortAnimation() override
    {
        m_calls.push_back("abort");
        /* The initiator hears code 1 before AbortAnimation returns. With nothing pending, the line
           in m_calls is the only effect. */
        FinishAnimation(1);
    }
    /* Leaves the initiator in its slot, since its OnDone still has to come through
       FinishAnimation. */
    void StartAnimation()
    {
        if (m_animationInitiator)
            m_animationInitiator->OnActionStarted();
    }
    void FinishAnimation(int code)
    {
        IActionInitiator* initiator = m_animationInitiator;
        /* Cleared before the call because OnDone may start the next animation and store a new
           initiator here. Clearing afterwards would wipe that one. */
        m_animationInitiator = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }
    /* Keeps the last call only and adds nothing to m_calls. Slave "door" with sub-entity 0, pass 1
       and texture unit 2 leaves "door 0 1 2" in m_alphaTarget. */
    void SetSlaveAlpha(const Ogre::String& slave, Ogre::uint16 subEntity, Ogre::uint16 pass,
                       Ogre::uint16 textureUnit, float alpha) override
    {
        m_alpha = alpha;
        m_alphaTarget = slave + " " + std::to_string(subEntity) + " " + std::to_string(pass) + " " +
                        std::to_string(textureUnit);
    }
    void SetVisualState(const Ogre::String& name) override { m_calls.push_back("state " + name); }

    Ogre::SceneNode* m_node = nullptr;
    Ogre::SceneNode* m_originNode = nullptr;
    IActionInitiator* m_animationInitiator = nullptr;
    /* Negative, so a test can tell "never set" from an alpha of 0. */
    float m_alpha = -1.0f;
    std::string m_alphaTarget;
    int m_examineDistance = -1;
    std::set<std::string> m_knownLocations;
    std::vector<std::string> m_calls;
};

/* GetStageObject returns this same object, so walks, focus changes and animations share one
   m_calls and their order can be read from it. Walk, focus and animation each have an initiator
   slot of their own, so all three can be pending at once and ending one leaves the others alone. */
class cl_RecordingCharacter : public IStageCharacter, public cl_RecordingObject
{
public:
    explicit cl_RecordingCharacter(const std::string& id) : m_id(id) {}

    const Ogre::String& GetCharacterId() const override { return m_id; }
    IStageObject* GetStageObject() override { return this; }
    int GetBusyCount() const override { return m_busy; }
    void SetBusyCount(int count) override { m_busy = count; }
    float GetIdleTimer() const override { return m_idle; }
    void SetIdleTimer(float seconds) override { m_idle = seconds; }
    IActionInitiator* GetCurrentInitiator() const override { return m_initiator; }
    void SetCurrentInitiator(IActionInitiator* initiator) override { m_initiator = initiator; }
    float GetExamineDistance() const override { return m_exDist; }
    Ogre::SceneNode* GetPuppetNode() const override { return m_puppetNode; }

    /* Ends the same action as Arrive, but leaves a line in m_calls, which Arrive does not. */
    void ActionDone(int code) override
    {
        m_calls.push_back("ActionDone " + std::to_string(code));
        IActionInitiator* initiator = m_initiator;
        m_initiator = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }
    void Examine(IActionInitiator* initiator, Ogre::SceneNode* target,
                 const Ogre::String& targetName, float distance) override
    {
        /* The distance is cut to a whole number for the log: 12.9 is written as 12. The target
           node itself is not logged. */
        Begin(initiator, "Examine " + targetName + " " + std::to_string(static_cast<int>(distance)));
    }
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target, float positionTolerance,
                float rotationTolerance) override
    {
        /* std::to_string writes floats with six decimals, so tolerances of 0.5 and 2 log "MoveTo
           0.500000 2.000000". */
        Begin(initiator, "MoveTo " + std::to_string(positionTolerance) + " " +
                             std::to_string(rotationTolerance));
    }
    void MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator,
                          const Ogre::String& animationName) override
    {
        Begin(initiator, "MoveToAnimOrigin " + animationName + (exactMatch ? " exact" : " loose"));
    }

    /* Adds no line to m_calls. ReleaseFocus later clears the target but leaves m_focusValue as it
       was. */
    void LockFocusOn(IStageCharacter* target, float value) override
    {
        m_focus = target;
        m_focusValue = value;
    }
    void StoreLocation() override { m_calls.push_back("StoreLocation"); }
    void NewAction(IActionInitiator* initiator, int state) override
    {
        /* Another initiator still pending hears code 1 before the new state is logged, while the
           same initiator carries on without an OnDone. A null initiator is accepted here and just
           ends what was pending. */
        if (m_initiator && m_initiator != initiator)
            Arrive(1);
        m_calls.push_back("NewAction " + std::to_string(state));
        m_initiator = initiator;
    }
    bool TurnTowards(const Ogre::Vector3& point, float tolerance) override
    {
        m_calls.push_back("TurnTowards " + Ogre::StringConverter::toString(point));
        return m_canTurn;
    }
    void FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn, float turnTolerance,
                 float sweepAngle) override
    {
        /* The line does not say which object it was, nor the turn or sweep arguments. */
        m_calls.push_back("FocusOn object");
        BeginFocus(initiator);
    }
    void FocusOnPoint(const Ogre::Vector3& point, bool turn, IActionInitiator* initiator,
                      float turnTolerance, float sweepAngle) override
    {
        m_calls.push_back("FocusOnPoint " + Ogre::StringConverter::toString(point));
        BeginFocus(initiator);
    }
    void ReleaseFocus() override
    {
        m_focus = nullptr;
        m_calls.push_back("ReleaseFocus");
        /* Comes last, so a focus started from within OnDone logs its line after "ReleaseFocus" and
           is not cleared again. */
        EndFocus(1);
    }
    /** The pending focus initiator hears OnDone with the code. */
    void EndFocus(int code)
    {
        IActionInitiator* initiator = m_focusInitiator;
        m_focusInitiator = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }
    bool ActivateEmotionTemporary(const Ogre::String& emotion, float duration, float strength,
                                  float fadeIn, float fadeOut) override
    {
        /* Strength and fade-in time are left out of the line. */
        m_calls.push_back("emotion " + emotion + " " + Ogre::StringConverter::toString(duration) +
                          " " + Ogre::StringConverter::toString(fadeOut));
        return m_hasFace;
    }
    bool SetEyeSweepAngle(float angle) override
    {
        m_calls.push_back("sweep " + Ogre::StringConverter::toString(angle));
        return true;
    }

    /** The walk arrives (0) or fails (2): the initiator hears OnDone. */
    void Arrive(int code = 0)
    {
        IActionInitiator* initiator = m_initiator;
        m_initiator = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }

    std::string m_id;
    int m_busy = 0;
    float m_idle = 5.0f;
    float m_exDist = 0.0f;
    IActionInitiator* m_initiator = nullptr;
    Ogre::SceneNode* m_puppetNode = nullptr;
    IStageCharacter* m_focus = nullptr;
    float m_focusValue = 0.0f;
    /** When set, a walk arrives inside the call that starts it. */
    bool m_arriveAtOnce = false;
    bool m_canTurn = true;
    bool m_hasFace = true;
    IActionInitiator* m_focusInitiator = nullptr;

private:
    /* Fills the slot before the displaced initiator hears code 1, so that callback already finds
       the new focus in place. The initiator must not be null, since it is told of the start at
       once. The end comes only through EndFocus. */
    void BeginFocus(IActionInitiator* initiator)
    {
        IActionInitiator* previous = m_focusInitiator;
        m_focusInitiator = initiator;
        if (previous && previous != initiator)
            previous->OnDone(1);
        initiator->OnActionStarted();
    }

    /* The common path of Examine, MoveTo and MoveToAnimOrigin. With A pending, a walk for B logs
       the call, then A hears OnDone(1), then B hears OnActionStarted. The initiator must not be
       null. */
    void Begin(IActionInitiator* initiator, const std::string& call)
    {
        m_calls.push_back(call);
        /* An initiator that follows its own walk with another one is not told that the first was
           broken off. */
        if (m_initiator && m_initiator != initiator)
            Arrive(1);
        m_initiator = initiator;
        initiator->OnActionStarted();
        if (m_arriveAtOnce)
            Arrive(0);
    }
};

/** Notes each movie it is asked to start and plays it until the test ends it. */
class cl_RecordingMovieScreen : public IMovieScreen
{
public:
    void StartMovie(const Ogre::String& fileName) override
    {
        m_started.push_back(fileName);
        /* Stays true until the test clears it; nothing in this class ends a movie. */
        m_playing = true;
    }
    bool IsPlaying() const override { return m_playing; }
    std::vector<std::string> m_started;
    bool m_playing = false;
};

/** A curtain that fades when told: End reports to every listener, as the scene's curtain does. */
class cl_RecordingCurtain : public IStageCurtain
{
public:
    void AddListener(ICurtainListener* listener) override { m_listeners.push_back(listener); }
    void RemoveListener(ICurtainListener* listener) override
    {
        /* Removes every registration of the listener, so one that was added twice is gone after
           one call. An unknown listener changes nothing. */
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                          m_listeners.end());
    }
    void FadeToBlack(float seconds) override { Fade(true, seconds); }
    void FadeFromBlack(float seconds) override { Fade(false, seconds); }
    /* Sets the end state silently: no listener is called and m_closings does not count it. */
    void EndFadeAt(bool closed) override
    {
        m_fading = false;
        m_closed = closed;
    }
    /* Finishes in the direction of the last fade. The flags are set before the listeners are
       called, so a listener that reads them sees the finished state. */
    void End()
    {
        m_closings += m_closing ? 1 : 0;
        m_fading = false;
        m_closed = m_closing;
        /* The loop runs over a copy because a listener may add or remove itself in its callback,
           which would invalidate iterators into m_listeners. One added during the loop first hears
           the next End. */
        const std::vector<ICurtainListener*> listeners = m_listeners;
        for (ICurtainListener* listener : listeners)
            m_closed ? listener->OnCurtainClosed() : listener->OnCurtainOpened();
    }

    std::vector<ICurtainListener*> m_listeners;
    bool m_closed = false;
    bool m_closing = false;
    bool m_fading = false;
    int m_closings = 0;

private:
    void Fade(bool closing, float seconds)
    {
        m_closing = closing;
        m_fading = true;
        /* A fade of zero or negative length ends here, so the listeners hear of it before
           FadeToBlack or FadeFromBlack returns. */
        if (seconds <= 0.0f)
            End();
    }
};

/* Items live in three separate places: m_items answers the scene lookups, m_records only
   LoadItemObject, and m_patchItems holds bare ids for the two patch calls. An id in one of them is
   not found through the others. */
class cl_TestStage : public ISequenceStage
{
public:
    cl_TestStage() { m_scene.SetId("scenes.hall"); }

    IStageCharacter* GetCurrentCharacter() override { return m_current; }
    IStageCharacter* GetCharacter(const Ogre::String& id) override
    {
        const auto it = m_characters.find(id);
        return it == m_characters.end() ? nullptr : it->second.get();
    }
    IStageObject* FindSceneObject(const Ogre::String& id) override
    {
        /* An empty id and "avatar" both mean the current character, or null when there is none.
           After that a character wins over an item of the same id. */
        if (id.empty() || id == "avatar")
            return m_current;
        if (IStageCharacter* character = GetCharacter(id))
            return character->GetStageObject();
        return GetItemObject(id);
    }
    IStageObject* GetItemObject(const Ogre::String& itemId) override
    {
        const auto it = m_items.find(itemId);
        return it == m_items.end() ? nullptr : it->second.get();
    }
    cl_SceneAsset* GetCurrentSceneAsset() override { return m_hasScene ? &m_scene : nullptr; }
    Ogre::SceneNode* GetInteractionNode(const Ogre::String& characterName) override
    {
        /* For the character "bob" this looks up the node "op_bob", so the test has to add a node
           under that full name. */
        return Node("op_" + characterName);
    }
    Ogre::SceneNode* GetSceneNode(const Ogre::String& name) override { return Node(name); }
    bool PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper) override
    {
        /* Only the item has to exist; the helper's name is logged unchecked. Item "lamp" at
           "shelf" adds "lamp shelf". */
        if (!m_items.count(itemId))
            return false;
        m_placed.push_back(itemId + " " + positionHelper);
        return true;
    }
    bool IsInCurrentInventory(const Ogre::String& itemId) override
    {
        return m_inventory.count(itemId) != 0;
    }
    void UseExit(const Ogre::String& exitItemId) override { m_exit = exitItemId; }
    Ogre::Vector3 GetNodePosition(Ogre::SceneNode* node) override
    {
        /* Finds the name behind a handle by comparing addresses, the reverse of Node. Null or a
           node that did not come from this stage gives the zero vector. */
        for (const auto& entry : m_nodes)
            if (reinterpret_cast<const Ogre::SceneNode*>(&entry.second) == node)
                return m_positions[entry.first];
        return Ogre::Vector3::ZERO;
    }
    IStageCamera* GetCamera() override { return m_camera; }
    bool GetCameraPosition(Ogre::Vector3& position) override
    {
        position = m_cameraPosition;
        return true;
    }
    IStageCurtain* GetCurtain() override { return m_curtain; }
    bool SetPatchAlpha(const Ogre::String& patchName, float alpha) override
    {
        const auto it = m_patches.find(patchName);
        if (it == m_patches.end())
            return false;
        it->second = alpha;
        return true;
    }
    IStageObject* LoadItemObject(const Ogre::String& itemId) override
    {
        const auto it = m_records.find(itemId);
        return it == m_records.end() ? nullptr : it->second.get();
    }
    bool PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                            IActionInitiator* initiator) override
    {
        if (!m_patchItems.count(itemId))
            return false;
        m_placed.push_back("patch " + itemId + " " + animation);
        /* The stage never calls this initiator; the test does so itself through m_patchInitiator.
           For an unknown item both the log and the held initiator stay as they were. */
        m_patchInitiator = initiator;
        return true;
    }
    bool SetPatchItemVisualState(const Ogre::String& itemId, const Ogre::String& state) override
    {
        if (!m_patchItems.count(itemId))
            return false;
        m_placed.push_back("patch state " + itemId + " " + state);
        return true;
    }

    /* The reference stays good while other ids are added, since the map holds pointers. Adding the
       same id again destroys the earlier character and makes a new one. */
    cl_RecordingCharacter& AddCharacter(const std::string& id, bool current)
    {
        auto& slot = m_characters[id];
        slot.reset(new cl_RecordingCharacter(id));
        if (current)
            m_current = slot.get();
        return *slot;
    }
    cl_RecordingObject& AddItem(const std::string& id)
    {
        auto& slot = m_items[id];
        slot.reset(new cl_RecordingObject());
        return *slot;
    }
    /** A node the stage knows by name; the actions only hand it on. */
    void AddNode(const std::string& name, const Ogre::Vector3& position = Ogre::Vector3::ZERO)
    {
        /* The index operator creates the entry only if it is missing. Adding a name again
           therefore changes its position but keeps its handle. */
        m_nodes[name];
        m_positions[name] = position;
    }
    /* The handle is the address of a char in m_nodes with no SceneNode behind it. It may be
       compared and passed on, but never dereferenced. A std::map does not move its elements on
       insertion, so handles stay valid as nodes are added. */
    Ogre::SceneNode* Node(const std::string& name)
    {
        const auto it = m_nodes.find(name);
        return it == m_nodes.end() ? nullptr : reinterpret_cast<Ogre::SceneNode*>(&it->second);
    }

    cl_SceneAsset m_scene;
    bool m_hasScene = true;
    /* Owned by m_characters; this only points at one of them. */
    cl_RecordingCharacter* m_current = nullptr;
    std::map<std::string, std::unique_ptr<cl_RecordingCharacter>> m_characters;
    std::map<std::string, std::unique_ptr<cl_RecordingObject>> m_items;
    std::map<std::string, char> m_nodes;
    std::map<std::string, Ogre::Vector3> m_positions;
    Ogre::Vector3 m_cameraPosition = Ogre::Vector3(0, 100, 500);
    /* Camera and curtain stay null until the test sets them, and they remain the test's own. */
    IStageCamera* m_camera = nullptr;
    IStageCurtain* m_curtain = nullptr;
    /** Patches of the current scene by name, with the alpha last set. */
    std::map<std::string, float> m_patches;
    /** Items that only the item records hold (not yet placed objects). */
    std::map<std::string, std::unique_ptr<cl_RecordingObject>> m_records;
    std::set<std::string> m_patchItems;
    IActionInitiator* m_patchInitiator = nullptr;
    std::set<std::string> m_inventory;
    /* One log for PlaceItem and both patch calls, so their order against each other can be
       checked. */
    std::vector<std::string> m_placed;
    std::string m_exit;
};
