#include "sound/SoundPool.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"

bool cl_SoundPool::LoadFromXml(const pugi::xml_node& sounds)
{
    if (!sounds)
        LOG_W("No sound definitions found.");
    return false;
}
