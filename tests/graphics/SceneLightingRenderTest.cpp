// What the player sees of an imported scene's lighting, read back from a
// render under Xvfb: a test caster's shadow on an "smx_" receiver at the
// high and the low quality, and a spot light's cookie on an "ao_" board.
#include "SceneManagers.h"
#include "assets/LuaWorld.h"
#include "common/OgreTestFixture.h"
#include "common/XmlHelpers.h"
#include "graphics/Scene.h"
#include "support/TestMeshes.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <memory>
#include <vector>

namespace
{
// The picture is square, so the camera's aspect ratio of 1 fits it. With Ogre's default field of
// view of 45 degrees and the eye 2500 units up, it shows about 1035 units to each side of the
// origin, roughly 16 units a pixel at height 0.
constexpr int kSize = 128;

// The ground and a caster above it, lit from the side by a shadow spot light
// that the quality rules let in at every level.
const char* const kShadowScene = R"xml(
<scene assetref="scenes_lit">
<quality><constraint name="slx_sun" min="0" max="5"/></quality>
<osmdata>
  <entities><entity name="smx_floor" filename="render_floor.mesh"/></entities>
  <lights>
    <light name="slx_sun" type="spot" falloff="70" hotspot="60" on="true">
      <position x="300" y="800" z="0"/>
      <attenuation range="5000" constant="1" linear="0" quadratic="0"/>
      <target name="slx_sun_target"><position x="0" y="0" z="0"/></target>
    </light>
  </lights>
  <lightColor r="0" g="0" b="0"/>
  <shadowTechnique tex_size="1024" tex_count="2"/>
</osmdata></scene>)xml";

// A board lit from above by a spot light through a cookie (COOKIE is replaced).
const char* const kCookieScene = R"xml(
<scene assetref="scenes_lit"><osmdata>
  <entities><entity name="ao_board" filename="render_board.mesh"/></entities>
  <lights>
    <light name="window" type="spot" falloff="60" hotspot="58" on="true">
      <position x="0" y="800" z="0"/>
      <attenuation range="5000" constant="1" linear="0" quadratic="0"/>
      <target name="window_target"><position x="0" y="0" z="0"/></target>
      COOKIE
    </light>
  </lights>
  <lightColor r="0" g="0" b="0"/>
</osmdata></scene>)xml";

