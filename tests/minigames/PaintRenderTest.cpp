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

/** Paints where it is told: the texture coordinates of its picks are set by the test. */
class cl_AimedPaint : public cl_MGPaint
{
public:
    using cl_MGPaint::cl_MGPaint;
    Ogre::Vector2 aim;

protected:
    bool PickCanvasTexCoord(float, float, Ogre::Vector2& uv) override
    {
        uv = aim;
        return true;
    }
};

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

    /** The items drawn by a canvas of their own into a new 1024 x 1024 texture, read back. */
    std::vector<uint8_t> DrawnAlone(std::vector<st_RttDrawItem> items, uint32_t& width)
    {
        const Ogre::String name = "painttest_alone" + std::to_string(m_alone++);
        Ogre::TextureManager::getSingleton()
            .createManual(name, GROUP, Ogre::TEX_TYPE_2D, 1024, 1024, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET)
            ->getBuffer()
            ->getRenderTarget()
            ->setAutoUpdated(false);
        cl_RttCanvas canvas;
        canvas.Create(name, m_sceneManager);
        canvas.BeginFrame();
        for (const st_RttDrawItem& item : items)
            canvas.DrawImage(item);
        EXPECT_NE(canvas.GetRenderSystem(), nullptr);
        if (canvas.GetRenderSystem())
            canvas.GetRenderSystem()->_endFrame();
        canvas.ClearRenderSystem();
        canvas.Destroy();
        std::vector<uint8_t> bytes = ReadBack(name, width);
        Ogre::TextureManager::getSingleton().remove(name, GROUP);
        return bytes;
    }

    std::vector<std::string> m_calls;
    std::unique_ptr<cl_FakeLocation> m_fake;
    int m_alone = 0;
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

    uint32_t width = 0;
    const std::vector<uint8_t> seen = DrawnAlone({st_RttDrawItem::WholeImage("mg_paint")}, width);

    m_paint->OnMouseReleased(0.7f, 0.5f, 0);
    const std::vector<uint8_t> painting = ReadBack("mg_paint_background", width);
    ASSERT_EQ(painting.size(), seen.size());
    EXPECT_EQ(Colour(painting, width, 358, 460), "0,178,0") << "green over red";
    EXPECT_EQ(Colour(painting, width, 205, 410), "255,0,0") << "red left alone";
    size_t differing = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        differing += seen[i] != painting[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes that the commit changed against the picture shown before it";
}

TEST_F(PaintRenderTest, ThePaintLayerIsTheStampsColouredAsByTheWholeTextureColourItem)
{
    // Strokes under the green colour: the layer must hold what the stamps and the whole-texture
    // colour item give when drawn alone, in the middle and over the edges.
    auto paint = std::make_unique<cl_AimedPaint>(m_fake.get());
    pugi::xml_document element;
    element.load_string("<minigame name=\"paint\"><accuracy>0.8</accuracy><brush>0.07</brush></minigame>");
    paint->FromXml(element.first_child());
    m_paint = std::move(paint);
    cl_AimedPaint& aimed = static_cast<cl_AimedPaint&>(*m_paint);
    const std::vector<std::vector<Ogre::Vector2>> strokes = {
        {{0.31f, 0.52f}},
        {{0.31f, 0.52f}, {0.3637f, 0.4491f}, {0.4405f, 0.5003f}},
        {{0.6113f, 0.2071f}, {0.6f, 0.2f}, {0.5871f, 0.3333f}},
        {{0.01f, 0.98f}, {0.05f, 0.93f}},
        {{0.995f, 0.02f}, {0.97f, 0.05f}},
    };
    for (const std::vector<Ogre::Vector2>& stroke : strokes)
    {
        SCOPED_TRACE(testing::Message() << "stroke from " << stroke[0].x << ", " << stroke[0].y);
        m_paint->Start("paint");
        m_paint->OnKeyPressed(3);
        m_fake->picked = cl_MGPaint::CANVAS;
        std::vector<st_RttDrawItem> alone;
        for (const Ogre::Vector2& at : stroke)
        {
            aimed.aim = at;
            if (alone.empty())
                m_paint->OnMousePressed(at.x, at.y, 0);
            else
                m_paint->OnMouseMoved(at.x, at.y);
            st_RttDrawItem stamp = st_RttDrawItem::WholeImage("mg_paint_brush");
            stamp.x = at.x - 0.035f;
            stamp.y = at.y - 0.035f;
            stamp.width = 0.07f;
            stamp.height = 0.07f;
            alone.push_back(stamp);
        }
        ASSERT_EQ(m_paint->GetPendingCount(), stroke.size());
        alone.push_back(st_RttDrawItem::WholeImage("mg_paint_green"));
        uint32_t width = 0;
        const std::vector<uint8_t> expected = DrawnAlone(alone, width);
        const std::vector<uint8_t> layer = ReadBack("mg_paint", width);
        ASSERT_EQ(layer.size(), expected.size());
        EXPECT_EQ(Colour(layer, width, uint32_t(stroke[0].x * 1024), uint32_t(stroke[0].y * 1024)), "0,178,0");
        size_t differing = 0;
        for (size_t i = 0; i < layer.size(); ++i)
            differing += layer[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes of the layer unlike the stamps and colour drawn alone";
        m_paint->OnMouseReleased(0.0f, 0.0f, 0);
        m_paint->Stop();
    }
}
