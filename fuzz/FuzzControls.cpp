// The "controls" target: one input as a scene item's description with its
// puppet and its controls (idle, special, auto-action, auto-animation; the
// demo's meshes and skeletons can be named), loaded by the scene-item loader
// on a headless Ogre and run for frames through visual states, a special
// animation with a queued follow-up, a stop, a triggered action and resets.
#include "FuzzTargets.h"

#include "FuzzOgre.h"
#include "FuzzSupport.h"

#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/ControlledPuppet.h"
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

/** Every control kind the item has, through the calls its users make. */
void Exercise(cl_SceneItem& item)
{
    cl_ControlledPuppet* puppet = item.GetControlledPuppet();
    if (!puppet)
        return;
    item.SetActive(true);
    RunFrames(puppet, 4);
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
        if (item)
            Exercise(*item);
    }
    return 0;
}
