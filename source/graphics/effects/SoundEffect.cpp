/*
 * Plays one sound in cycles: a break, then a drawn number of repetitions, then the next break.
 * Update counts the break down, runs the fades and pushes the volume, StartPlaying asks the mixer
 * for a playback, and OnPlaybackFinished counts the repetitions and opens the next cycle. They
 * share m_waiting and m_playbackId, which together tell Update what to do, and m_fadeElapsed, the
 * one clock for every fade. The gain is a product of volume, distance factor and fade factor, so
 * each can change without touching the others.
 */
#include "graphics/effects/SoundEffect.h"

#include "common/Logger.h"
#include "common/Random15.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreCamera.h>
#include <OgreQuaternion.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

cl_SoundEffect::cl_SoundEffect(Ogre::String kind, Ogre::String id)
    : cl_BaseEffect(std::move(kind), std::move(id)), m_random(&cl_Random15::Shared())
{
}

cl_SoundEffect::~cl_SoundEffect() { StopPlayback(); }

float cl_SoundEffect::Uniform() const { return m_random->NextUnit(); }

void cl_SoundEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    // The float-source bindings of the other kinds are not read here.
    m_soundId = XmlAttribute(element, "soundid");
    m_volume = XmlAttributeFloat(element, "volume", 1.0f);
    // The two flags default in opposite ways: damping needs exactly "true", while the scene-leave
    // fade stays on for every text but "false".
    m_dampOnSpeech = std::strcmp(XmlAttribute(element, "damponspeach"), "true") == 0;
    m_fadeOnSceneLeave = std::strcmp(XmlAttribute(element, "sceneleavefade"), "false") != 0;

    if (pugi::xml_node pause = element.child("break"))
    {
        m_breakMin = std::max(0.0f, XmlAttributeFloat(pause, "min", 0.0f));
        // A max below min is raised to min, so min 3 and max 1 give a fixed break of 3 seconds.
        // The ranges for repeats, distance and random volume are ordered the same way.
        m_breakMax = std::max(m_breakMin, XmlAttributeFloat(pause, "max", 0.0f));
    }
    if (pugi::xml_node repeat = element.child("repeat"))
    {
        m_repeatMin = XmlAttributeInt(repeat, "min", 1);
        if (m_repeatMin <= 0)
            m_repeatMin = 1;
        m_repeatMax = std::max(m_repeatMin, XmlAttributeInt(repeat, "max", 1));
    }
    if (pugi::xml_node position = element.child("position"))
    {
        m_distanceMin = XmlAttributeFloat(position, "min", 0.0f);
        m_distanceMax = std::max(m_distanceMin, XmlAttributeFloat(position, "max", 0.0f));
        m_positionNode = XmlText(position);
    }
    if (pugi::xml_node fading = element.child("fading"))
    {
        m_endFadeTime = XmlAttributeFloat(fading, "out", 0.0f);
        m_fadeInTime = XmlAttributeFloat(fading, "in", 0.0f);
    }
    if (pugi::xml_node volume = element.child("randomvolume"))
    {
        m_randomVolumeMin = XmlAttributeFloat(volume, "min", 0.0f);
        m_randomVolumeMax = std::max(m_randomVolumeMin, XmlAttributeFloat(volume, "max", 1.0f));
        m_randomVolume = true;
    }
    if (pugi::xml_node direction = element.child("randomposition"))
    {
        m_angleMin = XmlAttributeInt(direction, "min", 0);
        // A min above max is lowered by just enough whole turns to reach max or less, which keeps
        // its direction: 350 and 10 give (340 + 359) / 360 = 1 turn, so the range becomes -10 to
        // 10.
        m_angleMax = XmlAttributeInt(direction, "max", 360);
        // One turn at a time; a huge min still ends after a bounded number of turns.
        if (m_angleMin > m_angleMax)
            m_angleMin -= ((m_angleMin - m_angleMax + 359) / 360) * 360;
        m_randomPosition = true;
    }

    m_sceneManager = sceneManager;
    // An effect whose node is missing plays at full volume.
    m_positionFound = false;
    if (!m_positionNode.empty())
    {
        m_positionFound = FindSceneNode(sceneManager, m_positionNode) != nullptr;
        if (!m_positionFound)
            LOG_W("Sound effect '%s': there is no scene node '%s'; it plays without the distance fade.",
                  GetId().c_str(), m_positionNode.c_str());
    }

    // The break is drawn before the repeat count, here and in a new cycle; swapping them changes
    // what a seeded generator produces.
    m_breakCountdown = RandomBreak();
    m_repeatsLeft = RandomRepeatCount();
    m_failureWarned = false;
}

