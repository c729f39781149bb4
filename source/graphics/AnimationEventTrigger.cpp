/*
 * Registers a script trigger for named animation events on a puppet and a patch item. FromXml
 * reads the names and the event list, Update looks up whatever is not bound yet and registers
 * every event there, and the destructor takes the registrations back. Both sources share one event
 * list.
 */
#include "graphics/AnimationEventTrigger.h"

#include "common/XmlHelpers.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneObject.h"
#include "graphics/items/PatchItem.h"
#include "graphics/puppet/Puppet.h"

#include <OgreStringConverter.h>

namespace
{
Ogre::String Trimmed(const char* text)
{
    Ogre::String value = text;
    Ogre::StringUtil::trim(value);
    return value;
}
} // namespace

cl_AnimationEventTrigger::~cl_AnimationEventTrigger()
{
    Unbind();
}

// The bound objects belong to others and may be gone already, so each pointer is checked with
// Exists before it is used.
void cl_AnimationEventTrigger::Unbind()
{
    for (const Ogre::String& event : m_events)
    {
        if (cl_Puppet::Exists(m_boundPuppet))
            m_boundPuppet->RemoveAnimationEventListener(event, this);
        if (cl_PatchItem::Exists(m_boundPatchItem))
            m_boundPatchItem->RemoveEventListener(event, this);
    }
    m_boundObject = nullptr;
    m_boundPuppet = nullptr;
    m_boundPatchItem = nullptr;
}

bool cl_AnimationEventTrigger::FromXml(pugi::xml_node element)
{
    m_sceneObject = Trimmed(XmlChildText(element, "sceneobject"));
    m_patchItem = Trimmed(XmlChildText(element, "patchitem"));
    for (pugi::xml_node event = XmlFirstElement(element, "event"); event; event = XmlNextElement(event, "event"))
    {
        m_events.push_back(Trimmed(XmlText(event)));
        // Before the first binding this registers nothing; Update then registers the whole list at
        // once, so the event is covered either way.
        Subscribe(m_events.back());
    }
    return cl_ScriptTrigger::FromXml(element);
}

void cl_AnimationEventTrigger::Subscribe(const Ogre::String& event)
{
    if (m_boundPuppet)
        m_boundPuppet->AddAnimationEventListener(event, this);
    if (m_boundPatchItem)
        m_boundPatchItem->AddEventListener(event, this);
}

void cl_AnimationEventTrigger::Update(float)
{
    // What was bound and is deleted since (an item unloaded, a character gone) is found anew.
    if (m_boundPuppet && !cl_Puppet::Exists(m_boundPuppet))
    {
        // Cleared together with the puppet, because the search below starts only while
        // m_boundObject is null.
        m_boundObject = nullptr;
        m_boundPuppet = nullptr;
    }
    if (m_boundPatchItem && !cl_PatchItem::Exists(m_boundPatchItem))
        m_boundPatchItem = nullptr;

    if (!m_boundObject && !m_sceneObject.empty())
    {
        cl_SceneObject* object = FindSceneObject(m_sceneObject);
        // An object found without a puppet leaves both pointers null, so the lookup is repeated at
        // the next Update.
        if (cl_Puppet* puppet = object ? object->GetPuppet() : nullptr)
        {
            m_boundObject = object;
            m_boundPuppet = puppet;
            for (const Ogre::String& event : m_events)
                puppet->AddAnimationEventListener(event, this);
        }
    }
    if (!m_boundPatchItem && !m_patchItem.empty())
    {
        cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
        if (cl_PatchItem* item = items ? items->GetPatchItem(m_patchItem) : nullptr)
        {
            m_boundPatchItem = item;
            for (const Ogre::String& event : m_events)
                item->AddEventListener(event, this);
        }
    }
}
