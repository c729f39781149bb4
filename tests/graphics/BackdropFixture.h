#pragma once
/**
 * A backdrop on a real GL render target: a 1024x768 texture rendered by
 * "LocationCam" (33.75 degrees vertically, on a node as the game sets it
 * up), and a 1024x768 backdrop whose exported camera looks down -Z with the
 * camera's own horizontal angle, so one picture pixel is one target pixel.
 * Pictures are made in memory; Read renders and reads every pixel back.
 */
#include "common/OgreTestFixture.h"
#include "graphics/Backdrop.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BackdropFixture : public OgreTestFixture
{
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    /** The test picture: red and green are x and y within 256, blue says which 256 block. */
    static Ogre::ColourValue PictureColour(int x, int y)
    {
        return Ogre::ColourValue((x % 256) / 255.0f, (y % 256) / 255.0f, (x / 256 * 40 + y / 256 * 50 + 20) / 255.0f,
                                 1.0f);
    }

    /** The exported camera: at the origin, looking down -Z, with the plane the import derives from it. */
    static st_BackdropCamera LookingDownZ(float fov, float distance)
    {
        st_BackdropCamera record;
        const Ogre::Quaternion rotation(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
        record.position = Ogre::Vector3::ZERO;
        record.target = Ogre::Vector3(0, 0, -distance / 10.0f);
        record.fov = fov;
        record.cameraOrientation = rotation;
        record.planeOrientation.FromAxes(-rotation.xAxis(), -rotation.zAxis(), -rotation.yAxis());
        return record;
    }

    static float HorizontalAngleAt4To3()
    {
        return 2.0f * std::atan(std::tan(Ogre::Degree(33.75f).valueRadians() / 2.0f) * 4.0f / 3.0f);
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_camera = m_sceneManager->createCamera("LocationCam");
        m_camera->setFOVy(Ogre::Degree(33.75f));
        m_cameraNode = m_sceneManager->getRootSceneNode()->createChildSceneNode("camera_home");
        m_cameraNode->attachObject(m_camera);
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "backdrop_target", "General", Ogre::TEX_TYPE_2D, kWidth, kHeight, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        Ogre::Viewport* viewport = m_target->getBuffer()->getRenderTarget()->addViewport(m_camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled(false);
        m_backdrop = std::make_unique<cl_Backdrop>(kWidth, kHeight, "default");
        ASSERT_TRUE(m_backdrop->Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true));
        m_backdrop->SetupCamera(LookingDownZ(HorizontalAngleAt4To3(), 1000.0f), m_camera);
        m_backdrop->Activate();
    }

    void TearDown() override
    {
        m_backdrop.reset();
        if (m_target)
            Ogre::TextureManager::getSingleton().remove(m_target);
        for (const std::string& name : m_textures)
            Ogre::TextureManager::getSingleton().remove(name, "General");
        OgreTestFixture::TearDown();
    }

    /** A texture in memory, filled pixel by pixel. */
    void MakeTexture(const std::string& name, int width, int height,
                     const std::function<Ogre::ColourValue(int, int)>& colour)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, "General", Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> pixels(static_cast<size_t>(width) * height * 4);
        Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                box.setColourAt(colour(x, y), x, y, 0);
        texture->getBuffer()->blitFromMemory(box);
        m_textures.push_back(name);
    }

    void MakePicture() { MakeTexture("picture.png", kWidth, kHeight, PictureColour); }

    cl_Patch* Patch(const std::string& xml)
    {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        return m_backdrop->CreatePatch(document.first_child());
    }

    /** Renders the target and reads it back, row by row from the top. */
    void Read()
    {
        m_target->getBuffer()->getRenderTarget()->update();
        m_pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        Ogre::PixelBox box(kWidth, kHeight, 1, Ogre::PF_BYTE_RGBA, m_pixels.data());
        m_target->getBuffer()->blitToMemory(box);
    }

    Ogre::ColourValue At(int x, int y) const
    {
        Ogre::PixelBox box(kWidth, kHeight, 1, Ogre::PF_BYTE_RGBA, const_cast<Ogre::uint8*>(m_pixels.data()));
        return box.getColourAt(x, y, 0);
    }

    /** Every channel within tolerance (in 1/255 steps). */
    static ::testing::AssertionResult Near(const Ogre::ColourValue& got, const Ogre::ColourValue& expected,
                                           float steps = 1.0f)
    {
        const float limit = steps / 255.0f + 1e-4f;
        if (std::fabs(got.r - expected.r) <= limit && std::fabs(got.g - expected.g) <= limit &&
            std::fabs(got.b - expected.b) <= limit)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ") expected ("
               << expected.r * 255 << ", " << expected.g * 255 << ", " << expected.b * 255 << ")";
    }

    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
    Ogre::TexturePtr m_target;
    std::unique_ptr<cl_Backdrop> m_backdrop;
    std::vector<std::string> m_textures;
    std::vector<Ogre::uint8> m_pixels;
};
