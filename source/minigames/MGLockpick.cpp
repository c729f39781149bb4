/*
 * Lets the player push a pin through barriers that rise with it until its tip reaches the far edge
 * of the lock. FromXml stores one barrier set per mode, Start takes the one for the current
 * difficulty, and OnSceneReady places the patches and the pin. During a drag, DragPin asks the
 * barriers' Blocks before it commits the new tip and the lifts. Pin and barriers are reckoned in
 * lock space, 0 to 1 across the lock picture with y downwards, and converted to pixels or clip
 * space for drawing.
 */
#include "minigames/MGLockpick.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/Backdrop.h"
#include "graphics/Patch.h"
#include "minigames/GameLocation.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace
{
/** The tip's start, and the keyhole channel it must reach the right edge in. */
const Ogre::Vector2 TIP_START(0.05f, 0.5f);
constexpr float CHANNEL_LOW = 0.48f;
constexpr float CHANNEL_HIGH = 0.52f;
constexpr float OPEN_X = 0.99f;
// Also keeps the x by which MayMoveTipTo and Blocks divide above 0.
constexpr float LEAST_TIP_X = 0.04f;
// The pin's slope about its pivot at (0, 0.5): at x 0.2 the tip may lie 0.15 above or below the
// middle, at x 0.4 twice as much.
constexpr float STEEPEST_SLOPE = 0.75f;
// A share of the screen, not of the lock.
constexpr float BORDER = 0.05f;
/** A barrier dropping from more than this plays the reset sound. */
constexpr float RESET_DROP = 0.015f;
/** The rod's length from its back end to the tip, in clip units. */
constexpr float PIN_LENGTH = 1.3f;

bool InChannel(float y)
{
    return y > CHANNEL_LOW && y < CHANNEL_HIGH;
}

Ogre::String Text(const pugi::xml_node& node, const char* attribute, const Ogre::String& fallback)
{
    // A null result keeps the fallback; an empty text replaces it and, for a sound, means silence.
    const char* text = XmlAttribute(node, attribute, nullptr);
    return text ? Ogre::String(text) : fallback;
}
} // namespace

// -------------------------------------------------------------------------------------------------
// A barrier

bool st_LockBarrier::Blocks(float x, float y, float pinWidth)
{
    // Judges a proposed tip and leaves the result in pendingLift; lift itself changes when DragPin
    // finds no barrier in the way.
    if (position > x)
    {
        // The tip is still in front of the barrier.
        latchedHole = nullptr;
        pendingLift = 0.0f;
        return false;
    }
    // The pin's height where it crosses the barrier.
    const float e = 0.5f + (y - 0.5f) * position / x;
    // The pin is a straight line from the pivot (0, 0.5) to the tip: with position 0.5 and the tip
    // at (0.8, 0.66), e is 0.5 + 0.16 * 0.5 / 0.8 = 0.6. The hole found at the first crossing is
    // kept until the tip is back in front, so a pin that lifts the barrier cannot change over to a
    // neighbouring hole.
    if (!latchedHole)
    {
        for (const st_LockHole& hole : holes)
        {
            // The hole's centre while the barrier is down. Hole positions count upwards and y
            // counts downwards, hence the subtraction.
            const float c = 1.0f - bottom - hole.position;
            // The whole pin must fit, so half its width comes off at both ends. With bottom 0.3,
            // hole position 0.2, hole size 0.1 and pin width 0.02 the centre is 0.5, and e may run
            // from 0.46 to 0.54.
            if (c - hole.size / 2 + pinWidth / 2 <= e && e <= c + hole.size / 2 - pinWidth / 2)
            {
                // Points into the holes vector, which must not change while a hole is latched.
                latchedHole = &hole;
                break;
            }
        }
        if (!latchedHole)
            return true;
    }
    // How far the barrier must rise for the top of the hole to rest on the pin.
    const float g = (1.0f - bottom - latchedHole->position - latchedHole->size / 2 + pinWidth / 2) - e;
    // With the same numbers g is 0.46 - e. At e = 0.44 the barrier has to rise by 0.02; at 0.5 g
    // is -0.04 and it stays down; at 0.56 g is -0.1, less than 0.02 - 0.1 = -0.08, and the pin is
    // blocked.
    if (g < pinWidth - latchedHole->size)
    {
        // The pin would leave the hole downwards.
        pendingLift = 0.0f;
        return true;
    }
    // Bottom gap, barrier, top gap and lift share a lock height of 1: with bottom 0.3, top 0.1 and
    // size 0.5 the barrier can rise by 0.1 at most.
    if (g + bottom + top + size > 1.0f)
    {
        // The barrier would rise above its limit.
        pendingLift = 1.0f - bottom - top - size;
        return true;
    }
    // A negative g is play inside the hole, so the barrier rests at its lowest place.
    pendingLift = g < 0.0f ? 0.0f : g;
    return false;
}

