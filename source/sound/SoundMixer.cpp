/*
 * Starts sounds, spoken lines and music on the mixing channels and keeps track of who wants to
 * hear of their end. Playbacks come from the owner's pool and go back to it; the mixer holds plain
 * pointers. Starts pass the mixer to the channel as callback, and ends come back through
 * PlaybackFinished, which looks for the playback among the numbered ones, then the speakers, then
 * the music. An end can arrive in the middle of another call here, so records are entered before a
 * start and cleared before a callback runs. Update moves the music fade and the speech damping,
 * which together with the music volume make up the music channel's volume.
 */
#include "sound/SoundMixer.h"

#include "common/Logger.h"
#include "sound/IMixerCallback.h"
#include "sound/ISpokenLine.h"
#include "sound/ManualPlaybackObject.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"
#include "sound/SoundPool.h"
#include "sound/SpokentextPlaybackObject.h"

#include <algorithm>

cl_SoundMixer::cl_SoundMixer(cl_Sound* owner) : m_owner(owner) {}

cl_SoundMixer::~cl_SoundMixer()
{
    // Makes PlaybackFinished return at once. Otherwise an end reported during the destruction
    // could call outside code or erase from the maps while these loops walk them.
    m_destroying = true;
    cl_SoundPool* pool = m_owner->GetPool();
    if (pool)
    {
        for (auto& speaker : m_speakers)
            pool->DestroyPlaybackObject(speaker.second.playback);
        for (auto& entry : m_playbacks)
            pool->DestroyPlaybackObject(entry.second.playback);
        pool->DestroyPlaybackObject(m_musicPlayback);
    }
    m_musicPlayback = nullptr;
    m_speakers.clear();
    m_playbacks.clear();
}

int cl_SoundMixer::PlaySound(const Ogre::String& soundId, IMixerCallback* callback, int channel, float volume)
{
    // 0 is the answer for "nothing plays"; callers such as PlaySoundAt rely on it never being the
    // id of a started sound.
    cl_PlaybackObject* playback = m_owner->GetPool()->CreatePlaybackObject(soundId);
    if (!playback)
        return 0;
    return StartPlayback(playback, callback, channel, volume);
}

int cl_SoundMixer::StartPlayback(cl_PlaybackObject* playback, IMixerCallback* callback, int channel, float volume)
{
    cl_SoundChannel* target = m_owner->GetChannel(channel);
    const int id = ++m_lastPlaybackId;
    // Entered before Play, so that an end reported while Play is still running finds its entry.
    m_playbacks[id] = st_Playback{playback, callback};
    playback->SetVolume(volume);
    if (target && target->Play(playback, true, this))
        return id;
    // No source (no device, an empty channel): nothing is kept that would never end.
    m_playbacks.erase(id);
    // The id is handed back only if no later one was given out. When Play stole a source, the
    // callback of the stopped sound may have started another: if 7 fails after 8 was taken, the
    // counter has to stay at 8.
    if (m_lastPlaybackId == id)
        --m_lastPlaybackId;
    m_owner->GetPool()->DestroyPlaybackObject(playback);
    return 0;
}

int cl_SoundMixer::PlaySoundAt(const Ogre::String& soundId, IMixerCallback* callback, float x, float y,
                               float z, float volume)
{
    const int id = PlaySound(soundId, callback, cl_Sound::CHANNEL_SOUNDS, volume);
    if (id == 0)
        return 0;
    // Looked up again because the sound may already have ended inside PlaySound, and its playback
    // with it. The id is returned in that case too.
    auto found = m_playbacks.find(id);
    if (found != m_playbacks.end())
        found->second.playback->SetPosition(x, y, z);
    return id;
}

