/*
 * Follows a named shot with a limited turning speed. Update advances m_current on each clock tick
 * and ComputeShot only hands it out, so the motion depends on the ticks. m_started tells whether
 * m_current holds a pan in progress.
 */
#include "graphics/PanShotGenerator.h"

#include "common/GameTime.h"
#include "common/XmlHelpers.h"
#include "graphics/Camera.h"

cl_PanShotGenerator::cl_PanShotGenerator(pugi::xml_node element)
    : m_followed(XmlAttribute(element, "shot")), m_speed(XmlAttributeFloat(element, "speed", 1.0f))
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
}

cl_PanShotGenerator::~cl_PanShotGenerator()
{
    // Undoes the constructor's registration, so the clock keeps no pointer to a destroyed
    // listener.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

void cl_PanShotGenerator::Update(float dt)
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (!camera || !camera->IsDynamic())
    {
        m_started = false;
        return;
    }
    if (!m_started)
    {
        m_current = camera->GetShot(m_followed);
        m_started = true;
    }
    const float step = m_speed * dt;
    const st_Shot followed = camera->GetShot(m_followed);
    const float angle = camera->AngleFromBackdropCamera(followed.target, m_current.target);
    // A target within one step is taken over whole, which also keeps zero out of the division. At
    // speed 1, dt 0.1 and angle 0.4, a quarter of the gap is covered.
    if (angle > 0.0f && angle > step)
    {
        const float factor = step / angle;
        m_current.target += (followed.target - m_current.target) * factor;
        m_current.zoom += (followed.zoom - m_current.zoom) * factor;
    }
    else
        m_current = followed;
}

st_Shot cl_PanShotGenerator::ComputeShot()
{
    // Before a pan has begun, the followed shot is returned directly.
    if (!m_started)
        if (cl_Camera* camera = cl_Camera::GetSingletonPtr())
            m_current = camera->GetShot(m_followed);
    return m_current;
}
