#pragma once
/**
 * Holds all assets of one kind by id and loads them from the game data: every
 * ".xml" file below the pool's folder, then the pool's own file beside it.
 * Reads the common part of an asset element (id, name, tags, logic) and
 * leaves the kind's own part to the derived pools. Walks over its assets go
 * in ascending id order.
 */
#include <OgrePrerequisites.h>

#include <list>
#include <map>
#include <unordered_map>

#include <pugixml.hpp>

class cl_Asset;
class cl_GameState;
class cl_StateChartFileCache;

class cl_AssetPool
{
public:
    explicit cl_AssetPool(const Ogre::String& name) : m_name(name) {}
    cl_AssetPool(const cl_AssetPool&) = delete;
    cl_AssetPool& operator=(const cl_AssetPool&) = delete;
    virtual ~cl_AssetPool();

    /** Writes the asset's current content into its element (only sequences do). */
    virtual void WriteAsset(pugi::xml_node element, cl_Asset* asset) {}
    /** A new asset of the pool's kind from its element (or null), not yet in the pool. */
    virtual cl_Asset* CreateAsset(pugi::xml_node element) = 0;
    /** Reads the kind's own attributes and children into the asset. */
    virtual void UpdateAsset(cl_Asset* asset, pugi::xml_node element) = 0;
    virtual void ExportThings(pugi::xml_node parent);
    virtual void ExportThing(pugi::xml_node parent, const Ogre::String& id, cl_Asset* asset);
    virtual void SaveLogicStates(cl_GameState& gameState);

    const Ogre::String& GetName() const { return m_name; }

    virtual void Clear();
    /** Takes the asset unless its id is taken; a refused asset is deleted. */
    bool AddAsset(cl_Asset* asset);
    cl_Asset* Find(const Ogre::String& id) const;
    void GetAssets(std::list<cl_Asset*>& out) const;
    void GetTaggedIds(std::list<Ogre::String>& out, const std::list<Ogre::String>& tags) const;
    cl_Asset* CreateEmptyAsset(const Ogre::String& id);
    size_t GetCount() const { return m_assets.size(); }
    /** Counts the changes of the pool's content (assets added, pool emptied). */
    unsigned GetGeneration() const { return m_generation; }

    void LoadAssets(const Ogre::String& basePath);
    cl_Asset* CreateAssetFromNode(pugi::xml_node element);
    Ogre::String GetAssetXml(cl_Asset* asset);

    void BindGameState(cl_GameState& gameState);
    void StartLogics();
    void StopLogics();
    void SendGameStarted();

    /** Splits a blank-separated tag text the way asset descriptions and tag queries do. */
    static std::list<Ogre::String> SplitTags(const Ogre::String& text);

protected:
    std::map<Ogre::String, cl_Asset*> m_assets;
    Ogre::String m_name;

private:
    /** The same assets by id for Find: every id lookup of the game goes through it. */
    std::unordered_map<Ogre::String, cl_Asset*> m_index;
    unsigned m_generation = 0;
    /** The chart files of the load in progress; null outside a load. */
    cl_StateChartFileCache* m_chartFiles = nullptr;

    void LoadFolderFiles(const Ogre::String& folder);
    void LoadPoolFile(const Ogre::String& file);
    /** False, with a warning naming the file and place, for an asset without id or with one already taken. */
    bool HasFreeId(pugi::xml_node element, const Ogre::String& file) const;
    void TickWhileLoading(int& counter);
};
