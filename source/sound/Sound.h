#pragma once
/**
 * The sound system: opens the OpenAL device and context, probes how many
 * sources the device gives and divides them among four channels (0 music,
 * 1 speech and movie audio, 2 world sounds, 3 interface sounds), owns the
 * loader, the mixer and the sound definitions, follows the volume
 * preferences and answers the command receiver "sound". The application
 * creates it with the other managers and initialises it in the set-up; it
 * then runs once a frame on the game-time channel "sound" (and with 0
 * between long loading steps, so streams stay filled).
 */
#include "common/ICommandReceiver.h"
#include "common/IGameTimeListener.h"
#include "common/IPreferenceListener.h"
#include "common/ISingleton.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <OgrePrerequisites.h>

#include <vector>

class cl_Command;
class cl_CommandDistributor;
class cl_SoundChannel;
class cl_SoundLoader;
class cl_SoundMixer;
class cl_SoundPool;
class ILipSyncTarget;

class cl_Sound : public IGameTimeListener,
                 public ICommandReceiver,
                 public IPreferenceListener,
                 public ISingleton<cl_Sound>
{
public:
    enum : int
    {
        CHANNEL_MUSIC = 0,
        CHANNEL_SPEECH = 1,
        CHANNEL_SOUNDS = 2,
        CHANNEL_INTERFACE = 3,
        CHANNEL_COUNT = 4
    };

    cl_Sound();
    ~cl_Sound() override;

    /** Opens the device, creates the channels, registers; a second call changes nothing. */
    void Init();
    /** Updates every channel's playbacks, then the mixer's fades and damping. */
    void Update(float dt) override;
    /** "PlaySound" and "PlayMusic"; true when a command ran, else false with a warning. */
    bool ExecuteCmd(cl_Command& command) override;
    void OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value, bool immediate) override;

    /** Logs a pending OpenAL, else ALUT error after the message ("OpenAL error was raised: " when empty). */
    static bool CheckForError(const Ogre::String& message);
    static const char* GetAlErrorName(ALenum error);
    static const char* GetAlutErrorName(ALenum error);

    /**
     * "maxsoundchannels" as a source count to probe: empty, 0 and 32 or more
     * give 32, 10 or less (but not 0) give 10, 11 to 31 stand.
     */
    static int SourceLimit(const Ogre::String& preference);
    /** Sources of channels 0 to 3 for n probed sources: 1, 5, n - 7 - c and c (c 4 when n - 7 > 8, else 1). */
    static void ChannelSizes(int sources, int sizes[CHANNEL_COUNT]);

    /** Null before Init or for an index outside 0 to 3. */
    cl_SoundChannel* GetChannel(int index) const;
    cl_SoundMixer* GetMixer() const { return m_mixer; }
    /** The sound system's mixer; null while there is no sound system. */
    static cl_SoundMixer* SharedMixer();
    cl_SoundPool* GetPool() const { return m_pool; }
    cl_SoundLoader* GetLoader() const { return m_loader; }
    bool HasDevice() const { return m_device != nullptr; }
    /** Sources the probe found. */
    int GetProbedSources() const { return m_probedSources; }

    /** Where speakers' mouth openings go (the characters); null computes them only. */
    void SetLipSyncTarget(ILipSyncTarget* target) { m_lipSync = target; }
    ILipSyncTarget* GetLipSyncTarget() const { return m_lipSync; }

private:
    using CommandHandler = bool (cl_Sound::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
    };
    static const st_CommandEntry ms_commands[];

    bool CmdPlaySound(cl_Command& command);
    bool CmdPlayMusic(cl_Command& command);

    void InitAl();
    std::vector<Ogre::String> ListDevices();
    int ProbeSources(int limit);
    void ApplyVolume(const Ogre::String& key, float volume);
    void Register();
    void Unregister();

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::vector<cl_SoundChannel*> m_channels;
    cl_SoundLoader* m_loader = nullptr;
    cl_SoundMixer* m_mixer = nullptr;
    cl_SoundPool* m_pool = nullptr;
    ILipSyncTarget* m_lipSync = nullptr;
    cl_CommandDistributor* m_distributor = nullptr; // where "sound" is registered
    int m_probedSources = 0;
    bool m_alutReady = false;
    bool m_registered = false;
};
