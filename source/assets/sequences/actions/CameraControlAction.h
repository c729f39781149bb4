#pragma once
/**
 * "CameraControlAction": blends the location camera from one named shot to
 * another over "duration" seconds, easing the focus position, the zoom and
 * the roll each along its own curve, and ends on the second shot; without a
 * duration it cuts there at once. With "skip" a skip jumps to the end.
 */
#include "assets/sequences/SeqAction.h"
#include "common/CameraShot.h"
#include "common/EasingFunctions.h"

class IStageCamera;

class cl_CameraControlAction : public cl_SeqAction
{
public:
    explicit cl_CameraControlAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "CameraControlAction"; }
    void Start() override;
    void Update(float dt) override;
    void Skip() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    IStageCamera* Camera() const;

    float m_duration = 0.0f;
    float m_elapsed = 0.0f;
    Ogre::String m_focusTween;
    EasingFunction m_focusEasing = nullptr;
    Ogre::String m_zoomTween;
    EasingFunction m_zoomEasing = nullptr;
    Ogre::String m_rotationTween;
    EasingFunction m_rotationEasing = nullptr;
    Ogre::String m_firstShotName;
    st_Shot m_firstShot;
    Ogre::String m_secondShotName;
    bool m_skippable = false;
    bool m_blending = false;
};
