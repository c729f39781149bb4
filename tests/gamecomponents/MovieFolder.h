#pragma once
/**
 * Movies for the video player's tests: clips from the clip writer in a
 * temporary folder that the default resource group reads, and the
 * "video_material" that the player draws with (the game's interface
 * materials hold it). Needs a running Ogre root.
 */
#include "common/TempFolder.h"
#include "support/ClipBytes.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>

#include <fstream>
#include <string>

class cl_MovieFolder
{
public:
    cl_MovieFolder()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        if (!materials.resourceExists("video_material", "General"))
        {
            Ogre::Pass* pass = materials.create("video_material", "General")->getTechnique(0)->getPass(0);
            pass->setLightingEnabled(false);
            pass->setDepthCheckEnabled(false);
            pass->setCullingMode(Ogre::CULL_NONE);
        }
    }
    ~cl_MovieFolder() { Ogre::ResourceGroupManager::getSingleton().removeResourceLocation(m_folder.Path(), "General"); }
    cl_MovieFolder(const cl_MovieFolder&) = delete;
    cl_MovieFolder& operator=(const cl_MovieFolder&) = delete;

    /** Writes a clip of the size and frame count (25 a second), with sound in that many channels. */
    void Write(const std::string& name, int width, int height, int frames, int audioChannels = 0)
    {
        st_ClipSpec spec = SmallClip(frames, audioChannels);
        spec.m_width = width;
        spec.m_height = height;
        const std::vector<unsigned char> bytes = MakeClipBytes(spec);
        std::ofstream(m_folder.Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Index();
    }
    void WriteRaw(const std::string& name, const std::string& bytes)
    {
        m_folder.Write(name, bytes);
        Index();
    }

private:
    /** The group lists a folder's files when the folder is added: added again after each new file. */
    void Index()
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.removeResourceLocation(m_folder.Path(), "General");
        groups.addResourceLocation(m_folder.Path(), "FileSystem", "General");
    }

    cl_TempFolder m_folder;
};
