// The backdrop's plane and camera maths, its reader of patch elements with
// their kinds and defaults, patch materials, and frame timing on synthetic
// time.
#include "BackdropFixture.h"

#include "common/StaticFloat.h"
#include "common/ValueSourceManager.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/LightPatch.h"
#include "graphics/MultitextureAnimatedPatch.h"
#include "graphics/Patch.h"
#include "graphics/TexturePane.h"
#include "support/LogCapture.h"

#include <OgrePass.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <tuple>

namespace
{
// Checks backdrops and patches through their getters, log lines and Ogre material state; nothing
// is drawn and no pixel is read back. Many tests hand XML to Patch, which puts the new patch on
// the fixture's m_backdrop, and then compare what the patch, its pane and its material report;
// others build a cl_Backdrop or a patch object directly. Time passes through Update calls with
// given seconds, so an expected value depends on the calls made before it. Materials sit in Ogre's
// one manager under global names, so the tests on names and removal depend on which materials
// still exist.
class BackdropTest : public BackdropFixture
{
protected:
    // Goes straight to technique 0, pass 0, unit 0 without a check, so a material handed in needs
    // at least one texture unit.
    static Ogre::TextureUnitState* Unit(const Ogre::MaterialPtr& material)
    {
        return material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    }
};
} // namespace

TEST_F(BackdropTest, PlaneScaleAndFieldOfViewFollowTheExportedCamera)
{
    // The angle put into the camera and the one read back are separate fields, because they differ
    // when horizontal is false: 60 degrees go in and 75.18 come out.
    struct st_Case
    {
        bool horizontal;
        float width, fovDegrees, distance;
        float planeScale, fieldOfViewDegrees;
    };
    // Half of 60 degrees has the tangent 0.5774; divided by 0.75, which is 768 / 1024, that gives
    // 0.7698, the tangent of 37.59 degrees. Doubled, this is the 75.18 degrees expected below.
    const float vertical60 = 2.0f * std::atan(std::tan(Ogre::Degree(30).valueRadians()) / 0.75f);
    // World units per pixel for that angle before the correction in the table: 2 * 0.7698 * 100 /
    // 1024 is about 0.1504.
    const float s60 = 2.0f * std::tan(vertical60 / 2.0f) * 100.0f / 1024.0f;
    // In the horizontal case the plane at distance 100 is 2 * tan(45) * 100 = 200 units wide, and
    // 200 / 1024 = 0.1953125 units a pixel. In the other case the scale is also stretched by (1 /
    // cos(30) - 1) * 0.6 + 1, about 1.0928, which makes about 0.1643; the reported field of view
    // does not carry that factor.
    const st_Case cases[] = {
        {true, 1024, 90, 100, 0.1953125f, 90},
        {false, 1024, 60, 100, ((1.0f / std::cos(Ogre::Degree(30).valueRadians()) - 1.0f) * 0.6f + 1.0f) * s60,
         75.18f},
    };
    for (const st_Case& c : cases)
    {
        cl_Backdrop backdrop(c.width, 768, "b");
        ASSERT_TRUE(backdrop.Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", c.horizontal));
        backdrop.SetupCamera(LookingDownZ(Ogre::Degree(c.fovDegrees).valueRadians(), c.distance), m_camera);
        EXPECT_NEAR(backdrop.GetPlaneScale(), c.planeScale, 1e-6f);
        EXPECT_NEAR(Ogre::Radian(backdrop.GetFieldOfView()).valueDegrees(), c.fieldOfViewDegrees, 0.01f);
        // The camera looks down the negative z axis, so the plane's node has to lie at minus the
        // distance on z.
        EXPECT_EQ(backdrop.GetPlaneNode()->getPosition(), Ogre::Vector3(0, 0, -c.distance));
    }
}

TEST_F(BackdropTest, PixelsRoundTripAndLensShiftsAndZoom)
{
    // The values take in both edges, the middle and fractions. 1024 and 768 lie one past the last
    // pixel index, so the mapping has to hold on the picture's outer edge too.
    for (float y : {0.0f, 1.0f, 100.5f, 384.0f, 767.0f, 768.0f})
        for (float x : {0.0f, 1.0f, 333.25f, 512.0f, 1023.0f, 1024.0f})
        {
            const Ogre::Vector2 back = m_backdrop->WorldToPixel(m_backdrop->PixelToWorld(x, y));
            EXPECT_NEAR(back.x, x, 1e-3f);
            EXPECT_NEAR(back.y, y, 1e-3f);
            EXPECT_TRUE((m_backdrop->GetPixelToWorldMatrix() * Ogre::Vector3(x, y, 0))
                            .positionEquals(m_backdrop->PixelToWorld(x, y), 1e-2f))
                << "the matrix maps as PixelToWorld does: " << x << ", " << y;
        }
    // The plane faces the camera: a ray through the screen middle meets the picture's middle.
    const Ogre::Vector3 middle = m_backdrop->RayToPlane(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3(0, 0, -1)));
    // The ray starts at the world's zero point and runs along the camera's axis, so it has to meet
    // column 512, half of 1024.
    EXPECT_NEAR(m_backdrop->WorldToPixel(middle).x, 512.0f, 1e-3f);
    // A ray along x never meets a plane that faces down z. The origin comes back in place of a
    // hit, so a caller can't tell this case from the result alone.
    EXPECT_EQ(m_backdrop->RayToPlane(Ogre::Ray(Ogre::Vector3(1, 2, 3), Ogre::Vector3::UNIT_X)),
              Ogre::Vector3(1, 2, 3))
        << "a parallel ray gives its origin";

    EXPECT_FLOAT_EQ(m_backdrop->GetLensShiftX(), 0.0f);
    EXPECT_FLOAT_EQ(m_backdrop->GetLensShiftY(), 0.0f);

    // Copied by value before SetZoom: a reference to the camera's matrix would follow the change
    // and leave nothing to compare with.
    const Ogre::Matrix4 unzoomed = m_camera->getProjectionMatrix();
    m_backdrop->SetZoom(2.0f);
    const Ogre::Matrix4 zoomed = m_camera->getProjectionMatrix();
    const Ogre::Vector3 view(30, -20, -500);
    // A zoom of 2 draws things smaller: the view point (30, -20, -500) must land where (15, -10,
    // -500) landed before. Depth stays as it was, which is why z is not halved.
    const Ogre::Vector3 expected = unzoomed * Ogre::Vector3(view.x / 2, view.y / 2, view.z);
    EXPECT_TRUE((zoomed * view).positionEquals(expected, 1e-5f));
}

