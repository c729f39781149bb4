#include "assets/GameState.h"

#include "assets/IGameStateListener.h"
#include "assets/PoolManager.h"
#include "assets/TextPool.h"
#include "common/Logger.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace
{
TiXmlElement* FindByIdref(TiXmlElement* container, const char* childName, const Ogre::String& id)
{
    if (!container)
        return nullptr;
    for (TiXmlElement* child = container->FirstChildElement(childName); child;
         child = child->NextSiblingElement(childName))
    {
        const char* idref = child->Attribute("idref");
        if (idref && id == idref)
            return child;
    }
    return nullptr;
}

TiXmlElement* AppendElement(TiXmlElement* parent, const char* name)
{
    TiXmlElement element(name);
    return parent->InsertEndChild(element)->ToElement();
}

/** Hints are stored under an element named by the character id; any other name makes the save unreadable. */
bool IsXmlName(const Ogre::String& name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool letter = std::isalpha(c) || c == '_' || c >= 0x80;
        const bool other = std::isdigit(c) || c == '-' || c == '.' || c == ':';
        if (!letter && !(other && i > 0))
            return false;
    }
    return true;
}

const char* AttributeOr(const TiXmlElement* element, const char* name, const char* fallback)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : fallback;
}
} // namespace

cl_GameState::~cl_GameState()
{
    delete m_document;
    delete m_retiredDocument;
    m_listeners.clear();
}

void cl_GameState::AddListener(IGameStateListener* listener)
{
    m_listeners.push_back(listener);
}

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
        delete m_retiredDocument;
        m_retiredDocument = m_document;
        m_document = nullptr;
    }
    for (IGameStateListener* listener : m_listeners)
        listener->OnReset();
}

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

void cl_GameState::InstallDocument(const TiXmlElement& gamestate)
{
    std::unique_ptr<TiXmlElement> previous(m_document);
    ForgetIndexes();
    m_document = gamestate.Clone()->ToElement();
    NotifyLoaded();
    // previous is deleted only now: listeners may still have read from it.
    // Every asset is bound to the new document, so a reset's document can go too.
    delete m_retiredDocument;
    m_retiredDocument = nullptr;
}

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

TiXmlElement* cl_GameState::GetChild(const char* name) const
{
    return m_document ? m_document->FirstChildElement(name) : nullptr;
}

TiXmlElement* cl_GameState::GetOrCreateChild(const char* name)
{
    if (!m_document)
        return nullptr;
    TiXmlElement* child = m_document->FirstChildElement(name);
    return child ? child : AppendElement(m_document, name);
}

TiXmlElement* cl_GameState::GetOrCreateContainer(const char* name)
{
    TiXmlElement* container = GetOrCreateChild(name);
    if (!container)
        LOG_W("No game state is loaded; '%s' is not available.", name);
    return container;
}

Ogre::String cl_GameState::GetCurrentScene() const
{
    return AttributeOr(GetChild("currentscene"), "sceneid", "");
}

void cl_GameState::SetCurrentScene(const Ogre::String& id)
{
    if (TiXmlElement* element = GetOrCreateContainer("currentscene"))
        element->SetAttribute("sceneid", id.c_str());
}

Ogre::String cl_GameState::GetCurrentBackdrop() const
{
    return AttributeOr(GetChild("currentscene"), "backdrop", "default");
}

void cl_GameState::SetCurrentBackdrop(const Ogre::String& name)
{
    if (TiXmlElement* element = GetOrCreateContainer("currentscene"))
        element->SetAttribute("backdrop", name.c_str());
}

Ogre::String cl_GameState::GetCurrentCharacter() const
{
    return AttributeOr(GetChild("currentcharacter"), "characterid", "");
}

void cl_GameState::SetCurrentCharacter(const Ogre::String& id)
{
    if (TiXmlElement* element = GetOrCreateContainer("currentcharacter"))
        element->SetAttribute("characterid", id.c_str());
}

Ogre::String cl_GameState::GetCurrentChapter() const
{
    const TiXmlElement* element = GetChild("currentchapter");
    const TiXmlNode* first = element ? element->FirstChild() : nullptr;
    const TiXmlText* text = first ? first->ToText() : nullptr;
    return text ? text->Value() : "";
}

