#pragma once
/**
 * A sequence of full-screen pictures, each faded in, held and faded out;
 * "done" after the last. The chapter data makes it with the type "splash";
 * the application starts "startsplash" before the title and "endsplash"
 * before it exits, without an owner. Input skips a held picture to its
 * fade-out when the data allows it.
 */
#include "minigames/FullscreenMinigame.h"

#include <OgreString.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** One picture: its texture and the part of the square texture it fills. */
struct st_SplashImage
{
    Ogre::String texture;
    /** Picture width and height as fractions of the texture's side. */
    float u = 1.0f;
    float v = 1.0f;
    /** Picture width / picture height. */
    float aspect = 1.0f;
    /** Where the picture was read, for warnings. */
    Ogre::String where;
};

/** A panel's place in relative units of the overlay viewport. */
struct st_SplashRect
{
    float left = 0.0f;
    float top = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

class cl_SplashScreen : public cl_FullscreenMinigame
{
public:
    /** The 4:3 shape the pictures are made for. */
    static constexpr float REFERENCE_ASPECT = 1.3333334f;

    bool Update(float seconds) override;
    void OnMousePressed(float x, float y, int button) override;
    void OnKeyPressed(int key) override;
    /**
     * The timings ("minduration", "maxduration", "fadein", "fadeout", "%lf";
     * what does not parse keeps the default), "skiponinput" (exactly "true")
     * and one picture per "image" child ("texsize" 0 or less counts as 1024).
     * The pictures replace those of an earlier reading; an "image" without
     * text is skipped with a warning.
     */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /**
     * The picture centred on the viewport: a window wider than 4:3 gets bars at
     * the sides, a narrower one cuts the picture at top and bottom.
     */
    static st_SplashRect FitPicture(float aspect, float viewportWidth, float viewportHeight);

    float GetTime() const { return m_time; }
    /** The opacity last set on the picture, 0 to 1. */
    float GetAlpha() const { return m_alpha; }
    const std::vector<st_SplashImage>& GetImages() const { return m_images; }
    /** The picture shown now, -1 for none. */
    int GetShownImage() const { return m_shown; }
    const st_SplashRect& GetPanelRect() const { return m_rect; }
    bool GetSkipOnInput() const { return m_skipOnInput; }

private:
    /** False when there is no picture at or after nextImage (pictures whose texture is missing are passed over). */
    bool ShowNextImage();
    void ShowImage(const st_SplashImage& image);
    void SetAlpha(float alpha);
    void Skip();
    void DestroyOverlay();

    float m_viewportWidth = 800.0f;
    float m_viewportHeight = 600.0f;
    float m_time = 0.0f;
    float m_fadeIn = 1.0f;
    float m_fadeOut = 1.0f;
    float m_maxDuration = 5.0f;
    float m_minDuration = 0.0f;
    bool m_skipOnInput = true;
    size_t m_nextImage = 0;
    int m_shown = -1;
    /** Counts the starts, to tell a restart inside "done" from a stop. */
    unsigned m_runs = 0;
    float m_alpha = 0.0f;
    st_SplashRect m_rect;
    std::vector<st_SplashImage> m_images;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayElement* m_panel = nullptr;
};
