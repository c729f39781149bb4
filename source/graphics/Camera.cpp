/*
 * Holds a scene's static shots and shot generators by id and frames the active backdrop with one
 * of them. ActivateShot records which kind is current, and ApplyShot writes the shot to the
 * backdrop. SetupForScene joins the game clock, whose Update calls then recompute the current
 * generator's shot while the dynamic flag is on. Shots and generators must be added before
 * SetupForScene, since it picks the first shot from them. Reset empties both maps and leaves the
 * clock again. Script commands arrive through ExecuteCmd and can switch shots, pause the
 * recomputing or hang the camera on another node.
 */
#include "graphics/Camera.h"

#include <algorithm>

#include "common/ArgList.h"
#include "common/Command.h"
#include "common/CommandArguments.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/ScriptSystem.h"
#include "graphics/Backdrop.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <OgreCamera.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace
{
const char* const RECEIVER_NAME = "camera";
const char* const TIME_CHANNEL = "default";
constexpr int UPDATE_ORDER = 2;
// Wider than 4:3 counts as a wide screen; its shots carry the suffix "_w".
constexpr float WIDESCREEN_ASPECT = 1.3333334f;
const char* const WIDE_SUFFIX = "_w";
// The zoom a backdrop starts a scene with, before its start shot sets its own.
constexpr float SCENE_START_ZOOM = 0.82f;
} // namespace

// ExecuteCmd walks this table, so a new command needs only a row and a handler. The number is the
// exact argument count, with -1 switching the check off.
const cl_Camera::st_CommandEntry cl_Camera::ms_commands[] = {
    {"Suspend", &cl_Camera::CmdSuspend, -1},
    {"Resume", &cl_Camera::CmdResume, -1},
    {"ActivateShot", &cl_Camera::CmdActivateShot, 1},
    {"AttachTo", &cl_Camera::CmdAttachTo, 1},
};

cl_Camera::cl_Camera()
{
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
}

cl_Camera::~cl_Camera()
{
    // The script system may already be gone at shutdown, hence the null test.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    // Also takes this object off the game clock, which would otherwise keep a pointer to a
    // destroyed listener.
    Reset();
}

// -------------------------------------------------------------------------------------------------
// Shots and generators

void cl_Camera::AddShot(const Ogre::String& id, const Ogre::Vector3& target, float zoom, float rotation,
                        const Ogre::String& backdrop)
{
    st_Shot& shot = m_shots[id];
    shot.target = target;
    shot.zoom = zoom;
    shot.rotation = rotation;
    shot.backdrop = backdrop;
}

void cl_Camera::AddShotGenerator(const Ogre::String& id, std::unique_ptr<cl_ShotGenerator> generator)
{
    // A new id gives an empty slot, so a filled one means the id was taken. The assignment below
    // destroys the old generator, and pointers obtained from GetShotGenerator go stale with it.
    std::unique_ptr<cl_ShotGenerator>& slot = m_generators[id];
    if (slot)
        LOG_E("A Shot Generator with the id '%s' already is registered.", id.c_str());
    slot = std::move(generator);
}

bool cl_Camera::HasShotGenerator(const Ogre::String& id) const
{
    return GetShotGenerator(id) != nullptr;
}

cl_ShotGenerator* cl_Camera::GetShotGenerator(const Ogre::String& id) const
{
    if (m_widescreen)
    {
        // On a wide screen "intro" is looked up as "intro_w" first; a missing or null entry falls
        // back to plain "intro".
        const auto wide = m_generators.find(id + WIDE_SUFFIX);
        if (wide != m_generators.end() && wide->second)
            return wide->second.get();
    }
    const auto found = m_generators.find(id);
    return found != m_generators.end() ? found->second.get() : nullptr;
}

bool cl_Camera::HasShot(const Ogre::String& id) const
{
    // True for a generator as well as a static shot, with the wide variants counted only on a wide
    // screen.
    return HasShotGenerator(id) || (m_widescreen && m_shots.count(id + WIDE_SUFFIX)) || m_shots.count(id);
}

st_Shot cl_Camera::GetShot(const Ogre::String& id) const
{
    // Static shots are tried before generators here, the wide one first. ActivateShot asks for a
    // generator first, so an id used for both kinds becomes dynamic there.
    if (m_widescreen)
    {
        const auto wide = m_shots.find(id + WIDE_SUFFIX);
        if (wide != m_shots.end())
            return wide->second;
    }
    const auto found = m_shots.find(id);
    if (found != m_shots.end())
        return found->second;
    if (cl_ShotGenerator* generator = GetShotGenerator(id))
    {
        // A generator whose shot names itself, directly or through others, would recurse.
        if (std::find(m_computing.begin(), m_computing.end(), generator) != m_computing.end())
        {
            LOG_W("Shot generator '%s' asks for its own shot; the current shot is used.", id.c_str());
            return m_currentShot;
        }
        m_computing.push_back(generator);
        const st_Shot shot = generator->ComputeShot();
        m_computing.pop_back();
        return shot;
    }
    // "current" gets here as long as nothing is stored under that name, and asking for it is
    // normal, so it is not logged.
    if (id != "current")
        LOG_W("Shot '%s' not found.", id.c_str());
    return m_currentShot;
}

