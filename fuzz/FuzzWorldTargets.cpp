// The targets on the game's worlds: a location's scene description with its
// exported-scene import (headless, entered and run for a few frames), a
// sequence read and played, a save game listed and loaded, and a Theora clip
// opened and played to its end.
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "SceneWorld.h"
#include "assets/sequences/SequenceWorld.h"
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoManager.h"
#include "support/HeadlessGame.h"
#include "support/MemoryDataSource.h"

#include <OgreManualObject.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Inputs may hold Lua (scripts, conditions); none of it reaches the files or the shell.
constexpr const char* kSandbox =
    "os = nil io = nil loadfile = nil dofile = nil require = nil package = nil debug = nil";

const std::string kImportData = VREL_SOURCE_DIR "/tests/graphics/data/import/";

/** The scene world of the import tests: its meshes and materials, and the scenes the seeds describe. */
class cl_FuzzSceneWorld : public cl_SceneWorld
{
public:
    cl_FuzzSceneWorld()
    {
        Groups().createResourceGroup("GAMEDATA", false);
        Groups().addResourceLocation(kImportData, "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        const Ogre::Plane plane(Ogre::Vector3::UNIT_Y, 0.0f);
        for (const char* mesh : {"box.mesh", "ground.mesh"})
            Ogre::MeshManager::getSingleton().createPlane(mesh, "GAMEDATA", plane, 10.0f, 10.0f, 1, 1, true, 1, 1.0f,
                                                          1.0f, Ogre::Vector3::UNIT_Z);
        Ogre::ManualObject* walk = m_ogre->createManualObject("walk");
        walk->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, "GAMEDATA");
        for (const Ogre::Vector3& corner : {Ogre::Vector3(-50, 0, -50), Ogre::Vector3(-50, 0, 50),
                                            Ogre::Vector3(50, 0, 50), Ogre::Vector3(50, 0, -50)})
        {
            walk->position(corner);
            walk->normal(Ogre::Vector3::UNIT_Y);
        }
        walk->quad(0, 1, 2, 3);
        walk->end();
        walk->convertToMesh("walk.mesh", "GAMEDATA");
        m_ogre->destroyManualObject(walk);
        AddShadowMaterialStandIns("GAMEDATA");
        LimitLuaSteps(m_world->m_scripts.GetLuaState());
        m_world->Lua(kSandbox);
        m_world->WritePool("scenes", world::Asset("scenes_import") + world::Asset("ch01_market") +
                                         world::Asset("ch01_alley"));
        m_world->WritePool("characters", world::Asset("anna"));
        m_world->Start(cl_LuaWorld::kEmptyDocument);
    }

    /** Enters each scene the sections describe at every quality level, a few frames each. */
    void Run(const std::string& sections)
    {
        ParseSections(sections);
        for (const char* scene : {"scenes_import", "ch01_market", "ch01_alley"})
        {
            for (int quality : {0, 2})
            {
                m_scenes->SetQualityLevel(quality);
                m_scenes->SwitchScene(scene, "default", true, true);
                Frames(3);
            }
        }
        m_scenes->UnloadCurrentScene();
    }

private:
    /** Game-clock frames, each with the scene graph and the camera's culling as a rendered frame has them. */
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_world->Tick(1.0f / 30.0f);
            m_ogre->_updateSceneGraph(m_camera);
            m_ogre->getRootSceneNode()->_updateBounds();
        }
    }
};
} // namespace

int FuzzScene(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    cl_FuzzSceneWorld world;
    world.Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

int FuzzSequence(const uint8_t* data, size_t size)
{
    cl_SequenceWorld world;
    LimitLuaSteps(world.m_scripts.GetLuaState());
    world.Lua(kSandbox);
    world.Begin();
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    const pugi::xml_node asset = XmlFirstElement(document, "asset");
    if (!asset)
        return 0;
    std::unique_ptr<cl_SequenceAsset> sequence(world.Pool().CreateSequence(asset));
    if (!sequence)
        return 0;
    world.Play(sequence.get(), 30, 0.1f);
    pugi::xml_document written;
    world.Pool().WriteAsset(written.append_child("asset"), sequence.get());
    if (!sequence->IsFinished())
        sequence->Abort();
    world.Tick(0.1f);
    return 0;
}

int FuzzSaveGame(const uint8_t* data, size_t size)
{
    cl_HeadlessGame game;
    game.Start("vrel-fuzz-savegame.log");
    LimitLuaSteps(game.m_world.m_scripts.GetLuaState());
    game.m_world.Lua(kSandbox);
    const std::string file = game.SaveFolder() + "slot_fuzz.vsg";
    WriteFuzzFile(file, data, size);
    // The slot list reads every header (ReadHeader); then the slot is loaded whole.
    game.Saves().Init();
    st_SaveGameEntry entry;
    entry.file = file;
    game.Saves().LoadEntry(entry);
    game.m_world.Tick(0.1f);
    game.Stop();
    return 0;
}

int FuzzTheora(const uint8_t* data, size_t size)
{
    TheoraVideoManager::SetLogFunction([](const std::string&) {});
    {
        TheoraVideoManager manager;
        cl_TheoraVideoClip* clip =
            manager.createVideoClip(new cl_MemoryDataSource(std::vector<unsigned char>(data, data + size)));
        if (clip)
        {
            clip->GetWidth();
            clip->GetDuration();
            clip->Play();
            // The worker decodes ahead; each frame is taken when it is ready, for at most
            // 200 frames of a tenth of a second and two seconds of waiting in all.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            for (int frame = 0; frame < 200 && !clip->IsDone() && std::chrono::steady_clock::now() < end; ++frame)
            {
                manager.Update(0.1f);
                if (cl_TheoraVideoFrame* shown = clip->GetNextFrame())
                {
                    (void)shown;
                    clip->PopFrame();
                }
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            manager.DestroyVideoClip(clip);
        }
    }
    TheoraVideoManager::SetLogFunction(nullptr);
    return 0;
}
