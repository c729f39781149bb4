/*
 * Brings OpenAL up, measures how many sources it grants and splits them into channels, then turns
 * preference changes and script commands into calls on the mixer and channels. Init runs in a
 * fixed order: device and context, probe, channels, registration, stored volumes. If no device
 * opens, the probe finds nothing, but the channel objects and registrations are still made.
 * OpenAL's error state is shared by all the calls here, so CheckForError is run between steps to
 * log an error near its cause.
 */
#include "sound/Sound.h"

#include "app/services/Preferences.h"
#include "common/Command.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <AL/alut.h>

#include <cstring>

namespace
{
const char kReceiverName[] = "sound";
const char kTimeChannel[] = "sound";
// Init, Register and Unregister walk this list, and ApplyVolume compares against the same
// spellings. A new key needs a branch there too, or its changes do nothing.
const char* const kVolumeKeys[] = {"music", "sound", "speach"};
// Serves both as the default and as the upper bound of the probe.
const int kDefaultSources = 32;
const int kLeastSources = 10;
// Sources of the music and speech channels, and the one left unassigned.
const int kFixedSources = 7;

/** Lines of the device set-up go to the render engine's log. */
void OgreLog(const Ogre::String& message)
{
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage(message);
}

// Without a preferences service the result is empty, which callers treat like an absent key.
Ogre::String Preference(const Ogre::String& key)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetValue(key) : Ogre::String();
}

// Turns a percentage into a factor: "75" gives 0.75 and "150" gives 1.5, as there is no upper
// bound. Negative numbers and text that does not parse give 0.
float VolumeOf(const Ogre::String& value)
{
    const float volume = static_cast<float>(Ogre::StringConverter::parseInt(value, 0)) / 100.0f;
    return volume < 0.0f ? 0.0f : volume;
}
} // namespace

// ExecuteCmd searches this table by name, so a new command needs an entry here and a handler of
// the same signature.
const cl_Sound::st_CommandEntry cl_Sound::ms_commands[] = {
    {"PlaySound", &cl_Sound::CmdPlaySound},
    {"PlayMusic", &cl_Sound::CmdPlayMusic},
};

cl_Sound::cl_Sound()
{
    m_loader = new cl_SoundLoader();
    m_mixer = new cl_SoundMixer(this);
    m_pool = new cl_SoundPool();
}

// Tears down in dependency order. Unregistering comes first so that no service calls into a
// half-destroyed object. Playbacks must end while their channels still exist, since releasing one
// unbinds it from its channel, and the channels delete their sources while the context is still
// current.
cl_Sound::~cl_Sound()
{
    Unregister();
    delete m_mixer; // its playbacks first, through the pool
    m_mixer = nullptr;
    delete m_pool;
    m_pool = nullptr;
    for (cl_SoundChannel* channel : m_channels)
        delete channel;
    m_channels.clear();
    delete m_loader;
    m_loader = nullptr;
    if (m_alutReady)
        alutExit();
    if (m_device)
    {
        // A context has to be made non-current before it is destroyed, and destroyed before its
        // device is closed.
        alcMakeContextCurrent(nullptr);
        if (m_context)
            alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }
    m_context = nullptr;
    m_device = nullptr;
}

int cl_Sound::SourceLimit(const Ogre::String& preference)
{
    const int value = Ogre::StringConverter::parseInt(preference, 0);
    // Zero is tested first, or it would fall into the lower bound below and give 10. Negative
    // values do end there: "-3" gives 10, while "20" stays 20.
    if (value == 0 || value >= kDefaultSources)
        return kDefaultSources;
    if (value <= kLeastSources)
        return kLeastSources;
    return value;
}

// With 32 sources the rest is 25, so interface gets 4 and sounds 21; with music and speech that
// makes 31, one fewer than probed. With 10 the rest is 3, giving 1 and 2. The step lies between 15
// sources (1 and 7) and 16 (4 and 5).
void cl_Sound::ChannelSizes(int sources, int sizes[CHANNEL_COUNT])
{
    const int rest = sources - kFixedSources;
    const int interface = rest > 8 ? 4 : 1;
    sizes[CHANNEL_MUSIC] = 1;
    sizes[CHANNEL_SPEECH] = 5;
    sizes[CHANNEL_SOUNDS] = rest - interface;
    sizes[CHANNEL_INTERFACE] = interface;
}