// -------------------------------------------------------------------------------------------------
// Reading

cl_MGLockpick::cl_MGLockpick(IMinigameLocation* location)
    : m_location(location ? location : &cl_GameLocation::Get())
{
}

cl_MGLockpick::~cl_MGLockpick() = default;

void cl_MGLockpick::FromXml(pugi::xml_node element)
{
    cl_SceneMinigame::FromXml(element);
    ReadMinigameFloat(element, "pinWidth", m_pinWidth);
    m_barrierTexture = Text(element, "barrierTexture", m_barrierTexture);
    ReadMinigameFloat(element, "barrierOffset", m_barrierOffset);
    ReadMinigameFloat(element, "barrierWidth", m_barrierWidth);
    ReadMinigameFloat(element, "barrierHeight", m_barrierHeight);
    if (const pugi::xml_node sounds = XmlFirstElement(element, "sounds"))
    {
        m_hitSound = Text(sounds, "hit", m_hitSound);
        m_resetSound = Text(sounds, "reset", m_resetSound);
        m_solvedSound = Text(sounds, "solved", m_solvedSound);
    }
    else
        LOG_W("The lock pick in %s has no sounds; it stays silent.", MinigameDataWhere(element).c_str());
    for (pugi::xml_node set = XmlFirstElement(element, "barriers"); set; set = XmlNextElement(set, "barriers"))
        ReadBarrierSet(set);
}

void cl_MGLockpick::ReadBarrierSet(const pugi::xml_node& element)
{
    // The key that Start compares with the game's difficulty; a set that names no mode belongs to
    // 0.
    int mode = 0;
    ReadMinigameInt(element, "mode", mode);
    // A second set of one mode replaces the first, values and barriers.
    auto set = std::make_unique<st_LockBarrierSet>();
    set->background = XmlAttribute(element, "background");
    ReadMinigameFloat(element, "x", set->x);
    ReadMinigameFloat(element, "y", set->y);
    ReadMinigameFloat(element, "width", set->width);
    ReadMinigameFloat(element, "height", set->height);
    ReadMinigameFloat(element, "minY", set->minY);
    ReadMinigameFloat(element, "maxY", set->maxY);
    ReadMinigameFloat(element, "maxX", set->maxX);
    for (pugi::xml_node child = XmlFirstElement(element, "barrier"); child; child = XmlNextElement(child, "barrier"))
    {
        // On the heap because its holes point back to it: the address stays the same when the
        // owning pointer moves into the set.
        auto barrier = std::make_unique<st_LockBarrier>();
        barrier->lockX = set->x;
        barrier->lockY = set->y;
        barrier->lockWidth = set->width;
        barrier->lockHeight = set->height;
        ReadMinigameFloat(child, "textureIndex", barrier->textureIndex);
        ReadMinigameFloat(child, "position", barrier->position);
        ReadMinigameFloat(child, "size", barrier->size);
        ReadMinigameFloat(child, "bottom", barrier->bottom);
        ReadMinigameFloat(child, "top", barrier->top);
        for (pugi::xml_node item = XmlFirstElement(child, "hole"); item; item = XmlNextElement(item, "hole"))
        {
            st_LockHole hole;
            ReadMinigameFloat(item, "position", hole.position);
            ReadMinigameFloat(item, "size", hole.size);
            hole.barrier = barrier.get();
            barrier->holes.push_back(hole);
        }
        set->barriers.push_back(std::move(barrier));
    }
    m_barrierSets[mode] = std::move(set);
}

