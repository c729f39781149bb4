/*
 * Builds effects from "effect" elements, owns them in a map by id and passes game time and script
 * commands on to them. Loading from XML and AddEffect both clear an earlier effect of the same id
 * first, so an id names one effect at a time. The clock's channel "fx" drives Update, while
 * ExecuteCmd finds a command's handler in a table and the handler finds its effect by id.
 * UnloadEffects takes effects out again by the ids in the XML it is given.
 */
#include "graphics/EffectManager.h"

#include "common/Command.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "graphics/SceneLoader.h"
#include "graphics/effects/BaseEffect.h"
#include "graphics/effects/CompositorEffect.h"
#include "graphics/effects/LightShaft.h"
#include "graphics/effects/ParticleEffect.h"
#include "graphics/effects/ReflectionEffect.h"
#include "graphics/effects/RefractionEffect.h"
#include "graphics/effects/SoundEffect.h"

namespace
{
const char* const RECEIVER_NAME = "effectmanager";
}

// The number is the least count of arguments. The handlers read arguments by index without
// checking, so it must cover the highest index used: SetParameter reads index 2 and needs 3.
const cl_EffectManager::st_CommandEntry cl_EffectManager::ms_commands[] = {
    {"SetActive", &cl_EffectManager::CmdSetActive, 2},
    {"SetParameter", &cl_EffectManager::CmdSetParameter, 3},
};

cl_EffectManager::cl_EffectManager()
{
    // Either singleton may be absent; the manager then goes without commands or without updates.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "fx", 0);
}

cl_EffectManager::~cl_EffectManager()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    // Emptied last, when the clock and the script system no longer hold this object.
    m_effects.clear();
}

// The kind must match exactly, including case. An unknown one gives null, which the caller has to
// check.
std::unique_ptr<cl_BaseEffect> cl_EffectManager::CreateEffect(const Ogre::String& kind, const Ogre::String& id)
{
    if (kind == "particle")
        return std::make_unique<cl_ParticleEffect>(kind, id);
    if (kind == "lightshaft")
        return std::make_unique<cl_LightShaft>(kind, id);
    if (kind == "sound")
        return std::make_unique<cl_SoundEffect>(kind, id);
    if (kind == "reflection")
        return std::make_unique<cl_ReflectionEffect>(kind, id);
    if (kind == "refraction")
        return std::make_unique<cl_RefractionEffect>(kind, id);
    if (kind == "compositor")
        return std::make_unique<cl_CompositorEffect>(kind, id);
    return nullptr;
}

void cl_EffectManager::LoadEffects(Ogre::SceneManager* sceneManager, pugi::xml_node effects,
                                   const QualityFilter& allowed)
{
    for (pugi::xml_node element : effects.children("effect"))
    {
        const pugi::xml_attribute id = element.attribute("id");
        // Elements without an id are skipped. An unset filter lets every id through.
        if (!id || (allowed && !allowed(id.value())))
            continue;
        CreateFromXml(sceneManager, element);
    }
}

void cl_EffectManager::LoadEffects(Ogre::SceneManager* sceneManager, const cl_SceneLoader& loader,
                                   pugi::xml_node effects)
{
    // The lambda holds the loader by reference, which is enough because the filter is used only
    // during this call.
    LoadEffects(sceneManager, effects, [&loader](const Ogre::String& id) { return loader.IsWithinConstraint(id); });
}

void cl_EffectManager::CreateFromXml(Ogre::SceneManager* sceneManager, pugi::xml_node element)
{
    const pugi::xml_attribute idAttribute = element.attribute("id");
    const pugi::xml_attribute type = element.attribute("type");
    if (!idAttribute || !type)
        return;
    const Ogre::String id = idAttribute.value();
    std::unique_ptr<cl_BaseEffect> effect = CreateEffect(type.value(), id);
    // Left before RemoveEarlier, so an element of unknown type does not cost the earlier effect of
    // that id.
    if (!effect)
        return;
    // Unloaded before the new one loads: both would claim the same Ogre names.
    RemoveEarlier(id);
    effect->LoadFromXml(element, sceneManager);
    const pugi::xml_attribute enabled = element.attribute("enabled");
    // An effect without the attribute starts active. With it, only the exact text "true"
    // activates; "1" or "True" leaves the effect inactive.
    effect->SetActive(!enabled || Ogre::String(enabled.value()) == "true");
    // Stored only after loading, so GetEffect does not find the id while LoadFromXml runs.
    m_effects[id] = std::move(effect);
}

void cl_EffectManager::AddEffect(std::unique_ptr<cl_BaseEffect> effect)
{
    if (!effect)
        return;
    // Copied because the effect is moved away below while the id is still needed as the key. The
    // effect is stored as it comes, neither loaded nor activated here.
    const Ogre::String id = effect->GetId();
    RemoveEarlier(id);
    m_effects[id] = std::move(effect);
}

void cl_EffectManager::RemoveEarlier(const Ogre::String& id)
{
    // The earlier effect of the id would keep its particle system, textures or compositor for ever.
    const auto earlier = m_effects.find(id);
    if (earlier == m_effects.end())
        return;
    LOG_W("Effect '%s' is defined twice; the earlier one is removed.", id.c_str());
    // Must come before the erase, which destroys the effect.
    earlier->second->Unload();
    m_effects.erase(earlier);
}

void cl_EffectManager::UnloadEffects(pugi::xml_node effects)
{
    for (pugi::xml_node element : effects.children("effect"))
    {
        const pugi::xml_attribute id = element.attribute("id");
        // Matched by id alone, so an effect that came through AddEffect is removed too. An id the
        // filter kept out at loading is simply not found.
        const auto found = id ? m_effects.find(id.value()) : m_effects.end();
        if (found == m_effects.end())
            continue;
        found->second->Unload();
        m_effects.erase(found);
    }
}

void cl_EffectManager::LeaveScene(float seconds)
{
    // The effects stay in the map and go on receiving updates until they are unloaded or replaced.
    for (auto& entry : m_effects)
        entry.second->OnSceneLeave(seconds);
}

void cl_EffectManager::Update(float seconds)
{
    // An effect must not remove its own entry during this call, as that would invalidate the
    // loop's iterator.
    for (auto& entry : m_effects)
        entry.second->Update(seconds);
}

cl_BaseEffect* cl_EffectManager::GetEffect(const Ogre::String& id) const
{
    const auto found = m_effects.find(id);
    // The manager keeps ownership; the pointer is valid until the effect is replaced or unloaded.
    return found == m_effects.end() ? nullptr : found->second.get();
}

bool cl_EffectManager::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name != entry.name)
            continue;
        const int count = command.GetArguments().GetCount();
        // Too few arguments skip the handler with a warning; surplus ones are accepted.
        if (count < entry.minArguments)
            LOG_W("Command '%s' needs at least %i arguments but got %i.", entry.name, entry.minArguments, count);
        else
            (this->*entry.handler)(command);
        // False is returned on every path, so the result does not tell whether the command was
        // known or carried out.
        return false;
    }
    LOG_W("Received unknown command '%s'.", command.GetNameText());
    return false;
}

void cl_EffectManager::CmdSetActive(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    // An unknown id is ignored without a message, here and in CmdSetParameter.
    if (cl_BaseEffect* effect = GetEffect(arguments.Get(0)->GetString()))
        effect->SetActive(arguments.Get(1)->GetBool());
}

void cl_EffectManager::CmdSetParameter(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    if (cl_BaseEffect* effect = GetEffect(arguments.Get(0)->GetString()))
        effect->SetParameter(arguments.Get(1)->GetString(), *arguments.Get(2));
}
