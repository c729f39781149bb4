/*
 * Holds the running game's progress in an XML document and hands out live nodes of it, so a change
 * to a returned node changes the progress itself. InstallDocument puts a tree in place and
 * notifies the listeners; before that, and after Reset, m_root is null, and the setters store
 * nothing. Lookups of items, topics and logics go through indexes that hold nodes of the current
 * document, which is why both Reset and InstallDocument forget them.
 */
#include "assets/GameState.h"

#include "assets/IGameStateListener.h"
#include "assets/PoolManager.h"
#include "assets/TextPool.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"

#include <algorithm>
#include <memory>

namespace
{
// Walks the children in order: those without "idref" are passed over and the first match wins.
pugi::xml_node FindByIdref(const pugi::xml_node& container, const char* childName,
                           const Ogre::String& id)
{
    for (pugi::xml_node child = XmlFirstElement(container, childName); child;
         child = XmlNextElement(child, childName))
    {
        const char* idref = XmlAttribute(child, "idref", nullptr);
        if (idref && id == idref)
            return child;
    }
    return pugi::xml_node();
}
} // namespace

cl_GameState::~cl_GameState()
{
    m_listeners.clear();
}

void cl_GameState::AddListener(IGameStateListener* listener)
{
    m_listeners.push_back(listener);
}

// Removes every entry of this listener, should it have been added more than once. Must not be
// called from a listener callback, because the notifying loops are still iterating over
// m_listeners.
void cl_GameState::RemoveListener(IGameStateListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

void cl_GameState::Reset()
{
    ForgetIndexes();
    if (m_document)
    {
        // Nodes held elsewhere stay valid because the tree is moved, not deleted. A second reset
        // in a row finds no document and leaves the retired one alone.
        m_retiredDocument = std::move(m_document);
        m_root = pugi::xml_node();
    }
    for (IGameStateListener* listener : m_listeners)
        listener->OnReset();
}

// The chapter path alone decides: a call with the same one does nothing, even if the common path
// differs. Listeners are called before the members change, so GetBasePath still returns the old
// path inside OnPathChanged.
void cl_GameState::SetBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                               IDataLoadListener* loadListener)
{
    if (chapterPath == m_basePath)
        return;
    for (IGameStateListener* listener : m_listeners)
        listener->OnPathChanged();
    m_basePath = chapterPath;
    m_commonPath = commonPath;
    if (cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr())
        pools->ReloadAll(loadListener, commonPath, chapterPath);
}

void cl_GameState::InstallDocument(const pugi::xml_node& gamestate)
{
    // Keeps the old tree alive during the copy, so gamestate may itself be a node of the document
    // being replaced.
    std::unique_ptr<pugi::xml_document> previous = std::move(m_document);
    ForgetIndexes();
    m_document = std::make_unique<pugi::xml_document>();
    m_root = m_document->append_copy(gamestate);
    NotifyLoaded();
    // previous is deleted only now: listeners may still have read from it.
    // Every asset is bound to the new document, so a reset's document can go too.
    m_retiredDocument.reset();
}

// Two loops keep the stages apart: listeners A and B get OnBeforeLoad as A, B and only then OnLoad
// as A, B, so no listener loads while another has yet to prepare.
void cl_GameState::NotifyLoaded()
{
    for (IGameStateListener* listener : m_listeners)
        listener->OnBeforeLoad();
    for (IGameStateListener* listener : m_listeners)
        listener->OnLoad(*this);
}

void cl_GameState::NotifySaving()
{
    for (IGameStateListener* listener : m_listeners)
        listener->NotifyGameStateSaving(*this);
}

pugi::xml_node cl_GameState::GetChild(const char* name) const
{
    return XmlFirstElement(m_root, name);
}

pugi::xml_node cl_GameState::GetOrCreateChild(const char* name)
{
    if (!m_root)
        return pugi::xml_node();
    pugi::xml_node child = XmlFirstElement(m_root, name);
    return child ? child : XmlAppendElement(m_root, name);
}

// Same as GetOrCreateChild, but warns when there is no root. Callers must test the result, which
// is null in that case.
pugi::xml_node cl_GameState::GetOrCreateContainer(const char* name)
{
    pugi::xml_node container = GetOrCreateChild(name);
    if (!container)
        LOG_W("No game state is loaded; '%s' is not available.", name);
    return container;
}

Ogre::String cl_GameState::GetCurrentScene() const
{
    return XmlAttribute(GetChild("currentscene"), "sceneid");
}

// The backdrop is an attribute of the same element and is not touched here, so it outlives a
// change of scene until SetCurrentBackdrop is called.
void cl_GameState::SetCurrentScene(const Ogre::String& id)
{
    if (pugi::xml_node element = GetOrCreateContainer("currentscene"))
        XmlSetAttribute(element, "sceneid", id);
}

Ogre::String cl_GameState::GetCurrentBackdrop() const
{
    return XmlAttribute(GetChild("currentscene"), "backdrop", "default");
}

void cl_GameState::SetCurrentBackdrop(const Ogre::String& name)
{
    if (pugi::xml_node element = GetOrCreateContainer("currentscene"))
        XmlSetAttribute(element, "backdrop", name);
}

Ogre::String cl_GameState::GetCurrentCharacter() const
{
    return XmlAttribute(GetChild("currentcharacter"), "characterid");
}

void cl_GameState::SetCurrentCharacter(const Ogre::String& id)
{
    if (pugi::xml_node element = GetOrCreateContainer("currentcharacter"))
        XmlSetAttribute(element, "characterid", id);
}

Ogre::String cl_GameState::GetCurrentChapter() const
{
    return XmlText(GetChild("currentchapter"));
}