// -------------------------------------------------------------------------------------------------
// The lifecycle

void cl_MGLockpick::Start(const Ogre::String& name)
{
    // A start while the lock shows (a restart inside an event) takes the old one away first.
    DestroyPin();
    // Has to come before m_barriers is refilled below, because it finds the barrier patches
    // through that list.
    RemovePatches();
    m_dragging = false;
    m_opened = false;
    m_location->SetInventoryMayOpen(false);
    const int mode = m_location->GetDifficulty();
    // Static so that the reference below can outlive this branch; an unknown difficulty then runs
    // through the same code with no barriers.
    static const st_LockBarrierSet empty;
    const auto found = m_barrierSets.find(mode);
    if (found == m_barrierSets.end())
        LOG_W("The lock pick '%s' has no barriers for the difficulty %i; it shows no lock.", name.c_str(), mode);
    const st_LockBarrierSet& set = found == m_barrierSets.end() ? empty : *found->second;
    m_background = set.background;
    m_lockX = set.x;
    m_lockY = set.y;
    m_lockWidth = set.width;
    m_lockHeight = set.height;
    m_minY = set.minY;
    m_maxY = set.maxY;
    m_maxX = set.maxX;
    m_barriers.clear();
    for (const std::unique_ptr<st_LockBarrier>& barrier : set.barriers)
        m_barriers.push_back(barrier.get());
    // Comes last, since OnSceneReady works from the rectangle and the barrier list filled above.
    cl_SceneMinigame::Start(name);
}

void cl_MGLockpick::Stop()
{
    // Ends a drag still under way. OnMouseReleased then returns early, so the pointer that
    // OnMousePressed hid has to be shown here.
    m_dragging = false;
    m_location->SetInventoryMayOpen(true);
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->ShowPointer();
    DestroyPin();
    // Left on the backdrop, each start in one visit would add another lock.
    RemovePatches();
    cl_SceneMinigame::Stop();
}

void cl_MGLockpick::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The lock pick '%s' in scene '%s' has no %s '%s'; it plays without it.", GetName().c_str(),
          m_location->GetSceneName().c_str(), kind, name.c_str());
}

