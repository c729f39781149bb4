#pragma once
/**
 * The credits (type "credits"): a tall text texture scrolls up over
 * background pictures that cross-fade into each other, with a track of
 * their own. When the text has run through, the music fades out, "done"
 * goes to the owner and the credits end; Escape sends "cancel" and fades
 * the music, but the credits run on until the owner stops them.
 */
#include "minigames/FullscreenMinigame.h"

#include <OgreString.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayElement;
class TextureUnitState;
}

/** One background picture: it is held for time seconds, then fades over fadeTime into the next. */
struct st_CreditsImage
{
    Ogre::String texture;
    float time = 5.0f;
    float fadeTime = 1.0f;
    /** The picture's pixel size, for its shape only. */
    float width = 4.0f;
    float height = 3.0f;
    float aspect = 4.0f / 3.0f;
};

/** A panel's place in pixels of the overlay viewport. */
struct st_CreditsRect
{
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class cl_Credits : public cl_FullscreenMinigame
{
public:
    /** Seconds over which the music fades out at the end, on Escape and on a stop. */
    static constexpr float MUSIC_FADE = 3.0f;

    bool Update(float seconds) override;
    /** Escape fades the music out and sends "cancel"; the credits go on. */
    void OnKeyPressed(int key) override;
    /**
     * "duration" (seconds of the scroll), the first "music" and "credits"
     * ("width", "height", "offset") and the "image" pictures, whose left-out
     * attributes keep the picture before's. The pictures replace those of an
     * earlier reading. A duration that is no positive number, an element
     * without text and a "credits" without its sizes are warned of; the
     * credits then end at their first tick or go without that part.
     */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    /** Fades the music out while it is still the credits' track. */
    void Stop() override;

    /** The whole picture, centred in the viewport of the size. */
    static st_CreditsRect FitPicture(float aspect, float viewportWidth, float viewportHeight);

    const std::vector<st_CreditsImage>& GetImages() const { return m_images; }
    /** The pictures of this run (those whose texture loads). */
    const std::vector<st_CreditsImage>& GetShownImages() const { return m_run; }
    /** The current picture of this run, -1 for none (black). */
    int GetIndex() const { return m_index; }
    /** The picture underneath, -1 for none. */
    int GetNextIndex() const { return m_nextIndex; }
    float GetElapsed() const { return m_elapsed; }
    /** The current picture's opacity. */
    float GetImageAlpha() const { return m_imageAlpha; }
    /** The text texture's vertical scroll, from "offset" to "offset" + 1. */
    float GetScroll() const { return m_scroll; }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    bool IsMusicStarted() const { return m_musicStarted; }
    const Ogre::String& GetMusic() const { return m_music; }
    const st_CreditsRect& GetImageRect() const { return m_imageRect; }
    const st_CreditsRect& GetNextRect() const { return m_nextRect; }

protected:
    // The sound mixer's music, overridable for tests.
    /** A track plays now. */
    virtual bool MusicPlays() const;
    /** The id of the track the mixer has (playing or fading). */
    virtual Ogre::String CurrentMusic() const;
    /** PlayMusic without looping and with damping on speech. */
    virtual void PlayMusic(const Ogre::String& soundId, float fadeOut);

private:
    void StartMusic();
    void FadeMusic();
    void ShowImage(int index);
    void SetImageAlpha(float alpha);
    /** Shows the next picture's panel while it can be seen. */
    void UpdateNextPanel();
    void CreateOverlay(const Ogre::String& name);
    void DestroyOverlay();

    Ogre::String m_music;
    bool m_musicStarted = false;
    /** The credits asked for their music to fade (at the end or on Escape). */
    bool m_musicFading = false;
    Ogre::String m_textTexture;
    float m_textWidth = 0.0f;
    float m_textHeight = 0.0f;
    float m_textOffset = 0.0f;
    float m_scrollSpeed = 0.0f;
    float m_scroll = 0.0f;
    std::vector<st_CreditsImage> m_images;
    std::vector<st_CreditsImage> m_run;
    int m_index = -1;
    int m_nextIndex = -1;
    float m_elapsed = 0.0f;
    float m_imageAlpha = 1.0f;
    float m_viewportWidth = 800.0f;
    float m_viewportHeight = 600.0f;
    st_CreditsRect m_imageRect;
    st_CreditsRect m_nextRect;
    /** Counts the starts, to tell a restart inside "done" from a stop. */
    unsigned m_runs = 0;

    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayElement* m_nextPanel = nullptr;
    Ogre::OverlayElement* m_imagePanel = nullptr;
    Ogre::OverlayElement* m_textPanel = nullptr;
    /** The materials the credits made themselves (removed at Stop). */
    std::vector<Ogre::String> m_madeMaterials;
};
