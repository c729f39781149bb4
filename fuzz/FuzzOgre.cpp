/*
 * Builds up Ogre's singletons step by step and tears them down explicitly. The log manager comes
 * first so that the root adopts it instead of making its own.
 */
#include "FuzzOgre.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

cl_FuzzOgre::cl_FuzzOgre(const std::string& logName)
{
    m_log = std::make_unique<Ogre::LogManager>();
    m_log->createLog(logName, true, false, true);
    m_root = std::make_unique<Ogre::Root>("", "", "");
    m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
    groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
    groups.initialiseResourceGroup("General");
    m_scene = m_root->createSceneManager();
    m_scene->getRootSceneNode()->createChildSceneNode("_game");
}

cl_FuzzOgre::~cl_FuzzOgre()
{
    // Spelled out because the members' own order would destroy the buffers before the root. The
    // scene goes while its root still exists, and the log outlives everything that may write to
    // it.
    m_root->destroySceneManager(m_scene);
    m_root.reset();
    m_buffers.reset();
    m_log.reset();
}
