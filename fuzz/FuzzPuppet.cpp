// The "puppet" target: one input as a puppet description, loaded into a
// puppet on a headless Ogre (the demo figure's meshes and skeletons can be
// named), stepped for a few frames with its trees, poses and root motion, its
// status written, and unloaded.
#include "FuzzTargets.h"

#include "FuzzOgre.h"
#include "FuzzSupport.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"

#include <OgreSceneManager.h>

#include <memory>

int FuzzPuppet(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    cl_FuzzOgre ogre("fuzz-puppet.log");
    Ogre::SceneManager* scene = ogre.GetScene();
    {
        cl_Puppet puppet(scene);
        puppet.SetName("fuzz");
        scene->getSceneNode("_game")->addChild(puppet.GetSceneNode());
        puppet.FromXml(XmlFirstElement(document));
        for (int frame = 0; frame < 4; ++frame)
            puppet.Update(0.3f);
        pugi::xml_document status;
        puppet.WriteAnimTrees(status.append_child("status"));
        puppet.WriteStatus(status.document_element());
        puppet.Unload();
        puppet.Update(0.1f);
    }
    return 0;
}
