// What the location camera shows of a backdrop and its patches, read back
// pixel by pixel: the picture to the pixel, solid, animated and light
// patches over it, and the picture's place under zoom and a moved target.
#include "BackdropFixture.h"

#include "graphics/AnimatedPatch.h"
#include "graphics/LightPatch.h"
#include "graphics/Patch.h"
#include "graphics/TexturePane.h"

#include <OgrePass.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const Ogre::ColourValue kSolid(0.2f, 0.8f, 0.6f);
const Ogre::ColourValue kBorder(1.0f, 0.0f, 1.0f);
const Ogre::ColourValue kFrames[] = {Ogre::ColourValue(0.9f, 0.1f, 0.1f), Ogre::ColourValue(0.1f, 0.9f, 0.1f),
                                     Ogre::ColourValue(0.1f, 0.1f, 0.9f)};

class BackdropRenderTest : public BackdropFixture
{
protected:
    void SetUp() override
    {
        BackdropFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakePicture();
        ASSERT_NE(Patch(R"(<patch src="picture.png" width="1024" height="768"/>)"), nullptr);
    }

    /** Whether the target pixel shows the picture's pixel (px, py). */
    ::testing::AssertionResult ShowsPicture(int x, int y, int px, int py) const
    {
        return Near(At(x, y), PictureColour(px, py)) << " at (" << x << ", " << y << ")";
    }

    /** Renders; the rectangle (inclusive) shows the colour, a frame of 2 pixels around it the picture. */
    void ExpectRectangle(int left, int top, int right, int bottom, const Ogre::ColourValue& colour)
    {
        Read();
        for (int y = top - 2; y <= bottom + 2; ++y)
            for (int x = left - 2; x <= right + 2; ++x)
            {
                if (x >= left && x <= right && y >= top && y <= bottom)
                    EXPECT_TRUE(Near(At(x, y), colour)) << x << ", " << y;
                else
                    EXPECT_TRUE(ShowsPicture(x, y, x, y));
            }
    }
};
} // namespace

TEST_F(BackdropRenderTest, PictureShowsEveryPixelInItsPlace)
{
    Read();
    int checked = 0;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5)
        {
            EXPECT_TRUE(ShowsPicture(x, y, x, y));
            ++checked;
        }
    for (const auto& corner : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(ShowsPicture(corner.first, corner.second, corner.first, corner.second));
    EXPECT_GT(checked, 20000);
}

TEST_F(BackdropRenderTest, SolidPatchCoversExactlyItsPixels)
{
    MakeTexture("solid.png", 64, 48, [](int, int) { return kSolid; });
    ASSERT_NE(Patch(R"(<foregroundpatch src="solid.png" x="100" y="200" width="64" height="48" alpha="false"/>)"),
              nullptr);
    ExpectRectangle(100, 200, 163, 247, kSolid);
}