void cl_GameState::SetCurrentChapter(const Ogre::String& id)
{
    if (!m_document)
    {
        LOG_W("No game state is loaded; '%s' is not available.", "currentchapter");
        return;
    }
    TiXmlElement* element = m_document->FirstChildElement("currentchapter");
    if (!element)
    {
        element = AppendElement(m_document, "currentchapter");
        TiXmlText text(id.c_str());
        element->InsertEndChild(text);
        return;
    }
    for (TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        if (child->ToText())
        {
            child->SetValue(id.c_str());
            return;
        }
    }
}

void cl_GameState::SetCurrentHint(const Ogre::String& characterId, const Ogre::String& hintTextId)
{
    if (!IsXmlName(characterId))
    {
        LOG_E("The hint of character '%s' is not stored: the id is no valid XML element name.",
              characterId.c_str());
        return;
    }
    TiXmlElement* hints = GetOrCreateContainer("currenthint");
    if (!hints)
        return;
    TiXmlElement* hint = hints->FirstChildElement(characterId.c_str());
    if (!hint)
        hint = AppendElement(hints, characterId.c_str());
    hint->Clear();
    TiXmlText text(hintTextId.c_str());
    hint->InsertEndChild(text);
}

Ogre::String cl_GameState::GetCurrentHintId() const
{
    const Ogre::String character = GetCurrentCharacter();
    const TiXmlElement* hints = GetChild("currenthint");
    if (character.empty() || !hints)
        return "";
    const TiXmlElement* hint = hints->FirstChildElement(character.c_str());
    const char* text = hint ? hint->GetText() : nullptr;
    return text ? text : "";
}

Ogre::String cl_GameState::GetCurrentHint() const
{
    const Ogre::String id = GetCurrentHintId();
    const cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (id.empty() || !pools)
        return "";
    return pools->GetTextPool().GetText(id);
}

TiXmlElement* cl_GameState::GetItemState(const Ogre::String& id)
{
    TiXmlElement* items = GetOrCreateContainer("items");
    if (!items)
        return nullptr;
    if (TiXmlElement* found = FindIndexed(m_itemIndex, items, "item", id))
        return found;
    if (id.compare(0, 5, "items") == 0)
        LOG_E("No State found for item '%s'. Creating an empty one.", id.c_str());
    TiXmlElement* state = AppendIndexed(m_itemIndex, items, "item", id);
    state->SetAttribute("interactionmode", "none");
    state->SetAttribute("visualisation", "default");
    return state;
}

TiXmlElement* cl_GameState::GetSceneState(const Ogre::String& id) const
{
    return FindByIdref(GetChild("scenes"), "scene", id);
}

TiXmlElement* cl_GameState::GetTopicState(const Ogre::String& id)
{
    TiXmlElement* topics = GetOrCreateContainer("topics");
    if (!topics)
        return nullptr;
    if (TiXmlElement* found = FindIndexed(m_topicIndex, topics, "topic", id))
        return found;
    LOG_E("No State found for topic '%s'. Creating an empty one.", id.c_str());
    return AppendIndexed(m_topicIndex, topics, "topic", id);
}

TiXmlElement* cl_GameState::GetLogicNode(const Ogre::String& id)
{
    TiXmlElement* logics = GetOrCreateContainer("logics");
    if (!logics)
        return nullptr;
    if (TiXmlElement* found = FindIndexed(m_logicIndex, logics, "logic", id))
        return found;
    return AppendIndexed(m_logicIndex, logics, "logic", id);
}

TiXmlElement* cl_GameState::FindIndexed(st_IdIndex& index, TiXmlElement* container,
                                        const char* childName, const Ogre::String& id)
{
    if (index.container != container)
    {
        index.elements.clear();
        index.container = container;
        for (TiXmlElement* child = container->FirstChildElement(childName); child;
             child = child->NextSiblingElement(childName))
        {
            if (const char* idref = child->Attribute("idref"))
                index.elements.emplace(idref, child);
        }
    }
    const auto it = index.elements.find(id);
    return it == index.elements.end() ? nullptr : it->second;
}

TiXmlElement* cl_GameState::AppendIndexed(st_IdIndex& index, TiXmlElement* container,
                                          const char* childName, const Ogre::String& id)
{
    TiXmlElement* element = AppendElement(container, childName);
    element->SetAttribute("idref", id.c_str());
    index.elements.emplace(id, element);
    return element;
}

void cl_GameState::ForgetIndexes()
{
    for (st_IdIndex* index : {&m_itemIndex, &m_topicIndex, &m_logicIndex})
    {
        index->container = nullptr;
        index->elements.clear();
    }
}