TEST_F(BackdropTest, ReleaseTakesBothNodesAndActivationShowsThePatches)
{
    // Counted first, since the scene already holds the nodes of the fixture; the checks below are
    // relative to this number.
    const size_t nodes = m_sceneManager->getRootSceneNode()->numChildren();
    cl_Backdrop backdrop(100, 100, "b");
    backdrop.Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true);
    EXPECT_EQ(m_sceneManager->getRootSceneNode()->numChildren(), nodes + 1) << "the root node hangs only while active";
    backdrop.Activate();
    EXPECT_EQ(backdrop.GetRootNode()->getParent(), m_sceneManager->getRootSceneNode());
    backdrop.Deactivate();
    // Detached but not destroyed: the backdrop still hands out its root node, and a null parent is
    // the sign that it hangs nowhere.
    EXPECT_EQ(backdrop.GetRootNode()->getParent(), nullptr);
    backdrop.Release();
    // Back to the count at the start, so the node that Setup had left under the scene root is gone
    // as well.
    EXPECT_EQ(m_sceneManager->getRootSceneNode()->numChildren(), nodes);
    EXPECT_FALSE(cl_Backdrop(1, 1, "x").Setup(nullptr, nullptr, "cam", true)) << "no scene manager";
}

TEST_F(BackdropTest, PatchReaderKindsAttributesAndDefaults)
{
    // What one element must yield. The visibility flags add up from bits: 1 for a plain patch, 2
    // more for reflection and 4 more for refraction, so both together give 7.
    struct st_Case
    {
        const char* xml;
        int queue;
        bool depthCheck;
        Ogre::ushort priority;
        Ogre::uint32 visibility;
        bool transparent;
    };
    // A queue can be a number, a name, or a name with an offset: foreground is 90, so
    // "foreground+5" gives 95, and scene is 70, so "scene-5" gives 65. "background-9" ends at 0
    // and "shadow+500" at Ogre's maximum. The later rows leave the queue out and show the default
    // of the element's kind.
    const st_Case cases[] = {
        {R"(<patch src="a" width="8" height="8" renderqueue="42"/>)", 42, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue="foreground+5"/>)", 95, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue="light"/>)", 75, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue="scene-5"/>)", 65, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue="background-9"/>)", 0, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue="shadow+500"/>)", Ogre::RENDER_QUEUE_MAX, false, 0, 1, false},
        {R"(<patch src="a" width="8" height="8" renderqueue=""/>)", 0, false, 0, 1, false},
        {R"(<foregroundpatch src="a" width="8" height="8"/>)", 90, false, 0, 1, true},
        {R"(<scenepatch src="a" width="8" height="8" reflection="true"/>)", 70, true, 0, 3, true},
        {R"(<lightpatch src="a" width="8" height="8" refraction="true"/>)", 75, true, 1, 5, false},
        {R"(<patch src="a" width="8" height="8" reflection="true" refraction="true" depthBias="4"/>)", 0, false, 4,
         7, false},
        {R"(<animatedpatch src="a" width="8" height="8" depthcheck="true" alpha="true"><framelayout/></animatedpatch>)",
         0, true, 1, 1, true},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        // The patches of earlier rows stay on the backdrop while the next one is read, so a row
        // must not depend on being the first patch.
        cl_Patch* patch = Patch(c.xml);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->GetPane()->getRenderQueueGroup(), c.queue);
        EXPECT_EQ(patch->GetDepthCheck(), c.depthCheck);
        EXPECT_EQ(patch->GetPane()->GetQueuePriority(), c.priority);
        EXPECT_EQ(patch->GetPane()->getVisibilityFlags(), c.visibility);
        EXPECT_EQ(patch->IsTransparent(), c.transparent);
        EXPECT_EQ(Unit(patch->GetMaterial())->getTextureName(), "a.dds") << "a name without a dot gets \".dds\"";
    }
    EXPECT_EQ(Patch(R"(<patch src="a" width="8"/>)"), nullptr) << "no height";

    cl_Patch* hidden = Patch(R"(<patch src="a.png" width="8" height="8" visible="no" camDist="30" manualalpha="0.25"/>)");
    EXPECT_FALSE(hidden->IsVisible());
    // Giving camDist is what takes the patch off the plane; its distance is then counted from the
    // camera.
    EXPECT_FALSE(hidden->IsRelativeToPlane());
    EXPECT_FLOAT_EQ(hidden->GetCameraDistance(), 30.0f);
    EXPECT_FLOAT_EQ(hidden->GetAlpha(), 0.25f);
    EXPECT_EQ(Unit(hidden->GetMaterial())->getTextureName(), "a.png");

    auto* light = dynamic_cast<cl_LightPatch*>(
        Patch(R"(<lightpatch src="a" width="8" height="8" mode="darken" alpha="0.5"><color r="1" g="0.5" b="0"/></lightpatch>)"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetMode(), cl_LightPatch::MODE_DARKEN);
    // The colour keeps an alpha of 1 although the patch's alpha is 0.5: the two are held apart and
    // read through different getters.
    EXPECT_EQ(light->GetColour(), Ogre::ColourValue(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(light->GetAlpha(), 0.5f);
    {
        cl_LogCapture log;
        light->SetMode(7);
        light->SetColour(Ogre::ColourValue::Red);
        // Both setters have run by now, yet the unknown mode 7 may be reported once in total.
        EXPECT_EQ(log.Count("Unknown Lightpatch-Mode!"), 1);
        EXPECT_EQ(light->GetMaterial()->getTechnique(0)->getPass(0)->getDiffuse(), Ogre::ColourValue::Red)
            << "the rest of the update is done";
    }

    auto* animated = dynamic_cast<cl_AnimatedPatch*>(Patch(
        R"(<animatedpatch src="a" width="8" height="8" loop="bounce" enabled="false" duration="4" timePosition="3">
             <framelayout framesPerLine="2" count="4"/></animatedpatch>)"));
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->GetMode(), cl_AnimatedPatch::MODE_BOUNCE);
    EXPECT_FALSE(animated->IsPlaying());
    EXPECT_FLOAT_EQ(animated->GetDuration(), 4.0f);
    // Four frames over 4 seconds last one second each, so timePosition 3 lands on frame 3, the
    // last one.
    EXPECT_EQ(animated->GetCurrentFrame(), 3);
    EXPECT_EQ(dynamic_cast<cl_AnimatedPatch*>(Patch(R"(<animatedpatch src="a" width="8" height="8"/>)")), nullptr)
        << "without a frame layout an animated patch is a plain one";

    auto* multi = dynamic_cast<cl_MultitextureAnimatedPatch*>(Patch(
        R"(<animatedpatch src="fountain.png" width="8" height="8">
             <framelayout multitexture="true" framesPerTexture="4" count="10"/></animatedpatch>)"));
    ASSERT_NE(multi, nullptr);
    // The division rounds up: 10 / 4 needs a third texture, which holds just the last two frames.
    ASSERT_EQ(multi->GetFrameMaterials().size(), 3u) << "ten frames at four a texture";
    // The number goes before the extension and counts from 0, so index 2 of "fountain.png" is
    // "fountain2.png".
    EXPECT_EQ(Unit(multi->GetFrameMaterials()[2])->getTextureName(), "fountain2.png");
}

TEST_F(BackdropTest, ABoundAlphaRedoesTheMaterialWhenItMovesOrAnotherSettingChanged)
{
    cl_ValueSourceManager values;
    // The test keeps this pointer to move the value later and doesn't delete it after handing it
    // to the manager. The patch finds the source by the name "fade" in its XML.
    auto* fade = new cl_StaticFloat(1.0f);
    values.AddFloatSource("fade", fade);
    cl_Patch* patch = Patch(R"(<patch src="a" width="8" height="8"><alpha src="fade"/></patch>)");
    ASSERT_NE(patch, nullptr);
    // What the material shows: the first unit's alpha operation and factor, and whether the pass blends.
    const auto shown = [&] {
        // alphaArg1 has a meaning just for LBX_MODULATE. For other operations the tuple gets 1.0
        // instead, so a leftover factor can't make two equal states look different.
        const Ogre::LayerBlendModeEx& mode = Unit(patch->GetMaterial())->getAlphaBlendMode();
        // With a destination factor of zero, the pass overwrites what lies beneath it; any other
        // factor lets some of it through.
        const bool blended = patch->GetMaterial()->getTechnique(0)->getPass(0)->getDestBlendFactor() != Ogre::SBF_ZERO;
        return std::make_tuple(mode.operation, mode.operation == Ogre::LBX_MODULATE ? mode.alphaArg1 : 1.0f, blended);
    };
    const auto opaque = std::make_tuple(Ogre::LBX_SOURCE1, 1.0f, false);
    // An alpha below 1 has to turn blending on by itself: the XML asked for no transparency here.
    const auto half = std::make_tuple(Ogre::LBX_MODULATE, 0.5f, true);

    patch->Update(0.1f);
    EXPECT_EQ(shown(), opaque);
    fade->SetValue(0.5f);
    patch->Update(0.1f);
    EXPECT_EQ(shown(), half) << "the alpha moved";
    // Something else writes the material; the patch leaves it alone while nothing of its own changed.
    Unit(patch->GetMaterial())->setAlphaOperation(Ogre::LBX_SOURCE2);
    patch->Update(0.1f);
    // LBX_SOURCE2 serves as a mark, as it belongs to neither of the states above. If Update
    // rewrote the material each time, the mark would be gone.
    EXPECT_EQ(std::get<0>(shown()), Ogre::LBX_SOURCE2) << "the alpha stood: the material is not redone";

    // This has to wipe the mark although 0.5 is already the current value, so comparing old and
    // new alpha is not enough to decide on a rewrite.
    patch->SetAlpha(0.5f); // the value the source gives, but set from outside
    patch->Update(0.1f);
    EXPECT_EQ(shown(), half) << "a set alpha is redone though it equals the source";

    fade->SetValue(1.0f);
    patch->Update(0.1f);
    EXPECT_EQ(shown(), opaque);
    // The alpha stays at 1 here, so the operation remains LBX_SOURCE1 and just the blending
    // changes: it follows the transparent setting as well as the alpha.
    patch->SetTransparent(true);
    patch->Update(0.1f);
    EXPECT_EQ(shown(), std::make_tuple(Ogre::LBX_SOURCE1, 1.0f, true)) << "a changed setting is shown";

    // Kept so that the patch can get its own material back before the borrowed one is removed.
    const Ogre::MaterialPtr own = patch->GetMaterial();
    Ogre::MaterialPtr other = Ogre::MaterialManager::getSingleton().create("bound-alpha-other", "General");
    // A material fresh from the manager has a technique and a pass but no texture unit, and the
    // alpha is written to and read from unit 0.
    other->getTechnique(0)->getPass(0)->createTextureUnitState("a.dds");
    fade->SetValue(0.5f);
    // Brings the patch up to date at 0.5 on its own material first. The next Update then sees an
    // unmoved alpha, so the new material alone must cause the write.
    patch->Update(0.1f);
    patch->SetMaterial(other);
    patch->Update(0.1f);
    EXPECT_EQ(shown(), half) << "a new material gets the alpha that stands";
    patch->SetMaterial(own);
    Ogre::MaterialManager::getSingleton().remove(other);
}

TEST_F(BackdropTest, PatchMaterialsAreNumberedAndGoWithTheirPatch)
{
    MakeTexture("rock.png", 8, 8, [](int, int) { return Ogre::ColourValue::White; });
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(Patch(R"(<patch src="rock.png" width="8" height="8"/>)")->GetMaterial()->getName());
    // The name comes from the texture without its extension. The first patch takes it bare and
    // later ones add a number from 2 on, as long as the earlier materials exist.
    EXPECT_EQ(names, (std::vector<std::string>{"rock", "rock2", "rock3"}));

    // Leaving the scene and coming back: the same names again, not "rock4".
    m_backdrop->Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true);
    // Setup on a backdrop already in use drops its patches along with their materials, which frees
    // the bare name for the next patch.
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("rock"));
    EXPECT_EQ(Patch(R"(<patch src="rock.png" width="8" height="8"/>)")->GetMaterial()->getName(), "rock");

    cl_MultitextureAnimatedPatch frames(m_backdrop.get(), 8, 8);
    // Called directly, with no element read, to show the naming alone: three textures make base0
    // to base2, the digit placed before ".tga".
    frames.LoadFrameTextures("base.tga", 3);
    std::vector<std::string> textures;
    for (const Ogre::MaterialPtr& material : frames.GetFrameMaterials())
        textures.push_back(Unit(material)->getTextureName());
    EXPECT_EQ(textures, (std::vector<std::string>{"base0.tga", "base1.tga", "base2.tga"}));
}

TEST_F(BackdropTest, ARemovedPatchTakesItsNodeAndItsOwnMaterialOnly)
{
    MakeTexture("rock.png", 8, 8, [](int, int) { return Ogre::ColourValue::White; });
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Made by the test and passed to AddPatch by name, so no patch counts as its maker.
    materials.create("shared_strip", "General");
    cl_Patch* rock = Patch(R"(<patch src="rock.png" width="8" height="8"/>)");
    cl_Patch* strip = m_backdrop->AddPatch("shared_strip", -1, 70, 1, 10, 20, 0, 0, 8, 8);
    cl_Patch* other = m_backdrop->AddPatch("shared_strip", -1, 70, 1, 30, 20, 0, 0, 8, 8);
    // Taken with three patches in place; each removal should lower it by the one node that belongs
    // to the patch.
    const size_t nodes = m_backdrop->GetRootNode()->numChildren();
    ASSERT_TRUE(materials.resourceExists("rock"));

    EXPECT_TRUE(m_backdrop->RemovePatch(rock));
    EXPECT_FALSE(materials.resourceExists("rock")) << "the material the patch made goes with it";
    EXPECT_EQ(m_backdrop->GetRootNode()->numChildren(), nodes - 1);
    EXPECT_TRUE(m_backdrop->RemovePatch(strip));
    // The second patch still draws with this material, so removing it along with the first user
    // would break the one that remains.
    EXPECT_TRUE(materials.resourceExists("shared_strip")) << "a material the patch was given stays";
    ASSERT_EQ(m_backdrop->GetPatches().size(), 1u);
    // Compared by address: the survivor must be the same object, not a new one, because callers
    // hold plain pointers to patches.
    EXPECT_EQ(m_backdrop->GetPatches().front().get(), other);

    cl_Backdrop elsewhere(100, 100, "elsewhere");
    elsewhere.Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true);
    cl_Patch* foreign = elsewhere.AddPatch("shared_strip", -1, 70, 1, 0, 0, 0, 0, 8, 8);
    // A refusal must leave both lists as they were, hence the two counts below. The pointer is
    // valid, so being non-null is not enough to be accepted.
    EXPECT_FALSE(m_backdrop->RemovePatch(foreign)) << "another backdrop's patch";
    EXPECT_FALSE(m_backdrop->RemovePatch(nullptr));
    EXPECT_EQ(elsewhere.GetPatches().size(), 1u);
    EXPECT_EQ(m_backdrop->GetPatches().size(), 1u);
    elsewhere.Release();
    // Both users of the shared material go before it is taken out of the manager; that last step
    // frees the name for other tests.
    m_backdrop->RemovePatch(other);
    materials.remove("shared_strip", "General");
}