// Plain patches of one queue and priority, the picture among them, are drawn
// in the order the description gives them: the later one covers the earlier.
TEST_F(BackdropRenderTest, EqualPatchesDrawInTheOrderOfTheDescription)
{
    const Ogre::ColourValue red(0.9f, 0.1f, 0.1f), blue(0.1f, 0.1f, 0.9f);
    MakeTexture("red.png", 64, 64, [&](int, int) { return red; });
    MakeTexture("blue.png", 64, 64, [&](int, int) { return blue; });
    cl_Patch* first = Patch(R"(<patch src="red.png" x="100" y="100" width="64" height="64" alpha="false"/>)");
    cl_Patch* second = Patch(R"(<patch src="blue.png" x="132" y="132" width="64" height="64" alpha="false"/>)");
    ASSERT_TRUE(first && second);
    // A staircase of six more, alternating in colour, each covering the lower right of the one before.
    std::vector<cl_Patch*> stairs;
    for (int step = 0; step < 6; ++step)
    {
        const int at = 400 + 24 * step;
        stairs.push_back(Patch("<patch src=\"" + std::string(step % 2 ? "blue" : "red") + ".png\" x=\"" +
                               std::to_string(at) + "\" y=\"" + std::to_string(at - 200) +
                               "\" width=\"64\" height=\"64\" alpha=\"false\"/>"));
        ASSERT_NE(stairs.back(), nullptr);
    }
    Read();
    EXPECT_TRUE(Near(At(110, 110), red));
    EXPECT_TRUE(Near(At(150, 150), blue)) << "the later patch covers the earlier";
    EXPECT_TRUE(Near(At(190, 190), blue));
    EXPECT_TRUE(ShowsPicture(90, 90, 90, 90)) << "the picture, first of all, lies under both";
    for (int step = 0; step < 5; ++step)
    {
        // Where a step and the next overlap, the next shows; the last shows in full.
        const int at = 400 + 24 * step + 30;
        EXPECT_TRUE(Near(At(at, at - 200), step % 2 ? red : blue)) << "step " << step;
    }
    EXPECT_TRUE(Near(At(400 + 24 * 5 + 60, 200 + 24 * 5 + 60), blue));
    // Not the luck of where Ogre allocated the passes: patches are sorted by depth, and a later pane reports
    // itself nearer than an earlier one, so no two tie and fall back to the passes' addresses.
    EXPECT_TRUE(first->GetMaterial()->getTechnique(0)->isTransparentSortingForced());
    EXPECT_TRUE(second->GetMaterial()->getTechnique(0)->isTransparentSortingForced());
    EXPECT_GT(first->GetPane()->getSquaredViewDepth(m_camera), second->GetPane()->getSquaredViewDepth(m_camera));
    for (size_t step = 1; step < stairs.size(); ++step)
        EXPECT_GT(stairs[step - 1]->GetPane()->getSquaredViewDepth(m_camera),
                  stairs[step]->GetPane()->getSquaredViewDepth(m_camera));
}

TEST_F(BackdropRenderTest, PatchNearerTheCameraKeepsItsPixels)
{
    // The plane lies 1000 from the camera: the solid patch floats at 400, in front of a white one behind the
    // plane; both keep the size of their pixels.
    MakeTexture("solid.png", 32, 32, [](int, int) { return kSolid; });
    MakeTexture("white.png", 32, 32, [](int, int) { return Ogre::ColourValue::White; });
    Patch(R"(<scenepatch src="white.png" x="500" y="100" width="32" height="32" alpha="false" depthwrite="true" camDist="1500"/>)");
    Patch(R"(<scenepatch src="solid.png" x="500" y="100" width="32" height="32" alpha="false" depthwrite="true" camDist="400"/>)");
    ExpectRectangle(500, 100, 531, 131, kSolid);
}

