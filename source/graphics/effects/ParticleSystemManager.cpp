/*
 * Keeps four maps keyed by name: emitter factories, affector factories, templates and live
 * systems. A system made from a template is a deep copy: CopyTemplate goes back to the factories
 * for new emitters and affectors, so the two share no objects. A type's factory must therefore be
 * registered before a copy needs it. Templates and systems have separate maps, so one of each may
 * carry the same name. The pointers handed out stay owned by the maps and end with their entries.
 * The game-time tick drives Update, which steps the systems.
 */
#include "graphics/effects/ParticleSystemManager.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "graphics/effects/ParticleAffectorFactory.h"
#include "graphics/effects/ParticleEmitterFactory.h"
#include "graphics/effects/ParticleScriptReader.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"
#include "graphics/effects/StandardAffectors.h"
#include "graphics/effects/StandardEmitters.h"

#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>

namespace
{
// Accepts exactly one value that parses as a number: the list "20" passes, an empty list or "20",
// "30" does not.
bool ParseOne(const std::vector<Ogre::String>& values, float& value)
{
    return values.size() == 1 && Ogre::StringConverter::parse(values[0], value);
}

class cl_PointEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    Ogre::String GetName() const override { return "Point"; }
    cl_ParticleEmitter* CreateEmitter() override { return new cl_PointEmitter(); }
};

class cl_BoxEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    Ogre::String GetName() const override { return "Box"; }
    cl_ParticleEmitter* CreateEmitter() override { return new cl_BoxEmitter(); }
    // Each key replaces one component and keeps the other two, so the three keys may come in any
    // order: size (10, 10, 10) with box_width 20 becomes (20, 10, 10). False means not handled:
    // another emitter type, a value that is not one number, or an unknown key. The box is then
    // unchanged.
    bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                const std::vector<Ogre::String>& values) override
    {
        auto* box = dynamic_cast<cl_BoxEmitter*>(emitter);
        float v = 0.0f;
        if (!box || !ParseOne(values, v))
            return false;
        Ogre::Vector3 size = box->GetSize();
        if (key == "box_width")
            size.x = v;
        else if (key == "box_height")
            size.y = v;
        else if (key == "box_depth")
            size.z = v;
        else
            return false;
        box->SetSize(size);
        return true;
    }
};

class cl_CircleEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    Ogre::String GetName() const override { return "Circle"; }
    cl_ParticleEmitter* CreateEmitter() override { return new cl_CircleEmitter(); }
    bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                const std::vector<Ogre::String>& values) override
    {
        auto* circle = dynamic_cast<cl_CircleEmitter*>(emitter);
        // The emitter translates its own keys; a null cast result ends the test before the call.
        return circle && circle->TranslateProperty(key, values);
    }
};

template <typename T>
class cl_AffectorFactory : public cl_ParticleAffectorFactory
{
public:
    // The name must equal what T's GetAffectorType() returns. CopyTemplate uses that string to
    // find the factory again, and with a different name the affector would be missing from the
    // copied systems.
    explicit cl_AffectorFactory(Ogre::String name) : m_name(std::move(name)) {}
    Ogre::String GetName() const override { return m_name; }
    cl_ParticleAffector* CreateAffector() override { return new T(); }

private:
    Ogre::String m_name;
};

// Takes the factory in either case: stored on success, deleted when the name is taken, so a caller
// must not use its pointer after false. T is deduced from both arguments and has to be the base
// factory type of the map.
template <typename T>
bool AddFactory(std::map<Ogre::String, T*>& factories, T* factory, const char* kind)
{
    if (!factory)
        return false;
    // A copy of the name, which serves as the map key and in the warning.
    const Ogre::String name = factory->GetName();
    if (!factories.emplace(name, factory).second)
    {
        LOG_W("%s type '%s' is registered already.", kind, name.c_str());
        delete factory;
        return false;
    }
    return true;
}

template <typename T>
T* FindFactory(const std::map<Ogre::String, T*>& factories, const Ogre::String& name)
{
    const auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second;
}
} // namespace