int cl_SoundEffect::RandomRepeatCount()
{
    // The + 1 gives max the same share as the other counts: with 2 to 4, a draw of 0.5 gives 2 +
    // 0.5 * 3 = 3.5, cut to 3. The min below covers a draw of exactly 1, which would give 5.
    const float draw = static_cast<float>(m_repeatMin) +
                       Uniform() * static_cast<float>(m_repeatMax + 1 - m_repeatMin);
    return std::min(m_repeatMax, static_cast<int>(draw));
}

float cl_SoundEffect::RandomBreak() { return m_breakMin + Uniform() * (m_breakMax - m_breakMin); }

Ogre::Vector3 cl_SoundEffect::RandomDirection(int* degrees)
{
    // The cast cuts toward zero. With 0 to 360, a draw of 0.25 gives 90 degrees, which turns the X
    // axis to (0, 0, -1).
    const int angle = static_cast<int>(Uniform() * static_cast<float>(m_angleMax - m_angleMin) +
                                       static_cast<float>(m_angleMin));
    if (degrees)
        *degrees = angle;
    const Ogre::Quaternion turn(Ogre::Degree(static_cast<Ogre::Real>(angle)), Ogre::Vector3::UNIT_Y);
    return turn * Ogre::Vector3::UNIT_X;
}

// One state is handled per tick: waiting for the break, playing (id above 0), or between two
// repetitions (id -1), where the next one starts at once. The distance factor is renewed before
// ApplyVolume so that the new gain already contains it.
void cl_SoundEffect::Update(float seconds)
{
    if (!IsActive())
        return;
    if (m_waiting)
    {
        m_breakCountdown -= seconds;
        if (m_breakCountdown <= 0.0f)
            StartPlaying();
    }
    else if (m_playbackId > 0)
    {
        if (m_fadingOutAtEnd)
        {
            m_fadeElapsed += seconds;
            if (m_fadeElapsed >= m_endFadeTime)
            {
                LOG_I("Fading out done");
                m_fadeElapsed = 0.0f;
                m_fadingOutAtEnd = false;
                m_fadeFactor = 0.0f;
            }
            else
                m_fadeFactor = 1.0f - m_fadeElapsed / m_endFadeTime;
        }
        else if (m_fadingOut)
        {
            m_fadeElapsed += seconds;
            // FadeOut stores only times above 0, so the division holds. The clamp keeps the factor
            // at 0 once the time is over; 0.5 of 2 seconds gives 0.75.
            m_fadeFactor = std::min(1.0f, std::max(0.0f, 1.0f - m_fadeElapsed / m_fadeOutTime));
        }
        else if (m_repeatsLeft == 1 && m_endFadeTime > 0.0f)
        {
            cl_SoundMixer* mixer = cl_Sound::SharedMixer();
            if (cl_PlaybackObject* playback = mixer ? mixer->GetPlaybackObject(m_playbackId) : nullptr)
            {
                // Looked at only during the last repetition, so the earlier ones play to their end
                // at full level.
                const float left = playback->GetDuration() - playback->GetElapsed();
                if (left > 0.0f && left < m_endFadeTime)
                {
                    m_fadingOutAtEnd = true;
                    // The clock starts as if the fade had begun on time, so that it reaches 0 with
                    // the sound's end: with a fade of 2 seconds and 1.5 left it starts at 0.5, and
                    // a tick of 0.1 then gives 1 - 0.6 / 2 = 0.7.
                    m_fadeElapsed = m_endFadeTime - left;
                    LOG_I("Start fading out. TimeToGo: %f", left);
                }
            }
        }
        // Inside the playing branch, so the fade-in does not run down during the break. BeginCycle
        // sets the flag only for a time above 0, which keeps the division below valid.
        if (m_fadingIn)
        {
            m_fadeElapsed += seconds;
            if (m_fadeElapsed >= m_fadeInTime)
            {
                LOG_I("Fading in done");
                m_fadeElapsed = 0.0f;
                m_fadingIn = false;
                m_fadeFactor = 1.0f;
            }
            else
                m_fadeFactor = m_fadeElapsed / m_fadeInTime;
        }
    }
    else if (m_playbackId < 0)
        StartPlaying();
    // Playback id 0: the start failed; nothing more until the effect is switched on again.

    if (m_positionFound)
        UpdateDistanceFactor();
    if (m_playbackId > 0)
        ApplyVolume();
}