bool cl_SoundMixer::PlaySpokenText(const ISpokenLine& line, IMixerCallback* callback)
{
    const Ogre::String& id = line.GetSpokenLineId();
    const Ogre::String& leafId = line.GetLeafId();
    cl_SoundPool* pool = m_owner->GetPool();
    // A line with a leaf id needs either a sound definition of that name or a bare file, such as
    // "abc.wav" for the leaf id "abc". A line without one needs a definition under its own id.
    if (leafId.empty() ? !pool->HasSound(id)
                       : !pool->HasSound(leafId) && !cl_SoundLoader::FileExists(leafId + ".wav"))
    {
        LOG_E("No Speach file '%s' found", (leafId.empty() ? id : leafId).c_str());
        return false;
    }
    st_Speaker& speaker = m_speakers[line.GetSpeaker()];
    // A speaker's playback is made for the first line and then reused; unlike numbered playbacks
    // it is not destroyed when a line ends.
    if (!speaker.playback)
        speaker.playback = pool->CreateSpokenTextPlayback(line.GetSpeaker());
    // A line still playing ends now and is reported as stopped; its count
    // goes before the new line's damping is asked for.
    speaker.playback->Stop();
    if (leafId.empty())
        speaker.playback->SetSound(id);
    else
        speaker.playback->SetSpokenText(leafId);

    cl_SoundChannel* channel = m_owner->GetChannel(cl_Sound::CHANNEL_SPEECH);
    if (!channel || !channel->Play(speaker.playback, true, this))
        return false;
    // Set only after a successful start. The line stopped above has thus been reported to its own
    // callback, and a failed start leaves the speaker silent and the count unchanged.
    speaker.callback = callback;
    speaker.speaking = true;
    ++m_speechCount;
    if (m_dampOnSpeech && !m_speechMuted)
        m_dampingTarget = SPEECH_DAMPING;
    return true;
}

void cl_SoundMixer::StopSpokenText(const Ogre::String& speakerId)
{
    auto found = m_speakers.find(speakerId);
    if (found != m_speakers.end() && found->second.playback)
        found->second.playback->Stop();
}

cl_SpokentextPlaybackObject* cl_SoundMixer::GetSpeakerPlayback(const Ogre::String& speakerId) const
{
    auto found = m_speakers.find(speakerId);
    return found == m_speakers.end() ? nullptr : found->second.playback;
}

cl_PlaybackObject* cl_SoundMixer::GetPlaybackObject(int playbackId) const
{
    // An unknown id is logged as an error here. Use FindManualPlayback or SetPlaybackCallback
    // where an ended playback is an expected case.
    auto found = m_playbacks.find(playbackId);
    if (found == m_playbacks.end())
    {
        LOG_E("There is no playback with id '%i'", playbackId);
        return nullptr;
    }
    return found->second.playback;
}

int cl_SoundMixer::CreateManualPlayback(int channels, int sampleRate, float volume)
{
    cl_ManualPlaybackObject* stream = m_owner->GetPool()->CreateManualPlayback(channels, sampleRate);
    // Started without a callback; SetPlaybackCallback can enter one under the returned id.
    return StartPlayback(stream, nullptr, cl_Sound::CHANNEL_SPEECH, volume);
}

cl_ManualPlaybackObject* cl_SoundMixer::FillAudioStream(int playbackId, const float* const* planes, int count)
{
    // Null tells the caller that the samples were not taken, because the id has ended or belongs
    // to a playback that is not a manual one.
    if (cl_ManualPlaybackObject* stream = FindManualPlayback(playbackId))
    {
        stream->AppendSamples(planes, count);
        return stream;
    }
    LOG_W("Stream %i has stopped unintentionally!", playbackId);
    return nullptr;
}

cl_ManualPlaybackObject* cl_SoundMixer::FindManualPlayback(int playbackId) const
{
    auto found = m_playbacks.find(playbackId);
    return found != m_playbacks.end() ? dynamic_cast<cl_ManualPlaybackObject*>(found->second.playback) : nullptr;
}

bool cl_SoundMixer::SetPlaybackCallback(int playbackId, IMixerCallback* callback)
{
    auto found = m_playbacks.find(playbackId);
    if (found == m_playbacks.end())
        return false;
    found->second.callback = callback;
    return true;
}

bool cl_SoundMixer::FindPlaybackCallback(int playbackId, const IMixerCallback* callback) const
{
    auto found = m_playbacks.find(playbackId);
    // An unknown id gives false even when asked for a null callback, so false does not prove that
    // the playback exists.
    return found != m_playbacks.end() && found->second.callback == callback;
}

int cl_SoundMixer::GetVirtualChannel(const Ogre::String& name) const
{
    auto found = m_virtualChannels.find(name);
    // An unknown name falls back to 0, which is also the music channel's number.
    return found == m_virtualChannels.end() ? 0 : found->second;
}

// Music ---------------------------------------------------------------------

