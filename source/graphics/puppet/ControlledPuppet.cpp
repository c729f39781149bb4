#include "graphics/puppet/ControlledPuppet.h"

#include "common/Logger.h"
#include "graphics/puppet/PuppetControl.h"

#include <algorithm>

namespace
{
/** Room for the controls a puppet carries, so the lists never grow in a frame. */
const size_t kListRoom = 16;
} // namespace

cl_ControlledPuppet::cl_ControlledPuppet(Ogre::SceneManager* sceneManager)
    : cl_Puppet(sceneManager)
{
    m_queue.reserve(kListRoom);
    m_activeList.reserve(kListRoom);
}

cl_ControlledPuppet::~cl_ControlledPuppet()
{
    DeleteControls();
}

void cl_ControlledPuppet::Update(float dt)
{
    // The zero-time passes let the protocol settle within the frame: a higher
    // request marks the holders in the first processing, they leave in the
    // next pass, and the second processing grants it before the real step.
    UpdateControls(0.0f);
    UpdateControls(0.0f);
    if (!IsActive())
        return;
    ProcessRequests();
    UpdateControls(0.0f);
    if (!IsActive())
        return;
    ProcessRequests();
    UpdateControls(dt);
    if (!IsActive())
        return;
    cl_Puppet::Update(dt);
}

void cl_ControlledPuppet::SetActive(bool active)
{
    const bool was = IsActive();
    cl_Puppet::SetActive(active);
    if (was != IsActive())
        ResetControls();
}

bool cl_ControlledPuppet::Unload()
{
    DeleteControls();
    return cl_Puppet::Unload();
}

bool cl_ControlledPuppet::AddControl(const Ogre::String& name, cl_PuppetControl* control)
{
    if (!control)
        return false;
    if (m_controls.count(name))
    {
        LOG_W("A PuppetControl with this name is allready registered!");
        return false;
    }
    m_controls[name] = control;
    control->SetPuppet(this);
    control->OnAttach(this);
    return true;
}

cl_PuppetControl* cl_ControlledPuppet::GetControl(const Ogre::String& name) const
{
    const auto found = m_controls.find(name);
    return found != m_controls.end() ? found->second : nullptr;
}

void cl_ControlledPuppet::GetControlNames(std::list<Ogre::String>& names) const
{
    for (const auto& entry : m_controls)
        names.push_back(entry.first);
}

Ogre::String cl_ControlledPuppet::GetControlName(const cl_PuppetControl* control) const
{
    for (const auto& entry : m_controls)
    {
        if (entry.second == control)
            return entry.first;
    }
    return "unknown";
}

void cl_ControlledPuppet::RequestActivation(const st_ActivationRequest& request)
{
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&](const st_ActivationRequest& queued) { return queued.control == request.control; }),
                  m_queue.end());
    m_queue.push_back(request);
}

void cl_ControlledPuppet::ProcessRequests()
{
    // A stable insertion sort, highest priority first: the queue is short and
    // std::stable_sort may take a buffer from the heap.
    for (size_t i = 1; i < m_queue.size(); ++i)
    {
        const st_ActivationRequest moving = m_queue[i];
        size_t j = i;
        for (; j > 0 && m_queue[j - 1].priority < moving.priority; --j)
            m_queue[j] = m_queue[j - 1];
        m_queue[j] = moving;
    }
    // Callbacks may queue, drop (a reset) or replace requests while we go:
    // take each from the front, and only as many as were there.
    const size_t count = m_queue.size();
    for (size_t taken = 0; taken < count && !m_queue.empty(); ++taken)
    {
        const st_ActivationRequest request = m_queue.front();
        m_queue.erase(m_queue.begin());
        ProcessRequest(request);
    }
}

void cl_ControlledPuppet::ProcessRequest(const st_ActivationRequest& request)
{
    cl_PuppetControl* control = request.control;
    if (!control)
        return;
    bool conflict = false;
    for (const st_ActivationRequest& holder : m_activeList)
    {
        if (!holder.ConflictsWith(request))
            continue;
        conflict = true;
        if (request.priority > holder.priority && holder.control)
            holder.control->SetDeactivationRequested(true);
    }
    if (!conflict && !control->IsActive())
    {
        m_activeList.push_back(request);
        control->GrantActivation(request);
        return;
    }
    // An active requester already holds its channels: its flags stay as they are,
    // so a control is in the active list exactly while it is active.
    if (!control->IsActive())
        control->SetDeactivationRequested(false);
    control->OnActivationRefused(request);
}

void cl_ControlledPuppet::UpdateControls(float dt)
{
    if (IsActive())
    {
        for (auto& entry : m_controls)
        {
            if (!IsActive())
                break;
            cl_PuppetControl* control = entry.second;
            const bool ok = control->OnUpdate(dt);
            if (IsActive() && !ok && control->IsActive())
            {
                control->ConfirmDeactivaton();
                RemoveActive(control);
            }
        }
    }
    for (auto& entry : m_controls)
        entry.second->UpdateSyncReady();
}

void cl_ControlledPuppet::ResetControls()
{
    for (auto& entry : m_controls)
        entry.second->Reset();
    m_activeList.clear();
    m_queue.clear();
}

void cl_ControlledPuppet::DeleteControls()
{
    // A control's destructor may reach back into the puppet: take the map first.
    std::map<Ogre::String, cl_PuppetControl*> controls;
    controls.swap(m_controls);
    m_activeList.clear();
    m_queue.clear();
    for (auto& entry : controls)
        delete entry.second;
}

void cl_ControlledPuppet::RemoveActive(const cl_PuppetControl* control)
{
    m_activeList.erase(std::remove_if(m_activeList.begin(), m_activeList.end(),
                                      [&](const st_ActivationRequest& entry) { return entry.control == control; }),
                       m_activeList.end());
}