void cl_Camera::ActivateShot(const Ogre::String& id)
{
    // Sets one of the two ids and clears the other. An unknown id takes the static branch, which
    // also stops the recomputing.
    if (HasShotGenerator(id))
    {
        m_dynamic = true;
        m_currentGeneratorId = id;
        m_currentShotId.clear();
    }
    else
    {
        m_currentGeneratorId.clear();
        m_dynamic = false;
        m_currentShotId = id;
    }
    // Without this test an unknown id would make GetShot return the current shot and frame it
    // again.
    if (HasShot(id))
        ApplyShot(GetShot(id));
}

void cl_Camera::SelectStartShot(const Ogre::String& backdrop)
{
    // For a backdrop "street" the ids tried are "avatar_street" and "default_street"; for
    // "default" they are plain "avatar" and "default".
    const Ogre::String suffix = backdrop == "default" ? "" : "_" + backdrop;
    for (const char* start : {"avatar", "default"})
    {
        if (HasShot(start + suffix))
        {
            ActivateShot(start + suffix);
            return;
        }
    }
    for (const auto& entry : m_shots)
    {
        // Only framings made for the present screen shape qualify: ids ending in "_w" on a wide
        // screen, the others on 4:3. The match is case-sensitive. If nothing fits, the ids and the
        // framing stay as they were.
        const bool wide = Ogre::StringUtil::endsWith(entry.first, WIDE_SUFFIX, false);
        if (entry.second.backdrop == backdrop && wide == m_widescreen)
        {
            // The loop ends here: activating may switch backdrops and so run this again.
            const Ogre::String id = entry.first;
            ActivateShot(id);
            return;
        }
    }
}

// -------------------------------------------------------------------------------------------------
// Framing

cl_Backdrop* cl_Camera::ActiveBackdrop()
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    return scene ? scene->GetBackdrop() : nullptr;
}

void cl_Camera::ApplyShot(const st_Shot& shot)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    // Nothing is stored in this case, so the current shot remains the last one that met a
    // backdrop.
    if (!scene || !scene->GetBackdrop())
        return;
    // A copy: a start shot applied inside the backdrop switch below overwrites the current shot.
    const st_Shot applied = shot;
    m_currentShot = applied;
    scene->ActivateBackdrop(applied.backdrop);
    // Asked for again because the switch may have changed which backdrop is active, or left none.
    cl_Backdrop* backdrop = scene->GetBackdrop();
    if (!backdrop)
        return;
    // Stored a second time to put back what a start shot may have overwritten during the switch.
    m_currentShot = applied;
    backdrop->SetZoom(applied.zoom);
    // The rotation goes in before the last camera update so that this shot shows it at once.
    backdrop->SetRotation(applied.rotation * Ogre::Math::PI / 180.0f);
    backdrop->SetTarget(applied.target);
    // Runs after zoom, rotation and target are all set, so the camera moves once with the complete
    // shot.
    backdrop->UpdateCamera();
}

st_Shot cl_Camera::InterpolateShot(const st_Shot& from, const st_Shot& to, float position, float zoom,
                                   float rotation)
{
    // Position, zoom and rotation each have a factor of their own, so a move can ease them at
    // different rates.
    return BlendShots(from, to, position, zoom, rotation);
}

st_Shot cl_Camera::InterpolateShot(const st_Shot& from, const st_Shot& to, float factor)
{
    return InterpolateShot(from, to, factor, factor, factor);
}

Ogre::Vector3 cl_Camera::ProjectToBackdropPlane(const Ogre::Vector3& point) const
{
    // Without a backdrop there is no plane to meet, and the point comes back unchanged.
    const cl_Backdrop* backdrop = ActiveBackdrop();
    if (!backdrop)
        return point;
    const Ogre::Vector3 origin = backdrop->GetCameraPosition();
    return backdrop->RayToPlane(Ogre::Ray(origin, point - origin));
}

float cl_Camera::AngleFromBackdropCamera(const Ogre::Vector3& a, const Ogre::Vector3& b) const
{
    const cl_Backdrop* backdrop = ActiveBackdrop();
    // Without a backdrop the angle is measured from the world origin: (1, 0, 0) and (0, 0, 1) are
    // then about 1.571 apart.
    const Ogre::Vector3 eye = backdrop ? backdrop->GetCameraPosition() : Ogre::Vector3::ZERO;
    return (a - eye).angleBetween(b - eye).valueRadians();
}

