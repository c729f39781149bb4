#pragma once
/**
 * The speakers and the subtitle screen as the speech and on-screen text
 * actions of sequences see them. Speaker names are mapped to characters by
 * the implementer (the game state's speaker map); the application's speech
 * stage implements it over the characters and the HUD and hands it to the
 * sequence pool.
 */
#include <OgrePrerequisites.h>

class ISpeechStage
{
public:
    /** Whether the speaker name resolves to a loaded character. */
    virtual bool HasSpeaker(const Ogre::String& speaker) = 0;
    /** The speaker's speaking flag: a line of that character runs. */
    virtual bool IsSpeaking(const Ogre::String& speaker) = 0;
    /** Speaking flag and lip sync on; off again with EndSpeech. */
    virtual void BeginSpeech(const Ogre::String& speaker) = 0;
    virtual void EndSpeech(const Ogre::String& speaker) = 0;
    virtual void SetMouthOpening(const Ogre::String& speaker, float opening) = 0;
    /**
     * Where the character's subtitles go: mode 2 at (x, y) on the screen,
     * 1 offset from the place above the character, 0 that place alone.
     * "avatar" or "" is the controlled character. False when it is unknown.
     */
    virtual bool SetSubtitleOffset(const Ogre::String& character, int mode, float x, float y) = 0;

    /** Shows the text as the speaker's subtitle (when subtitles are on). */
    virtual void ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker) = 0;
    /** Hides the subtitle or on-screen text slot of that name. */
    virtual void HideSubtitle(const Ogre::String& name) = 0;
    virtual void ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot) = 0;

protected:
    ~ISpeechStage() = default;
};
