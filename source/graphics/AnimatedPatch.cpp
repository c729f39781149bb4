/*
 * Animates a patch by scrolling its texture over a sheet of equally sized frames. Update moves the
 * time position according to the mode, FollowTime turns it into a frame number, and only a changed
 * number reaches ShowSheetFrame, which sets the scroll. Setters that change the time or the layout
 * go through FollowTime too, so a stopped patch also shows the right frame. SetFrameLayout must
 * have run with a sized texture before the scroll steps fit the sheet.
 */
#include "graphics/AnimatedPatch.h"

#include "common/Logger.h"
#include "graphics/TexturePane.h"

#include <OgrePass.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cmath>

namespace
{
// Width of the rim cut from every side of a frame, so that filtering does not pull in pixels of
// the neighbouring frame.
constexpr float BORDER = 2.0f;

Ogre::TextureUnitState* FirstUnit(const Ogre::MaterialPtr& material)
{
    Ogre::Technique* technique = material && material->getNumTechniques() ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
    return pass && pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : nullptr;
}
} // namespace

// The base patch gets the visible size, a 64 x 64 frame showing 60 x 60, while m_size keeps the
// full frame because SetFrameLayout derives the step between frames from it.
cl_AnimatedPatch::cl_AnimatedPatch(cl_Backdrop* backdrop, float width, float height)
    : cl_Patch(backdrop, width - 2 * BORDER, height - 2 * BORDER)
{
    m_size = Ogre::Vector2(width, height);
}

void cl_AnimatedPatch::Update(float dt)
{
    cl_Patch::Update(dt);
    if (m_playing)
        Advance(dt);
    FollowTime();
}

void cl_AnimatedPatch::Advance(float dt)
{
    if (m_pauseLeft > 0)
    {
        // The pause runs in animation time, so at speed 2 a delay of 1 lasts half a second. What
        // the step overshoots carries into the next round: 0.1 left and a step of 0.25 start it at
        // 0.15.
        m_pauseLeft -= m_speed * dt;
        if (m_pauseLeft < 0)
        {
            m_timePosition = -m_pauseLeft;
            m_pauseLeft = 0;
        }
    }
    else
        m_timePosition += m_speed * dt;

    const float d = m_duration;
    if (m_mode == MODE_LOOP)
    {
        if (m_timePosition > d && m_delay > 0)
        {
            // Held exactly at the end, which FollowTime shows as the last frame for the whole
            // pause.
            m_timePosition = d;
            m_pauseLeft = m_delay;
        }
        else if (m_timePosition > d || m_timePosition < 0)
        {
            // fmod instead of repeated subtraction: one huge step must not loop for long.
            m_timePosition = std::fmod(m_timePosition, d);
            // fmod keeps the sign, so running backwards needs the shift: with a duration of 2, 5
            // becomes 1 and -0.5 becomes 1.5.
            if (m_timePosition < 0)
                m_timePosition += d;
        }
    }
    else if (m_mode == MODE_BOUNCE)
    {
        // Bounced back and forth as often as the step reaches past the ends.
        for (int turns = 0; turns < 64 && (m_timePosition > d || m_timePosition < 0); ++turns)
        {
            if (m_timePosition > d)
            {
                // Mirrored at the end: with a duration of 2, 2.5 becomes 1.5 and the speed changes
                // sign. The clamp after the loop catches a step too large for 64 turns.
                m_timePosition = d - (m_timePosition - d);
                m_speed = -m_speed;
            }
            else
            {
                m_timePosition = -m_timePosition;
                m_speed = -m_speed;
            }
        }
        m_timePosition = std::clamp(m_timePosition, 0.0f, d);
    }
    else if (m_timePosition > d)
    {
        m_timePosition = d;
        m_playing = false;
    }
    else if (m_timePosition < 0)
    {
        m_timePosition = 0;
        m_playing = false;
    }
}