void cl_Sound::Init()
{
    // The channels double as the mark of a finished Init; they are created even when no device
    // could be opened.
    if (!m_channels.empty())
        return;
    InitAl();
    const int limit = SourceLimit(Preference("maxsoundchannels"));
    CheckForError("");
    m_probedSources = ProbeSources(limit);
    int sizes[CHANNEL_COUNT];
    ChannelSizes(m_probedSources, sizes);
    for (int size : sizes)
        m_channels.push_back(new cl_SoundChannel(size));
    CheckForError("");
    Register();

    // Listeners hear of later changes only, so the stored values are applied once here. The
    // channels must exist by now, because ApplyVolume skips a missing one.
    for (const char* key : kVolumeKeys)
    {
        // An absent key keeps full volume; any other text reads as its number.
        const Ogre::String value = Preference(key);
        if (!value.empty())
            ApplyVolume(key, VolumeOf(value));
    }
}

void cl_Sound::InitAl()
{
    const Ogre::String wanted = Preference("sounddevice");
    OgreLog("load device list");
    const std::vector<Ogre::String> devices = ListDevices();
    bool matched = false;
    for (const Ogre::String& name : devices)
    {
        OgreLog("Possible sounddevice found: " + name);
        matched = matched || name == wanted;
    }
    OgreLog("alcOpenDevice ...");
    if (matched)
        m_device = alcOpenDevice(wanted.c_str());
    // Reached with no device when the wanted name was not listed or failed to open; null asks
    // OpenAL for its default device.
    if (!m_device)
        m_device = alcOpenDevice(nullptr);
    if (m_device)
    {
        m_context = alcCreateContext(m_device, nullptr);
        if (!m_context || !alcMakeContextCurrent(m_context))
        {
            // A device without a usable context is given up entirely, so a non-null m_device
            // implies a current context from here on.
            if (m_context)
                alcDestroyContext(m_context);
            alcCloseDevice(m_device);
            m_context = nullptr;
            m_device = nullptr;
        }
    }
    if (m_device)
    {
        OgreLog("... complete!");
        const ALCchar* name = alcGetString(m_device, ALC_DEVICE_SPECIFIER);
        OgreLog(Ogre::String("Choosen Sounddevice is: ") + (name ? name : ""));
    }
    else
        LOG_E("Couldn't initialize OpenAL Device.");

    CheckForError("");
    if (m_device)
    {
        // The first three numbers are the facing direction, +x, and the last three the up
        // direction, +y.
        const ALfloat orientation[6] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
        alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alListenerfv(AL_ORIENTATION, orientation);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        CheckForError("");
    }
    // ALUT is told not to create a context, because this class owns one already. The result
    // decides whether the destructor calls alutExit.
    m_alutReady = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
}

// Lists only devices that open and accept a context, each closed again before the next is tried.
// This runs before the real context is created, as it leaves no context current.
std::vector<Ogre::String> cl_Sound::ListDevices()
{
    std::vector<Ogre::String> names;
    // The device list of no device: names ending in NUL, the list in an empty name.
    const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1)
    {
        ALCdevice* device = alcOpenDevice(name);
        if (!device)
            continue;
        OgreLog(" * found some");
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (!context)
            CheckForError("Unable to create context");
        else
        {
            if (!alcMakeContextCurrent(context))
                CheckForError("Unable to make context current");
            else
            {
                // The name is taken from the opened device, and this is the text InitAl compares
                // with the preference.
                const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
                if (specifier)
                    names.emplace_back(specifier);
                if (!alcMakeContextCurrent(nullptr))
                    CheckForError("Unable to clear current context");
            }
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
    }
    return names;
}

// Counts sources by creating them until OpenAL refuses or the limit is reached, then deletes them
// all so that the channels can create their own. Without a context the loop never runs and the
// count is 0.
int cl_Sound::ProbeSources(int limit)
{
    std::vector<ALuint> probe;
    probe.reserve(static_cast<size_t>(limit));
    alGetError();
    for (int i = 0; i < limit && m_context; ++i)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        // A refusal is the expected end of the count, so it is read directly and not logged as an
        // error.
        if (alGetError() != AL_NO_ERROR)
            break;
        probe.push_back(source);
    }
    if (!probe.empty())
        alDeleteSources(static_cast<ALsizei>(probe.size()), probe.data());
    CheckForError("");
    const int found = static_cast<int>(probe.size());
    OgreLog("AL Source test successfully found " + Ogre::StringConverter::toString(found) +
            " possible sources");
    return found;
}

