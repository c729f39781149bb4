/*
 * Plays a list of entity animations side by side and reports when none has time left to run.
 * FromXml fills the list, Start looks up each animation state in the current scene, and Update
 * advances those states until it can send "done". Entries whose state was not found stay in the
 * list with a null state and are passed over.
 */
#include "minigames/MGAnim.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>

#include <pugixml.hpp>

#include <cstring>

void cl_MGAnim::FromXml(pugi::xml_node element)
{
    m_animations.clear();
    for (pugi::xml_node child = XmlFirstElement(element, "item"); child; child = XmlNextElement(child, "item"))
    {
        const char* animation = XmlAttribute(child, "anim", nullptr);
        if (!animation)
            continue;
        st_AnimEntry entry;
        entry.entity = XmlText(child);
        entry.animation = animation;
        // Only the exact text "true" makes the animation loop.
        entry.loop = std::strcmp(XmlAttribute(child, "loop"), "true") == 0;
        entry.where = MinigameDataWhere(child);
        m_animations.push_back(entry);
    }
}

Ogre::AnimationState* cl_MGAnim::FindAnimation(const Ogre::String& entity, const Ogre::String& animation,
                                               bool& entityFound)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    Ogre::Entity* found = scene ? scene->FindSceneEntity(entity) : nullptr;
    entityFound = found != nullptr;
    // Asked first because Ogre's getAnimationState throws for an unknown name.
    if (!found || !found->hasAnimationState(animation))
        return nullptr;
    return found->getAnimationState(animation);
}

void cl_MGAnim::Start(const Ogre::String& name)
{
    ++m_runs;
    for (st_AnimEntry& entry : m_animations)
    {
        bool entityFound = false;
        entry.state = FindAnimation(entry.entity, entry.animation, entityFound);
        if (!entry.state)
        {
            if (entityFound)
                LOG_W("The entity '%s' in %s has no animation '%s'; the minigame '%s' does not wait for it.",
                      entry.entity.c_str(), entry.where.c_str(), entry.animation.c_str(), name.c_str());
            else
                LOG_W("The scene has no entity '%s' (%s); the minigame '%s' does not wait for it.",
                      entry.entity.c_str(), entry.where.c_str(), name.c_str());
            continue;
        }
        entry.state->setEnabled(true);
        entry.state->setWeight(1.0f);
        // Waiting for an animation means waiting for its end: Ogre's states loop unless told.
        entry.state->setLoop(entry.loop);
    }
}

bool cl_MGAnim::Update(float seconds)
{
    bool advanced = false;
    for (st_AnimEntry& entry : m_animations)
    {
        // Without looping Ogre stops the time at the length, which ends the entry; a looping one
        // wraps and stays below it. At 0.9 of 1.0 seconds, a step of 0.2 reaches 1.0 and still
        // returns true; "done" follows in the next call. An empty list sends it at the first.
        if (entry.state && entry.state->getTimePosition() < entry.state->getLength())
        {
            entry.state->addTime(seconds);
            advanced = true;
        }
    }
    if (advanced)
        return true;
    // Taken before the event, since Start raises m_runs when the owner calls it from inside
    // "done".
    const unsigned run = m_runs;
    SendEvent("done");
    // An owner that started it again inside "done" keeps the new run.
    return run != m_runs;
}

void cl_MGAnim::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE)
        SendEvent("cancel");
}