TEST_F(BackdropTest, AnimationTimingLoopsBouncesAndStops)
{
    cl_AnimatedPatch patch(m_backdrop.get(), 8, 8);
    // Ten frames over 10 seconds make one second a frame, so a time position reads directly as a
    // frame: 9.9 is frame 9 and 0.1 is frame 0.
    patch.SetDuration(10.0f);
    patch.SetFrameLayout(5, 10);

    // Loop: past the end it starts again from the overshoot.
    patch.SetTimePosition(9.9f);
    // 9.9 + 0.2 = 10.1, which is 0.1 past the end; starting at exactly 0 would lose that time and
    // make the loop drift.
    patch.Update(0.2f);
    EXPECT_NEAR(patch.GetTimePosition(), 0.1f, 1e-4f);
    EXPECT_EQ(patch.GetCurrentFrame(), 0);

    // Loop with a delay: the last frame stays for 2 seconds, then the overshoot.
    patch.SetDelay(2.0f);
    patch.SetTimePosition(9.9f);
    // Reaches the end and starts the delay. The 0.1 seconds of overshoot are not counted towards
    // it, as the last step of this part shows.
    patch.Update(0.2f);
    EXPECT_EQ(patch.GetCurrentFrame(), 9);
    for (int i = 0; i < 19; ++i)
        patch.Update(0.1f);
    EXPECT_EQ(patch.GetCurrentFrame(), 9) << "1.9 s of the 2 s delay";
    patch.Update(0.15f);
    // 19 steps of 0.1 and one of 0.15 make 2.05 seconds of waiting, 0.05 more than the delay. Had
    // the earlier overshoot counted, this would be 0.15.
    EXPECT_NEAR(patch.GetTimePosition(), 0.05f, 1e-3f);
    // The delay would otherwise hold the patch at its ends in the parts below.
    patch.SetDelay(0);

    // Bounce at both ends.
    patch.SetMode(cl_AnimatedPatch::MODE_BOUNCE);
    patch.SetTimePosition(9.8f);
    patch.Update(0.7f);
    // 9.8 + 0.7 = 10.5 is folded back at 10 to 9.5, and the sign of the speed turns with it.
    EXPECT_NEAR(patch.GetTimePosition(), 9.5f, 1e-4f);
    EXPECT_LT(patch.GetSpeed(), 0.0f);
    patch.SetTimePosition(0.2f);
    // Runs backwards because the bounce above left the speed negative: 0.2 - 0.7 = -0.5 is folded
    // at 0 to 0.5.
    patch.Update(0.7f);
    EXPECT_NEAR(patch.GetTimePosition(), 0.5f, 1e-4f);
    EXPECT_GT(patch.GetSpeed(), 0.0f);

    // Once: stops on the last frame, or running backwards on the first.
    patch.SetMode(cl_AnimatedPatch::MODE_ONCE);
    patch.SetTimePosition(9.5f);
    patch.Update(1.0f);
    EXPECT_FALSE(patch.IsPlaying());
    EXPECT_EQ(patch.GetCurrentFrame(), 9);
    // Reaching the end has switched playing off, so it must be switched on again before Update can
    // move the time.
    patch.SetPlaying(true);
    patch.SetSpeed(-1.0f);
    patch.SetTimePosition(0.5f);
    patch.Update(1.0f);
    EXPECT_FALSE(patch.IsPlaying());
    EXPECT_EQ(patch.GetCurrentFrame(), 0);

    // Time past the end shows the last frame and changes nothing else.
    patch.SetTimePosition(25.0f);
    EXPECT_EQ(patch.GetCurrentFrame(), 9);
    // The frame is limited when it is read, while the stored time stays at 25.
    EXPECT_FLOAT_EQ(patch.GetTimePosition(), 25.0f);
    patch.SetFrame(4);
    // SetFrame works by moving the time to the start of the frame, here 4 * 1 second, and does so
    // while the patch is stopped.
    EXPECT_FLOAT_EQ(patch.GetTimePosition(), 4.0f);
    EXPECT_EQ(patch.GetCurrentFrame(), 4);
}

