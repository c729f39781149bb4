#pragma once
/**
 * Rendering effects for tests: the Ogre window of the common fixture, the
 * demo's effect resources (data/common and data/effects, the first chapter's folder) in "General", and per test a scene
 * root "_game", the camera "LocationCam" and an off-screen view of it whose
 * pixels can be read after the effects' own textures have rendered.
 */
#include "common/OgreTestFixture.h"

#include "graphics/EffectManager.h"
#include "graphics/effects/BaseEffect.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "support/LogCapture.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <memory>

class EffectRenderTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return;
        GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI"); // the demo's PNG textures
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/effects", "FileSystem", "General");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        ms_particles = new cl_ParticleSystemManager();
        ms_particles->AddEmitterFactory(new cl_EntityEmitterFactory());
        groups.initialiseAllResourceGroups();
        Ogre::MaterialPtr red = Ogre::MaterialManager::getSingleton().create("Test/Red", "General");
        red->setLightingEnabled(false);
        red->getTechnique(0)->getPass(0)->createTextureUnitState()->setColourOperationEx(
            Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue::Red);
    }
    static void TearDownTestSuite()
    {
        delete ms_particles;
        ms_particles = nullptr;
        OgreTestFixture::TearDownTestSuite();
    }

protected:
    static constexpr int SIZE = 128;

    void SetUp() override
    {
        OgreTestFixture::SetUp();
        m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
        m_camera = m_sceneManager->createCamera("LocationCam");
        // As the game's location camera: on a node of its own, upright.
        m_eye = m_sceneManager->getRootSceneNode()->createChildSceneNode();
        m_eye->setFixedYawAxis(true);
        m_eye->attachObject(m_camera);
        m_camera->setNearClipDistance(1.0f);
        m_camera->setFarClipDistance(5000.0f);
        m_camera->setAspectRatio(1.0f);
        m_screen = Ogre::TextureManager::getSingleton().createManual("TestScreen", "General", Ogre::TEX_TYPE_2D, SIZE,
                                                                     SIZE, 0, Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET);
        Ogre::RenderTarget* target = m_screen->getBuffer()->getRenderTarget();
        target->setAutoUpdated(false);
        Ogre::Viewport* viewport = target->addViewport(m_camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled(false);
        m_effects = std::make_unique<cl_EffectManager>();
    }
    void TearDown() override
    {
        if (m_effects)
            for (const auto& entry : m_effects->GetEffects())
                entry.second->Unload();
        m_effects.reset();
        if (m_screen)
            Ogre::TextureManager::getSingleton().remove(m_screen);
        m_screen.reset();
        OgreTestFixture::TearDown();
    }

    /** Loads the "effects" element of the text, as the scene loader does. */
    void Load(const char* effects)
    {
        m_document.reset();
        m_document.load_string(effects);
        m_effects->LoadEffects(m_sceneManager, m_document.first_child());
    }

    void Look(const Ogre::Vector3& from, const Ogre::Vector3& at)
    {
        m_eye->setPosition(from);
        m_eye->lookAt(at, Ogre::Node::TS_WORLD);
    }

    /** Renders the effects' textures (the automatic targets), then the view. */
    void Render()
    {
        GetRoot()->renderOneFrame();
        m_screen->getBuffer()->getRenderTarget()->update();
        m_pixels.resize(SIZE * SIZE * 4);
        m_screen->getBuffer()->blitToMemory(Ogre::PixelBox(SIZE, SIZE, 1, Ogre::PF_BYTE_RGBA, m_pixels.data()));
    }

    /** Where the world point shows on the view, in pixels from the top left. */
    Ogre::Vector2 ScreenPosition(const Ogre::Vector3& point) const
    {
        const Ogre::Vector3 clip = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * point);
        return Ogre::Vector2((clip.x * 0.5f + 0.5f) * SIZE, (0.5f - clip.y * 0.5f) * SIZE);
    }

    /** The rendered colour of the pixel. */
    Ogre::ColourValue Pixel(int x, int y) const
    {
        const uint8_t* p = &m_pixels[(y * SIZE + x) * 4];
        return Ogre::ColourValue(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    }

    /** The rendered colour where the world point shows. */
    Ogre::ColourValue At(const Ogre::Vector3& point) const
    {
        const Ogre::Vector2 screen = ScreenPosition(point);
        return Pixel(std::min(SIZE - 1, std::max(0, static_cast<int>(screen.x))),
                     std::min(SIZE - 1, std::max(0, static_cast<int>(screen.y))));
    }

    static inline cl_ParticleSystemManager* ms_particles = nullptr;
    cl_LogCapture m_log;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_eye = nullptr;
    Ogre::TexturePtr m_screen;
    std::unique_ptr<cl_EffectManager> m_effects;
    pugi::xml_document m_document;
    std::vector<uint8_t> m_pixels;
};
