#pragma once
/**
 * The built-in full-screen slide show "screensaver": pictures inside a 16:10
 * frame, each with its caption at the bottom, cross-faded into the next;
 * with "loop" it starts over after the last. Scripts start it by name; it
 * reacts to no input and ends when its pictures run out (the last fades to
 * black) or when it is stopped.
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

/** One picture: its texture, caption, time and the part of the square texture it fills. */
struct st_ScreensaverImage
{
    Ogre::String texture;
    Ogre::String caption;
    float duration = 10.0f;
    float u = 1.0f;
    float v = 1.0f;
};

class cl_Screensaver : public cl_FullscreenMinigame
{
public:
    bool Update(float seconds) override;
    /**
     * "defaultduration" and "fadetime" (what is missing keeps the earlier
     * value), "loop" (exactly "true"), one picture per "image" child. The
     * pictures replace those of an earlier reading; an "image" without text
     * is skipped with a warning.
     */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** The 16:10 frame's width of full height, relative to a viewport of the size. */
    static float FrameWidth(float viewportWidth, float viewportHeight);

    const std::vector<st_ScreensaverImage>& GetImages() const { return m_images; }
    /** The picture shown on top, -1 before Start and after the end. */
    int GetCurrent() const { return m_current; }
    /** The picture underneath, -1 for none (black). */
    int GetNext() const { return m_next; }
    float GetRemaining() const { return m_remaining; }
    /** The current picture's opacity: 1, then remaining / fade time over its last fade. */
    float GetAlpha() const { return m_alpha; }
    /** The caption shown now. */
    const Ogre::String& GetCaption() const { return m_captionText; }
    float GetFrameWidth() const { return m_frameWidth; }

private:
    /** False when there is no picture to show any more. */
    bool Advance();
    void ShowCurrent(const st_ScreensaverImage& image);
    void ShowNext();
    void SetCaption(const Ogre::String& text);
    void SetAlpha(float alpha);
    void DestroyOverlay();

    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayElement* m_framePanel = nullptr;
    Ogre::OverlayElement* m_imagePanel = nullptr;
    Ogre::OverlayElement* m_caption = nullptr;
    std::vector<st_ScreensaverImage> m_images;
    int m_current = -1;
    int m_next = -1;
    bool m_loop = false;
    float m_defaultDuration = 10.0f;
    float m_fadeTime = 1.0f;
    float m_remaining = 0.0f;
    float m_alpha = 1.0f;
    float m_frameWidth = 1.0f;
    /** Where the caption ends at the bottom: above the HUD's lower band on a window narrower than 4:3. */
    float m_captionBottom = 1.0f;
    Ogre::String m_captionText;
};
