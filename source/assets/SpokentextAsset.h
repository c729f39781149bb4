#pragma once
/**
 * A spoken line: a text with its speaker and the speech key (leaf id) under
 * which the sound finds its recording.
 */
#include "assets/TextAsset.h"
#include "sound/ISpokenLine.h"

class cl_SpokentextAsset : public cl_TextAsset, public ISpokenLine
{
public:
    Ogre::String GetTypeName() const override { return "spokentext"; }
    Ogre::String GetThingType() const override { return "spokentext"; }
    Ogre::String GetThingContent() const override;

    const Ogre::String& GetSpokenLineId() const override { return GetId(); }
    const Ogre::String& GetSpeaker() const override { return m_speaker; }
    void SetSpeaker(const Ogre::String& speaker) { m_speaker = speaker; }
    const Ogre::String& GetLeafId() const override { return m_leafId; }
    void SetLeafId(const Ogre::String& leafId) { m_leafId = leafId; }

private:
    Ogre::String m_speaker;
    Ogre::String m_leafId;
};
