/*
 * Keeps an effect's active flag and a table that binds parameter names to value sources. Both
 * SetParameter overloads end in SetActive, while loading fills the table through the virtual
 * BindFloatSource and SetFloatSource, so a kind can step in at either stage.
 */
#include "graphics/effects/BaseEffect.h"

#include "common/Argument.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"

cl_BaseEffect::cl_BaseEffect(Ogre::String kind, Ogre::String id) : m_id(std::move(id)), m_kind(std::move(kind))
{
}

void cl_BaseEffect::SetParameter(const Ogre::String& name, float value)
{
    if (name == "active")
        SetActive(value != 0.0f);
}

void cl_BaseEffect::SetParameter(const Ogre::String& name, const cl_Argument& value)
{
    if (name == "active")
        SetActive(value.GetBool());
}

void cl_BaseEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager*)
{
    for (pugi::xml_node source : element.children("floatsource"))
        BindFloatSource(XmlAttribute(source, "target"), XmlText(source));
}

void cl_BaseEffect::BindFloatSource(const Ogre::String& parameter, const Ogre::String& sourceName)
{
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    SetFloatSource(parameter, values ? values->GetFloatSource(sourceName) : nullptr);
}

void cl_BaseEffect::SetFloatSource(const Ogre::String& parameter, cl_FloatSource* source)
{
    // A second binding of the same parameter replaces the first. The entry may hold null, so
    // readers of the table have to check the pointer.
    m_bindings[parameter] = source;
}

void cl_BaseEffect::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before the call because a kind's reaction may ask IsActive, as the compositor kind
    // does.
    m_active = active;
    OnActiveChanged(active);
}