TEST_F(BackdropTest, ImpossibleTimingKeepsTheDefaultsWithAWarning)
{
    // Must exist before the patch is read, because the warnings come out during reading.
    cl_LogCapture log;
    cl_Patch* patch = Patch(R"(<animatedpatch id="flag" src="a" width="8" height="8" duration="0">
                                 <framelayout count="0"/></animatedpatch>)");
    auto* animated = dynamic_cast<cl_AnimatedPatch*>(patch);
    ASSERT_NE(animated, nullptr);
    EXPECT_FLOAT_EQ(animated->GetDuration(), 10.0f);
    EXPECT_EQ(animated->GetFrameCount(), 1);
    // With a duration or frame count of 0 taken over as given, working out the frame here would
    // divide by zero or find no frame at all.
    animated->Update(0.5f);
    EXPECT_EQ(animated->GetCurrentFrame(), 0);
    EXPECT_EQ(log.Count("Patch 'flag': a duration of 0 seconds"), 1);
    // The 1 per line is the default for the missing framesPerLine; the message quotes the whole
    // layout, although just the count is impossible.
    EXPECT_EQ(log.Count("Patch 'flag': a frame layout of 1 per line and 0 frames"), 1);
}

// A patch of no size cannot be drawn: it is skipped with one line. An
// animated one narrower than its frame border would get an inverted bounding
// box, which Ogre aborts on at the first frame: its pane's box stays whole.
TEST_F(BackdropTest, PatchesOfNoSizeAreSkippedAndNoBoxIsInverted)
{
    cl_LogCapture log;
    // Each entry fails in its own way: zero width, zero height, a negative width and "nan". The
    // last is false in every comparison with a number, so a test for width <= 0 alone would let it
    // pass.
    const char* refused[] = {
        R"(<animatedpatch id="flat" src="a" width="0" height="8"><framelayout/></animatedpatch>)",
        R"(<animatedpatch id="low" src="a" width="8" height="0"><framelayout/></animatedpatch>)",
        R"(<patch id="minus" src="a" width="-3" height="8"/>)",
        R"(<lightpatch id="nan" src="a" width="nan" height="8"/>)",
    };
    for (const char* xml : refused)
        EXPECT_EQ(Patch(xml), nullptr) << xml;
    EXPECT_EQ(log.Count("cannot be drawn; the patch is skipped"), 4);

    // With a border of 2 pixels on each side, 3 x 1 would shrink to -1 x -3, putting the minimum
    // of the box beyond its maximum.
    auto* thin = dynamic_cast<cl_AnimatedPatch*>(
        Patch(R"(<animatedpatch id="thin" src="a" width="3" height="1"><framelayout/></animatedpatch>)"));
    ASSERT_NE(thin, nullptr);
    const Ogre::AxisAlignedBox& box = thin->GetPane()->getBoundingBox();
    EXPECT_LE(box.getMinimum().x, box.getMaximum().x);
    EXPECT_LE(box.getMinimum().y, box.getMaximum().y);
    thin->Update(0.1f);
}