cl_ParticleSystemManager::cl_ParticleSystemManager()
{
    AddEmitterFactory(new cl_PointEmitterFactory());
    AddEmitterFactory(new cl_BoxEmitterFactory());
    AddEmitterFactory(new cl_CircleEmitterFactory());
    AddAffectorFactory(new cl_AffectorFactory<cl_LinearForceAffector>("LinearForce"));
    AddAffectorFactory(new cl_AffectorFactory<cl_ScaleAffector>("Scale"));
    AddAffectorFactory(new cl_AffectorFactory<cl_ColourAffector>("Colour"));
    AddAffectorFactory(new cl_AffectorFactory<cl_TextureRotatorAffector>("TextureRotator"));
    // Without a resource group manager no script loader is registered, and templates come only
    // from ParseScript or code. The flag lets the destructor undo only what was done here. The
    // built-in factories are in place before this point, so a script parsed later finds them.
    if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
    {
        groups->_registerScriptLoader(this);
        m_scriptLoaderRegistered = true;
    }
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "fx", 1);
}

cl_ParticleSystemManager::~cl_ParticleSystemManager()
{
    // The tick and the script loader are cut off first, so neither can call into a manager whose
    // maps are being emptied. Both singletons are looked up again because either may be gone by
    // now.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (m_scriptLoaderRegistered)
        if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
            groups->_unregisterScriptLoader(this);
    // Systems and templates own the emitters and affectors that the factories made, so they are
    // destroyed before the factories.
    m_systems.clear();
    m_templates.clear();
    for (auto& entry : m_emitterFactories)
        delete entry.second;
    for (auto& entry : m_affectorFactories)
        delete entry.second;
}

bool cl_ParticleSystemManager::AddEmitterFactory(cl_ParticleEmitterFactory* factory)
{
    return AddFactory(m_emitterFactories, factory, "Emitter");
}

bool cl_ParticleSystemManager::AddAffectorFactory(cl_ParticleAffectorFactory* factory)
{
    return AddFactory(m_affectorFactories, factory, "Affector");
}

cl_ParticleEmitterFactory* cl_ParticleSystemManager::GetEmitterFactory(const Ogre::String& name) const
{
    return FindFactory(m_emitterFactories, name);
}

cl_ParticleAffectorFactory* cl_ParticleSystemManager::GetAffectorFactory(const Ogre::String& name) const
{
    return FindFactory(m_affectorFactories, name);
}

cl_ParticleEmitter* cl_ParticleSystemManager::CreateEmitter(const Ogre::String& type) const
{
    cl_ParticleEmitterFactory* factory = GetEmitterFactory(type);
    return factory ? factory->CreateEmitter() : nullptr;
}

cl_ParticleAffector* cl_ParticleSystemManager::CreateAffector(const Ogre::String& type) const
{
    cl_ParticleAffectorFactory* factory = GetAffectorFactory(type);
    return factory ? factory->CreateAffector() : nullptr;
}

cl_ParticleSystem* cl_ParticleSystemManager::CreateTemplate(const Ogre::String& name)
{
    if (name.empty() || m_templates.count(name))
    {
        LOG_W("Particle template '%s' is defined already; the later one is skipped.", name.c_str());
        return nullptr;
    }
    // The null scene manager means that techniques added to a template get no billboard set; a
    // template is only a source for copies.
    auto system = std::make_unique<cl_ParticleSystem>(name, nullptr);
    // Read before the move, which leaves the unique_ptr empty.
    cl_ParticleSystem* result = system.get();
    m_templates.emplace(name, std::move(system));
    return result;
}

cl_ParticleSystem* cl_ParticleSystemManager::GetTemplate(const Ogre::String& name) const
{
    const auto found = m_templates.find(name);
    return found == m_templates.end() ? nullptr : found->second.get();
}

// Systems keep just the template's name and their own copies, so running ones are not affected.
// Pointers from CreateTemplate or GetTemplate become invalid.
void cl_ParticleSystemManager::DestroyAllTemplates()
{
    m_templates.clear();
}

int cl_ParticleSystemManager::ParseScript(const std::string& text, const Ogre::String& origin)
{
    cl_ParticleScriptReader reader(*this);
    return reader.Parse(text, origin);
}

// Ogre calls this for each file that matches the script patterns. The stream's name becomes the
// origin of the text.
void cl_ParticleSystemManager::parseScript(Ogre::DataStreamPtr& stream, const Ogre::String& groupName)
{
    if (stream)
        ParseScript(stream->getAsString(), stream->getName());
}