void cl_MGLockpick::OnSceneReady(const Ogre::String& name)
{
    RemovePatches();
    m_backdrop = m_location->GetBackdrop();
    if (!m_backdrop)
        Lacks("backdrop", "");
    // Null without a backdrop, so the tests of materials below cover a missing backdrop as well.
    Ogre::MaterialManager* materials = m_backdrop ? Ogre::MaterialManager::getSingletonPtr() : nullptr;
    if (materials && !materials->resourceExists(m_background))
        Lacks("lock picture", m_background);
    else if (materials)
        m_lockPatch = m_backdrop->AddPatch(m_background, -1.0f, PATCH_QUEUE, 0, m_lockX, m_lockY, 0.0f, 0.0f,
                                           m_lockWidth, m_lockHeight);
    // Decided once for all barriers, so a missing strip is reported once and not for each of them.
    const bool strips = materials && !m_barriers.empty() && materials->resourceExists(m_barrierTexture);
    if (m_backdrop && !m_barriers.empty() && !strips)
        Lacks("barrier strip", m_barrierTexture);
    for (st_LockBarrier* barrier : m_barriers)
    {
        // Every start shows the lock closed.
        barrier->lift = barrier->pendingLift = barrier->previousLift = 0.0f;
        barrier->latchedHole = nullptr;
        barrier->patch = nullptr;
        // A barrier without a picture still blocks the pin; its state is reset above and
        // MoveBarrierPatch passes over it.
        if (!strips)
            continue;
        // The patch is centred on the barrier's position, and its y is the upper edge: with lock y
        // 100, lock height 200, bottom 0.3 and size 0.5 that is 300 - 160 = 140. The texture index
        // selects a piece of the shared strip: index 2 with an offset of 40 gives 80.
        barrier->patch = m_backdrop->AddPatch(
            m_barrierTexture, -1.0f, PATCH_QUEUE, 1, m_lockX + barrier->position * m_lockWidth - m_barrierWidth / 2,
            m_lockY + m_lockHeight - (barrier->bottom + barrier->size) * m_lockHeight,
            barrier->textureIndex * m_barrierOffset, 0.0f, m_barrierWidth, barrier->size * m_barrierHeight);
    }
    m_pinTip = TIP_START;
    UpdatePin();
}

void cl_MGLockpick::RemovePatches()
{
    // The backdrop may have gone with its scene, or be another one's now: then its patches went with it.
    const bool current = m_backdrop && m_backdrop == m_location->GetBackdrop();
    if (current && m_lockPatch)
        m_backdrop->RemovePatch(m_lockPatch);
    // Cleared whether or not the patch was removed here, so that a repeated call finds nothing
    // left to do.
    m_lockPatch = nullptr;
    for (st_LockBarrier* barrier : m_barriers)
    {
        if (current && barrier->patch)
            m_backdrop->RemovePatch(barrier->patch);
        barrier->patch = nullptr;
    }
    m_backdrop = nullptr;
}

// -------------------------------------------------------------------------------------------------
// The pin

void cl_MGLockpick::UpdatePin()
{
    if (m_pin)
    {
        // Rewrites the existing section. BuildPinQuad supplies the same 4 vertices and 5 indices
        // each time, so the section does not outgrow its buffers.
        m_pin->beginUpdate(0);
        BuildPinQuad();
        m_pin->end();
        return;
    }
    Ogre::SceneManager* ogre = m_location->GetOgreSceneManager();
    Ogre::SceneNode* root = m_location->GetSceneRoot();
    // m_pin stays null, so the next UpdatePin tries to create it again.
    if (!ogre || !root)
        return;
    // Left over from a scene that went without telling us: made again.
    if (ogre->hasManualObject(PIN))
        ogre->destroyManualObject(PIN);
    if (ogre->hasSceneNode(PIN))
        ogre->destroySceneNode(PIN);
    m_pin = ogre->createManualObject(PIN);
    m_pinScene = ogre;
    // The vertices are already in clip space, so the camera's view and projection must not be
    // applied to them.
    m_pin->setUseIdentityProjection(true);
    m_pin->setUseIdentityView(true);
    m_pin->begin(PIN, Ogre::RenderOperation::OT_TRIANGLE_STRIP, Ogre::RGN_DEFAULT);
    BuildPinQuad();
    m_pin->end();
    // A box around clip-space vertices says nothing about a place in the world, and the camera
    // could cull the pin by it; an infinite box is not culled.
    m_pin->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    m_pin->setRenderQueueGroup(PIN_QUEUE);
    root->createChildSceneNode(PIN)->attachObject(m_pin);
}

void cl_MGLockpick::DestroyPin()
{
    Ogre::SceneManager* ogre = m_pinScene;
    // The object is destroyed only if the scene still holds this very one under the name; a
    // namesake made by someone else stays.
    if (ogre && m_pin && ogre->hasManualObject(PIN) && ogre->getManualObject(PIN) == m_pin)
    {
        ogre->destroyManualObject(m_pin);
        if (ogre->hasSceneNode(PIN))
            ogre->destroySceneNode(PIN);
    }
    m_pin = nullptr;
    m_pinScene = nullptr;
}