// Each test enters a scene section with Enter, takes a picture with Render and compares pixels by
// number. The window, codec and materials are set up once for the suite; meshes, camera, target
// texture and managers are made anew for each test.
class SceneLightingRenderTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return; // SetUp reports why

        // Ogre reads image formats such as PNG only through a codec plugin, so this has to be
        // loaded before the first such texture, the cookie's among them, is read.
        GetRoot()->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        LoadGameMaterials();
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the scene manager is used.
        if (HasFatalFailure())
            return;
        m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
        // The scene sections name these meshes by file name, so they must exist before a test
        // enters its scene.
        MakeMeshes();
        m_camera = m_sceneManager->createCamera("LocationCam");
        m_camera->setNearClipDistance(10.0f);
        m_camera->setFarClipDistance(6000.0f);
        m_camera->setAspectRatio(1.0f);
        Ogre::SceneNode* eye = m_sceneManager->getRootSceneNode()->createChildSceneNode();
        eye->setPosition(0.0f, 2500.0f, 0.0f);
        // A camera looks along -Z, so pitching by -90 degrees turns it straight down. In the
        // picture +X then points right and -Z points up.
        eye->pitch(Ogre::Degree(-90.0f));
        eye->attachObject(m_camera);

        // The texture has the same size and pixel format as the buffer in Render, so the bytes
        // arrive in the order red, green, blue, alpha.
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "render_target", "General", Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::Viewport* viewport = m_target->getBuffer()->getRenderTarget()->addViewport(m_camera);
        viewport->setBackgroundColour(Ogre::ColourValue::Black);
        // Overlays would be drawn over the scene and change the measured pixels.
        viewport->setOverlaysEnabled(false);

        m_world = std::make_unique<cl_LuaWorld>();
        m_managers = std::make_unique<cl_SceneManagers>(m_sceneManager, m_camera);
        m_scenes = m_managers->m_scenes.get();
        m_world->WritePool("scenes", world::Asset("scenes_lit"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"scenes_lit\"/></scenes><topics/></gamestate>");
    }

    void TearDown() override
    {
        // The managers were made last and go first, while the world is still there. Their reset
        // also leaves m_scenes dangling, so nothing may use it after this line.
        m_managers.reset();
        m_world.reset();
        // The target is null when SetUp returned early.
        if (m_target)
            Ogre::TextureManager::getSingleton().remove(m_target);
        // Meshes belong to the global mesh manager and outlive the test. If they stayed, the next
        // test's MakeMeshes would fail on the duplicate names.
        for (const char* mesh : {"render_floor.mesh", "render_board.mesh", "render_caster.mesh"})
            Ogre::MeshManager::getSingleton().remove(mesh, "General");
        OgreTestFixture::TearDown();
    }

    void MakeMeshes()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        // TearDown leaves this material in place, so from the second test on it already exists,
        // and creating it again would throw.
        if (!materials.resourceExists("RenderTest/White", "General"))
            materials.create("RenderTest/White", "General")->getTechnique(0)->getPass(0)->createTextureUnitState("no_cookie.png");
        const Ogre::Plane up(Ogre::Vector3::UNIT_Y, 0.0f);
        struct st_Mesh
        {
            const char* name;
            float size;
            const char* material;
        };
        // Both planes reach 1500 units to each side and so fill the whole picture. They differ
        // only in name and material.
        for (const st_Mesh& mesh : {st_Mesh{"render_floor.mesh", 3000.0f, "RenderTest/White"},
                                    st_Mesh{"render_board.mesh", 3000.0f, "Vrel/CookieLit"}})
        {
            // The texture is laid over the plane once, not tiled, and the normals point up to the
            // light and the camera.
            Ogre::MeshPtr made = Ogre::MeshManager::getSingleton().createPlane(
                mesh.name, "General", up, mesh.size, mesh.size, 8, 8, true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Z);
            made->getSubMesh(0)->setMaterialName(mesh.material);
        }
        // A closed box: casters draw their back faces into the shadow map.
        Ogre::ManualObject* box = m_sceneManager->createManualObject("caster_maker");
        box->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, "General");
        // The bits of the corner number choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 is binary 101 and gives (60, -30, 60).
        for (int corner = 0; corner < 8; ++corner)
            box->position((corner & 1 ? 60.0f : -60.0f), (corner & 2 ? 30.0f : -30.0f), (corner & 4 ? 60.0f : -60.0f));
        // Two triangles a face, counter-clockwise seen from outside.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& face : faces)
            box->quad(face[0], face[1], face[2], face[3]);
        box->end();
        // The mesh gets its own copy of the geometry, so the manual object can be destroyed right
        // after.
        box->convertToMesh("render_caster.mesh", "General");
        m_sceneManager->destroyManualObject(box);
    }

    /** Hands the scene section to the manager and enters it at the quality level. */
    void Enter(const std::string& section, int quality)
    {
        pugi::xml_document document;
        ParseXml(document, section);
        m_scenes->Parse(XmlFirstElement(document), "CHAPTERDATA", false);
        // A test may call Enter twice with the same scene name, so the scene of the earlier call
        // is unloaded before the level is set and the new section is entered.
        m_scenes->UnloadCurrentScene();
        m_scenes->SetQualityLevel(quality);
        m_scenes->SwitchScene("scenes_lit", "default", false, false);
        ASSERT_NE(m_scenes->GetCurrentScene(), nullptr);
    }

    /** The brightness (0 to 255, the sum over RGB divided by 3) of every pixel, row by row. */
    std::vector<int> Render()
    {
        // Twice: the first frame also makes the shadow textures.
        for (int frame = 0; frame < 2; ++frame)
            m_target->getBuffer()->getRenderTarget()->update();
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        // The box only points into the vector and copies nothing; blitToMemory writes straight
        // into pixels, which must hold 4 bytes for each pixel.
        Ogre::PixelBox box(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, pixels.data());
        m_target->getBuffer()->blitToMemory(box);
        std::vector<int> brightness(kSize * kSize);
        for (int i = 0; i < kSize * kSize; ++i)
            brightness[i] = (pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2]) / 3;
        return brightness;
    }

    /** The index of the pixel that shows the world point. */
    int PixelOf(const Ogre::Vector3& point) const
    {
        // Multiplying a matrix by a Vector3 includes the division by w, so x and y run from -1 to
        // 1 for a point in view. Points out of view give an index that belongs to another pixel or
        // lies outside the picture.
        const Ogre::Vector3 projected = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * point);
        const int x = static_cast<int>((projected.x * 0.5f + 0.5f) * kSize);
        // Rows count from the top while projected y points up, hence the flipped sign. For the
        // point (-100, 0, 0), x is about -0.097, which gives column 57, near the middle row.
        const int y = static_cast<int>((0.5f - projected.y * 0.5f) * kSize);
        return y * kSize + x;
    }

    // Declared before m_managers, so it is also destroyed after them when TearDown does not run.
    std::unique_ptr<cl_LuaWorld> m_world;
    std::unique_ptr<cl_SceneManagers> m_managers;
    // Borrowed from m_managers and valid only as long as they live.
    cl_SceneManager* m_scenes = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_target;
};
} // namespace

