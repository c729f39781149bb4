#pragma once
/**
 * A speaker's voice: plays the speaker's current line and, while it plays,
 * turns the line's loudness into the speaker's mouth opening (loudness x 20,
 * clamped to [0, 1] by the receiver). The mixer keeps one per speaker and
 * plays every line of that speaker through it.
 */
#include "sound/SingleFilePlaybackObject.h"

class cl_SpokentextPlaybackObject : public cl_SingleFilePlaybackObject
{
public:
    explicit cl_SpokentextPlaybackObject(const Ogre::String& speakerId);
    ~cl_SpokentextPlaybackObject() override = default;

    void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback) override;
    void Update(float seconds) override;

    /** The recording of the line: a random source of its definition, else id + ".wav". */
    virtual void SetSpokenText(const Ogre::String& id);

    const Ogre::String& GetSpeakerId() const { return m_speakerId; }
    /** Loudness x 20 at the current line time, before clamping. */
    float GetMouthValue() const { return m_mouthValue; }

private:
    Ogre::String m_speakerId;
    float m_mouthValue = 0.0f;
    float m_lineTime = 0.0f;
};
