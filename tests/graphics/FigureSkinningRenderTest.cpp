// The demo figure posed mid-walk with a smile, drawn under Xvfb in both
// skinning modes: Ogre's software skinning (the figure's own materials) and
// hardware skinning (the body's and the hat's ".../Hardware" materials; the
// posed head keeps software skinning). Both frames, the figure lit by the
// ambient light, a point light and a spot light and its shadow on the ground,
// match within 2/255; without its skinned caster the hardware figure would
// throw the bind pose's shadow.
#include "common/OgreTestFixture.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetPose.h"
#include "support/ReadBackTarget.h"
#include "support/TestMeshes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

using Ogre::Vector3;

namespace
{
const int kSize = 256;
const char* const kReceiver = "FigureSkinningTest/Ground";
/** The figure's parts that skin in hardware, and their materials in that mode. */
const struct
{
    const char* submesh;
    const char* material;
} kHardware[] = {{"body", "Vrel/Demo/FigureBody/Hardware"}, {"hat", "Vrel/Demo/FigureHat/Hardware"}};
} // namespace

class FigureSkinningRenderTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return;
        GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem",
                                                                       "General");
        LoadGameMaterials();
        // The shadow receiver with its shadows on: it darkens the grey beneath where the spot's shadow falls.
        Ogre::MaterialPtr ground =
            Ogre::MaterialManager::getSingleton().getByName("Vrel/DepthShadowMapEx/Receiver")->clone(kReceiver);
        ground->getTechnique(0)->getPass(1)->getFragmentProgramParameters()->setNamedConstant("shadowsOn", 1.0f);
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        Ogre::SceneManager* scene = m_sceneManager;
        scene->getRootSceneNode()->createChildSceneNode("_game");
        scene->setAmbientLight(Ogre::ColourValue(0.35f, 0.35f, 0.35f));
        scene->setShadowTextureCasterMaterial(Ogre::MaterialManager::getSingleton().getByName("Vrel/DepthShadowmap/Caster"));
        scene->setShadowTextureSelfShadow(false);
        scene->setShadowCasterRenderBackFaces(true);
        scene->setShadowTextureSettings(1024, 1, Ogre::PF_FLOAT32_R);
        scene->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);

        Ogre::MeshManager::getSingleton().createPlane("skinning_ground.mesh", "General",
                                                      Ogre::Plane(Vector3::UNIT_Y, 0.0f), 1600, 1600, 8, 8, true, 1,
                                                      1.0f, 1.0f, Vector3::UNIT_Z);
        Ogre::Entity* ground = scene->createEntity("skinning_ground", "skinning_ground.mesh");
        ground->setMaterialName(kReceiver);
        ground->setCastShadows(false);
        scene->getRootSceneNode()->attachObject(ground);

        Ogre::Light* spot = scene->createLight("skinning_spot");
        spot->setType(Ogre::Light::LT_SPOTLIGHT);
        spot->setDiffuseColour(0.8f, 0.8f, 0.7f);
        spot->setSpotlightRange(Ogre::Degree(50), Ogre::Degree(60));
        spot->setAttenuation(5000.0f, 1.0f, 0.0f, 0.0f);
        Ogre::SceneNode* spotNode = scene->getRootSceneNode()->createChildSceneNode(Vector3(-250, 700, 150));
        spotNode->setDirection(Vector3(250, -700, -150).normalisedCopy(), Ogre::Node::TS_WORLD);
        spotNode->attachObject(spot);
        Ogre::Light* point = scene->createLight("skinning_point");
        point->setType(Ogre::Light::LT_POINT);
        point->setDiffuseColour(0.5f, 0.4f, 0.4f);
        point->setAttenuation(3000.0f, 1.0f, 0.0f, 0.0f);
        point->setCastShadows(false);
        scene->getRootSceneNode()->createChildSceneNode(Vector3(200, 150, 300))->attachObject(point);

        pugi::xml_document puppet;
        ASSERT_TRUE(LoadXmlFile(puppet, VREL_TEST_DATA "/figure_puppet.xml"));
        m_figure = std::make_unique<cl_Puppet>(scene);
        m_figure->SetName("figure");
        scene->getSceneNode("_game")->addChild(m_figure->GetSceneNode());
        ASSERT_TRUE(m_figure->FromXml(puppet.document_element()));
        m_figure->SetActive(true);
        m_camera = scene->createCamera("skinning_eye");
        m_camera->setNearClipDistance(10.0f);
        m_camera->setFarClipDistance(5000.0f);
        m_camera->setFOVy(Ogre::Degree(40));
        m_camera->setAspectRatio(1.0f);
        Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode(Vector3(380, 220, 40));
        eye->lookAt(Vector3(40, 60, -60), Ogre::Node::TS_WORLD);
        eye->attachObject(m_camera);
        m_view = std::make_unique<cl_ReadBackTarget>("skinning_view", m_camera, kSize);
        m_view->Viewport()->setBackgroundColour(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
        m_view->Viewport()->setOverlaysEnabled(false);
    }
    void TearDown() override
    {
        m_view.reset();
        m_figure.reset();
        if (m_sceneManager)
            m_sceneManager->destroyAllEntities();
        Ogre::MeshManager::getSingleton().remove("skinning_ground.mesh", "General");
        OgreTestFixture::TearDown();
    }

    Ogre::Entity* Part(const char* submesh) const
    {
        return m_figure->GetSubMeshMap().at(submesh).entity;
    }
    /** Puts the body and the hat on their hardware materials (true) or back on the mesh's own. */
    void SetHardware(bool hardware)
    {
        for (const auto& part : kHardware)
        {
            Ogre::Entity* entity = Part(part.submesh);
            if (hardware)
                entity->setMaterialName(part.material);
            else
                entity->getSubEntity(0)->setMaterialName(entity->getMesh()->getSubMesh(0)->getMaterialName());
        }
    }
    /** Draws twice (the first frame also makes the shadow map) and keeps every pixel's RGB. */
    std::vector<int> Draw()
    {
        // Each draw in a frame of its own: Ogre skins an entity once a frame.
        for (int frame = 0; frame < 2; ++frame)
        {
            GetRoot()->renderOneFrame();
            m_view->Draw();
        }
        std::vector<int> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Ogre::ColourValue colour = m_view->Pixel(x, y);
                for (float channel : {colour.r, colour.g, colour.b})
                    pixels.push_back(static_cast<int>(std::lround(channel * 255.0f)));
            }
        return pixels;
    }
    static int Differences(const std::vector<int>& a, const std::vector<int>& b, int tolerance, int* worst = nullptr)
    {
        int count = 0;
        int largest = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            const int difference = std::abs(a[i] - b[i]);
            largest = std::max(largest, difference);
            count += difference > tolerance ? 1 : 0;
        }
        if (worst)
            *worst = largest;
        return count;
    }
    /** Mid-walk with a smile. */
    void Pose()
    {
        cl_Puppet* figure = m_figure.get();
        figure->ResolveAnimPath("skeletal/idle")->SetWeight(0.0f, 0.0f);
        figure->ResolveAnimPath("skeletal/walk/loop")->SetWeight(1.0f, 0.0f);
        st_PuppetPose* smile = figure->GetPose("smile");
        ASSERT_NE(smile, nullptr);
        smile->SetWeight(1.0f, 0.0f);
        for (int frame = 0; frame < 14; ++frame)
            figure->Update(1.0f / 30.0f);
        // Back on the spot the camera sees: the walk's root motion carried it forward.
        figure->GetSceneNode()->setPosition(Vector3::ZERO);
    }

    std::unique_ptr<cl_Puppet> m_figure;
    Ogre::Camera* m_camera = nullptr;
    std::unique_ptr<cl_ReadBackTarget> m_view;
};

