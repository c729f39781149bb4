#pragma once
/**
 * Makes an Ogre light's brightness follow a value source: on every change of
 * the source the light's diffuse and specular colours become the colours it
 * had at creation times the value. Scenes declare them; the GUI and the
 * minigames add their own.
 */
#include "common/Controller.h"
#include "common/IFloatSourceListener.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

class cl_LightController : public cl_Controller, public IFloatSourceListener
{
public:
    /** Copies the light's colours; without a light both are white. */
    explicit cl_LightController(Ogre::Light* light = nullptr);
    ~cl_LightController() override;

    /** Follows the named source of the value-source manager; no source when unknown. */
    void SetSource(const Ogre::String& sourceName);

    void OnValueChanged(cl_FloatSource* source, float oldValue, float newValue) override;
    void OnSourceDestroyed(cl_FloatSource* source) override;

    Ogre::Light* GetLight() const { return m_light; }
    cl_FloatSource* GetSource() const { return m_source; }
    float GetIntensity() const { return m_intensity; }

private:
    void Unfollow();

    Ogre::Light* m_light;
    float m_intensity = 0.0f;
    cl_FloatSource* m_source = nullptr;
    Ogre::ColourValue m_diffuse = Ogre::ColourValue::White;
    Ogre::ColourValue m_specular = Ogre::ColourValue::White;
};
