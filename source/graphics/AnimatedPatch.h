#pragma once
/**
 * A patch that plays a frame animation from one texture sheet: frames in
 * rows, each with a border of 2 pixels that is never shown. It loops,
 * bounces or runs once on the game-time tick of its backdrop; patch items
 * and visual states set its time, frame, mode and speed.
 */
#include "graphics/Patch.h"

class cl_AnimatedPatch : public cl_Patch
{
public:
    enum en_Mode
    {
        MODE_ONCE = 0,
        MODE_LOOP = 1,
        MODE_BOUNCE = 2,
    };

    /** The quad is width - 4 by height - 4: the border is cut off. */
    cl_AnimatedPatch(cl_Backdrop* backdrop, float width, float height);

    void Update(float dt) override;
    /** Places the quad 2 pixels right and down, inside the border. */
    void SetPosition(float x, float y) override;
    void SetTextureRect(float x, float y, float width, float height) override;
    void ShowFrame() override;

    /** Frames per sheet row and the frame count; a count below 1 keeps the old one with a warning. */
    void SetFrameLayout(int framesPerLine, int frameCount);
    /** The frame follows the time; shown only when it changed. */
    void SetTimePosition(float t);
    void SetFrame(int frame);
    void SetMode(int mode);
    /** A duration of 0 or less keeps the old one with a warning. */
    void SetDuration(float seconds);

    float GetTimePosition() const { return m_timePosition; }
    float GetDuration() const { return m_duration; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetFramesPerLine() const { return m_framesPerLine; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool IsPlaying() const { return m_playing; }
    void SetPlaying(bool playing) { m_playing = playing; }
    int GetMode() const { return m_mode; }
    float GetDelay() const { return m_delay; }
    void SetDelay(float seconds) { m_delay = seconds; }
    void ResetPause() { m_pauseLeft = 0; }
    float GetFrameWidth() const { return m_frameWidth; }
    float GetFrameHeight() const { return m_frameHeight; }

protected:
    /** Moves the time by dt at the current speed, through the end rule of the mode. */
    void Advance(float dt);
    /** The frame of the time position; ShowFrame when it changed. */
    void FollowTime();
    /** The sheet offset of a frame within one texture, border skipped. */
    void ShowSheetFrame(int frame, const Ogre::MaterialPtr& material);

    float m_timePosition = 0;
    float m_duration = 10.0f;
    int m_currentFrame = -1;
    int m_frameCount = 1;
    int m_framesPerLine = 1;
    float m_frameWidth = 0;
    float m_frameHeight = 0;
    float m_speed = 1.0f;
    bool m_playing = true;
    int m_mode = MODE_LOOP;
    float m_delay = 0;
    float m_pauseLeft = 0;

private:
    const Ogre::Material* m_sizedMaterial = nullptr;
    Ogre::Vector2 m_sheetSize = Ogre::Vector2::ZERO;
};