// -------------------------------------------------------------------------------------------------
// Scene life

void cl_Camera::SetupForScene(Ogre::Camera* camera)
{
    m_camera = camera;
    // Every scene set-up decides anew: a change back to a 4:3 mode drops the "_w" framings.
    m_widescreen = camera && camera->getAspectRatio() > WIDESCREEN_ASPECT;
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, TIME_CHANNEL, UPDATE_ORDER);
    // Without a backdrop the ids are still chosen (a save keeps them); nothing is framed.
    cl_Backdrop* backdrop = ActiveBackdrop();
    if (backdrop)
        backdrop->SetZoom(SCENE_START_ZOOM);
    // A pending shot takes the place of the start shot. It is copied and cleared before
    // activation, so it serves one set-up only.
    if (!m_pendingShotId.empty())
    {
        const Ogre::String pending = m_pendingShotId;
        m_pendingShotId.clear();
        ActivateShot(pending);
    }
    else
        SelectStartShot(backdrop ? backdrop->GetName() : Ogre::String("default"));
    // Switched on even after a static shot, for which ActivateShot turned it off. Update still
    // does nothing unless the generator id leads to a generator.
    m_dynamic = true;
}

void cl_Camera::Reset()
{
    m_currentShotId.clear();
    m_dynamic = false;
    m_shots.clear();
    // Destroys the generators, so pointers from GetShotGenerator must not be kept across an
    // unload.
    m_generators.clear();
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

void cl_Camera::Update(float dt)
{
    if (!m_dynamic)
        return;
    // Looked up by id on each call instead of through a kept pointer, so a replaced or removed
    // generator cannot leave a stale one behind.
    if (cl_ShotGenerator* generator = GetShotGenerator(m_currentGeneratorId))
        ApplyShot(generator->ComputeShot());
}

// -------------------------------------------------------------------------------------------------
// Commands

bool cl_Camera::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_CommandEntry& entry : ms_commands)
    {
        if (name != entry.name)
            continue;
        const int count = command.GetArguments().GetCount();
        // A wrong count is logged and the handler is not run, yet the result is still true: the
        // name was recognised. "ActivateShot" with two arguments therefore changes nothing. False
        // means only that the name is not in the table.
        if (entry.arguments >= 0 && count != entry.arguments)
            LOG_W("Command '%s' needs exactly %i arguments but got %i.", entry.name, entry.arguments, count);
        else
            (this->*entry.handler)(command);
        return true;
    }
    return false;
}

void cl_Camera::CmdSuspend(cl_Command&)
{
    // The generator id is kept, so the view holds its last framing and Resume continues with the
    // same generator.
    m_dynamic = false;
}

void cl_Camera::CmdResume(cl_Command&)
{
    m_dynamic = true;
}

void cl_Camera::CmdActivateShot(cl_Command& command)
{
    Ogre::String id;
    // When the argument cannot be read, the current shot stays.
    if (commandargs::String(command, 0, id, "cl_Camera::ExecuteCmd"))
        ActivateShot(id);
}

void cl_Camera::CmdAttachTo(cl_Command& command)
{
    if (!m_camera)
        return;
    Ogre::String name;
    if (!commandargs::String(command, 0, name, "cl_Camera::ExecuteCmd"))
        return;
    Ogre::SceneManager* sceneManager = m_camera->getSceneManager();
    // An empty name means going back home rather than to a node.
    if (name.empty())
    {
        if (Ogre::SceneNode* parent = m_camera->getParentSceneNode())
            parent->detachObject(m_camera);
        if (m_homeNode)
            m_homeNode->attachObject(m_camera);
        // Forgotten once used, so that the next attachment records its own starting node.
        m_homeNode = nullptr;
        m_dynamic = true;
        // Puts the camera back into the backdrop's framing at once, without waiting for the next
        // shot.
        if (cl_Backdrop* backdrop = ActiveBackdrop())
            backdrop->UpdateCamera();
        return;
    }
    Ogre::SceneNode* node = FindSceneNode(sceneManager, name);
    // Checked before anything is changed, so an unknown name leaves the camera where it hangs and
    // the dynamic flag as it was.
    if (!node)
    {
        LOG_W("The camera cannot be attached to '%s': there is no scene node of that name.", name.c_str());
        return;
    }
    // Stops Update from framing the backdrop with a generator's shot while the camera hangs on
    // another node.
    m_dynamic = false;
    Ogre::SceneNode* parent = m_camera->getParentSceneNode();
    // Recorded only on the first attachment: after going to node A and then to B, the empty name
    // leads back to the original node, not to A.
    if (!m_homeNode)
        m_homeNode = parent;
    // An Ogre object can hang on only one node at a time, so it must leave the old one before it
    // is attached below.
    if (parent)
        parent->detachObject(m_camera);
    node->attachObject(m_camera);
}