void cl_Sound::Register()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
    {
        clock->AddListener(this, kTimeChannel, 0);
        clock->GetTimeGroup(kTimeChannel).maxcap = 0.1f;
        clock->AddLoadingListener(this);
    }
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        for (const char* key : kVolumeKeys)
            preferences->AddListener(key, this);
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    // The distributor is remembered only if registration succeeded; otherwise Unregister leaves
    // the receiver name alone.
    if (scripts && scripts->RegisterCmdReceiver(kReceiverName, this))
        m_distributor = scripts;
    m_registered = true;
}

void cl_Sound::Unregister()
{
    // Nothing to undo when Init never got as far as Register, or when this has already run.
    if (!m_registered)
        return;
    m_registered = false;
    // Each service may have gone first at shutdown: only a living one is told.
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (m_distributor && scripts == m_distributor)
        scripts->UnRegisterCmdReceiver(kReceiverName);
    m_distributor = nullptr;
    if (cl_Preferences* preferences = cl_Preferences::GetSingletonPtr())
        for (const char* key : kVolumeKeys)
            preferences->RemoveListener(key, this);
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
    {
        clock->RemoveLoadingListener(this);
        clock->RemoveListener(this);
    }
}

cl_SoundChannel* cl_Sound::GetChannel(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_channels.size()))
        return nullptr;
    return m_channels[static_cast<size_t>(index)];
}

cl_SoundMixer* cl_Sound::SharedMixer()
{
    const cl_Sound* sound = GetSingletonPtr();
    return sound ? sound->GetMixer() : nullptr;
}

void cl_Sound::Update(float dt)
{
    for (cl_SoundChannel* channel : m_channels)
        channel->Update(dt);
    m_mixer->Update(dt);
}

// Preferences ----------------------------------------------------------------

void cl_Sound::OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value, bool)
{
    const float volume = VolumeOf(value);
    // Only the exact text "0" may silence. "50" applies 0.5, while "abc" and "-20" both come out
    // as 0 and are ignored, keeping the current volume.
    if (volume == 0.0f && value != "0")
        return; // text that is no number silences nothing
    ApplyVolume(key, volume);
}

// Music goes through the mixer instead of its channel. One "sound" value drives both the world and
// the interface channel, and a speech volume of exactly 0 also mutes speech in the mixer.
void cl_Sound::ApplyVolume(const Ogre::String& key, float volume)
{
    if (key == "music")
        m_mixer->SetMusicVolume(volume);
    else if (key == "sound")
    {
        for (int index : {CHANNEL_SOUNDS, CHANNEL_INTERFACE})
            if (cl_SoundChannel* channel = GetChannel(index))
                channel->SetVolume(volume);
    }
    else if (key == "speach")
    {
        if (cl_SoundChannel* channel = GetChannel(CHANNEL_SPEECH))
            channel->SetVolume(volume);
        m_mixer->SetSpeechMuted(volume == 0.0f);
    }
}

// Commands -------------------------------------------------------------------

bool cl_Sound::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
        if (name == entry.name)
            return (this->*entry.handler)(command);
    LOG_W("Received unknown command '%s'.", command.GetNameText());
    return false;
}

// The argument count picks the form: name alone, name with a value that replaces the default 1.0,
// or name with three coordinates. Three arguments match no form and are refused.
bool cl_Sound::CmdPlaySound(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    const int count = arguments.GetCount();
    int id = 0;
    switch (count)
    {
    case 1:
        id = m_mixer->PlaySound(arguments.Get(0)->GetString(), nullptr, CHANNEL_SOUNDS, 1.0f);
        break;
    case 2:
        id = m_mixer->PlaySound(arguments.Get(0)->GetString(), nullptr, CHANNEL_SOUNDS,
                                static_cast<float>(arguments.Get(1)->GetDouble()));
        break;
    case 4:
    case 5: // the fifth argument is not read
        id = m_mixer->PlaySoundAt(arguments.Get(0)->GetString(), nullptr,
                                  static_cast<float>(arguments.Get(1)->GetDouble()),
                                  static_cast<float>(arguments.Get(2)->GetDouble()),
                                  static_cast<float>(arguments.Get(3)->GetDouble()), 1.0f);
        break;
    default:
        LOG_W("Command 'PlaySound' takes 1, 2, 4 or 5 arguments but got %i.", count);
        return false;
    }
    // The id is handed back whatever it is; true says only that the form was accepted.
    command.GetResults().Get(-1)->SetInt(id);
    return true;
}

