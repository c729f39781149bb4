// The dance's frame and keys: the pairs falling, fading in, judged and shrinking away, a new pair
// when its step is due, and the judgement of the held keys.
#include "minigames/MGDance.h"

#include "common/ArgList.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <algorithm>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// The frame

bool cl_MGDance::Update(float seconds)
{
    if (!m_running)
        return true;
    // Kept to notice a stop or restart by the owner during this frame.
    const unsigned run = m_runs;
    if (m_musicTimer >= 0.0f)
    {
        m_musicTimer += seconds;
        if (m_musicTimer >= MUSIC_DELAY)
        {
            PlayMusic(MUSIC, 2.0f, true);
            // Back to negative, so the polka is started once in a run.
            m_musicTimer = -1.0f;
        }
    }
    // False means the owner ended this run inside an event, so nothing more of the frame may touch
    // the parts.
    if (!MoveParts(seconds))
        return true;
    PlayJudgedParts(seconds);
    if (!MakeDuePair(seconds))
        return true;
    // Comes last, so a pair made in this very frame already counts as active and holds the verdict
    // back.
    if (StillRunning(run))
        CheckVerdictWithoutDancer();
    return true;
}

bool cl_MGDance::MoveParts(float seconds)
{
    for (const auto& part : m_active)
    {
        // Pairs start at the panel's top, and y grows downwards.
        part->y += m_speed * seconds;
        PlacePart(*part);
        if (part->fade > 0.0f)
        {
            SetFade(*part, 1.0f - part->fade);
            part->fade = std::max(0.0f, part->fade - m_fadeInRate * seconds);
            // The alpha lags a step behind the fade: the step that ends the fade-in shows the pair
            // fully, which it would otherwise never be (at long frames by a fifth or more).
            if (part->fade == 0.0f)
                SetFade(*part, 1.0f);
        }
    }
    for (size_t i = 0; i < m_active.size(); ++i)
    {
        // Measured at the pair's top edge: with a band from 0.5 and 0.2 high the pair is missed
        // once y passes 0.7. The loop must end here, because Miss erases from m_active and its
        // event may even stop the dance; another pair that is late too gets its turn next frame.
        if (m_active[i]->y > m_bandTop + m_bandHeight)
            return Miss(i);
    }
    return true;
}

void cl_MGDance::PlacePart(st_DancePart& part)
{
    for (int i = 0; i < 2; ++i)
    {
        // The second symbol sits one width of the first to its right. With a panel 0.4 wide and a
        // first arrow of 0.25 that is 0.1.
        if (part.elements[i])
            part.elements[i]->setPosition(part.x + float(i) * m_panelWidth * part.arrows[0].width, part.y);
    }
}

void cl_MGDance::SetFade(st_DancePart& part, float alpha)
{
    // The texture's own alpha, not the vertex colour's ("current" at the first unit): the arrows'
    // pictures are transparent around the symbols.
    if (part.unit)
        part.unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, alpha);
}

void cl_MGDance::PlayJudgedParts(float seconds)
{
    // The index moves on only when the entry stays, since erasing brings the next one to the same
    // place.
    for (size_t i = 0; i < m_judged.size();)
    {
        st_JudgedPart& judged = m_judged[i];
        judged.time += seconds;
        st_DancePart& part = *judged.part;
        // A verdict shows for one second; then its elements must be destroyed before the entry
        // that points to them is erased.
        if (judged.time >= 1.0f)
        {
            DestroyPart(part);
            m_judged.erase(m_judged.begin() + long(i));
            continue;
        }
        const st_DanceArrow& a = part.arrows[0];
        for (int e = 0; e < 2; ++e)
        {
            Ogre::OverlayElement* element = part.elements[e];
            // The size follows from the full size and the total time, not from the last frame's
            // size, so it does not depend on the frame rate. After 0.5 seconds an arrow of 0.2 is
            // down to 0.175 of the panel's width.
            const float width = m_panelWidth * (a.width - 0.05f * judged.time);
            const float height = m_panelHeight * (a.height - 0.05f * judged.time);
            const float lostWidth = (element ? element->getWidth() : m_panelWidth * a.width) - width;
            const float lostHeight = (element ? element->getHeight() : m_panelHeight * a.height) - height;
            part.x += lostWidth * 0.5f;
            part.y += lostHeight * 0.5f;
            if (element)
            {
                element->setDimensions(width, height);
                element->setPosition(part.x + float(e) * m_panelWidth * a.width, part.y);
            }
        }
        // The fade goes on from where the fall left it, so a pair judged during its fade-in does
        // not first jump to full strength.
        if (part.fade < 1.0f)
        {
            SetFade(part, 1.0f - part.fade);
            part.fade += m_fadeOutRate * seconds;
        }
        ++i;
    }
}