void cl_SoundEffect::StartPlaying()
{
    LOG_I("Start soundeffect playback");
    m_waiting = false;
    // The random volume is drawn only for a sound without a found node, anew at each start; it
    // overwrites the volume read from the element.
    if (m_positionFound)
        UpdateDistanceFactor();
    else if (m_randomVolume)
        m_volume = m_randomVolumeMin + Uniform() * (m_randomVolumeMax - m_randomVolumeMin);

    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (!mixer)
    {
        m_playbackId = 0;
        return;
    }
    const float volume = m_volume * m_distanceFactor * m_fadeFactor;
    if (m_randomPosition)
    {
        const Ogre::Vector3 direction = RandomDirection();
        m_playbackId = mixer->PlaySound(m_soundId, this, cl_Sound::CHANNEL_SOUNDS, volume);
        if (m_playbackId > 0)
            if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(m_playbackId))
                playback->SetPosition(direction.x, direction.y, direction.z);
    }
    else
        m_playbackId = mixer->PlaySound(m_soundId, this, cl_Sound::CHANNEL_SOUNDS, volume);

    // Any failure becomes 0, because Update takes a negative id as a request to start and would
    // try again on every tick.
    if (m_playbackId <= 0)
    {
        m_playbackId = 0;
        return;
    }
    if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(m_playbackId))
    {
        if (m_breakMax <= 0.0f)
            playback->SetLoopCount(1); // no break: the sound loops without a pause
        ApplyVolume();
        // A file that cannot be loaded ends its playback here, at once.
        m_starting = true;
        // This may call OnPlaybackFinished before it returns, and then m_playbackId is already -1
        // and m_waiting true.
        playback->Update(0.0f);
        m_starting = false;
    }
}

// Runs before the repetition is counted, so a failed start uses up none of m_repeatsLeft. The
// warning flag is cleared only by LoadFromXml.
void cl_SoundEffect::RetryLater()
{
    if (!m_failureWarned)
        LOG_W("Sound effect '%s': sound '%s' cannot be played; it is tried again once a second.",
              GetId().c_str(), m_soundId.c_str());
    m_failureWarned = true;
    m_waiting = true;
    m_breakCountdown = RETRY_SECONDS;
}

float cl_SoundEffect::GetEffectiveVolume() const
{
    float volume = m_volume * m_distanceFactor * m_fadeFactor;
    if (m_dampOnSpeech)
        if (cl_SoundMixer* mixer = cl_Sound::SharedMixer())
            volume *= mixer->GetDamping();
    return volume;
}

void cl_SoundEffect::ApplyVolume()
{
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (cl_PlaybackObject* playback = mixer ? mixer->GetPlaybackObject(m_playbackId) : nullptr)
        playback->SetVolume(GetEffectiveVolume());
}

float cl_SoundEffect::GetDistanceFromViewAxis(const Ogre::Camera* camera, const Ogre::Vector3& point)
{
    if (!camera)
        return -1.0f;
    const Ogre::Ray ray = camera->getCameraToViewportRay(0.5f, 0.5f);
    // The plane faces along the line of sight and holds the point, so the hit is the spot on that
    // line level with the point. Looking down -Z from the origin, a point at (3, 4, -10) gives the
    // hit (0, 0, -10) and the distance 5.
    const Ogre::Plane plane(ray.getDirection(), point);
    const std::pair<bool, Ogre::Real> hit = ray.intersects(plane);
    if (!hit.first)
        return -1.0f;
    return ray.getPoint(hit.second).distance(point);
}

