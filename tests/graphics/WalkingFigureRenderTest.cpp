// The demo figure walking an L-shaped path across the market's navigation
// mesh, drawn from above under Xvfb: in every screenshot the figure is seen
// on the path, and it ends facing along the path's second leg. Its posed head
// is drawn also before the puppet's first update.
#include "WalkingFigureFixture.h"

#include "common/OgreTestFixture.h"
#include "graphics/puppet/PuppetPose.h"
#include "support/ReadBackTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <algorithm>

using Ogre::Vector3;

namespace
{
const int kSize = 256;
/** On the market's mesh: from the default spawn point north, then east past the fountain's row. */
const Vector3 kCorners[] = {{-700, 0, 600}, {-700, 0, -200}, {300, 0, -200}};
/** Where the screen shows a point of the figure's body, half its height above its feet. */
const float kBodyHeight = 90.0f;
} // namespace

class WalkingFigureRenderTest : public OgreTestFixture
{
public:
    static void SetUpTestSuite()
    {
        OgreTestFixture::SetUpTestSuite();
        if (!GetWindow())
            return;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        // The figure in flat red on black: its pixels are found without the scene's lights.
        Ogre::MaterialPtr red = Ogre::MaterialManager::getSingleton().create("Test/WalkerRed", "General");
        red->setLightingEnabled(false);
        red->setCullingMode(Ogre::CULL_NONE);
        red->getTechnique(0)->getPass(0)->createTextureUnitState()->setColourOperationEx(
            Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue::Red);
    }

protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_sceneManager->getRootSceneNode()->createChildSceneNode("_game");
        m_walker = std::make_unique<cl_WalkingFigure>(m_sceneManager, &m_listener);
        for (const auto& part : m_walker->Puppet()->GetSubMeshMap())
            part.second.entity->setMaterialName("Test/WalkerRed");
        m_camera = m_sceneManager->createCamera("above");
        m_camera->setNearClipDistance(10.0f);
        m_camera->setFarClipDistance(5000.0f);
        m_camera->setFOVy(Ogre::Degree(45));
        m_camera->setAspectRatio(1.0f);
        Ogre::SceneNode* eye = m_sceneManager->getRootSceneNode()->createChildSceneNode(Vector3(-200, 1700, 200));
        eye->pitch(Ogre::Degree(-90)); // looking down, the scene's -z at the top
        eye->attachObject(m_camera);
        m_view = std::make_unique<cl_ReadBackTarget>("walker_view", m_camera, kSize);
        m_view->Viewport()->setBackgroundColour(Ogre::ColourValue::Black);
        m_view->Viewport()->setOverlaysEnabled(false);
    }
    void TearDown() override
    {
        m_view.reset();
        m_walker.reset();
        OgreTestFixture::TearDown();
    }

    /** The pixel (x to the right, y down) where the camera shows the point. */
    Ogre::Vector2 OnScreen(const Vector3& point) const
    {
        const Vector3 clip = m_camera->getProjectionMatrix() * (m_camera->getViewMatrix() * point);
        return Ogre::Vector2((clip.x + 1.0f) * 0.5f * kSize, (1.0f - clip.y) * 0.5f * kSize);
    }
    /** Pixels from the screen point to the nearest point of the path as the screen shows it. */
    float ScreenDistanceToPath(const Ogre::Vector2& pixel) const
    {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < std::size(kCorners); ++i)
        {
            const Ogre::Vector2 a = OnScreen(kCorners[i] + Vector3(0, kBodyHeight, 0));
            const Ogre::Vector2 b = OnScreen(kCorners[i + 1] + Vector3(0, kBodyHeight, 0));
            const float t = std::clamp((pixel - a).dotProduct(b - a) / (b - a).squaredLength(), 0.0f, 1.0f);
            best = std::min(best, pixel.distance(a + (b - a) * t));
        }
        return best;
    }
    /** Draws the view: the number of red pixels and their centre. */
    int DrawFigure(Ogre::Vector2& centre)
    {
        m_view->Draw();
        int count = 0;
        centre = Ogre::Vector2::ZERO;
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                const Ogre::ColourValue pixel = m_view->Pixel(x, y);
                if (pixel.r > 0.5f && pixel.g < 0.3f && pixel.b < 0.3f)
                {
                    centre += Ogre::Vector2(x + 0.5f, y + 0.5f);
                    ++count;
                }
            }
        }
        if (count > 0)
            centre /= static_cast<float>(count);
        return count;
    }

    cl_RecordingControlListener m_listener;
    std::unique_ptr<cl_WalkingFigure> m_walker;
    Ogre::Camera* m_camera = nullptr;
    std::unique_ptr<cl_ReadBackTarget> m_view;
};