void cl_GameState::SetCurrentChapter(const Ogre::String& id)
{
    // GetOrCreateContainer would not tell a new element from an existing one. The difference
    // matters: a new element gets its text at once, while the check at the end passes over an
    // existing one without text.
    if (!m_root)
    {
        LOG_W("No game state is loaded; '%s' is not available.", "currentchapter");
        return;
    }
    pugi::xml_node element = XmlFirstElement(m_root, "currentchapter");
    if (!element)
        return XmlAppendText(XmlAppendElement(m_root, "currentchapter"), id);
    // An element without text stays as it is.
    if (XmlText(element, nullptr))
        XmlSetText(element, id);
}

// The character id becomes the element's name instead of an "idref" value, so it has to be a valid
// XML name; "2nd guard" is refused for its leading digit and its blank.
void cl_GameState::SetCurrentHint(const Ogre::String& characterId, const Ogre::String& hintTextId)
{
    if (!IsXmlName(characterId))
    {
        LOG_E("The hint of character '%s' is not stored: the id is no valid XML element name.",
              characterId.c_str());
        return;
    }
    pugi::xml_node hints = GetOrCreateContainer("currenthint");
    if (!hints)
        return;
    pugi::xml_node hint = XmlFirstElement(hints, characterId.c_str());
    if (!hint)
        hint = XmlAppendElement(hints, characterId.c_str());
    // Removes the previous hint's text first; otherwise the new id would be added beside the old
    // one.
    hint.remove_children();
    XmlAppendText(hint, hintTextId);
}

Ogre::String cl_GameState::GetCurrentHintId() const
{
    const Ogre::String character = GetCurrentCharacter();
    const pugi::xml_node hints = GetChild("currenthint");
    if (character.empty() || !hints)
        return "";
    return XmlText(XmlFirstElement(hints, character.c_str()));
}

Ogre::String cl_GameState::GetCurrentHint() const
{
    const Ogre::String id = GetCurrentHintId();
    const cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (id.empty() || !pools)
        return "";
    return pools->GetTextPool().GetText(id);
}

pugi::xml_node cl_GameState::GetItemState(const Ogre::String& id)
{
    pugi::xml_node items = GetOrCreateContainer("items");
    if (!items)
        return pugi::xml_node();
    if (pugi::xml_node found = FindIndexed(m_itemIndex, items, "item", id))
        return found;
    // Only ids beginning with "items" are reported; one like "chest" gets its state silently. Ids
    // shorter than five characters, even an empty one, are fine for this compare and simply do not
    // match.
    if (id.compare(0, 5, "items") == 0)
        LOG_E("No State found for item '%s'. Creating an empty one.", id.c_str());
    pugi::xml_node state = AppendIndexed(m_itemIndex, items, "item", id);
    state.append_attribute("interactionmode").set_value("none");
    state.append_attribute("visualisation").set_value("default");
    return state;
}

// Searches the scenes directly, without an index, and leaves the document unchanged when there is
// no match.
pugi::xml_node cl_GameState::GetSceneState(const Ogre::String& id) const
{
    return FindByIdref(GetChild("scenes"), "scene", id);
}

pugi::xml_node cl_GameState::GetTopicState(const Ogre::String& id)
{
    pugi::xml_node topics = GetOrCreateContainer("topics");
    if (!topics)
        return pugi::xml_node();
    if (pugi::xml_node found = FindIndexed(m_topicIndex, topics, "topic", id))
        return found;
    LOG_E("No State found for topic '%s'. Creating an empty one.", id.c_str());
    return AppendIndexed(m_topicIndex, topics, "topic", id);
}

// A missing logic element is no error here: it is created without a log entry, unlike a missing
// topic state.
pugi::xml_node cl_GameState::GetLogicNode(const Ogre::String& id)
{
    pugi::xml_node logics = GetOrCreateContainer("logics");
    if (!logics)
        return pugi::xml_node();
    if (pugi::xml_node found = FindIndexed(m_logicIndex, logics, "logic", id))
        return found;
    return AppendIndexed(m_logicIndex, logics, "logic", id);
}

pugi::xml_node cl_GameState::FindIndexed(st_IdIndex& index, const pugi::xml_node& container,
                                         const char* childName, const Ogre::String& id)
{
    // The index is filled on the first lookup in a container and then reused until the container
    // differs or ForgetIndexes is called.
    if (index.container != container)
    {
        index.elements.clear();
        index.container = container;
        for (pugi::xml_node child = XmlFirstElement(container, childName); child;
             child = XmlNextElement(child, childName))
        {
            // emplace does not overwrite, so of two children with the same "idref" the earlier one
            // stays in the index.
            if (const char* idref = XmlAttribute(child, "idref", nullptr))
                index.elements.emplace(idref, child);
        }
    }
    const auto it = index.elements.find(id);
    return it == index.elements.end() ? pugi::xml_node() : it->second;
}

// Call FindIndexed with the same index and container first, as the callers do, so that the index
// already belongs to this container. Without the new entry the next lookup would miss the element
// and a second one would be appended, since an unchanged container is not read again.
pugi::xml_node cl_GameState::AppendIndexed(st_IdIndex& index, pugi::xml_node container,
                                           const char* childName, const Ogre::String& id)
{
    pugi::xml_node element = XmlAppendElement(container, childName);
    element.append_attribute("idref").set_value(id.c_str());
    index.elements.emplace(id, element);
    return element;
}

// Needed at a change of document even though FindIndexed compares containers: nodes compare by
// address, and a new tree may reuse the memory of a deleted one. The null container forces a
// refill at the next lookup.
void cl_GameState::ForgetIndexes()
{
    for (st_IdIndex* index : {&m_itemIndex, &m_topicIndex, &m_logicIndex})
    {
        index->container = pugi::xml_node();
        index->elements.clear();
    }
}
