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

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class cl_RecordingObject : public IStageObject
{
public:
    Ogre::SceneNode* GetSceneNode() const override { return m_node; }
    void UpdateAttachment() override { m_calls.push_back("UpdateAttachment"); }
    int GetItemExamineDistance() const override { return m_examineDistance; }
    void SetActive(bool active) override { m_calls.push_back(active ? "active" : "inactive"); }
    void SetLocation(Ogre::SceneNode* node) override { m_calls.push_back("at node"); }
    bool SetLocation(const Ogre::String& locationName) override
    {
        m_calls.push_back("at " + locationName);
        return m_knownLocations.count(locationName) != 0;
    }
    void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation) override
    {
        m_calls.push_back(parent || position != Ogre::Vector3::ZERO ? "at place" : "at origin");
    }
    Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String& animationName) override
    {
        m_calls.push_back("origin " + animationName);
        return m_originNode;
    }
    void SetQueryFlags(Ogre::uint32 flags) override { m_queryFlags = flags; }

    Ogre::uint32 m_queryFlags = 0xFFFFFFFF;

    Ogre::SceneNode* m_node = nullptr;
    Ogre::SceneNode* m_originNode = nullptr;
    int m_examineDistance = -1;
    std::set<std::string> m_knownLocations;
    std::vector<std::string> m_calls;
};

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
        Begin(initiator, "Examine " + targetName + " " + std::to_string(static_cast<int>(distance)));
    }
    void MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target, float positionTolerance,
                float rotationTolerance) override
    {
        Begin(initiator, "MoveTo " + std::to_string(positionTolerance) + " " +
                             std::to_string(rotationTolerance));
    }
    void MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator,
                          const Ogre::String& animationName) override
    {
        Begin(initiator, "MoveToAnimOrigin " + animationName + (exactMatch ? " exact" : " loose"));
    }

    void LockFocusOn(IStageCharacter* target, float value) override
    {
        m_focus = target;
        m_focusValue = value;
    }
    void ReleaseFocus() override
    {
        m_focus = nullptr;
        m_calls.push_back("ReleaseFocus");
    }
    void StoreLocation() override { m_calls.push_back("StoreLocation"); }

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

private:
    void Begin(IActionInitiator* initiator, const std::string& call)
    {
        m_calls.push_back(call);
        if (m_initiator && m_initiator != initiator)
            Arrive(1);
        m_initiator = initiator;
        initiator->OnActionStarted();
        if (m_arriveAtOnce)
            Arrive(0);
    }
};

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
        return Node("op_" + characterName);
    }
    Ogre::SceneNode* GetSceneNode(const Ogre::String& name) override { return Node(name); }
    bool PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper) override
    {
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
    void AddNode(const std::string& name) { m_nodes[name]; }
    Ogre::SceneNode* Node(const std::string& name)
    {
        const auto it = m_nodes.find(name);
        return it == m_nodes.end() ? nullptr : reinterpret_cast<Ogre::SceneNode*>(&it->second);
    }

    cl_SceneAsset m_scene;
    bool m_hasScene = true;
    cl_RecordingCharacter* m_current = nullptr;
    std::map<std::string, std::unique_ptr<cl_RecordingCharacter>> m_characters;
    std::map<std::string, std::unique_ptr<cl_RecordingObject>> m_items;
    std::map<std::string, char> m_nodes;
    std::set<std::string> m_inventory;
    std::vector<std::string> m_placed;
    std::string m_exit;
};
