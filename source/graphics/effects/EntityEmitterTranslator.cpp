/*
 * Turns the words of one script property into calls of the emitter's setters; a null emitter or an
 * empty value list changes nothing.
 */
#include "graphics/effects/EntityEmitterTranslator.h"

#include "graphics/effects/EntityEmitter.h"

#include <OgreStringConverter.h>

void cl_EntityEmitterTranslator::TranslateProperty(cl_EntityEmitter* emitter, const Ogre::String& key,
                                                   const std::vector<Ogre::String>& values) const
{
    if (!emitter || values.empty())
        return;
    if (key == "entity_name")
        emitter->SetEntityName(values[0]);
    else if (key == "entity_distribution")
    {
        static const char* const names[] = {"homogeneous", "heterogeneous_1", "heterogeneous_2", "vertex", "edge"};
        // The index of a word is its en_Distribution value, so "vertex" gives 3; the order of the
        // names must match the enum.
        for (int i = 0; i < 5; ++i)
            if (values[0] == names[i])
                emitter->SetDistribution(i);
    }
    else if (key == "entity_scale" && values.size() == 3)
    {
        Ogre::Vector3 scale;
        // The scale changes only when all three words parse together as a vector.
        if (Ogre::StringConverter::parse(values[0] + " " + values[1] + " " + values[2], scale))
            emitter->SetEntityScale(scale);
    }
}
