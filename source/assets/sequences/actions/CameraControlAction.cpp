/*
 * Blends the camera between two named shots. Start settles the cases without a blend at once;
 * otherwise it prepares the curves and the first shot and sets m_blending, which lets Update work.
 * The blend ends in Update when the time is up or the camera is gone, or in Skip.
 */
#include "assets/sequences/actions/CameraControlAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCamera.h"
#include "assets/sequences/SeqXml.h"

cl_CameraControlAction::cl_CameraControlAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadFloat(element, "duration", m_duration);
    seqxml::ReadString(element, "focustween", m_focusTween);
    seqxml::ReadString(element, "zoomtween", m_zoomTween);
    seqxml::ReadString(element, "rotationtween", m_rotationTween);
    seqxml::ReadString(element, "shot1", m_firstShotName);
    seqxml::ReadString(element, "shot2", m_secondShotName);
    m_skippable = seqxml::IsTrue(element, "skip");
}

IStageCamera* cl_CameraControlAction::Camera() const
{
    ISequenceStage* stage = GetStage();
    return stage ? stage->GetCamera() : nullptr;
}

void cl_CameraControlAction::Start()
{
    NotifyStarted();
    m_elapsed = 0.0f;
    m_blending = false;
    IStageCamera* camera = Camera();
    // With a name or the camera missing, the action completes without touching the camera.
    if (m_firstShotName.empty() || m_secondShotName.empty() || !camera)
    {
        Done(true);
        return;
    }
    // This branch also keeps a duration of zero or less away from the easing functions.
    if (m_duration <= 0.0f)
    {
        camera->ActivateShot(m_secondShotName);
        Done(true);
        return;
    }
    // Each curve runs from 0 to 1 over the duration: f(t, 0, 1, duration).
    GetEasingFunction(m_focusTween, m_focusEasing);
    GetEasingFunction(m_zoomTween, m_zoomEasing);
    GetEasingFunction(m_rotationTween, m_rotationEasing);
    camera->SetDynamic(false);
    // The first shot is fetched once and kept for the whole blend, unlike the second, which Update
    // fetches in each step.
    m_firstShot = camera->GetShot(m_firstShotName);
    camera->ApplyShot(m_firstShot);
    m_blending = true;
}

void cl_CameraControlAction::Update(float dt)
{
    if (!m_blending || m_done)
        return;
    IStageCamera* camera = Camera();
    // The camera is looked up again in each step; when it is gone the action completes, as no
    // later update could finish the blend.
    if (!camera)
    {
        m_blending = false;
        Done(true);
        return;
    }
    m_elapsed += dt;
    // The end activates the named shot instead of applying a last blend, as the cut in Start does.
    // With a duration of 2 and steps of 0.75, the blends are at 0.75 and 1.5, and the third step
    // ends it.
    if (m_elapsed >= m_duration)
    {
        m_blending = false;
        camera->ActivateShot(m_secondShotName);
        Done(true);
        return;
    }
    // Fetched again each step: the camera may pick the wide-screen variant.
    const st_Shot secondShot = camera->GetShot(m_secondShotName);
    // Each curve yields its own weight, so the roll can be further along than the zoom. A linear
    // curve gives 0.25 at 0.5 of 2 seconds.
    const float rotation = m_rotationEasing(m_elapsed, 0.0f, 1.0f, m_duration);
    const float zoom = m_zoomEasing(m_elapsed, 0.0f, 1.0f, m_duration);
    const float focus = m_focusEasing(m_elapsed, 0.0f, 1.0f, m_duration);
    camera->ApplyShot(BlendShots(m_firstShot, secondShot, focus, zoom, rotation));
}

void cl_CameraControlAction::Skip()
{
    if (!m_skippable || m_done)
        return;
    m_blending = false;
    if (IStageCamera* camera = Camera())
        camera->ActivateShot(m_secondShotName);
    // A skip is reported as an abort, while a blend that runs out reports done.
    NotifyAborted();
}

void cl_CameraControlAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetFloat(element, "duration", m_duration);
    if (!m_firstShotName.empty())
        seqxml::SetString(element, "shot1", m_firstShotName);
    if (!m_secondShotName.empty())
        seqxml::SetString(element, "shot2", m_secondShotName);
    if (!m_zoomTween.empty())
        seqxml::SetString(element, "zoomtween", m_zoomTween);
    if (!m_focusTween.empty())
        seqxml::SetString(element, "focustween", m_focusTween);
    if (!m_rotationTween.empty())
        seqxml::SetString(element, "rotationtween", m_rotationTween);
    seqxml::SetBool(element, "skip", m_skippable);
}