TEST_F(WalkingFigureRenderTest, TheFigureIsSeenOnAnLShapedMarketPathAndTurnsIntoItsSecondLeg)
{
    cl_Navmesh navmesh;
    ASSERT_TRUE(navmesh.LoadFromMesh("ch01_market_nm.mesh"));
    cl_MovementControl::Path path;
    for (const Vector3& corner : kCorners)
    {
        ASSERT_GE(navmesh.FindTriangle(corner + Vector3(0, 50, 0), Vector3::NEGATIVE_UNIT_Y).triangle, 0);
        path.push_back({corner, Vector3::UNIT_Y});
    }
    cl_ControlledPuppet* figure = m_walker->Puppet();
    Ogre::SceneNode* body = figure->GetSceneNode();
    body->setPosition(kCorners[0]);
    body->setOrientation(Vector3::UNIT_Z.getRotationTo(Vector3::NEGATIVE_UNIT_Z, Vector3::UNIT_Y));
    cl_MovementControl* move = m_walker->Move();
    // Running allowed: the long legs are run, the corner is walked.
    bool ran = false;
    move->SetListenerWaiting(true);
    move->SetPath(path);
    int shots = 0;
    bool secondLeg = false;
    for (int frame = 0; frame < 900 && move->IsListenerWaiting(); ++frame)
    {
        figure->Update(1.0f / 30.0f);
        ran = ran || move->IsRunning();
        if (frame % 10 != 0)
            continue;
        Ogre::Vector2 centre;
        const int pixels = DrawFigure(centre);
        ++shots;
        const Vector3 position = body->_getDerivedPosition();
        ASSERT_GE(pixels, 12) << "frame " << frame << ": the figure is seen at " << position;
        EXPECT_LT(centre.distance(OnScreen(position + Vector3(0, kBodyHeight, 0))), 4.0f)
            << "frame " << frame << ": where the figure stands";
        // Within the figure's own width (40, 8 pixels here): the walk cuts and swings round the corner.
        EXPECT_LT(ScreenDistanceToPath(centre), 8.0f) << "frame " << frame << ": on the path, at " << position;
        secondLeg = secondLeg || position.x > -500.0f;
    }
    EXPECT_FALSE(move->IsListenerWaiting()) << "the walk arrived";
    EXPECT_TRUE(ran);
    EXPECT_GE(shots, 15);
    EXPECT_TRUE(secondLeg);
    const Vector3 forward = body->_getDerivedOrientation() * Vector3::UNIT_Z;
    EXPECT_LT(forward.angleBetween(Vector3::UNIT_X).valueDegrees(), 20.0f) << "along the second leg: " << forward;
    EXPECT_LT(body->_getDerivedPosition().distance(kCorners[2]), 1.5f * move->GetStopDistance());
}

// The figure's head has poses with normals, which Ogre blends in software. A frame may draw the
// figure before its puppet's first update (a loading screen's frame while the chapter loads): the
// head is drawn then as well, and again once its poses have gone back to 0.
TEST_F(WalkingFigureRenderTest, TheHeadIsDrawnBeforeThePuppetsFirstUpdateAndWithEveryPoseAtZero)
{
    cl_ControlledPuppet* figure = m_walker->Puppet();
    figure->GetSceneNode()->setPosition(kCorners[0]);
    Ogre::Vector2 centre;
    int pixels = 0;
    ASSERT_NO_THROW(pixels = DrawFigure(centre)) << "drawn before any update";
    EXPECT_GE(pixels, 12);

    st_PuppetPose* eyes = figure->GetPose("eyes_closed");
    ASSERT_NE(eyes, nullptr);
    eyes->SetWeight(1.0f, 0.0f);
    figure->Update(1.0f / 30.0f);
    ASSERT_NO_THROW(DrawFigure(centre)) << "with the eyes closed";
    eyes->SetWeight(0.0f, 0.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        figure->Update(1.0f / 30.0f);
        ASSERT_NO_THROW(pixels = DrawFigure(centre)) << "every pose at 0, frame " << frame;
        EXPECT_GE(pixels, 12);
    }
}