void cl_SoundMixer::PlayMusic(const Ogre::String& soundId, float fadeOut, bool dampOnSpeech, bool loop)
{
    m_loopMusic = loop;
    // soundId may be m_musicId itself, as Update and FinishMusic pass it, so it is copied to the
    // queue before StartQueuedMusic writes m_musicId.
    m_queuedMusicId = soundId;
    if (soundId != m_musicId)
    {
        // With a fade-out time the new track just waits in the queue, and Update starts it when
        // the fade has run down. An empty id takes the same path and ends in silence.
        if (fadeOut <= 0.0f)
            StartQueuedMusic();
    }
    else
    {
        // For the current track this does not restart a running playback; it creates one only when
        // none is left.
        StartQueuedMusic();
        if (m_musicPlayback)
            m_musicPlayback->SetLoopCount(loop ? 1 : 0); // the running track takes the new flag
        fadeOut = 0.0f;
        // A fade-out toward another track is cancelled: the track is back at once.
        const float fadeIn = m_fadeInRemaining > 0.0f ? 1.0f - m_fadeInRemaining / m_fadeInTime : 1.0f;
        ApplyMusicVolume(fadeIn);
    }
    // Both start equal, so the factor begins at 1: with a fade of 2 seconds it is 1.5 / 2 = 0.75
    // after half a second. A time of 0 cancels a running fade-out.
    m_fadeOutTime = m_fadeOutRemaining = std::max(fadeOut, 0.0f);
    m_dampOnSpeech = dampOnSpeech;
}

void cl_SoundMixer::StartQueuedMusic()
{
    cl_SoundPool* pool = m_owner->GetPool();
    if (!m_queuedMusicId.empty())
    {
        const bool otherTrack = m_queuedMusicId != m_musicId;
        if (otherTrack && m_musicPlayback)
            DestroyMusic();
        if (!m_musicPlayback)
        {
            cl_PlaybackObject* playback = pool->CreatePlaybackObject(m_queuedMusicId);
            cl_SoundChannel* channel = m_owner->GetChannel(cl_Sound::CHANNEL_MUSIC);
            if (playback)
            {
                // Set before Play, so that an end reported during the start is recognised as the
                // music's. It may be null again afterwards, hence the second test below.
                m_musicPlayback = playback;
                // Only a change of track may steal a source. Starting the same track again has to
                // find a free one.
                if (!channel || !channel->Play(playback, otherTrack, this))
                    DestroyMusic();
            }
            if (m_musicPlayback)
            {
                m_musicPlayback->SetLoopCount(m_loopMusic ? 1 : 0);
                if (m_loopMusic)
                    m_fadeInTime = m_fadeInRemaining = MUSIC_FADE_IN;
                else
                    m_fadeInRemaining = 0.0f;
                // A looping track rises from silence; another starts at full volume.
                ApplyMusicVolume(m_loopMusic ? 0.0f : 1.0f);
            }
        }
    }
    else
        DestroyMusic();
    // Kept even when the track did not start, because Update uses it to try again after a silence.
    // An empty id stored here switches that retry off.
    m_musicId = m_queuedMusicId;
    m_queuedMusicId.clear();
}

void cl_SoundMixer::DestroyMusic()
{
    cl_PlaybackObject* playback = m_musicPlayback;
    m_musicPlayback = nullptr; // forgotten first: its end is no longer the music's
    if (playback)
        m_owner->GetPool()->DestroyPlaybackObject(playback);
}

void cl_SoundMixer::ApplyMusicVolume(float fadeFactor)
{
    // Remembered so that SetMusicVolume can apply a new volume in the middle of a fade without
    // disturbing it. Volume 0.8, damping 0.5 and fade 0.5 give the channel 0.2.
    m_fadeFactor = fadeFactor;
    if (cl_SoundChannel* channel = m_owner->GetChannel(cl_Sound::CHANNEL_MUSIC))
        channel->SetVolume(m_musicVolume * m_damping * fadeFactor);
}

void cl_SoundMixer::SetMusicVolume(float volume)
{
    m_musicVolume = volume;
    ApplyMusicVolume(m_fadeFactor);
}

void cl_SoundMixer::SetSpeechMuted(bool muted)
{
    m_speechMuted = muted;
    // The music rises again even if a line is still running. Unmuting leaves the target alone; the
    // next spoken line sets it.
    if (muted)
        m_dampingTarget = 1.0f;
}

