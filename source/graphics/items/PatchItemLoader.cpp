/*
 * Turns a "patchitem" element into a filled cl_PatchItem. Load checks its arguments, allocates the
 * item and hands it to LoadFromXml, which can also refill an existing item on reload. Animations
 * are read first, then the visual states through the shared cl_VisualStateHolder reader.
 */
#include "graphics/items/PatchItemLoader.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/items/PatchItem.h"

cl_PatchItem* cl_PatchItemLoader::Load(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    if (!sceneManager)
        return nullptr;
    if (Ogre::String(element.name()) != "patchitem")
    {
        LOG_E("Couldn't load patchitem from xml - patchitem node expected.");
        return nullptr;
    }
    cl_PatchItem* item = new cl_PatchItem();
    LoadFromXml(item, element, false);
    return item;
}

bool cl_PatchItemLoader::LoadFromXml(cl_PatchItem* item, pugi::xml_node element, bool reload)
{
    // Both kinds of content are emptied first, so that an animation or state whose element has
    // gone does not linger on the item.
    if (reload)
    {
        item->ClearAnimations();
        item->ClearVisualStates();
    }
    const pugi::xml_node animations = element.child("animations");
    for (pugi::xml_node entry = XmlFirstElement(animations, "animation"); entry;
         entry = XmlNextElement(entry, "animation"))
    {
        const Ogre::String name = XmlAttribute(entry, "name");
        // An entry without a name or with an empty "patch" is skipped, and the ones after it are
        // still read.
        if (name.empty() || !*XmlAttribute(entry, "patch"))
            continue;
        st_PatchAnimationProperties animation;
        animation.LoadFromXml(entry);
        for (pugi::xml_node event = XmlFirstElement(entry, "event"); event; event = XmlNextElement(event, "event"))
        {
            const Ogre::String eventName = XmlText(event);
            if (eventName.empty())
                break;
            animation.events[eventName] = XmlAttributeFloat(event, "time", 0.0f);
        }
        item->SetAnimation(name, animation);
    }
    if (const pugi::xml_node states = element.child("visualstates"))
        cl_VisualStateHolder::LoadVisualStatesFromXml(states, item);
    return true;
}