bool cl_Sound::CmdPlayMusic(cl_Command& command)
{
    const cl_ArgList& arguments = command.GetArguments();
    if (arguments.GetCount() < 4)
    {
        LOG_W("Command 'PlayMusic' needs 4 arguments but got %i.", arguments.GetCount());
        return false;
    }
    const cl_Argument* fade = arguments.Get(1);
    // Scripts may pass the fade as an integer or a real number, so 2 and 2.0 both become 2.0f.
    const float fadeOut = fade->GetType() == cl_Argument::TYPE_INT ? static_cast<float>(fade->GetInt())
                                                                    : static_cast<float>(fade->GetDouble());
    const cl_Argument* damp = arguments.Get(2);
    const cl_Argument* loop = arguments.Get(3);
    m_mixer->PlayMusic(arguments.Get(0)->GetString(), fadeOut, damp->GetBool(), loop->GetBool());
    return true;
}

// Errors ---------------------------------------------------------------------

bool cl_Sound::CheckForError(const Ogre::String& message)
{
    const char* prefix = message.empty() ? "OpenAL error was raised: " : message.c_str();
    // Reading the error also clears it, so a call may report a fault left by any earlier OpenAL
    // call, and a second call does not repeat it. ALUT is asked only when OpenAL has nothing
    // pending; its error otherwise waits for a later check.
    const ALenum alError = alGetError();
    if (alError != AL_NO_ERROR)
    {
        LOG_E("%s%s", prefix, GetAlErrorName(alError));
        return true;
    }
    const ALenum alutError = alutGetError();
    if (alutError != ALUT_ERROR_NO_ERROR)
    {
        LOG_E("%s%s", prefix, GetAlutErrorName(alutError));
        return true;
    }
    return false;
}

// Codes outside the list give an empty name, so the log line then ends after its prefix.
const char* cl_Sound::GetAlErrorName(ALenum error)
{
    switch (error)
    {
    case AL_NO_ERROR:
        return "AL_NO_ERROR";
    case AL_INVALID_NAME:
        return "AL_INVALID_NAME";
    case AL_INVALID_ENUM:
        return "AL_INVALID_ENUM";
    case AL_INVALID_VALUE:
        return "AL_INVALID_VALUE";
    case AL_INVALID_OPERATION:
        return "AL_INVALID_OPERATION";
    case AL_OUT_OF_MEMORY:
        return "AL_OUT_OF_MEMORY";
    default:
        return "";
    }
}

const char* cl_Sound::GetAlutErrorName(ALenum error)
{
    switch (error)
    {
    case ALUT_ERROR_NO_ERROR:
        return "ALUT_ERROR_NO_ERROR";
    case ALUT_ERROR_OUT_OF_MEMORY:
        return "ALUT_ERROR_OUT_OF_MEMORY";
    case ALUT_ERROR_INVALID_OPERATION:
        return "ALUT_ERROR_INVALID_OPERATION";
    case ALUT_ERROR_NO_CURRENT_CONTEXT:
        return "ALUT_ERROR_NO_CURRENT_CONTEXT";
    case ALUT_ERROR_AL_ERROR_ON_ENTRY:
        return "ALUT_ERROR_AL_ERROR_ON_ENTRY";
    case ALUT_ERROR_ALC_ERROR_ON_ENTRY:
        return "ALUT_ERROR_ALC_ERROR_ON_ENTRY";
    case ALUT_ERROR_UNSUPPORTED_FILE_TYPE:
        return "ALUT_ERROR_UNSUPPORTED_FILE_TYPE";
    case ALUT_ERROR_UNSUPPORTED_FILE_SUBTYPE:
        return "ALUT_ERROR_UNSUPPORTED_FILE_SUBTYPE";
    case ALUT_ERROR_CORRUPT_OR_TRUNCATED_DATA:
        return "ALUT_ERROR_CORRUPT_OR_TRUNCATED_DATA";
    default:
        return "";
    }
}
