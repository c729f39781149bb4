/*
 * Scales a light's two colours by a followed value. SetSource leaves the old source before taking
 * a new one, and the destructor leaves the current one, so a source is not left with a pointer to
 * a dead controller.
 */
#include "common/LightController.h"

#include "common/FloatSource.h"
#include "common/ValueSourceManager.h"

#include <OgreLight.h>

cl_LightController::cl_LightController(Ogre::Light* light) : m_light(light)
{
    if (m_light)
    {
        m_diffuse = m_light->getDiffuseColour();
        m_specular = m_light->getSpecularColour();
    }
}

cl_LightController::~cl_LightController() { Unfollow(); }

void cl_LightController::Unfollow()
{
    if (m_source)
        m_source->RemoveListener(this);
    m_source = nullptr;
}

void cl_LightController::SetSource(const Ogre::String& sourceName)
{
    Unfollow();
    cl_ValueSourceManager* sources = cl_ValueSourceManager::GetSingletonPtr();
    m_source = sources ? sources->GetFloatSource(sourceName) : nullptr;
    if (m_source)
    {
        m_intensity = m_source->GetValue();
        m_source->AddListener(this);
    }
}

void cl_LightController::OnValueChanged(cl_FloatSource*, float, float newValue)
{
    m_intensity = newValue;
    if (m_light)
    {
        // Scaled from the saved colours, not the present ones, so factors do not pile up: 0.5
        // followed by 1 restores full brightness.
        m_light->setDiffuseColour(m_diffuse * newValue);
        m_light->setSpecularColour(m_specular * newValue);
    }
}

void cl_LightController::OnSourceDestroyed(cl_FloatSource* source)
{
    // Cleared so that a later Unfollow does not call a dead source.
    if (source == m_source)
        m_source = nullptr;
}
