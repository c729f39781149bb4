// The paint canvas with a render engine (under Xvfb): the textures and the material it makes,
// a stroke that changes the committed painting (read back), the judge on the empty canvas and
// on a copy of the solution picture, and "leinwand.dds" holding the finished painting.
#include "FakeLocation.h"

#include "MinigameRenderTest.h"
#include "minigames/MGPaint.h"
#include "support/OverlayFrame.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreSubEntity.h>
#include <OgreTextureManager.h>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace
{
const char* const GROUP = "PAINTTEST";

/** The texture's first surface as B, G, R, A bytes of its own size. */
std::vector<uint8_t> ReadBack(const Ogre::String& name, uint32_t& width)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(name, Ogre::RGN_AUTODETECT);
    width = texture ? texture->getWidth() : 0;
    std::vector<uint8_t> bytes(size_t(width) * (texture ? texture->getHeight() : 0) * 4);
    if (texture)
        texture->getBuffer()->blitToMemory(
            Ogre::PixelBox(width, texture->getHeight(), 1, Ogre::PF_A8R8G8B8, bytes.data()));
    return bytes;
}

std::string Colour(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t x, uint32_t y)
{
    const uint8_t* p = &bytes[(size_t(y) * width + x) * 4];
    return std::to_string(p[2]) + "," + std::to_string(p[1]) + "," + std::to_string(p[0]);
}

class PaintRenderTest : public MinigameRenderTest
{
protected:
    PaintRenderTest() : MinigameRenderTest(GROUP, {"/data/fonts", "/data/materials/paint"}) {}

    void SetUp() override
    {
        MinigameRenderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);

        // The canvas: a square from (-1, 1) to (1, -1) facing the camera, u to the right and v down.
        Ogre::ManualObject* quad = m_sceneManager->createManualObject();
        quad->begin("BaseWhite");
        const float corners[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}};
        for (const auto& c : corners)
        {
            quad->position(c[0], c[1], 0.0f);
            quad->textureCoord(c[2], c[3]);
        }
        quad->quad(0, 1, 2, 3);
        quad->end();
        quad->convertToMesh("painttest_quad", GROUP);
        m_sceneManager->destroyManualObject(quad);
        Ogre::Entity* canvas = m_sceneManager->createEntity(cl_MGPaint::CANVAS, "painttest_quad");
        m_sceneManager->getRootSceneNode()->attachObject(canvas);
        Ogre::Camera* camera = m_sceneManager->createCamera("painttest_camera");
        // At 1 / tan(22.5 degrees) the camera's 45 degrees see the square edge to edge.
        Ogre::SceneNode* eye = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 2.4142f));
        eye->attachObject(camera);
        camera->setAspectRatio(1.0f);
        camera->setNearClipDistance(0.1f);
        m_sceneManager->getRootSceneNode()->_update(true, false);

        m_fake = std::make_unique<cl_FakeLocation>(m_sceneManager, m_calls);
        m_fake->camera = camera;
        m_fake->sceneEntities[cl_MGPaint::CANVAS] = canvas;
        m_paint = std::make_unique<cl_MGPaint>(m_fake.get());
        pugi::xml_document element;
        element.load_string("<minigame name=\"paint\"><accuracy>0.8</accuracy><brush>0.2</brush></minigame>");
        m_paint->FromXml(element.first_child());
    }
    void TearDown() override
    {
        if (m_paint)
            m_paint->Stop();
        m_paint.reset();
        m_fake.reset();
        if (m_sceneManager)
        {
            m_sceneManager->removeRenderQueueListener(m_overlays.get());
            m_sceneManager->destroyAllEntities();
        }
        Ogre::MeshManager::getSingleton().remove("painttest_quad", GROUP);
        MinigameRenderTest::TearDown();
    }
    /** A press on the canvas at (x, y), a move to (x2, y), the release. */
    void Stroke(float x, float y, float x2)
    {
        m_fake->picked = cl_MGPaint::CANVAS;
        m_paint->OnMousePressed(x, y, 0);
        m_paint->OnMouseMoved(x2, y);
        m_paint->OnMouseReleased(x2, y, 0);
    }

    std::vector<std::string> m_calls;
    std::unique_ptr<cl_FakeLocation> m_fake;
    std::unique_ptr<cl_MGPaint> m_paint;
};
} // namespace

