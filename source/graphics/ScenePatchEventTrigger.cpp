/*
 * Compares the animation time of one patch with the time seen by the last Update and pulses for
 * each configured mark crossed in between. FromXml supplies the patch name and the marks;
 * m_previousTime carries the state between frames, and a negative value means there is nothing to
 * compare with yet.
 */
#include "graphics/ScenePatchEventTrigger.h"

#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Patch.h"
#include "graphics/SceneManager.h"

#include <OgreStringConverter.h>

void cl_ScenePatchEventTrigger::Update(float dt)
{
    cl_Patch* patch = cl_SceneManager::FindCurrentPatch(m_patch);
    if (!patch || !patch->IsVisible())
    {
        m_previousTime = -1.0f;
        return;
    }
    const auto* animated = dynamic_cast<const cl_AnimatedPatch*>(patch);
    const float time = animated ? animated->GetTimePosition() : 0.0f;
    const float speed = animated ? animated->GetSpeed() : 0.0f;
    if (m_previousTime >= 0.0f)
    {
        const float previous = m_previousTime;
        for (float mark : m_times)
        {
            // The new time is left out of the range: 0.9 to 1.0 skips mark 1.0, and the next step
            // to 1.1 fires it.
            if ((previous <= mark && mark < time && speed > 0.0f) ||
                (time < mark && mark <= previous && speed < 0.0f))
                Pulse();
        }
    }
    m_previousTime = time;
}

bool cl_ScenePatchEventTrigger::FromXml(pugi::xml_node element)
{
    m_patch = XmlChildText(element, "patch");
    Ogre::StringUtil::trim(m_patch);
    for (pugi::xml_node time = XmlFirstElement(element, "time"); time; time = XmlNextElement(time, "time"))
        m_times.push_back(Ogre::StringConverter::parseReal(XmlText(time)));
    return cl_ScriptTrigger::FromXml(element);
}
