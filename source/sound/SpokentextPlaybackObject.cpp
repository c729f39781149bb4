/*
 * Turns the loudness of a speaker's line into a mouth opening while the line plays. Play restarts
 * the line time; each Update advances it by the frame time, looks up the loudness for that moment
 * in the loader's table for the current file and hands the scaled value to the lip-sync target.
 */
#include "sound/SpokentextPlaybackObject.h"

#include "sound/ILipSyncTarget.h"
#include "sound/Sound.h"
#include "sound/SoundLoader.h"
#include "sound/SoundPool.h"

namespace
{
const float kLoudnessPerSecond = 100.0f;
const float kMouthGain = 20.0f;
} // namespace

cl_SpokentextPlaybackObject::cl_SpokentextPlaybackObject(const Ogre::String& speakerId)
    : m_speakerId(speakerId)
{
    m_loudnessWanted = true;
}

void cl_SpokentextPlaybackObject::Play(ALuint source, cl_SoundChannel* channel,
                                       ISoundPlaybackCallback* callback)
{
    cl_SingleFilePlaybackObject::Play(source, channel, callback);
    m_mouthValue = 0.0f;
    m_lineTime = 0.0f;
}

void cl_SpokentextPlaybackObject::Update(float seconds)
{
    // The single-file update may report the end, and the mixer keeps this
    // object for the speaker's next line, so it is still here afterwards.
    cl_SingleFilePlaybackObject::Update(seconds);
    m_lineTime += seconds;
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (!sound)
        return;
    const std::vector<float>& loudness = sound->GetLoader()->GetLoudness(m_fileName);
    // The table holds 100 values per second: at 0.256 s the index is 25, and a loudness of 0.03
    // there gives a mouth value of 0.6. Past the end of the table the value is 0, which closes the
    // mouth.
    const size_t index = static_cast<size_t>(m_lineTime * kLoudnessPerSecond);
    const float value = index < loudness.size() ? loudness[index] : 0.0f;
    m_mouthValue = value * kMouthGain;
    if (ILipSyncTarget* target = sound->GetLipSyncTarget())
        target->SetMouthOpening(m_speakerId, m_mouthValue);
}

void cl_SpokentextPlaybackObject::SetSpokenText(const Ogre::String& id)
{
    if (cl_Sound* sound = cl_Sound::GetSingletonPtr())
        sound->GetPool()->ResolveSpokenTextFile(id, this);
}
