/*
 * Runs one action at a time for a scene item and reports its course to the initiator.
 * PerformAnimation and PlayAnimation both lead to StartAction, which ends the pending action,
 * stores the new one and starts the special control. The control answers through OnControlEvent:
 * its start event moves the item to the action's place, and its end event moves it back, restores
 * the puppet's activity and calls EndAction. The pending initiator, the start-notice flag and the
 * moved flag carry the state between these calls, so they must be changed together.
 */
#include "graphics/items/SceneItem.h"

#include "assets/ISyncedActionInitiator.h"
#include "common/Logger.h"
#include "common/SyncManager.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"

cl_SceneItem::cl_SceneItem(const Ogre::String& assetRef, Ogre::SceneManager* sceneManager)
    : cl_SceneObject(sceneManager, assetRef)
{
}

cl_SceneItem::~cl_SceneItem()
{
    IActionInitiator::LetGo(m_pendingInitiator);
    // The controls go with the puppet; none may call back into a half-destroyed item.
    if (cl_ControlledPuppet* puppet = GetControlledPuppet())
        puppet->DeleteControls();
}

void cl_SceneItem::SaveVisualStates(pugi::xml_node element)
{
    cl_VisualStateHolder::SaveVisualStates(element);
    // The set drops names that several controls share and keeps the rest sorted. Names already
    // written as "vs" are then removed: if the controls know "closed" and "open" and the element
    // already holds "open", only an empty "closed" entry is added.
    std::set<Ogre::String> names;
    if (m_idleControl)
        m_idleControl->GetSupportedVisualStates(names);
    if (m_autoActionControl)
        m_autoActionControl->GetSupportedVisualStates(names);
    if (m_autoAnimationControl)
        m_autoAnimationControl->GetSupportedVisualStates(names);
    for (pugi::xml_node vs = XmlFirstElement(element, "vs"); vs; vs = XmlNextElement(vs, "vs"))
        names.erase(XmlAttribute(vs, "name"));
    for (const Ogre::String& name : names)
        XmlAppendElement(element, "vs").append_attribute("name").set_value(name.c_str());
}

void cl_SceneItem::EndAction(int doneCode)
{
    // The flag is copied and cleared before the initiator is called. If that call starts a new
    // action, the flag set by the new action is not wiped afterwards.
    const bool startPending = m_startNoticePending;
    m_startNoticePending = false;
    IActionInitiator::HandBack(m_pendingInitiator, doneCode, startPending);
}

void cl_SceneItem::StartAction(const Ogre::String& path, IActionInitiator* initiator, const st_NodePlacement& placement)
{
    // The old initiator must hear of its end before the fields below are overwritten with the new
    // action's data.
    EndAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    // Without a special control nothing can play, so the new initiator gets its start and its
    // failure at once and is not stored as pending.
    if (!m_specialControl)
    {
        IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FAILED);
        return;
    }
    // These fields are set before PlayAnimation, so an event raised during that call already finds
    // the new action in place.
    m_pendingInitiator = initiator;
    m_startNoticePending = true;
    m_actionPlacement = placement;
    // Read before the item is switched on below, because OnControlEvent gives the puppet this
    // value back when the action ends.
    m_activeBeforeAction = GetPuppet() && GetPuppet()->IsActive();
    cl_SceneObject::SetActive(true);
    if (cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr())
    {
        // The token the control still holds from earlier is released before a synchronised
        // initiator's token takes its place. GetSyncToken is assigned to, so it gives access to
        // the control's own token.
        sync->ReleaseToken(m_specialControl->GetSyncToken());
        ISyncedActionInitiator* synced = dynamic_cast<ISyncedActionInitiator*>(initiator);
        if (synced && synced->IsSynchronised())
            m_specialControl->GetSyncToken() = synced->GetSyncToken();
    }
    m_specialControl->RequestReport();
    m_specialControl->PlayAnimation(path);
}

void cl_SceneItem::PerformAnimation(const Ogre::String& path, IActionInitiator* initiator)
{
    // Passing the item's own placement makes the parents equal in OnControlEvent, so the item is
    // not moved.
    StartAction(path, initiator, GetPlacement());
}