void cl_MGLockpick::BuildPinQuad()
{
    const float w = LockHeightToClip(m_pinWidth);
    const Ogre::Vector2 pivot = LockToClip(0.0f, 0.5f);
    const Ogre::Vector2 tip = LockToClip(m_pinTip.x, m_pinTip.y);
    const Ogre::Vector2 along = tip - pivot;
    const float length = along.length();
    // Pivot and tip coincide when LockToClip finds no camera or plane and returns zero for both;
    // the fixed direction avoids a division by 0.
    const Ogre::Vector2 d = length > 0.0f ? along / length : Ogre::Vector2::UNIT_X;
    const Ogre::Vector2 n(-d.y, d.x); // d turned by 90 degrees
    // The rod keeps its length and slides: with the tip 0.4 from the pivot, the back end lies 1.3
    // - 0.4 = 0.9 behind the pivot on the same line.
    const Ogre::Vector2 back = pivot - d * (PIN_LENGTH - length);
    const Ogre::Vector2 h = n * w * 0.5f;
    AddPinVertex(back.x - h.x, back.y - h.y, 0.0f, 0.0f);
    AddPinVertex(tip.x - h.x, tip.y - h.y, 1.0f, 0.0f);
    AddPinVertex(tip.x + h.x, tip.y + h.y, 1.0f, 1.0f);
    AddPinVertex(back.x + h.x, back.y + h.y, 0.0f, 1.0f);
    // As a strip, five indices make the triangles 0-1-2, 1-2-3 and 2-3-0. The first and the last
    // fill the quad; the middle one is wound the other way round.
    for (Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
        m_pin->index(index);
}

void cl_MGLockpick::AddPinVertex(float x, float y, float u, float v)
{
    m_pin->position(x, y, 0.0f);
    m_pin->textureCoord(u, v);
}

Ogre::Vector2 cl_MGLockpick::RotateVector(float x, float y, float degrees)
{
    const float a = Ogre::Degree(degrees).valueRadians();
    const float c = std::cos(a);
    const float s = std::sin(a);
    return Ogre::Vector2(c * x - s * y, s * x + c * y);
}

// -------------------------------------------------------------------------------------------------
// Screen, lock and clip space

Ogre::Vector2 cl_MGLockpick::ScreenToLock(float x, float y)
{
    Ogre::Camera* camera = m_location->GetCamera();
    cl_Backdrop* backdrop = m_location->GetBackdrop();
    // Stands for "no such point": (-1, -1) is outside the lock, so IsInsideLock answers false.
    if (!camera || !backdrop || m_lockWidth == 0.0f || m_lockHeight == 0.0f)
        return Ogre::Vector2(-1.0f, -1.0f);
    // The screen point becomes a ray, then a point on the backdrop's plane, then a picture pixel.
    // Pixel 300 in a lock at x 200 with width 400 is lock x 0.25.
    const Ogre::Vector2 pixel = backdrop->WorldToPixel(backdrop->RayToPlane(camera->getCameraToViewportRay(x, y)));
    return Ogre::Vector2((pixel.x - m_lockX) / m_lockWidth, (pixel.y - m_lockY) / m_lockHeight);
}

Ogre::Vector2 cl_MGLockpick::LockToClip(float u, float v)
{
    if (!UpdateClipTransform())
        return Ogre::Vector2::ZERO;
    // The lock point's backdrop pixel, through the plane's world point, the view and the projection.
    const Ogre::Vector3 clip = m_lockToClip * Ogre::Vector3(u, v, 0.0f);
    // Ogre divides by w when it multiplies a Matrix4 by a Vector3, so the perspective is already
    // in these values.
    return Ogre::Vector2(clip.x, clip.y);
}

bool cl_MGLockpick::UpdateClipTransform()
{
    Ogre::Camera* camera = m_location->GetCamera();
    cl_Backdrop* backdrop = m_location->GetBackdrop();
    Ogre::SceneNode* plane = backdrop ? backdrop->GetPlaneNode() : nullptr;
    if (!camera || !plane)
        return false;
    const Ogre::Matrix4& planeTransform = plane->_getFullTransform();
    const Ogre::Matrix4& view = camera->getViewMatrix();
    const Ogre::Matrix4& projection = camera->getProjectionMatrix();
    const float lock[4] = {m_lockX, m_lockY, m_lockWidth, m_lockHeight};
    st_ClipKey& key = m_clipKey;
    // The product is rebuilt when one of the compared inputs differs from the last call. A further
    // input to the product needs a place in this key, or the pin would be drawn with an outdated
    // matrix.
    if (key.backdrop == backdrop && key.view == view && key.plane == planeTransform && key.projection == projection &&
        std::equal(lock, lock + 4, key.lock))
        return true;
    key.backdrop = backdrop;
    key.plane = planeTransform;
    key.view = view;
    key.projection = projection;
    std::copy(lock, lock + 4, key.lock);
    // Scales by the lock's size, then shifts by its corner: u 0.5 in a lock at x 200 with width
    // 400 becomes pixel 400.
    const Ogre::Matrix4 lockToPixel(m_lockWidth, 0.0f, 0.0f, m_lockX, 0.0f, m_lockHeight, 0.0f, m_lockY, 0.0f, 0.0f,
                                    1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    // Read from the right: lock to pixel, pixel to world, world to view, view to clip.
    m_lockToClip = projection * view * backdrop->GetPixelToWorldMatrix() * lockToPixel;
    return true;
}

float cl_MGLockpick::LockWidthToClip(float length)
{
    Ogre::Camera* camera = m_location->GetCamera();
    cl_Backdrop* backdrop = m_location->GetBackdrop();
    const Ogre::Viewport* viewport = camera ? camera->getViewport() : nullptr;
    if (!backdrop || !viewport || viewport->getActualWidth() <= 0)
        return 0.0f;
    return m_lockWidth * length * backdrop->GetZoom() / float(viewport->getActualWidth()) * 0.5f;
}

float cl_MGLockpick::LockHeightToClip(float length)
{
    Ogre::Camera* camera = m_location->GetCamera();
    cl_Backdrop* backdrop = m_location->GetBackdrop();
    const Ogre::Viewport* viewport = camera ? camera->getViewport() : nullptr;
    // Avoids a division by an empty viewport height; the pin then has no width.
    if (!backdrop || !viewport || viewport->getActualHeight() <= 0)
        return 0.0f;
    return m_lockHeight * length * backdrop->GetZoom() / float(viewport->getActualHeight()) * 0.5f;
}

bool cl_MGLockpick::IsInsideLock(float x, float y)
{
    const Ogre::Vector2 lock = ScreenToLock(x, y);
    return lock.x > 0.0f && lock.x < 1.0f && lock.y > 0.0f && lock.y < 1.0f;
}

bool cl_MGLockpick::IsInBorderZone(float x, float y)
{
    // The lowest strip is left out, corners included: (0.02, 0.5) is in the zone, (0.02, 0.97) is
    // not.
    return (x < BORDER || x > 1.0f - BORDER || y < BORDER) && y < 1.0f - BORDER;
}

// -------------------------------------------------------------------------------------------------
// Input

void cl_MGLockpick::OnMousePressed(float x, float y, int button)
{
    // Tested before the lock, so a press in the border loses even where the lock picture reaches
    // into it.
    if (IsInBorderZone(x, y))
    {
        SendEvent("lose");
        return;
    }
    if (!IsInsideLock(x, y))
        return;
    m_dragging = true;
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->HidePointer();
}

void cl_MGLockpick::OnMouseReleased(float x, float y, int button)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_location->ShowPointer();
}

void cl_MGLockpick::OnMouseMoved(float x, float y)
{
    if (m_dragging)
        DragPin(x, y);
    else
        HoverFeedback(x, y);
}

void cl_MGLockpick::HoverFeedback(float x, float y)
{
    // The tests come in the same order as in OnMousePressed, so the pointer announces what a press
    // here would do.
    if (IsInBorderZone(x, y))
    {
        m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, true);
        m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
        return;
    }
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, IsInsideLock(x, y));
}

