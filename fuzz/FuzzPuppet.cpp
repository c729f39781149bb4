// The "puppet" target: one input as a puppet description, loaded into a
// puppet on a headless Ogre (the demo figure's meshes and skeletons can be
// named), stepped for a few frames with its trees, poses and root motion, its
// status written, and unloaded.
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <memory>

int FuzzPuppet(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    // Ogre lives for one input only: the replaying test program may start roots of its own.
    auto ogreLog = std::make_unique<Ogre::LogManager>();
    ogreLog->createLog("fuzz-puppet.log", true, false, true);
    auto root = std::make_unique<Ogre::Root>("", "", "");
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
    groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
    groups.initialiseResourceGroup("General");
    Ogre::SceneManager* scene = root->createSceneManager();
    scene->getRootSceneNode()->createChildSceneNode("_game");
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
    root->destroySceneManager(scene);
    root.reset();
    buffers.reset();
    ogreLog.reset();
    return 0;
}
