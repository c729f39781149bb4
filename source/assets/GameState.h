#pragma once
/**
 * The complete progress of a game as one XML tree with the root "gamestate".
 *
 * Item, scene, topic and logic states are read and changed in it directly
 * while the game runs; managers with state of their own register as
 * IGameStateListener and copy it out at load and back at save. The save
 * games install documents and write them out. Also keeps the current
 * chapter's data path; changing it reloads the asset pools.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>
#include <pugixml.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

class IDataLoadListener;
class IGameStateListener;

class cl_GameState : public ISingleton<cl_GameState>
{
public:
    cl_GameState() = default;
    ~cl_GameState() override;

    void AddListener(IGameStateListener* listener);
    void RemoveListener(IGameStateListener* listener);

    /** Drops the document and tells every listener. */
    void Reset();
    /** A new chapter path tells every listener, then reloads every pool (empty paths: the pools stay empty). */
    void SetBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                     IDataLoadListener* loadListener);
    const Ogre::String& GetBasePath() const { return m_basePath; }
    const Ogre::String& GetCommonPath() const { return m_commonPath; }

    /** Installs a deep copy of a "gamestate" element, tells the listeners, then drops the old one. */
    void InstallDocument(const pugi::xml_node& gamestate);
    /** OnBeforeLoad to every listener, then OnLoad to every listener. */
    void NotifyLoaded();
    /** NotifyGameStateSaving to every listener, in order. */
    void NotifySaving();

    /** The root element "gamestate"; null while no game state is loaded. */
    pugi::xml_node GetDocument() const { return m_root; }

    Ogre::String GetCurrentScene() const;
    void SetCurrentScene(const Ogre::String& id);
    Ogre::String GetCurrentBackdrop() const;
    void SetCurrentBackdrop(const Ogre::String& name);
    Ogre::String GetCurrentCharacter() const;
    void SetCurrentCharacter(const Ogre::String& id);
    Ogre::String GetCurrentChapter() const;
    void SetCurrentChapter(const Ogre::String& id);
    void SetCurrentHint(const Ogre::String& characterId, const Ogre::String& hintTextId);
    /** The text id of the current character's hint; "" when there is none. */
    Ogre::String GetCurrentHintId() const;
    /** The current character's hint, localised through the text pool. */
    Ogre::String GetCurrentHint() const;

    /** The item state; a missing one is created with default attributes. */
    pugi::xml_node GetItemState(const Ogre::String& id);
    /** The scene state, or null; never created. */
    pugi::xml_node GetSceneState(const Ogre::String& id) const;
    /** The topic state; a missing one is created. */
    pugi::xml_node GetTopicState(const Ogre::String& id);
    /** The logic element of an asset; created (with "logics") when missing. */
    pugi::xml_node GetLogicNode(const Ogre::String& id);

    pugi::xml_node GetDatabindingNode() { return GetOrCreateChild("databinding"); }
    pugi::xml_node GetInventoryNode() { return GetOrCreateChild("inventory"); }
    pugi::xml_node GetQuestlogNode() { return GetOrCreateChild("questlog"); }
    pugi::xml_node GetPartyNode() { return GetOrCreateChild("party"); }

private:
    /**
     * The children of one container by "idref". Binding a world looks up
     * thousands of states; the index keeps that linear in their number. Only
     * this class adds or removes these children while a document is in place.
     */
    struct st_IdIndex
    {
        pugi::xml_node container;
        std::unordered_map<Ogre::String, pugi::xml_node> elements;
    };
    /** The child with that "idref", or null; the first one when there are several. */
    pugi::xml_node FindIndexed(st_IdIndex& index, const pugi::xml_node& container,
                               const char* childName, const Ogre::String& id);
    /** Appends a child with "idref" and enters it in the index. */
    pugi::xml_node AppendIndexed(st_IdIndex& index, pugi::xml_node container,
                                 const char* childName, const Ogre::String& id);
    void ForgetIndexes();

    pugi::xml_node GetChild(const char* name) const;
    pugi::xml_node GetOrCreateChild(const char* name);
    pugi::xml_node GetOrCreateContainer(const char* name);

    Ogre::String m_basePath;
    Ogre::String m_commonPath;
    std::unique_ptr<pugi::xml_document> m_document;
    pugi::xml_node m_root;
    /**
     * The document a reset took away. Assets stay bound to its elements until
     * the next document is installed (or the pools reload), so it is deleted
     * only then: a command in between changes a dead copy, not freed memory.
     */
    std::unique_ptr<pugi::xml_document> m_retiredDocument;
    std::vector<IGameStateListener*> m_listeners;
    st_IdIndex m_itemIndex;
    st_IdIndex m_topicIndex;
    st_IdIndex m_logicIndex;
};