TEST_F(FigureSkinningRenderTest, APosedFrameAndItsShadowMatchInBothSkinningModes)
{
    const std::vector<int> bind = Draw();
    Pose();
    const std::vector<int> software = Draw();
    ASSERT_FALSE(Part("body")->isHardwareAnimationEnabled());
    // The pose shows: the figure and its shadow moved away from the bind pose's.
    ASSERT_GT(Differences(bind, software, 20), 300) << "the walk and the smile change the frame";

    SetHardware(true);
    for (const auto& part : kHardware)
        EXPECT_TRUE(Part(part.submesh)->isHardwareAnimationEnabled()) << part.submesh;
    EXPECT_FALSE(Part("head")->isHardwareAnimationEnabled()) << "the posed head keeps software skinning";
    const std::vector<int> hardware = Draw();
    int worst = 0;
    EXPECT_EQ(Differences(software, hardware, 2, &worst), 0) << "largest difference " << worst << "/255";
    RecordProperty("largest_difference", worst);

    // The shadow is part of that match: with the scene's unskinned caster the hardware figure
    // throws its bind pose's shadow.
    Ogre::Technique* technique =
        Ogre::MaterialManager::getSingleton().getByName("Vrel/Demo/FigureBody/Hardware")->getTechnique(0);
    const Ogre::MaterialPtr caster = technique->getShadowCasterMaterial();
    ASSERT_TRUE(caster);
    technique->setShadowCasterMaterial(Ogre::MaterialPtr());
    const std::vector<int> unskinnedShadow = Draw();
    technique->setShadowCasterMaterial(caster);
    EXPECT_GT(Differences(software, unskinnedShadow, 20), 50) << "the bind pose's shadow differs";

    SetHardware(false);
    EXPECT_FALSE(Part("body")->isHardwareAnimationEnabled());
    EXPECT_EQ(Differences(software, Draw(), 2), 0) << "back on software skinning";
}

// A game's description picks the mode: its submeshes name the hardware materials.
TEST_F(FigureSkinningRenderTest, ADescriptionNamingTheHardwareMaterialsSkinsInHardware)
{
    std::string text;
    {
        pugi::xml_document document;
        ASSERT_TRUE(LoadXmlFile(document, VREL_TEST_DATA "/figure_puppet.xml"));
        for (const auto& part : kHardware)
            document.document_element()
                .child("submeshes")
                .find_child_by_attribute("submesh", "name", part.submesh)
                .append_attribute("material") = part.material;
        std::ostringstream out;
        document.save(out);
        text = out.str();
    }
    pugi::xml_document document;
    ParseXml(document, text);
    cl_Puppet second(m_sceneManager);
    second.SetName("second");
    m_sceneManager->getSceneNode("_game")->addChild(second.GetSceneNode());
    ASSERT_TRUE(second.FromXml(document.document_element()));
    for (const auto& part : kHardware)
        EXPECT_TRUE(second.GetSubMesh(part.submesh).entity->isHardwareAnimationEnabled()) << part.submesh;
    EXPECT_FALSE(second.GetSubMesh("head").entity->isHardwareAnimationEnabled());
    second.Unload();
}
