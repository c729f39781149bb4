#pragma once
/**
 * For the benchmarks of a location's backdrop (the backdrop's own, the travel
 * map's): the shared GL root with a scene manager, "LocationCam" on its node,
 * a 1024 x 768 target and two grey pictures, and a backdrop looking down -Z.
 */
#include "BenchRoot.h"
#include "graphics/Backdrop.h"
#include "graphics/Patch.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

/** Ogre with GL, a scene manager, "LocationCam" on its node and a 1024 x 768 target. */
class cl_BackdropBenchWorld
{
public:
    cl_BackdropBenchWorld()
    {
        m_sceneManager = BenchRoot()->createSceneManager();
        m_camera = m_sceneManager->createCamera("LocationCam");
        m_camera->setFOVy(Ogre::Degree(33.75f));
        m_sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(m_camera);
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "bench_target", "General", Ogre::TEX_TYPE_2D, 1024, 768, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target->getBuffer()->getRenderTarget()->addViewport(m_camera)->setOverlaysEnabled(false);
        MakeTexture("bench_picture.png", 1024, 768);
        MakeTexture("bench_sheet.png", 512, 512);
    }

    ~cl_BackdropBenchWorld()
    {
        m_backdrop.reset();
        // The root outlives the world: the next world makes the same names.
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        textures.remove(m_target);
        m_target.reset();
        textures.remove("bench_picture.png", "General");
        textures.remove("bench_sheet.png", "General");
        Ogre::Root::getSingleton().destroySceneManager(m_sceneManager);
    }

    /** A new backdrop looking down -Z with the camera's horizontal angle. */
    cl_Backdrop& MakeBackdrop()
    {
        m_backdrop = std::make_unique<cl_Backdrop>(1024, 768, "bench");
        m_backdrop->Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true);
        st_BackdropCamera record;
        const Ogre::Quaternion rotation(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
        record.target = Ogre::Vector3(0, 0, -100);
        record.fov = 2.0f * std::atan(std::tan(Ogre::Degree(33.75f).valueRadians() / 2.0f) * 4.0f / 3.0f);
        record.cameraOrientation = rotation;
        record.planeOrientation.FromAxes(-rotation.xAxis(), -rotation.zAxis(), -rotation.yAxis());
        m_backdrop->SetupCamera(record, m_camera);
        m_backdrop->Activate();
        return *m_backdrop;
    }

    cl_Patch* Patch(const std::string& xml)
    {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        return m_backdrop->CreatePatch(document.first_child());
    }

    void Render() { m_target->getBuffer()->getRenderTarget()->update(); }
    Ogre::SceneManager* SceneManager() const { return m_sceneManager; }
    Ogre::Camera* Camera() const { return m_camera; }

private:
    static void MakeTexture(const std::string& name, int width, int height)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, "General", Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> pixels(static_cast<size_t>(width) * height * 4, 128);
        texture->getBuffer()->blitFromMemory(Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    }

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_target;
    std::unique_ptr<cl_Backdrop> m_backdrop;
};
