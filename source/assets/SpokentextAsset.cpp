#include "assets/SpokentextAsset.h"

#include "assets/CharacterPool.h"
#include "assets/PoolManager.h"

Ogre::String cl_SpokentextAsset::GetThingContent() const
{
    // The speaker's display name, else its id (also when no character has it).
    Ogre::String label = m_speaker;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    const cl_Asset* speaker = pools ? pools->GetCharacterPool().Find(m_speaker) : nullptr;
    if (speaker && !speaker->GetName().empty())
        label = speaker->GetName();
    return Shorten(label + ": " + GetContent());
}