float cl_SoundEffect::DistanceFade(float distance, float min, float max)
{
    if (distance <= min)
        return 1.0f;
    if (distance > max)
        return 0.0f;
    // With min 10 and max 30, distance 15 gives s = 0.75, t = 1.5, u = 0.5 and a fade of 0.875;
    // distance 25 gives t = 0.5 and 0.125. Both halves meet at 0.5. Equal min and max never get
    // here, as one of the returns above applies.
    const float s = 1.0f - (distance - min) / (max - min);
    const float t = 2.0f * s;
    if (t < 1.0f)
        return t * t / 2.0f;
    const float u = t - 1.0f;
    return -(u * (u - 2.0f) - 1.0f) / 2.0f;
}

void cl_SoundEffect::UpdateDistanceFactor()
{
    // Found by name each time instead of keeping a pointer, so a node removed later is noticed;
    // the last factor then stays in force.
    const Ogre::SceneNode* node = FindSceneNode(m_sceneManager, m_positionNode);
    if (!node)
        return;
    const float distance = GetDistanceFromViewAxis(FindGameCamera(m_sceneManager), node->_getDerivedPosition());
    m_distanceFactor = DistanceFade(distance, m_distanceMin, m_distanceMax);
}

void cl_SoundEffect::OnPlaybackFinished(int playbackId, bool stopped)
{
    if (playbackId != m_playbackId)
        return; // an earlier playback that was let go
    m_playbackId = -1;
    if (m_starting && !stopped)
    {
        // Started again at once, it would fail again inside this call, and so on without end.
        RetryLater();
        return;
    }
    --m_repeatsLeft;
    // The id is -1 by now, so the next Update starts the next repetition. With 3 drawn, the first
    // two ends return here and the third opens a new cycle.
    if (m_repeatsLeft > 0)
        return;
    BeginCycle();
    m_repeatsLeft = RandomRepeatCount();
    // Without a break the next cycle starts inside this call, not a tick later. A stopped playback
    // does not restart this way.
    if (!stopped && m_breakCountdown <= 0.0f && IsActive())
        StartPlaying();
}

void cl_SoundEffect::BeginCycle()
{
    m_waiting = true;
    m_breakCountdown = RandomBreak();
    m_fadeFactor = 1.0f;
    if (m_fadeInTime > 0.0f)
    {
        m_fadeFactor = 0.0f;
        m_fadingIn = true;
    }
    m_fadeElapsed = 0.0f;
}

void cl_SoundEffect::OnActiveChanged(bool on)
{
    // Also done when switching on, so a playback still running is not left behind without an
    // owner. It resets an id of 0 to -1 too, which allows a new start after a failed one.
    StopPlayback();
    if (!on)
        return;
    BeginCycle();
    m_repeatsLeft = RandomRepeatCount();
    m_fadingOut = false;
    m_fadingOutAtEnd = false;
}

void cl_SoundEffect::StopPlayback()
{
    const int playbackId = m_playbackId;
    m_playbackId = -1;
    if (playbackId <= 0)
        return;
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (!mixer)
        return;
    // Told of nothing: the stop must not start a new cycle, nor reach a deleted effect.
    mixer->SetPlaybackCallback(playbackId, nullptr);
    if (cl_PlaybackObject* playback = mixer->GetPlaybackObject(playbackId))
        playback->Stop();
}

void cl_SoundEffect::OnSceneLeave(float seconds)
{
    if (m_fadeOnSceneLeave)
        FadeOut(seconds);
}

void cl_SoundEffect::FadeOut(float seconds)
{
    if (seconds > 0.0f)
    {
        m_fadingOut = true;
        m_fadeElapsed = 0.0f;
        // The fade-in must end here: it uses the same clock and would overwrite the fade factor
        // later in the same Update.
        m_fadingIn = false;
        m_fadeOutTime = seconds;
    }
    else if (IsActive())
        SetActive(false);
}

void cl_SoundEffect::Unload()
{
    StopPlayback();
    m_sceneManager = nullptr;
    // With this false, Update and StartPlaying no longer look up the node through the cleared
    // scene manager.
    m_positionFound = false;
}