cl_ParticleSystem* cl_ParticleSystemManager::CreateSystem(const Ogre::String& name, const Ogre::String& templateName,
                                                          Ogre::SceneManager* sceneManager)
{
    // Looked up before anything is made, so an unknown template leaves no empty system behind
    // under the name.
    const cl_ParticleSystem* source = GetTemplate(templateName);
    if (!source)
    {
        LOG_E("Particle template '%s' not found for system '%s'.", templateName.c_str(), name.c_str());
        return nullptr;
    }
    cl_ParticleSystem* system = CreateSystem(name, sceneManager);
    if (system)
    {
        system->SetTemplateName(templateName);
        CopyTemplate(*source, *system);
    }
    return system;
}

cl_ParticleSystem* cl_ParticleSystemManager::CreateSystem(const Ogre::String& name, Ogre::SceneManager* sceneManager)
{
    if (m_systems.count(name))
    {
        LOG_E("A particle system '%s' exists already.", name.c_str());
        return nullptr;
    }
    auto system = std::make_unique<cl_ParticleSystem>(name, sceneManager);
    cl_ParticleSystem* result = system.get();
    m_systems.emplace(name, std::move(system));
    return result;
}

// Copies fast-forward, scale and the techniques with their contents. Particles, elapsed time and
// state are not copied, so the target stays stopped as it was constructed.
void cl_ParticleSystemManager::CopyTemplate(const cl_ParticleSystem& source, cl_ParticleSystem& target) const
{
    target.SetFastForward(source.GetFastForwardTime(), source.GetFastForwardInterval());
    target.SetScale(source.GetScale());
    for (size_t t = 0; t < source.GetNumTechniques(); ++t)
    {
        const cl_ParticleTechnique* from = source.GetTechnique(t);
        auto* technique = new cl_ParticleTechnique();
        technique->SetName(from->GetName());
        technique->SetQuota(from->GetQuota());
        technique->SetMaterialName(from->GetMaterialName());
        technique->SetDefaultSize(from->GetDefaultWidth(), from->GetDefaultHeight());
        technique->SetEnabled(from->IsEnabled());
        for (size_t e = 0; e < from->GetNumEmitters(); ++e)
        {
            const cl_ParticleEmitter* emitter = from->GetEmitter(e);
            // The factory gives an object with default values, and copyAttributesTo then lays the
            // source's attributes over them. An emitter whose type has no factory is left out, and
            // the rest of the technique is still copied.
            cl_ParticleEmitter* copy = CreateEmitter(emitter->GetEmitterType());
            if (!copy)
                continue;
            emitter->copyAttributesTo(copy);
            technique->AddEmitter(copy);
        }
        for (size_t a = 0; a < from->GetNumAffectors(); ++a)
        {
            const cl_ParticleAffector* affector = from->GetAffector(a);
            cl_ParticleAffector* copy = CreateAffector(affector->GetAffectorType());
            if (!copy)
                continue;
            affector->copyAttributesTo(copy);
            technique->AddAffector(copy);
        }
        // Comes last because adding the technique creates its billboard set when the target has a
        // scene manager. The set takes its pool size from the quota at that moment, and a later
        // SetQuota would not resize it.
        target.AddTechnique(technique);
    }
}

cl_ParticleSystem* cl_ParticleSystemManager::GetSystem(const Ogre::String& name) const
{
    const auto found = m_systems.find(name);
    return found == m_systems.end() ? nullptr : found->second.get();
}

// The name is read through the pointer, so the system must still exist. Its techniques give their
// billboard sets back to the scene manager, which must therefore outlive the system.
void cl_ParticleSystemManager::DestroySystem(cl_ParticleSystem* system)
{
    if (!system)
        return;
    const auto found = m_systems.find(system->GetName());
    // The pointer is compared as well as the name: a template "Smoke" passed here does not destroy
    // a live system that is also called "Smoke".
    if (found != m_systems.end() && found->second.get() == system)
        m_systems.erase(found);
}

// Runs in name order. A system must not be destroyed from within its own update, since erasing its
// entry would invalidate the loop's iterator.
void cl_ParticleSystemManager::Update(float seconds)
{
    for (auto& entry : m_systems)
        entry.second->Update(seconds);
}
