/*
 * Ties sequence actions to playbacks of the shared mixer through playback ids and the mixer's one
 * callback per playback. A play action registers itself in a list while it holds an id; a stop
 * action finds the id by virtual channel name, puts itself in as the callback and starts the fade.
 * When the end is reported to the stop action, it finds the player in that list and passes the
 * report on before it completes itself.
 */
#include "assets/sequences/actions/SoundActions.h"

#include "assets/sequences/SeqXml.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundDefinition.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

#include <algorithm>
#include <vector>

namespace
{
const int WORLD_CHANNEL = 2;

// Holds plain pointers, so an action must leave the list before it dies; Release sees to that.
// Start calls Release before it adds the action, so an action stands here at most once.
std::vector<cl_PlaySoundAction*>& PlayingActions()
{
    static std::vector<cl_PlaySoundAction*> actions;
    return actions;
}

const char* FadeTypeName(int type)
{
    // Reverse of the mapping in the stop action's constructor. An unknown fade type was read as 0
    // and is therefore written back as "none".
    return type == 2 ? "cross" : type == 1 ? "outin" : "none";
}
}  // namespace

// Play ----------------------------------------------------------------------

cl_PlaySoundAction::cl_PlaySoundAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "soundid", m_soundId);
    seqxml::ReadString(element, "virtualchannel", m_virtualChannel);
    seqxml::ReadFloat(element, "volume", m_volume);
    // Clamps to 0..1: 1.7 becomes 1 and -0.2 becomes 0. WriteXml writes the clamped value.
    m_volume = m_volume >= 1.0f ? 1.0f : m_volume <= 0.0f ? 0.0f : m_volume;
}

cl_PlaySoundAction::~cl_PlaySoundAction()
{
    Release(true);
}

cl_PlaySoundAction* cl_PlaySoundAction::FindByPlayback(int playbackId)
{
    for (cl_PlaySoundAction* action : PlayingActions())
        if (action->m_playbackId == playbackId)
            return action;
    return nullptr;
}

void cl_PlaySoundAction::Release(bool stopPlayback)
{
    auto& playing = PlayingActions();
    playing.erase(std::remove(playing.begin(), playing.end(), this), playing.end());
    // The id is copied and cleared before the mixer is touched, so a second Release or a late
    // report for the old id finds -1 and does nothing. The null callback accepted below is that of
    // an endless sound, which Start detached.
    const int id = m_playbackId;
    m_playbackId = -1;
    if (id < 0 || !stopPlayback)
        return;
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    // A stop action that took the playback over fades it out itself.
    if (!mixer || !(mixer->FindPlaybackCallback(id, this) || mixer->FindPlaybackCallback(id, nullptr)))
        return;
    // Leave the playback map first, so stopping calls nobody back.
    mixer->SetPlaybackCallback(id, nullptr);
    if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(id))
        playback->Stop();
}

void cl_PlaySoundAction::Start()
{
    NotifyStarted();
    // Started again while the earlier playback plays: that one ends first.
    Release(true);
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    const int id = mixer ? mixer->PlaySound(m_soundId, this, WORLD_CHANNEL, m_volume) : 0;
    // Without a mixer, or when nothing was played, no end would ever be reported, so the action
    // completes now.
    if (id == 0)
    {
        Done(true);
        return;
    }
    m_playbackId = id;
    PlayingActions().push_back(this);
    st_SoundDefinition definition;
    cl_SoundPool* pool = cl_Sound::GetSingleton().GetPool();
    // An endless sound never reports back; a stop action that fades it out hands its end on.
    m_endless = pool && pool->GetSoundDefinition(m_soundId, definition) && definition.loopCount == -1;
    if (m_endless)
        mixer->SetPlaybackCallback(id, nullptr);
    if (!m_virtualChannel.empty())
        mixer->SetVirtualChannel(m_virtualChannel, id);
}

void cl_PlaySoundAction::OnPlaybackFinished(int playbackId, bool stopped)
{
    if (playbackId != m_playbackId)
        return;
    // The playback has already ended, so it is only forgotten and not stopped.
    Release(false);
    // An endless sound's action runs on, with nothing to stop, until its sequence is aborted.
    if (!m_done && !m_endless)
        Done(true);
}

void cl_PlaySoundAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "soundid", m_soundId);
    seqxml::SetFloat(element, "volume", m_volume);
    if (!m_virtualChannel.empty())
        seqxml::SetString(element, "virtualchannel", m_virtualChannel);
}

// Stop ----------------------------------------------------------------------

cl_StopSoundAction::cl_StopSoundAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "virtualchannel", m_virtualChannel);
    seqxml::ReadFloat(element, "fadetime", m_fadeTime);
    const Ogre::String type = seqxml::GetString(element, "fadetype");
    m_fadeType = type == "cross" ? 2 : type == "outin" ? 1 : 0;
    m_preserveCurrent = seqxml::IsTrue(element, "preserveCurrent");
}

cl_StopSoundAction::~cl_StopSoundAction()
{
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    // Detaches only if this action is still the callback; one that another stop action has put in
    // since stays. The fade itself is not cut short.
    if (m_stoppingId >= 0 && mixer && mixer->FindPlaybackCallback(m_stoppingId, this))
        mixer->SetPlaybackCallback(m_stoppingId, nullptr);
}

void cl_StopSoundAction::Start()
{
    NotifyStarted();
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    const int id = mixer ? mixer->GetVirtualChannel(m_virtualChannel) : 0;
    // Taking over the callback displaces the play action, which from here on learns of the end
    // only through this action. If the mixer refuses, no report would come, so the action doesn't
    // wait.
    if (id == 0 || !mixer->SetPlaybackCallback(id, this))
    {
        if (id != 0)
            mixer->GetPlaybackObject(id);  // logs the missing playback
        Done(true);
        return;
    }
    // Set before the fade is asked for, so that an end reported from within that call still
    // matches the id.
    m_stoppingId = id;
    if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(id))
        playback->StopWithFade(m_fadeTime, m_fadeType, m_preserveCurrent);
    else
    {
        m_stoppingId = -1;
        Done(true);
    }
}

void cl_StopSoundAction::OnPlaybackFinished(int playbackId, bool stopped)
{
    if (playbackId != m_stoppingId)
        return;
    m_stoppingId = -1;
    // For playback 7 this finds the action whose id is 7. There is none if the player was
    // destroyed or started again meanwhile, and then only this action completes.
    if (cl_PlaySoundAction* player = cl_PlaySoundAction::FindByPlayback(playbackId))
        player->OnPlaybackFinished(playbackId, stopped);
    if (!m_done)
        Done(true);
}

void cl_StopSoundAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    if (!m_virtualChannel.empty())
        seqxml::SetString(element, "virtualchannel", m_virtualChannel);
    seqxml::SetFloat(element, "fadetime", m_fadeTime);
    seqxml::SetString(element, "fadetype", FadeTypeName(m_fadeType));
    seqxml::SetBool(element, "preserveCurrent", m_preserveCurrent);
}
