/*
 * Changes the particles of a system a little on each tick: their motion, size, colour or texture
 * rotation. SetProperty takes a key with its text values and returns false for a foreign key or
 * unreadable values. copyAttributesTo hands the settings to another affector, and Affect applies
 * them to every particle in the list. Force, scale and rotation add a rate times the seconds, so
 * their effect builds up, while the colour is worked out afresh from each particle's age.
 */
#include "graphics/effects/StandardAffectors.h"

#include "common/StringHelpers.h"
#include "graphics/effects/LinearCurve.h"
#include "graphics/effects/Particle.h"

#include <OgreStringConverter.h>

#include <algorithm>

namespace
{
bool ReadFloats(const std::vector<Ogre::String>& values, float* out, size_t count)
{
    // Surplus values are ignored. A failure part of the way leaves the earlier entries of out
    // written, so the force and colour readers parse into a local array first.
    if (values.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!Ogre::StringConverter::parse(values[i], out[i]))
            return false;
    return true;
}
} // namespace

void cl_LinearForceAffector::Affect(std::vector<st_Particle>& particles, float seconds)
{
    // The force acts as an acceleration, whatever the particle: (0, -10, 0) over 0.1 seconds adds
    // (0, -1, 0) to each direction.
    const Ogre::Vector3 change = m_force * seconds;
    for (st_Particle& particle : particles)
        particle.direction += change;
}

void cl_LinearForceAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    cl_ParticleAffector::copyAttributesTo(affector);
    // An affector of another kind gets only what the base class copies; the cast gives null and
    // its own settings stay.
    if (auto* force = dynamic_cast<cl_LinearForceAffector*>(affector))
        force->m_force = m_force;
}

bool cl_LinearForceAffector::SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    float v[3];
    if (key != "force_vector" || !ReadFloats(values, v, 3))
        return false;
    m_force = Ogre::Vector3(v[0], v[1], v[2]);
    return true;
}

void cl_ScaleAffector::Affect(std::vector<st_Particle>& particles, float seconds)
{
    const float change = m_rate * seconds;
    // Without a rate per axis, one change fits all particles. Otherwise each particle's age picks
    // the rate, and an axis without its own rate falls back to the common one.
    if (!m_hasX && !m_hasY)
    {
        for (st_Particle& particle : particles)
        {
            // Sizes grow by addition and stop at 0: a width of 1 with rate -4 over 0.5 seconds
            // would be -1 and becomes 0.
            particle.width = std::max(0.0f, particle.width + change);
            particle.height = std::max(0.0f, particle.height + change);
        }
        return;
    }
    for (st_Particle& particle : particles)
    {
        const float age = particle.AgeSeconds();
        const float x = m_hasX ? m_xRate.GetValue(age) * seconds : change;
        const float y = m_hasY ? m_yRate.GetValue(age) * seconds : change;
        particle.width = std::max(0.0f, particle.width + x);
        particle.height = std::max(0.0f, particle.height + y);
    }
}

void cl_ScaleAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    cl_ParticleAffector::copyAttributesTo(affector);
    if (auto* scale = dynamic_cast<cl_ScaleAffector*>(affector))
    {
        scale->m_rate = m_rate;
        scale->m_xRate = m_xRate;
        scale->m_yRate = m_yRate;
        scale->m_hasX = m_hasX;
        scale->m_hasY = m_hasY;
    }
}

bool cl_ScaleAffector::SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    if (key == "xyz_scale")
        return ReadFloats(values, &m_rate, 1);
    // Parsed into a local first, so bad values leave the axis with the rate it had.
    cl_DynamicAttribute rate;
    if ((key != "x_scale" && key != "y_scale") || !cl_DynamicAttribute::Parse(values, rate))
        return false;
    if (key == "x_scale")
        SetXRate(rate);
    else
        SetYRate(rate);
    return true;
}

void cl_ColourAffector::Affect(std::vector<st_Particle>& particles, float)
{
    // With no colours given, particles keep their colour instead of being set to the white
    // fallback in ColourAt.
    if (m_colours.empty())
        return;
    for (st_Particle& particle : particles)
    {
        const Ogre::ColourValue colour = ColourAt(particle.Age());
        // Multiplying starts from the original colour, not the current one; otherwise the tint
        // would compound with every tick.
        particle.colour = m_multiply ? particle.originalColour * colour : colour;
    }
}

void cl_ColourAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    cl_ParticleAffector::copyAttributesTo(affector);
    if (auto* colour = dynamic_cast<cl_ColourAffector*>(affector))
    {
        colour->m_colours = m_colours;
        colour->m_multiply = m_multiply;
    }
}

bool cl_ColourAffector::SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    if (key == "colour_operation" && values.size() == 1 && (values[0] == "set" || values[0] == "multiply"))
    {
        m_multiply = values[0] == "multiply";
        return true;
    }
    // Alpha is preset to 1 for the four-value form: "0.5 1 0 0" means opaque red at time 0.5, and
    // a fifth value replaces the alpha.
    float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (key != "time_colour" || !ReadFloats(values, v, values.size() >= 5 ? 5 : 4))
        return false;
    AddColour(v[0], Ogre::ColourValue(v[1], v[2], v[3], v[4]));
    return true;
}

void cl_ColourAffector::AddColour(float time, const Ogre::ColourValue& colour)
{
    // Keeps the list sorted by time whatever the order of the calls. An equal time goes after the
    // existing one: adding 0.5 to 0, 0.5, 1 inserts it at index 2.
    const auto at = std::upper_bound(m_colours.begin(), m_colours.end(), time,
                                     [](float t, const auto& entry) { return t < entry.first; });
    m_colours.insert(at, {time, colour});
}

Ogre::ColourValue cl_ColourAffector::ColourAt(float time) const
{
    return LinearCurveValue(m_colours, time, Ogre::ColourValue::White);
}

void cl_TextureRotatorAffector::Affect(std::vector<st_Particle>& particles, float seconds)
{
    // The speed follows the affector's own elapsed time, not the particle's age, so all particles
    // turn by the same amount in a tick.
    const float turn = m_speed.GetValue(GetElapsedTime()) * seconds;
    for (st_Particle& particle : particles)
        particle.rotation += turn;
}

void cl_TextureRotatorAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    cl_ParticleAffector::copyAttributesTo(affector);
    if (auto* rotator = dynamic_cast<cl_TextureRotatorAffector*>(affector))
        rotator->m_speed = m_speed;
}

bool cl_TextureRotatorAffector::SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    // The key is compared first, so a foreign key never reaches Parse and leaves the speed alone.
    return key == "rotation_speed" && cl_DynamicAttribute::Parse(values, m_speed);
}
