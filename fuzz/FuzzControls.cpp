// The "controls" target: one input as a scene item's description with its
// puppet and its controls (idle, special, auto-action, auto-animation; the
// demo's meshes and skeletons can be named), loaded by the scene-item loader
// on a headless Ogre and run for frames through visual states, a special
// animation with a queued follow-up, a stop, a triggered action and resets.
// The head and face controls a character would have ("focusctrl",
// "facectrl" among the controls) join the puppet and are aimed, made to
// speak and to show emotions, saved and loaded.
#include "FuzzTargets.h"

#include "FuzzOgre.h"
#include "FuzzSupport.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"

#include <OgreSceneManager.h>

#include <memory>

namespace
{
void RunFrames(cl_ControlledPuppet* puppet, int count)
{
    for (int frame = 0; frame < count; ++frame)
        puppet->Update(0.3f);
}

/** The head and face controls of the description, added as a character's loader adds them. */
void AddHeadAndFace(cl_ControlledPuppet* puppet, pugi::xml_node controls)
{
    for (pugi::xml_node element = XmlFirstElement(controls); element; element = XmlNextElement(element))
    {
        const Ogre::String kind = element.name();
        cl_PuppetControl* control = kind == "focusctrl" ? static_cast<cl_PuppetControl*>(new cl_FocusTargetControl())
                                    : kind == "facectrl" ? new cl_FaceControl()
                                                         : nullptr;
        if (!control)
            continue;
        if (!puppet->AddControl(XmlAttribute(element, "name"), control))
        {
            delete control;
            continue;
        }
        control->FromXml(element);
    }
}

/** The calls a character makes on its head and face controls. */
void ExerciseHeadAndFace(cl_ControlledPuppet* puppet)
{
    std::list<Ogre::String> names;
    puppet->GetControlNames(names);
    for (const Ogre::String& name : names)
    {
        cl_PuppetControl* control = puppet->GetControl(name);
        if (auto* focus = dynamic_cast<cl_FocusTargetControl*>(control))
        {
            focus->SetTarget(Ogre::Vector3(120.0f, 160.0f, 300.0f));
            focus->SetSecondJitterAmplitude(3.0f);
            RunFrames(puppet, 3);
            focus->SetTarget(Ogre::Vector3(-900.0f, 150.0f, -20.0f));
            RunFrames(puppet, 2);
            focus->ReleaseTarget();
            RunFrames(puppet, 4);
        }
        else if (auto* face = dynamic_cast<cl_FaceControl*>(control))
        {
            face->SetSpeaking(true);
            face->SetLipSyncLevel(0.7f);
            for (const auto& emotion : face->GetEmotions())
                face->ActivateEmotionTemporary(emotion.first, 0.5f, 1.0f, 0.2f, 0.2f);
            RunFrames(puppet, 3);
            if (!face->GetEmotions().empty())
                face->ActivateEmotionTemporary(face->GetEmotions().begin()->first, -1.0f, 0.8f, 0.0f, 0.0f);
            pugi::xml_document saved;
            pugi::xml_node state = saved.append_child("control");
            face->SaveState(state);
            state.attribute("enabled").set_value("false");
            face->LoadState(state);
            face->SetEnabled(true);
            face->SetSpeaking(false);
            RunFrames(puppet, 3);
        }
    }
}

/** Every control kind the item has, through the calls its users make. */
void Exercise(cl_SceneItem& item)
{
    cl_ControlledPuppet* puppet = item.GetControlledPuppet();
    if (!puppet)
        return;
    item.SetActive(true);
    RunFrames(puppet, 4);
    ExerciseHeadAndFace(puppet);
    for (const char* state : {"windy", "open", "", "default"})
    {
        item.SetVisualState(state);
        RunFrames(puppet, 3);
    }
    if (cl_SpecialAnimationControl* special = item.GetSpecialControl())
    {
        special->RequestReport();
        special->PlayAnimation("skeletal/open");
        RunFrames(puppet, 2);
        special->PlayAnimation("sway");
        special->PlayAnimation("lid");
        RunFrames(puppet, 6);
        special->StopAnimation();
        RunFrames(puppet, 2);
    }
    if (cl_AutoActionControl* action = item.GetAutoActionControl())
    {
        action->Trigger();
        RunFrames(puppet, 6);
    }
    std::list<Ogre::String> names;
    puppet->GetControlNames(names);
    pugi::xml_document status;
    for (const Ogre::String& name : names)
    {
        if (cl_PuppetControl* control = puppet->GetControl(name))
        {
            control->WriteStatus(status.append_child("control"));
            control->SetEnabled(false);
        }
    }
    RunFrames(puppet, 2);
    item.Reset();
    item.SetActive(false);
    item.SetActive(true);
    RunFrames(puppet, 2);
}
} // namespace

int FuzzControls(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    cl_FuzzOgre ogre("fuzz-controls.log");
    Ogre::SceneManager* scene = ogre.GetScene();
    {
        std::unique_ptr<cl_SceneItem> item(cl_SceneItemLoader::Load(scene, XmlFirstElement(document)));
        if (item && item->GetControlledPuppet())
            AddHeadAndFace(item->GetControlledPuppet(), XmlFirstElement(XmlFirstElement(document), "controls"));
        if (item)
            Exercise(*item);
    }
    return 0;
}