bool cl_MGDance::MakeDuePair(float seconds)
{
    // After a failure the remaining steps make no pairs.
    if (m_failed)
        return true;
    m_spawnTimer += seconds;
    if (m_spawnTimer < m_currentWait)
        return true;
    // The time beyond the wait is carried over, so frames do not delay the rhythm: with a wait of
    // 1 and a timer of 1.03, the next pair starts with 0.03 already counted.
    m_spawnTimer -= m_currentWait;
    if (m_nextStep >= m_steps.size())
        return true;
    // A step without two known arrows makes nothing here but still takes its turn and its wait. At
    // most one pair is made in a call.
    MakePair(m_steps[m_nextStep], int(m_nextStep));
    ++m_nextStep;
    if (m_nextStep < m_steps.size())
        m_currentWait = m_steps[m_nextStep].timeToWait;
    return true;
}

void cl_MGDance::MakePair(const st_DanceStep& step, int index)
{
    const st_DanceArrow* a = nullptr;
    const st_DanceArrow* b = nullptr;
    if (!FindPair(step, a, b))
        return;
    auto part = std::make_unique<st_DancePart>();
    part->arrows[0] = *a;
    part->arrows[1] = *b;
    // Puts the first symbol's right edge at the middle of the panel, where PlacePart lets the
    // second begin.
    part->x = 0.5f * m_panelWidth - m_panelWidth * a->width;
    part->y = 0.0f;
    part->fade = 1.0f;
    part->step = index;
    char name[32];
    // The counter goes up for each element, twice a pair, so the materials are numbered 0, 2, 4
    // and the names do not clash within a run.
    std::snprintf(name, sizeof(name), "new_mat%i", m_elementCounter);
    if (HasMaterials())
    {
        Ogre::MaterialPtr source = Ogre::MaterialManager::getSingleton().getByName(a->image, Ogre::RGN_AUTODETECT);
        Ogre::MaterialPtr clone;
        // Each pair needs a material of its own, because fading and tinting change its texture
        // unit and would otherwise show on every pair with the same picture. Both symbols use the
        // first arrow's image.
        if (source)
            clone = source->clone(name, true, GROUP);
        else
        {
            LOG_W("The dance's arrow '%s' names no material '%s'; its pair shows blank.", a->id.c_str(),
                  a->image.c_str());
            clone = Ogre::MaterialManager::getSingleton().create(name, GROUP);
        }
        Ogre::Pass* pass = clone->getTechnique(0)->getPass(0);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        // The unit at index 0 is fetched below and must exist, also in the blank material.
        if (pass->getNumTextureUnitStates() == 0)
            pass->createTextureUnitState();
        clone->load();
        part->material = name;
        part->unit = pass->getTextureUnitState(0);
        // Starts invisible, as the elements get their place only when the next frame calls
        // PlacePart.
        SetFade(*part, 0.0f);
    }
    part->elements[0] = MakeElement(*a, part->material);
    ++m_elementCounter;
    part->elements[1] = MakeElement(*b, part->material);
    ++m_elementCounter;
    m_active.push_back(std::move(part));
}