void cl_SceneItem::PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                                 const Ogre::Quaternion& orientation, IActionInitiator* initiator)
{
    Ogre::SceneNode* node = nullptr;
    // "avatar" is a reserved position, resolved through the current character; any other text is
    // looked up as a node name in the current scene. Having no character, scene or such node leads
    // to the failure path below.
    if (position == "avatar")
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
        node = character ? character->GetSceneNode() : nullptr;
    }
    else if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
    {
        if (cl_Scene* scene = scenes->GetCurrentScene())
            node = scene->GetSceneNode(position);
    }
    if (!node)
    {
        LOG_W("PlayAnimation couldn't find the position '%s' to play animation '%s' at!", position.c_str(),
              path.c_str());
        // A new request still ends the one pending, as any other start does.
        EndAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FAILED);
        return;
    }
    st_NodePlacement placement;
    placement.parent = node;
    placement.position = offset;
    placement.orientation = orientation;
    StartAction(path, initiator, placement);
}

void cl_SceneItem::AbortAnimation()
{
    // Only the control is stopped here. The pending action stays until the control's end event
    // reaches OnControlEvent, or until another call ends it.
    if (m_specialControl)
        m_specialControl->StopAnimation();
}

void cl_SceneItem::Reset()
{
    AbortAnimation();
    if (cl_ControlledPuppet* puppet = GetControlledPuppet())
        puppet->ResetControls();
}

void cl_SceneItem::SetActive(bool active)
{
    cl_Puppet* puppet = GetPuppet();
    // Asking for the state the puppet already has does nothing, so it does not end a pending
    // action either.
    if (!puppet || puppet->IsActive() == active)
        return;
    if (!active)
    {
        // Deactivating ends the action: the item goes back to its own place, as at any other end.
        // The control reports nothing more, so nothing else would take it back.
        ReturnFromActionPlace();
        EndAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        if (m_specialControl)
            m_specialControl->WithdrawReport();
    }
    puppet->SetActive(active);
}

void cl_SceneItem::ReturnFromActionPlace()
{
    // The flag makes this harmless to call at every start and end: without an earlier move for an
    // action, or after the item has already been put back, nothing happens.
    if (m_movedForAction)
    {
        ApplyStoredPlacement();
        m_movedForAction = false;
    }
}

void cl_SceneItem::WarnIfPerforming()
{
    // Clearing the flag makes the outside move final, since ReturnFromActionPlace then finds
    // nothing to undo. This happens on each outside move, while the warning needs a pending
    // action.
    m_movedForAction = false;
    if (m_pendingInitiator)
        VREL_LOG_AT(LOG_WARNING, "cl_SceneItem::SetLocation", "External call to SetLocation while processing an action!");
}

bool cl_SceneItem::SetLocation(Ogre::SceneNode* node)
{
    WarnIfPerforming();
    return cl_SceneObject::SetLocation(node);
}

bool cl_SceneItem::SetLocation(const Ogre::String& location)
{
    WarnIfPerforming();
    return cl_SceneObject::SetLocation(location);
}

bool cl_SceneItem::SetLocation(const st_NodePlacement& placement)
{
    WarnIfPerforming();
    return cl_SceneObject::SetLocation(placement);
}

void cl_SceneItem::OnControlEvent(cl_PuppetControl* control, int code)
{
    const bool special = control && control == m_specialControl;
    switch (code)
    {
    case CODE_STARTED:
        if (special)
        {
            // An earlier move is undone first, so the comparison below starts from the item's own
            // place.
            ReturnFromActionPlace();
            if (GetPlacement().parent != m_actionPlacement.parent)
            {
                // The base class is called directly, because the item's own SetLocation counts as
                // an outside move: it would log a warning and clear the moved flag.
                cl_SceneObject::SetLocation(m_actionPlacement);
                m_movedForAction = true;
            }
        }
        if (m_startNoticePending)
        {
            // Cleared before the call, so a repeated start event does not notify the initiator
            // twice.
            m_startNoticePending = false;
            if (m_pendingInitiator)
                m_pendingInitiator->OnActionStarted();
        }
        break;
    case CODE_FINISHED:
    case CODE_FAILED:
    case CODE_INTERRUPTED:
        if (special)
            ReturnFromActionPlace();
        // This goes to the puppet directly. The item's SetActive(false) would end the action as
        // aborted before the real result is reported below.
        if (GetPuppet())
            GetPuppet()->SetActive(m_activeBeforeAction);
        // Comes last, so the initiator finds the item back in place. If it starts another action
        // from this call, no later step here can undo that start. Of the three codes,
        // CODE_INTERRUPTED is the one reported as aborted.
        EndAction(code == CODE_FINISHED ? IActionInitiator::DONE_FINISHED
                  : code == CODE_FAILED ? IActionInitiator::DONE_FAILED
                                        : IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        break;
    default:
        break;
    }
}