TEST_F(PaintRenderTest, AStrokeChangesThePaintingAndTheJudgeComparesItWithTheSolution)
{
    m_paint->Start("paint");
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("mg_paint", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->getTechnique(0)->getNumPasses(), 2u);
    EXPECT_EQ(m_fake->FindSceneEntity(cl_MGPaint::CANVAS)->getSubEntity(0)->getMaterialName(), "mg_paint");
    uint32_t width = 0;
    std::vector<uint8_t> background = ReadBack("mg_paint_background", width);
    ASSERT_EQ(width, 1024u);
    EXPECT_EQ(Colour(background, width, 512, 300), "230,220,190") << "the empty canvas";
    EXPECT_FALSE(m_paint->Evaluate()) << "the empty canvas matches 76 % of the solution";

    // A red stroke in the band of the solution (rows 200 to 420 of 1024): a stamp of 0.2 at the
    // press (u 0.1) and one at the move (u 0.6), none between them.
    Stroke(0.1f, 0.3f, 0.6f);
    background = ReadBack("mg_paint_background", width);
    EXPECT_EQ(Colour(background, width, 102, 300), "255,0,0");
    EXPECT_EQ(Colour(background, width, 614, 400), "255,0,0");
    EXPECT_EQ(Colour(background, width, 400, 300), "230,220,190");
    EXPECT_EQ(Colour(background, width, 102, 600), "230,220,190");
    EXPECT_TRUE(m_paint->Evaluate());
    m_paint->Finish();
    uint32_t sceneWidth = 0;
    const std::vector<uint8_t> scene = ReadBack("leinwand.dds", sceneWidth);
    ASSERT_GT(sceneWidth, 0u);
    EXPECT_EQ(Colour(scene, sceneWidth, sceneWidth * 102 / 1024, sceneWidth * 300 / 1024), "255,0,0")
        << "leinwand.dds holds the finished painting";

    // Green over it: the band no longer matches.
    m_paint->OnKeyPressed(3);
    Stroke(0.1f, 0.3f, 0.6f);
    background = ReadBack("mg_paint_background", width);
    EXPECT_EQ(Colour(background, width, 102, 300), "0,178,0");
    EXPECT_FALSE(m_paint->Evaluate());

    // A second start begins with the empty canvas; leinwand.dds keeps the last painting.
    m_paint->Stop();
    m_paint->Start("paint");
    background = ReadBack("mg_paint_background", width);
    EXPECT_EQ(Colour(background, width, 400, 300), "230,220,190");
    EXPECT_EQ(Colour(ReadBack("leinwand.dds", sceneWidth), sceneWidth, sceneWidth * 102 / 1024, sceneWidth * 300 / 1024),
              "255,0,0");
}

TEST_F(PaintRenderTest, ACommitLeavesThePictureThatTheCanvasMaterialShowsBeforeIt)
{
    // What the player sees before the release (the painting with the pending stamps blended over
    // it by the canvas material) must be what the painting holds after it. A red stroke lies
    // under a pending green one that crosses it and the empty canvas.
    m_paint->Start("paint");
    Stroke(0.2f, 0.4f, 0.5f);
    m_paint->OnKeyPressed(3);
    m_fake->picked = cl_MGPaint::CANVAS;
    m_paint->OnMousePressed(0.35f, 0.45f, 0);
    m_paint->OnMouseMoved(0.7f, 0.5f);
    ASSERT_EQ(m_paint->GetPendingCount(), 2u);

    Ogre::TextureManager::getSingleton()
        .createManual("painttest_seen", GROUP, Ogre::TEX_TYPE_2D, 1024, 1024, 0, Ogre::PF_A8R8G8B8,
                      Ogre::TU_RENDERTARGET)
        ->getBuffer()
        ->getRenderTarget()
        ->setAutoUpdated(false);
    cl_RttCanvas canvas;
    canvas.Create("painttest_seen", m_sceneManager);
    canvas.BeginFrame();
    st_RttDrawItem whole;
    whole.text = "mg_paint";
    whole.isImage = true;
    whole.width = 1.0f;
    whole.height = 1.0f;
    canvas.DrawImage(whole);
    ASSERT_NE(canvas.GetRenderSystem(), nullptr);
    canvas.GetRenderSystem()->_endFrame();
    canvas.ClearRenderSystem();
    canvas.Destroy();
    uint32_t width = 0;
    const std::vector<uint8_t> seen = ReadBack("painttest_seen", width);

    m_paint->OnMouseReleased(0.7f, 0.5f, 0);
    const std::vector<uint8_t> painting = ReadBack("mg_paint_background", width);
    ASSERT_EQ(painting.size(), seen.size());
    EXPECT_EQ(Colour(painting, width, 358, 460), "0,178,0") << "green over red";
    EXPECT_EQ(Colour(painting, width, 205, 410), "255,0,0") << "red left alone";
    size_t differing = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        differing += seen[i] != painting[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes that the commit changed against the picture shown before it";
    Ogre::TextureManager::getSingleton().remove("painttest_seen", GROUP);
}