void cl_SoundMixer::Update(float dt)
{
    float fadeFactor = 1.0f;
    bool changed = false;
    if (m_fadeOutRemaining > 0.0f)
    {
        m_fadeOutRemaining -= dt;
        if (m_fadeOutRemaining <= 0.0f)
        {
            m_fadeOutRemaining = 0.0f;
            StartQueuedMusic();
            // StartQueuedMusic has just set a looping track to silence. Without this the factor
            // would still be 1, and the ApplyMusicVolume below would open the new track at full
            // volume for one update.
            if (m_fadeInRemaining > 0.0f)
                fadeFactor = 1.0f - m_fadeInRemaining / m_fadeInTime;
        }
        else
            fadeFactor = m_fadeOutRemaining / m_fadeOutTime;
        changed = true;
    }
    else if (m_fadeInRemaining > 0.0f)
    {
        m_fadeInRemaining = std::max(0.0f, m_fadeInRemaining - dt);
        fadeFactor = 1.0f - m_fadeInRemaining / m_fadeInTime;
        changed = true;
    }
    if (m_damping != m_dampingTarget)
    {
        // Damping recovers by 0.3 a second and drops twice as fast: a dt of 0.5 raises it by 0.15
        // or lowers it by 0.3. The clamps land exactly on the target, so the inequality test above
        // does become false.
        const float step = dt * 0.3f;
        if (m_damping < m_dampingTarget)
            m_damping = std::min(m_damping + step, m_dampingTarget);
        else
            m_damping = std::max(m_damping - 2.0f * step, m_dampingTarget);
        changed = true;
    }
    m_fadeFactor = fadeFactor;
    if (changed)
        ApplyMusicVolume(fadeFactor);

    // A remembered track without a playback has ended or failed to start. It is played again after
    // the silence, once and without a fade-in, since loop is passed as false.
    if (!m_musicPlayback && !m_musicId.empty())
    {
        m_silenceTime += dt;
        if (m_silenceTime > MUSIC_RESTART_SILENCE)
        {
            m_silenceTime = 0.0f; // a track that cannot start is tried again after the next silence
            PlayMusic(m_musicId, 0.0f, true, false);
        }
    }
}

// Ends ----------------------------------------------------------------------

void cl_SoundMixer::PlaybackFinished(cl_SoundChannel*, cl_PlaybackObject* playback, bool stopped)
{
    if (m_destroying || !playback)
        return;
    if (FinishIdPlayback(playback, stopped))
        return;
    if (FinishSpeakerLine(playback, stopped))
        return;
    if (playback == m_musicPlayback)
        FinishMusic(playback);
}

bool cl_SoundMixer::FinishIdPlayback(cl_PlaybackObject* playback, bool stopped)
{
    // The channel reports the playback and not its id, so the entry is searched by pointer.
    auto found = std::find_if(m_playbacks.begin(), m_playbacks.end(),
                              [playback](const auto& entry) { return entry.second.playback == playback; });
    if (found == m_playbacks.end())
        return false;
    const int id = found->first;
    IMixerCallback* callback = found->second.callback;
    // The id is gone before anybody hears of the end: a callback may play,
    // stop or look up other sounds.
    m_playbacks.erase(found);
    if (callback)
        callback->OnPlaybackFinished(id, stopped);
    cl_SoundPool* pool = m_owner->GetPool();
    // The callback has just run and may have changed the pool, so ownership is asked now and not
    // before it.
    if (pool->Owns(playback))
        pool->DestroyPlaybackObject(playback);
    else
        LOG_E("could not destroy playbackobject");
    return true;
}

bool cl_SoundMixer::FinishSpeakerLine(cl_PlaybackObject* playback, bool stopped)
{
    for (auto& entry : m_speakers)
    {
        st_Speaker& speaker = entry.second;
        if (speaker.playback != playback)
            continue;
        // Still true for a silent speaker: the playback is known, so the search ends here without
        // a callback or a change to the count.
        if (!speaker.speaking)
            return true;
        // Cleared before the callback, which may start this speaker's next line. Clearing
        // afterwards would wipe the new line's state.
        speaker.speaking = false;
        IMixerCallback* callback = speaker.callback;
        speaker.callback = nullptr;
        // With two speakers talking, the first end takes the count from 2 to 1 and the music stays
        // damped; the second brings it back up.
        if (--m_speechCount <= 0)
        {
            m_speechCount = 0;
            m_dampingTarget = 1.0f;
        }
        // Spoken lines have no playback id, so -1 is reported. The return right after it keeps the
        // loop from going on over a map the callback may have changed.
        if (callback)
            callback->OnPlaybackFinished(-1, stopped);
        return true;
    }
    return false;
}

void cl_SoundMixer::FinishMusic(cl_PlaybackObject* playback)
{
    m_dampOnSpeech = true;
    DestroyMusic();
    m_silenceTime = 0.0f;
    // A queued track means that a fade-out is running, and Update will start that track when it is
    // over. Otherwise a looping track starts again at once, and one that does not loop waits for
    // the silence time, counted from 0 again.
    if (m_queuedMusicId.empty() && m_loopMusic)
        PlayMusic(m_musicId, 0.0f, true, true);
}