TEST_F(BackdropRenderTest, AnimatedPatchDrawsItsFrameInsideTheBorder)
{
    // Three frames of 100 x 100 in a row, each with a 2-pixel border that must never show.
    MakeTexture("sheet.png", 300, 100, [](int x, int y) {
        const int inner = x % 100;
        const bool border = inner < 2 || inner >= 98 || y < 2 || y >= 98;
        return border ? kBorder : kFrames[x / 100];
    });
    auto* patch = dynamic_cast<cl_AnimatedPatch*>(Patch(
        R"(<animatedpatch src="sheet.png" x="300" y="400" width="100" height="100" enabled="false">
             <framelayout framesPerLine="3" count="3"/></animatedpatch>)"));
    ASSERT_NE(patch, nullptr);

    ExpectRectangle(302, 402, 397, 497, kFrames[0]);
    patch->SetFrame(2);
    EXPECT_EQ(patch->GetCurrentFrame(), 2);
    ExpectRectangle(302, 402, 397, 497, kFrames[2]);
}

TEST_F(BackdropRenderTest, MultitexturePatchTakesEachFrameFromItsTexture)
{
    // Two textures of two 50 x 50 frames each (frame i is texture i / 2, place i % 2).
    for (int texture = 0; texture < 2; ++texture)
        MakeTexture("fountain" + std::to_string(texture) + ".png", 100, 50, [texture](int x, int y) {
            const int inner = x % 50;
            const bool border = inner < 2 || inner >= 48 || y < 2 || y >= 48;
            return border ? kBorder : kFrames[(2 * texture + x / 50) % 3];
        });
    auto* patch = dynamic_cast<cl_AnimatedPatch*>(Patch(
        R"(<animatedpatch src="fountain.png" x="600" y="300" width="50" height="50" enabled="false">
             <framelayout multitexture="true" framesPerLine="2" framesPerTexture="2" count="4"/></animatedpatch>)"));
    ASSERT_NE(patch, nullptr);
    for (int frame = 0; frame < 4; ++frame)
    {
        SCOPED_TRACE(frame);
        patch->SetFrame(frame);
        ExpectRectangle(602, 302, 647, 347, kFrames[frame % 3]);
    }
}

TEST_F(BackdropRenderTest, LightPatchesLightenDarkenAndManualAlphaBlends)
{
    MakeTexture("white.png", 32, 32, [](int, int) { return Ogre::ColourValue::White; });
    MakeTexture("solid.png", 32, 32, [](int, int) { return kSolid; });
    const Ogre::ColourValue colour(0.2f, 0.4f, 0.1f);
    Patch(R"(<lightpatch src="white.png" x="100" y="100" width="32" height="32" alpha="0.5">
               <color r="0.2" g="0.4" b="0.1"/></lightpatch>)");
    Patch(R"(<lightpatch src="white.png" x="200" y="100" width="32" height="32" alpha="0.5" mode="darken">
               <color r="0.2" g="0.4" b="0.1"/></lightpatch>)");
    Patch(R"(<patch src="solid.png" x="300" y="100" width="32" height="32" manualalpha="0.5"/>)");
    Read();
    for (int y = 100; y < 132; y += 3)
        for (int dx = 0; dx < 32; dx += 3)
        {
            const Ogre::ColourValue lighten = PictureColour(100 + dx, y) + colour * 0.5f;
            EXPECT_TRUE(Near(At(100 + dx, y), lighten, 1.5f)) << "mode 0 at " << 100 + dx << ", " << y;
            const Ogre::ColourValue darken = PictureColour(200 + dx, y) * 0.5f + colour * 0.5f;
            EXPECT_TRUE(Near(At(200 + dx, y), darken, 1.5f)) << "mode 1 at " << 200 + dx << ", " << y;
            const Ogre::ColourValue half = PictureColour(300 + dx, y) * 0.5f + kSolid * 0.5f;
            EXPECT_TRUE(Near(At(300 + dx, y), half, 1.5f)) << "manual alpha at " << 300 + dx << ", " << y;
        }
}

TEST_F(BackdropRenderTest, ZoomTwoShowsThePictureAtHalfTheDistanceFromTheMiddle)
{
    m_backdrop->SetZoom(2.0f);
    Read();
    // Picture pixel (x, y) appears at (512 + (x - 512) / 2, 384 + (y - 384) / 2): target pixel (sx, sy)
    // shows the picture at 2 sx - 511.5, between two pixels, where bilinear filtering averages them.
    for (int sy = 200; sy < 560; sy += 9)
        for (int sx = 270; sx < 750; sx += 11)
        {
            const float px = 2.0f * sx - 511.5f;
            const float py = 2.0f * sy - 383.5f;
            const int bx = static_cast<int>(px) / 256;
            const int by = static_cast<int>(py) / 256;
            if (static_cast<int>(px) % 256 == 255 || static_cast<int>(py) % 256 == 255)
                continue; // the average across a 256 block says nothing
            const Ogre::ColourValue expected((px - bx * 256) / 255.0f, (py - by * 256) / 255.0f,
                                             (bx * 40 + by * 50 + 20) / 255.0f);
            EXPECT_TRUE(Near(At(sx, sy), expected, 1.0f)) << sx << ", " << sy;
        }
}

TEST_F(BackdropRenderTest, TargetMovedRightMovesThePictureLeft)
{
    for (const int k : {37, -120})
    {
        SCOPED_TRACE(k);
        m_backdrop->SetTarget(m_backdrop->PixelToWorld(512.0f + k, 384.0f));
        m_backdrop->UpdateCamera();
        Read();
        for (int y = 10; y < kHeight; y += 37)
            for (int x = 150; x < 850; x += 13)
                EXPECT_TRUE(ShowsPicture(x, y, x + k, y));
    }
}
