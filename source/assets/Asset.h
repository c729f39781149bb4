#pragma once
/**
 * The common base of everything the game's data and scripts name by id:
 * items, characters, scenes, topics, texts, spoken texts, tasks, cut-scenes,
 * minigames and sequences. Carries the id, a display name, tags, the file it
 * was read from, its pool and optionally the logic that gives it behaviour.
 */
#include "common/Argument.h"

#include <OgrePrerequisites.h>

#include <list>
#include <vector>

class cl_AssetLogic;
class cl_AssetPool;
class cl_GameState;

class cl_Asset
{
public:
    cl_Asset() = default;
    cl_Asset(const cl_Asset&) = delete;
    cl_Asset& operator=(const cl_Asset&) = delete;
    virtual ~cl_Asset();

    virtual Ogre::String GetTypeName() const { return "asset"; }
    virtual void SaveLogicState(cl_GameState& gameState);
    virtual void BindGameState(cl_GameState& gameState);
    virtual void StartLogic();
    virtual void StopLogic();
    virtual Ogre::String GetThingType() const { return ""; }
    virtual Ogre::String GetThingContent() const { return ""; }
    virtual bool IsThing() const { return false; }

    void SetId(const Ogre::String& id);
    const Ogre::String& GetId() const { return m_id; }
    void SetName(const Ogre::String& name) { m_name = name; }
    const Ogre::String& GetName() const { return m_name; }
    void SetSourceFile(const Ogre::String& file) { m_sourceFile = file; }
    const Ogre::String& GetSourceFile() const { return m_sourceFile; }
    /** Made by the game while it runs, not read from a pool (an item's temporary asset). */
    void MarkCreatedAtRunTime() { m_createdAtRunTime = true; }
    bool IsCreatedAtRunTime() const { return m_createdAtRunTime; }
    void SetPool(cl_AssetPool* pool) { m_pool = pool; }
    cl_AssetPool* GetPool() const { return m_pool; }

    /** Takes ownership; an earlier logic is deleted. */
    void SetLogic(cl_AssetLogic* logic);
    cl_AssetLogic* GetLogic() const { return m_logic; }

    /** Appends the tag unless an equal one is there. */
    void AddTag(const Ogre::String& tag);
    /** True when the list is not empty and every tag of it is one of the asset's. */
    bool HasTags(const std::list<Ogre::String>& tags) const;
    const std::vector<Ogre::String>& GetTags() const { return m_tags; }

    /** The id as a string argument: the event data that names this asset. */
    cl_Argument m_idArgument;

private:
    Ogre::String m_id;
    Ogre::String m_name;
    Ogre::String m_sourceFile;
    bool m_createdAtRunTime = false;
    cl_AssetLogic* m_logic = nullptr;
    cl_AssetPool* m_pool = nullptr;
    std::vector<Ogre::String> m_tags;
};