// With 8 frames over 2 seconds, 0.5 gives frame 2. The end itself would give 8 and is clamped to
// 7. As the result is never negative, an m_currentFrame of -1 forces a redraw.
void cl_AnimatedPatch::FollowTime()
{
    const int n = std::max(1, m_frameCount);
    int frame = static_cast<int>(m_timePosition / m_duration * n);
    frame = std::clamp(frame, 0, n - 1);
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    ShowFrame();
}

void cl_AnimatedPatch::SetPosition(float x, float y)
{
    cl_Patch::SetPosition(x + BORDER, y + BORDER);
}

void cl_AnimatedPatch::SetTextureRect(float x, float y, float width, float height)
{
    // Only the size shrinks here; the offset past the left and top rim is part of the scroll in
    // ShowSheetFrame.
    cl_Patch::SetTextureRect(x, y, width - 2 * BORDER * m_scale.x, height - 2 * BORDER * m_scale.y);
}

void cl_AnimatedPatch::ShowFrame()
{
    ShowSheetFrame(m_currentFrame, GetMaterial());
}

void cl_AnimatedPatch::ShowSheetFrame(int frame, const Ogre::MaterialPtr& material)
{
    Ogre::TextureUnitState* unit = FirstUnit(material);
    // Looked up once per texture, not at every frame: ticks of many patches stay cheap.
    if (material.get() != m_sizedMaterial)
    {
        m_sizedMaterial = material.get();
        m_sheetSize = TextureSize(material);
    }
    const Ogre::Vector2 texture = m_sheetSize;
    if (!unit || texture.x <= 0 || texture.y <= 0 || frame < 0)
        return;
    const int perLine = std::max(1, m_framesPerLine);
    const int column = frame % perLine;
    const int row = frame / perLine;
    // On a 256 x 128 sheet of 64 x 64 frames, four per line, frame 5 is column 1, row 1; at scale
    // 1 it scrolls to 0.25 + 2/256 and 0.5 + 2/128.
    unit->setTextureScroll(m_frameWidth * column + BORDER * m_scale.x / texture.x,
                           m_frameHeight * row + BORDER * m_scale.y / texture.y);
}

// Each value is judged on its own: 0 per line with 8 frames keeps the old line length but takes
// the 8.
void cl_AnimatedPatch::SetFrameLayout(int framesPerLine, int frameCount)
{
    if (framesPerLine < 1 || frameCount < 1)
        LOG_W("Patch '%s': a frame layout of %i per line and %i frames is not possible; kept %i and %i.",
              m_name.c_str(), framesPerLine, frameCount, m_framesPerLine, m_frameCount);
    if (framesPerLine >= 1)
        m_framesPerLine = framesPerLine;
    if (frameCount >= 1)
        m_frameCount = frameCount;
    const Ogre::MaterialPtr material = GetMaterial();
    const Ogre::Vector2 texture = TextureSize(material);
    m_sizedMaterial = material.get();
    m_sheetSize = texture;
    if (texture.x > 0 && texture.y > 0)
    {
        m_frameWidth = m_size.x / texture.x;
        m_frameHeight = m_size.y / texture.y;
    }
    if (Ogre::TextureUnitState* unit = FirstUnit(material))
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    // Shown at once, not at the first tick: a stopped patch would show the sheet's corner until then.
    m_currentFrame = -1;
    FollowTime();
}

void cl_AnimatedPatch::SetTimePosition(float t)
{
    m_timePosition = t;
    FollowTime();
}

void cl_AnimatedPatch::SetFrame(int frame)
{
    // Goes through the time, so a playing patch continues from the start of this frame.
    SetTimePosition(m_duration / std::max(1, m_frameCount) * frame);
}

void cl_AnimatedPatch::SetMode(int mode)
{
    m_mode = mode;
    // A zero step applies the new mode's limits at once if the patch is playing.
    Update(0);
}

void cl_AnimatedPatch::SetDuration(float seconds)
{
    // Written as a negation so that NaN is refused too; Advance and FollowTime divide by the
    // duration.
    if (!(seconds > 0))
    {
        LOG_W("Patch '%s': a duration of %g seconds is not possible; kept %g.", m_name.c_str(), seconds,
              m_duration);
        return;
    }
    m_duration = seconds;
}