TEST_F(SceneLightingRenderTest, TestCasterShadowsTheReceiverAtHighQualityOnly)
{
    Enter(kShadowScene, 2);
    ASSERT_EQ(m_sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    Ogre::Entity* caster = m_sceneManager->createEntity("test_caster", "render_caster.mesh");
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 200, 0));
    node->attachObject(caster);
    // The floor casts nothing, so the shadow measured below can only come from the test's own box.
    ASSERT_FALSE(m_sceneManager->getEntity("smx_floor")->getCastShadows()) << "imported entities cast none";
    // What lies beneath the receiver, as a pre-rendered picture would.
    m_target->getBuffer()->getRenderTarget()->getViewport(0)->setBackgroundColour(Ogre::ColourValue(0.8f, 0.8f, 0.8f));

    const std::vector<int> high = Render();
    // The light at (300, 800, 0) throws the caster's shadow around (-100, 0, 0); (250, 0, 0) is lit.
    const int shadowed = PixelOf(Ogre::Vector3(-100, 0, 0));
    const int lit = PixelOf(Ogre::Vector3(250, 0, 0));

    m_scenes->SetQualityLevel(0);
    ASSERT_EQ(m_sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    const std::vector<int> low = Render();

    // With the expected values this is about 204 against 112, well over the margin of 50.
    EXPECT_GT(low[shadowed], high[shadowed] + 50);
    // The background of 0.8 is 204 out of 255, and a full shadow leaves 55 percent of it, about
    // 112.
    EXPECT_NEAR(high[shadowed], 204 * 0.55, 8) << "a full shadow darkens what lies beneath";
    EXPECT_NEAR(low[lit], high[lit], 3) << "the floor outside the shadow looks the same at both levels";
    EXPECT_NEAR(high[lit], 204, 3) << "outside the shadow the receiver leaves what lies beneath as it is";
}

TEST_F(SceneLightingRenderTest, CookieShowsBothHalvesOfItsTexture)
{
    // Pixels of the inner cone (radius 20 around the middle; the cone reaches about 28).
    auto countInCone = [](const std::vector<int>& image, int threshold, bool brighter) {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const int dx = x - kSize / 2, dy = y - kSize / 2;
                // Comparing squares needs no root. The radius of 20 stays well inside the cone's
                // edge, so the falloff at the rim does not enter the counts.
                if (dx * dx + dy * dy > 20 * 20)
                    continue;
                const int value = image[y * kSize + x];
                count += brighter ? value > threshold : value < threshold;
            }
        return count;
    };
    std::string withCookie = kCookieScene;
    // The 6 is the length of the placeholder, which occurs once in the section. The replacement
    // works on a copy, so the constant can be used again below.
    withCookie.replace(withCookie.find("COOKIE"), 6, "<cookie texture=\"vrel_window_cookie.png\"/>");
    Enter(withCookie, 2);
    const std::vector<int> cookie = Render();

    std::string without = kCookieScene;
    without.replace(without.find("COOKIE"), 6, "");
    Enter(without, 2);
    const std::vector<int> plain = Render();

    // No brightness is below 0, so a threshold of -1 counts every pixel of the circle, about 1257.
    // The checks below are shares of that number.
    const int inner = countInCone(plain, -1, true);
    EXPECT_GT(countInCone(plain, 100, true), inner * 9 / 10) << "no cookie: the whole cone is lit";
    EXPECT_GT(countInCone(cookie, 100, true), inner / 3) << "the light half of the cookie";
    // Pixels from 20 to 100 count for neither half, which leaves room for a soft edge between
    // them. Counting also makes the test independent of which side is dark.
    EXPECT_GT(countInCone(cookie, 20, false), inner / 3) << "the dark half of the cookie";
}
