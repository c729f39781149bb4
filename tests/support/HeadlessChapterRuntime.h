#pragma once
/**
 * What a chapter load needs of Ogre, without render system or window: a log,
 * a root, software buffers, materials and textures (named, never uploaded),
 * with the chapter-data loader and the localizer registered as the render
 * set-up registers them. Test
 * fixtures derive from it and start it in their SetUp.
 */
#include "common/IChapterHost.h"
#include "common/Localizer.h"
#include "common/VreldataLoader.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>

#include <memory>

class cl_HeadlessChapterRuntime
{
protected:
    void StartOgre(const char* logName, IChapterHost* host, Ogre::LogListener* listener = nullptr)
    {
        m_ogreLog = std::make_unique<Ogre::LogManager>();
        Ogre::Log* log = m_ogreLog->createLog(logName, true, false, true);
        if (listener)
            log->addListener(listener);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        // Chapter materials name their textures; parsing them needs a texture manager.
        m_textures = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        m_loader = std::make_unique<cl_VreldataLoader>();
        m_localizer = std::make_unique<cl_Localizer>();
        m_loader->SetHost(host);
        Groups()._registerScriptLoader(m_loader.get());
    }

    void StopOgre()
    {
        m_localizer.reset();
        m_loader.reset();
        m_textures.reset(); // it leaves the resource managers, which the root owns
        m_root.reset(); // its scene managers still hold buffers
        m_buffers.reset();
        m_ogreLog.reset();
    }

    static Ogre::ResourceGroupManager& Groups() { return Ogre::ResourceGroupManager::getSingleton(); }

    std::unique_ptr<Ogre::LogManager> m_ogreLog;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
    std::unique_ptr<Ogre::DefaultTextureManager> m_textures;
    std::unique_ptr<cl_VreldataLoader> m_loader;
    std::unique_ptr<cl_Localizer> m_localizer;
};