bool cl_MGLockpick::MayMoveTipTo(float x, float y) const
{
    if (x < LEAST_TIP_X || y < m_minY || y > m_maxY)
        return false;
    // Right of m_maxX the keyhole channel alone is open, so the tip must already be near the
    // middle height to go on.
    if (x > m_maxX && !InChannel(y))
        return false;
    return std::fabs((y - 0.5f) / x) <= STEEPEST_SLOPE;
}

void cl_MGLockpick::DragPin(float x, float y)
{
    float dx = 0.0f;
    float dy = 0.0f;
    // The tip follows the pointer's motion and not its position, so the pin does not jump to the
    // pointer when a drag begins.
    m_location->GetPointerMotion(dx, dy);
    const Ogre::Vector2 tip = m_pinTip + Ogre::Vector2(dx, dy);
    // A refused move is dropped whole; the tip does not slide along the limit.
    if (!MayMoveTipTo(tip.x, tip.y))
        return;
    bool blocked = false;
    // This pass only asks. A barrier is judged where the pin's line crosses it, so a fast move
    // that leaps past one is still held by it.
    for (st_LockBarrier* barrier : m_barriers)
        if (barrier->Blocks(tip.x, tip.y, m_pinWidth))
        {
            blocked = true;
            break;
        }
    if (!blocked)
    {
        // Reached when no barrier objected: the lifts and the tip change together, so after a
        // blocked move the pin and the barriers stay as they were.
        for (st_LockBarrier* barrier : m_barriers)
            if (barrier->lift != barrier->pendingLift)
            {
                barrier->lift = barrier->pendingLift;
                MoveBarrierPatch(*barrier);
            }
        const bool moved = tip != m_pinTip;
        m_pinTip = tip;
        UpdatePin();
        if (moved && !m_opened && tip.x >= OPEN_X && InChannel(tip.y))
        {
            // Once a run: the owner hears "win" as the last step and may stop the lock inside it.
            m_opened = true;
            PlaySound(m_solvedSound);
            SendEvent("win");
            return;
        }
    }
    for (st_LockBarrier* barrier : m_barriers)
    {
        // Compares with the lift after the previous move. A rise from 0 plays the hit sound, and a
        // drop from 0.02 straight to 0 plays the reset sound; a drop by way of 0.01 stays silent,
        // because 0.01 is below RESET_DROP.
        if (barrier->previousLift == 0.0f && barrier->lift > 0.0f)
            PlaySound(m_hitSound);
        else if (barrier->previousLift > RESET_DROP && barrier->lift == 0.0f)
            PlaySound(m_resetSound);
        barrier->previousLift = barrier->lift;
    }
}

void cl_MGLockpick::MoveBarrierPatch(st_LockBarrier& barrier)
{
    if (!barrier.patch)
        return;
    // Computed afresh from the resting place, so rounding errors do not add up: a lift of 0.1 in a
    // lock 200 high puts the patch 20 higher.
    barrier.patch->SetPosition(barrier.patch->GetPosition().x,
                               m_lockY + m_lockHeight - (barrier.bottom + barrier.size + barrier.lift) * m_lockHeight);
}

void cl_MGLockpick::PlaySound(const Ogre::String& sound)
{
    if (!sound.empty())
        m_location->PlaySound(sound, nullptr);
}
