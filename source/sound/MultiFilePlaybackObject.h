#pragma once
/**
 * Plays a definition of several parts: an optional start part, middle parts
 * in document order or at random, an optional end part; a loop count of n
 * plays n middle parts, a negative one plays them without end. Two parts at
 * most are queued. StopWithFade ends it with a fade: type 1 fades out,
 * switches to the end part and fades in; type 2 cross-fades into the end
 * part on a second source of the same channel.
 */
#include "sound/PlaybackObject.h"
#include "sound/SoundDefinition.h"

class cl_MultiFilePlaybackObject : public cl_PlaybackObject
{
public:
    enum : int
    {
        CHOOSE_RANDOM = 0,
        CHOOSE_IN_ORDER = 1
    };

    explicit cl_MultiFilePlaybackObject(const st_SoundDefinition& definition);
    ~cl_MultiFilePlaybackObject() override;

    void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback) override;
    /** Also gives back a cross-fade's second source. */
    void Stop() override;
    /**
     * seconds, type (0 at once, 1 out-switch-in, 2 cross-fade) and whether
     * the current part plays out first; in every form the end part follows
     * when there is one.
     */
    void StopWithFade(float seconds, int fadeType, bool letFinish) override;
    void Update(float seconds) override;
    /** Stops and frees both sources. */
    virtual void StopAll();

    int GetCurrentIndex() const { return m_currentIndex; }
    int GetPartsLeft() const { return m_partsLeft; }
    ALuint GetSecondSource() const { return m_secondSource; }

private:
    int NextIndex();
    /** True when the part's buffer was queued. */
    bool QueuePart(int index);
    bool QueueNext();
    void Refill();
    void UpdateFade(float seconds);
    void ClearQueue();
    void PrepareEnd();
    void StartSecondSource();
    void FreeSecondSource();
    void ApplySecondGain();
    int MiddleCount() const;

    st_SoundDefinition m_definition;
    int m_chooseMode = CHOOSE_IN_ORDER;
    bool m_startPart = false;
    bool m_endPart = false;
    int m_currentIndex = -1;
    int m_partsLeft = 0;
    float m_fadeTime = 0.0f;
    float m_fadeElapsed = 0.0f;
    ALuint m_secondSource = 0;
    cl_SoundChannel* m_secondChannel = nullptr; // lent the second source
    int m_fadeType = 0;
};