Ogre::OverlayElement* cl_MGDance::MakeElement(const st_DanceArrow& arrow, const Ogre::String& material)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !m_background)
        return nullptr;
    char name[32];
    std::snprintf(name, sizeof(name), "_dance_part%i", m_elementCounter);
    auto* element = static_cast<Ogre::PanelOverlayElement*>(overlays->createOverlayElement("Panel", name));
    element->setMetricsMode(Ogre::GMM_RELATIVE);
    // The arrow's sizes are fractions of the panel, while a relative element is measured against
    // the screen, hence the product.
    element->setDimensions(m_panelWidth * arrow.width, m_panelHeight * arrow.height);
    if (!material.empty())
        element->setMaterialName(material, GROUP);
    element->setUV(arrow.u0, arrow.v0, arrow.u1, arrow.v1);
    element->show();
    m_background->addChild(element);
    return element;
}

// Destroys the two elements only. The cloned material stays in the group until Stop destroys that.
void cl_MGDance::DestroyPart(st_DancePart& part)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (Ogre::OverlayElement*& element : part.elements)
    {
        if (element && overlays)
        {
            // Taken out of its parent first, or the panel would keep a pointer to a destroyed
            // child.
            if (Ogre::OverlayContainer* parent = element->getParent())
                parent->removeChild(element->getName());
            overlays->destroyOverlayElement(element);
        }
        // Nulled so that a second call for the same part does nothing.
        element = nullptr;
    }
}

void cl_MGDance::DestroyParts()
{
    for (const auto& part : m_active)
        DestroyPart(*part);
    m_active.clear();
    for (st_JudgedPart& judged : m_judged)
        DestroyPart(*judged.part);
    m_judged.clear();
}

// ---------------------------------------------------------------------------------------------
// Keys and judgements

void cl_MGDance::OnKeyPressed(int key)
{
    if (!m_running)
        return;
    // Escape gives the dance up. Fail empties m_active, so the rest of this method finds no pair
    // to judge.
    if (key == KEY_ESCAPE)
        Fail();
    m_heldKeys.push_back(key);
    // Keys are judged in twos: the first press only arms, the second decides about the oldest
    // pair.
    if (!m_pairArmed)
    {
        m_pairArmed = true;
        return;
    }
    m_pairArmed = false;
    if (m_active.empty())
        return;
    const st_DancePart& oldest = *m_active.front();
    // Pressing before the pair's top has passed the top of the band costs a miss, whatever the
    // keys.
    if (!(oldest.y > m_bandTop))
    {
        Miss(0);
        return;
    }
    const int a = oldest.arrows[0].key;
    const int b = oldest.arrows[1].key;
    // No held key may be other than the pair's two, so a third key still down from earlier makes
    // it a miss. The order of the presses does not matter.
    const bool right =
        std::all_of(m_heldKeys.begin(), m_heldKeys.end(), [&](int held) { return held == a || held == b; });
    if (right)
        Hit(0);
    else
        Miss(0);
}

void cl_MGDance::OnKeyReleased(int key)
{
    cl_Minigame::OnKeyReleased(key);
    const auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), key);
    if (held != m_heldKeys.end())
        m_heldKeys.erase(held);
    // Letting go of everything cancels a half-made pair: pressing left, releasing it and then
    // pressing up leaves up as a new first key.
    if (m_heldKeys.empty())
        m_pairArmed = false;
}

void cl_MGDance::Tint(st_DancePart& part, bool right)
{
    // Multiplying the texture by pure green or red keeps only that channel, so a white symbol
    // takes on the verdict's colour.
    if (Ogre::TextureUnitState* unit = part.unit)
        unit->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, Ogre::ColourValue::White,
                                   right ? Ogre::ColourValue::Green : Ogre::ColourValue::Red, 0.25f);
}

