#include "sound/SoundPool.h"

#include "common/Logger.h"

bool cl_SoundPool::LoadFromXml(TiXmlElement* sounds)
{
    if (!sounds)
        LOG_W("No sound definitions found.");
    return false;
}