void cl_MGDance::Judge(std::unique_ptr<st_DancePart> part, int verdict)
{
    st_JudgedPart judged;
    judged.part = std::move(part);
    judged.verdict = verdict;
    m_judged.push_back(std::move(judged));
}

bool cl_MGDance::Hit(size_t index)
{
    if (m_failed)
        return true;
    // Taken out of m_active before the script runs, so the part belongs to this call alone and a
    // Stop inside the script does not reach it.
    std::unique_ptr<st_DancePart> part = std::move(m_active[index]);
    m_active.erase(m_active.begin() + long(index));
    Tint(*part, true);
    const st_DanceStep& step = m_steps[size_t(part->step)];
    // Copied, because the script or the event may lead to a Reset that destroys the step.
    const Ogre::String rightEvent = step.rightEvent;
    const unsigned run = m_runs;
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        cl_ArgList results;
        scripts->ExecuteString(step.script, &results);
    }
    if (!StillRunning(run))
    {
        // No list holds the part at this point, so its elements must be destroyed here or they
        // would stay on the panel.
        DestroyPart(*part);
        return false;
    }
    Judge(std::move(part), 0);
    ++m_hits;
    PlaySound(OK_SOUND);
    return rightEvent.empty() || Send(rightEvent);
}

bool cl_MGDance::Miss(size_t index)
{
    std::unique_ptr<st_DancePart> part = std::move(m_active[index]);
    m_active.erase(m_active.begin() + long(index));
    Tint(*part, false);
    const st_DanceStep& step = m_steps[size_t(part->step)];
    const Ogre::String rightEvent = step.rightEvent;
    // Both events are copied, as Send passes a reference on to the owner, who may clear the steps.
    const Ogre::String wrongEvent = step.wrongEvent;
    Judge(std::move(part), 1);
    PlaySound(FAIL_SOUND);
    ++m_misses;
    // With 3 allowed, misses 1 and 2 show their marks and go on with the step's right event,
    // though without its script. The third fails the dance and sends the wrong event.
    if (m_misses < m_allowedMisses)
    {
        ShowMarker(m_misses);
        return rightEvent.empty() || Send(rightEvent);
    }
    if (m_failed)
        return true;
    Fail();
    return wrongEvent.empty() || Send(wrongEvent);
}

void cl_MGDance::Fail()
{
    // A dance fails once, so the count goes up by at most one in a run.
    if (m_failed)
        return;
    ++m_failCount;
    // The crash takes over from the polka for good, also when it comes before the polka's time.
    m_musicTimer = -1.0f;
    PlayMusic(CRASH_MUSIC, 0.0f, false);
    // Giving up early must look and count like a loss by misses: all allowed marks are shown, and
    // SendVerdict can no longer find a win.
    m_misses = m_allowedMisses;
    for (int i = 1; i <= m_misses; ++i)
        ShowMarker(i);
    // The pairs on their way fade out with the judged ones, and the empty list lets a dance
    // without a dancer reach its verdict.
    for (auto& part : m_active)
        Judge(std::move(part), 1);
    m_active.clear();
    m_failed = true;
    // Replaces what was still queued. The dancer ends the current animation, then plays this one,
    // and the verdict follows when it is done.
    m_animationQueue.assign(1, m_failAnimation);
}

void cl_MGDance::ShowMarker(int number)
{
    char name[64];
    std::snprintf(name, sizeof(name), MARKER_FORMAT, number);
    // Without the overlay the miss still counts and only its mark is left out.
    if (Ogre::OverlayElement* marker = m_overlay ? FindElement(name) : nullptr)
        marker->show();
}

bool cl_MGDance::Send(const Ogre::String& event)
{
    const unsigned run = m_runs;
    SendEvent(event);
    // On false the caller must return without touching the run's state, which may already belong
    // to a new run.
    return StillRunning(run);
}

