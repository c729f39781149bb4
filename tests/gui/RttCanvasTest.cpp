// Drawing into a render texture with the canvas, read back texel by texel:
// images by their alignment, crop and passes, texts by their measure, and a
// canvas without a usable texture that draws nothing.
#include "common/OgreTestFixture.h"
#include "gui/RttCanvas.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/LogCapture.h"
#include "support/OverlayFrame.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreViewport.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The side of the square targets in texels. Quarters fall on texel borders (0.25 * 256 = 64), so
// the expected areas below have sharp edges.
constexpr int kSize = 256;
const char* const kTexture = "canvas-test-target";

class RttCanvasTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here. The early return leaves the overlay system and the texture null, which is why
        // TearDown tests for the texture and the scene manager.
        if (HasFatalFailure())
            return;
        // The overlay system creates the overlay manager and the font manager, so it has to exist
        // before the text element's factory is registered and before the font group is
        // initialised.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Creating a group that already exists throws, hence the question first.
        if (!groups.resourceGroupExists("CANVASFONTS"))
        {
            groups.createResourceGroup("CANVASFONTS");
            groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", "CANVASFONTS");
        }
        groups.initialiseResourceGroup("CANVASFONTS");
        // The TU_RENDERTARGET usage is what gives the texture a render target to draw into; a
        // texture made without it serves below as the unusable one.
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            kTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_A8R8G8B8,
            Ogre::TU_RENDERTARGET);
        // Ogre redraws auto-updated targets with every rendered frame. Here only the canvas
        // decides when the texture is drawn into.
        m_texture->getBuffer()->getRenderTarget()->setAutoUpdated(false);
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(GetWindow(), m_sceneManager);
        m_canvas.Create(kTexture, m_sceneManager);
    }
    void TearDown() override
    {
        // The canvas goes first, while the texture it draws into and the scene manager it was
        // created with are still there.
        m_canvas.Destroy();
        if (m_texture)
            Ogre::TextureManager::getSingleton().remove(m_texture);
        m_texture.reset();
        for (const char* material : {"canvas-test-additive", "canvas-test-halves", "canvas-test-grey", "canvas-test-dark"})
        {
            // Only some tests make these materials, so each name is looked up before it is
            // removed.
            if (Ogre::MaterialManager::getSingleton().resourceExists(material, Ogre::RGN_DEFAULT))
                Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
        }
        if (Ogre::TextureManager::getSingleton().resourceExists("canvas-test-halves-texture", Ogre::RGN_DEFAULT))
            Ogre::TextureManager::getSingleton().remove("canvas-test-halves-texture", Ogre::RGN_DEFAULT);
        // The scene manager keeps the listener as a plain pointer, so it is taken out before the
        // overlay system is destroyed.
        if (m_sceneManager)
            m_sceneManager->removeRenderQueueListener(m_overlays.get());
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup("CANVASFONTS");
        OgreTestFixture::TearDown();
    }

    /** One frame with the items drawn in order. */
    void Frame(std::vector<st_RttDrawItem>& items)
    {
        m_canvas.BeginFrame();
        // The items are taken by reference and not const because DrawText writes the measured
        // width and height back into them, where the tests read them.
        for (st_RttDrawItem& item : items)
        {
            if (item.isImage)
                m_canvas.DrawImage(item);
            else
                m_canvas.DrawText(item);
        }
        // Ending the frame is left to the canvas's user: after BeginFrame and the draws, _endFrame
        // closes the frame and ClearRenderSystem makes the canvas let go of the render system. The
        // pointer is null when the canvas has no usable texture, and then there is no frame to
        // end.
        if (Ogre::RenderSystem* renderer = m_canvas.GetRenderSystem())
        {
            renderer->_endFrame();
            m_canvas.ClearRenderSystem();
        }
        // The buffer gets its full size, 256 * 256 * 4 = 262144 bytes, before its address is taken
        // below. The blit converts to bytes in the order red, green, blue, alpha, whatever the
        // texture's own layout.
        m_pixels.assign(kSize * kSize * 4, 0);
        Ogre::PixelBox box(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, m_pixels.data());
        m_texture->getBuffer()->blitToMemory(box);
    }
    /** Red, green, blue and alpha of the texel at column u, row v (0 top). */
    const Ogre::uint8* Texel(int u, int v) const { return &m_pixels[(v * kSize + u) * 4]; }
    /** The texels for which the predicate on (u, v) does not give the texel's colour. */
    int CountWrong(const std::function<bool(float, float)>& inside, Ogre::uint8 value, Ogre::uint8 alpha) const
    {
        int wrong = 0;
        for (int v = 0; v < kSize; ++v)
        {
            for (int u = 0; u < kSize; ++u)
            {
                const Ogre::uint8* texel = Texel(u, v);
                // The predicate is asked at the texel's centre, so a strict comparison never meets
                // a border: for an edge at 0.25, column 63 gives 0.248 and lies outside, column 64
                // gives 0.252 and lies inside.
                const bool in = inside((u + 0.5f) / kSize, (v + 0.5f) / kSize);
                const Ogre::uint8 want = in ? value : 0;
                const Ogre::uint8 wantAlpha = in ? alpha : 0;
                // Only red and alpha are compared, which is enough for the white and grey images
                // used here. A difference of 2 is allowed for rounding. The bytes are widened to
                // int before the subtraction, so 0 - 255 gives -255 and does not wrap.
                if (std::abs(texel[0] - want) > 2 || std::abs(texel[3] - wantAlpha) > 2)
                    ++wrong;
            }
        }
        return wrong;
    }
    /** The columns and rows that carry any ink: min u, max u, min v, max v (texels); -1 without ink. */
    std::array<int, 4> InkBox() const
    {
        // The minima start above the last column and row and the maxima below the first, so the
        // first inked texel sets all four.
        std::array<int, 4> box{kSize, -1, kSize, -1};
        for (int v = 0; v < kSize; ++v)
        {
            for (int u = 0; u < kSize; ++u)
            {
                // Texels below about a quarter of full alpha count as empty, so the faint edges of
                // smoothed letters do not widen the box.
                if (Texel(u, v)[3] < 64)
                    continue;
                box[0] = std::min(box[0], u);
                box[1] = std::max(box[1], u);
                box[2] = std::min(box[2], v);
                box[3] = std::max(box[3], v);
            }
        }
        // The maximum column is still -1 only if no texel passed, and then the untouched minima of
        // 256 must not be taken for positions.
        if (box[1] < 0)
            box = {-1, -1, -1, -1};
        return box;
    }

    // For an image the item's text is the material's name. Position and size are fractions of the
    // texture, and the alignment says which point of the width x stands for.
    static st_RttDrawItem Image(const char* material, float x, float y, float width, float height, int alignment)
    {
        st_RttDrawItem item;
        item.text = material;
        item.isImage = true;
        item.x = x;
        item.y = y;
        item.width = width;
        item.height = height;
        item.alignment = alignment;
        return item;
    }
    // Width and height are left unset, since DrawText finds them. The image flag keeps its
    // default, by which Frame sends the item to DrawText.
    static st_RttDrawItem Text(const char* text, float x, float y, float charHeight, int alignment)
    {
        st_RttDrawItem item;
        item.text = text;
        item.x = x;
        item.y = y;
        item.charHeight = charHeight;
        item.alignment = alignment;
        item.colour = Ogre::ColourValue::White;
        return item;
    }

    /** Three passes that each add 0.2 to the colour and the alpha. */
    static void MakeAdditiveMaterial()
    {
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().create("canvas-test-additive", Ogre::RGN_DEFAULT);
        Ogre::Technique* technique = material->getTechnique(0);
        for (int index = 0; index < 3; ++index)
        {
            // A new material already has one technique with one pass, so the first round takes
            // that pass and only two more are created.
            Ogre::Pass* pass = index == 0 ? technique->getPass(0) : technique->createPass();
            pass->setLightingEnabled(false);
            pass->setDepthCheckEnabled(false);
            // Adding applies to the alpha as well as to the colour. On a clear texel three passes
            // give 3 * 0.2 = 0.6, which is the 153 of 255 that the test expects.
            pass->setSceneBlending(Ogre::SBT_ADD);
            Ogre::TextureUnitState* unit = pass->createTextureUnitState();
            unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT,
                                       Ogre::ColourValue(0.2f, 0.2f, 0.2f));
            unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, 0.2f);
        }
        material->load();
    }
    /** One pass that blends a grey of the given level at half opacity over what is there. */
    static void MakeHalfGreyMaterial(const char* name, float level)
    {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        // The blend also weighs the alpha by itself: on a clear texel the alpha becomes 0.5 * 0.5
        // = 0.25, not 0.5. The order of quads shows: level 0.8 and then 0.2 gives 0.3, the other
        // way round gives 0.45.
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT,
                                   Ogre::ColourValue(level, level, level));
        unit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, 0.5f);
        material->load();
    }
    /** A two-texel texture, white on the left and black on the right, drawn unfiltered. */
    static void MakeHalvesMaterial()
    {
        // The image refers to this array without copying it, so the array must live until
        // loadImage has made the texture.
        Ogre::uint8 texels[] = {255, 255, 255, 255, 0, 0, 0, 255};
        Ogre::Image image;
        image.loadDynamicImage(texels, 2, 1, 1, Ogre::PF_BYTE_RGBA);
        Ogre::TextureManager::getSingleton().loadImage("canvas-test-halves-texture", Ogre::RGN_DEFAULT, image,
                                                        Ogre::TEX_TYPE_2D, 0);
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().create("canvas-test-halves", Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState("canvas-test-halves-texture");
        // Filtering would mix black into the white half near the middle of the texture and spoil a
        // crop that ends at 0.5. Clamping keeps a coordinate at the outer edge from wrapping round
        // to the other texel.
        unit->setTextureFiltering(Ogre::TFO_NONE);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        material->load();
    }

    /** "canvas-test-ramp": one row of 256 texels of as many colours, unfiltered, so that each column shows its texture coordinate. */
    static void MakeRampMaterial()
    {
        std::vector<Ogre::uint8> texels;
        // Blue wraps past 255, for example 40 * 7 = 280 gives 24. A step of one texel changes red
        // and green by 1 and blue by 7, so even the smallest shift breaks an exact comparison.
        for (int i = 0; i < 256; ++i)
            texels.insert(texels.end(), {Ogre::uint8(i), Ogre::uint8(255 - i), Ogre::uint8(i * 7), 255});
        Ogre::Image image;
        image.loadDynamicImage(texels.data(), 256, 1, 1, Ogre::PF_BYTE_RGBA);
        Ogre::TextureManager::getSingleton().loadImage("canvas-test-ramp-texture", Ogre::RGN_DEFAULT, image,
                                                        Ogre::TEX_TYPE_2D, 0);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("canvas-test-ramp", Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState("canvas-test-ramp-texture");
        unit->setTextureFiltering(Ogre::TFO_NONE);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        material->load();
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::TexturePtr m_texture;
    cl_RttCanvas m_canvas;
    // The last frame read back. Texel, CountWrong and InkBox look here and not at the texture, so
    // they need a read-back first.
    std::vector<Ogre::uint8> m_pixels;
};
} // namespace

TEST_F(RttCanvasTest, ImagesLandWhereTheirAlignmentCropAndPassesPutThem)
{
    MakeAdditiveMaterial();
    MakeHalvesMaterial();
    auto upperHalf = [](float left, float right) {
        return [=](float u, float v) { return u > left && u < right && v < 0.5f; };
    };
    // The four numbers are left, top, right and bottom in the texture. Left 0 to right 0.5 takes
    // just the white texel, so the full-size quad must come out white everywhere.
    st_RttDrawItem cropped = Image("canvas-test-halves", 0.0f, 0.0f, 1.0f, 1.0f, 0);
    cropped.parameters["uv_coords"] = "0 0 0.5 1";

    struct st_Case
    {
        const char* what;
        std::vector<st_RttDrawItem> items;
        std::function<bool(float, float)> inside;
        Ogre::uint8 value;
        Ogre::uint8 alpha;
    };
    // Alignment with x = 0.5 and width 0.5: centred (1) covers 0.25 to 0.75, right (2) covers 0 to
    // 0.5, and the unknown value 5 covers 0.5 to 1. The cases share one texture and their order
    // counts: the second empty list follows drawn images, so it passes only if BeginFrame clears
    // them.
    st_Case cases[] = {
        {"no items", {}, [](float, float) { return false; }, 0, 0},
        {"centred", {Image("BaseWhiteNoLighting", 0.5f, 0.0f, 0.5f, 0.5f, 1)}, upperHalf(0.25f, 0.75f), 255, 255},
        {"right-aligned ends at x", {Image("BaseWhiteNoLighting", 0.5f, 0.0f, 0.5f, 0.5f, 2)}, upperHalf(0.0f, 0.5f),
         255, 255},
        {"alignment 5 acts as left", {Image("BaseWhiteNoLighting", 0.5f, 0.0f, 0.5f, 0.5f, 5)},
         upperHalf(0.5f, 1.0f), 255, 255},
        {"each frame starts clear", {}, [](float, float) { return false; }, 0, 0},
        {"uv_coords crops to the white half", {cropped}, [](float, float) { return true; }, 255, 255},
        {"three additive passes", {Image("canvas-test-additive", 0.0f, 0.5f, 1.0f, 0.5f, 0)},
         [](float, float v) { return v > 0.5f; }, 153, 153},
        {"no material draws nothing", {Image("", 0.0f, 0.0f, 1.0f, 1.0f, 0)}, [](float, float) { return false; }, 0,
         0},
    };
    for (st_Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Frame(c.items);
        EXPECT_EQ(CountWrong(c.inside, c.value, c.alpha), 0);
    }
}

TEST_F(RttCanvasTest, TextsGetTheirMeasuredWidthAndTheirCharHeight)
{
    std::vector<st_RttDrawItem> items{Text("", 0.1f, 0.1f, 0.1f, 0)};
    Frame(items);
    EXPECT_FLOAT_EQ(items[0].width, 0.0f) << "an empty caption";
    // An empty caption has no width but still takes its line height, so whatever is laid out below
    // it keeps its place.
    EXPECT_FLOAT_EQ(items[0].height, 0.1f);
    EXPECT_EQ(InkBox()[0], -1);

    // Right-aligned: the ink ends at x, begins one measured width before it.
    items = {Text("Marktplatz", 0.84375f, 0.25f, 0.1f, 2)};
    Frame(items);
    const float width = items[0].width;
    // Makes sure that something was really measured. With a width near zero both ends of the ink
    // would lie within the tolerance of 4 texels, and the checks below would say little.
    ASSERT_GT(width, 0.2f);
    EXPECT_FLOAT_EQ(items[0].height, 0.1f);
    const std::array<int, 4> ink = InkBox();
    // The box holds the last inked column itself, so one is added to get the ink's right border,
    // expected at 0.84375 * 256 = 216. The slack leaves room for the blank margins of the outer
    // letters.
    EXPECT_NEAR(ink[1] + 1, 0.84375f * kSize, 4.0f) << "right end of the ink";
    EXPECT_NEAR(ink[0], (0.84375f - width) * kSize, 4.0f) << "left end of the ink";
    EXPECT_GE(ink[2], 0.25f * kSize - 1);
    EXPECT_LE(ink[3], 0.35f * kSize + 1);

    // A "char_height" parameter is overridden by the item's own height.
    st_RttDrawItem overridden = Text("Marktplatz", 0.5f, 0.5f, 0.1f, 1);
    overridden.parameters["char_height"] = "0.3";
    items = {overridden};
    Frame(items);
    // The same caption at the same height must measure the same as above, although the alignment
    // differs. Had the parameter's 0.3 won, the text would be about three times as wide.
    EXPECT_FLOAT_EQ(items[0].width, width);
    EXPECT_FLOAT_EQ(items[0].height, 0.1f);
    EXPECT_LE(InkBox()[3], 0.6f * kSize + 1);
}

TEST_F(RttCanvasTest, AFontSetByOneItemStaysForTheNext)
{
    std::vector<st_RttDrawItem> items{Text("Marktplatz", 0.0f, 0.0f, 0.1f, 0)};
    Frame(items);
    // Measured before any item names a font. Each test has a fresh canvas, so no font from another
    // test can carry over.
    const float dauphinWidth = items[0].width;

    st_RttDrawItem sans = Text("Marktplatz", 0.0f, 0.0f, 0.1f, 0);
    sans.parameters["font_name"] = "Vrel/DejaVuSans";
    items = {sans, Text("Marktplatz", 0.0f, 0.5f, 0.1f, 0)};
    Frame(items);
    // Without this check the next one would also pass if the font parameter had no effect at all.
    EXPECT_NE(items[0].width, dauphinWidth) << "the two faces measure differently";
    EXPECT_FLOAT_EQ(items[1].width, items[0].width) << "the second item keeps the first one's font";
}

TEST_F(RttCanvasTest, ACanvasWithoutARenderTextureLogsItAndDrawsNothing)
{
    // A texture that exists but has no render target. Together with the name that was never
    // created it covers both ways in which a canvas can fail to get a target.
    Ogre::TexturePtr plain = Ogre::TextureManager::getSingleton().createManual(
        "canvas-test-plain", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 16, 16, 0, Ogre::PF_A8R8G8B8, Ogre::TU_DEFAULT);
    // The fixture's canvas holds the camera name "RTTCamera". It is freed first, so that the
    // camera check in the loop speaks only of the canvas made there.
    m_canvas.Destroy();
    for (const char* name : {"canvas-test-missing", "canvas-test-plain"})
    {
        SCOPED_TRACE(name);
        cl_LogCapture log;
        cl_RttCanvas canvas;
        canvas.Create(name, m_sceneManager);
        EXPECT_EQ(log.Count(name), 1);
        canvas.BeginFrame();
        // Frame relies on this null to tell that no frame was begun. The draws and Destroy below
        // must still be harmless without a render system.
        EXPECT_EQ(canvas.GetRenderSystem(), nullptr);
        st_RttDrawItem text = Text("Marktplatz", 0.0f, 0.0f, 0.1f, 0);
        canvas.DrawText(text);
        canvas.DrawImage(Image("BaseWhiteNoLighting", 0.0f, 0.0f, 1.0f, 1.0f, 0));
        canvas.Destroy();
        EXPECT_FALSE(m_sceneManager->hasCamera("RTTCamera"));
    }
    Ogre::TextureManager::getSingleton().remove(plain);
    // The canvas of the fixture comes back, so the shared texture is still drawn into.
    m_canvas.Create(kTexture, m_sceneManager);
    std::vector<st_RttDrawItem> items{Image("BaseWhiteNoLighting", 0.0f, 0.0f, 1.0f, 1.0f, 0)};
    Frame(items);
    EXPECT_EQ(CountWrong([](float, float) { return true; }, 255, 255), 0);
}

// A canvas made while another lives (a menu page drawn while a chapter's
// loading screen draws its bar) takes names of its own; both draw into their
// own textures, one inside the other's frame as well, and a name set that
// was freed is taken again.
TEST_F(RttCanvasTest, TwoCanvasesLiveAndDrawAtOnce)
{
    Ogre::TexturePtr second = Ogre::TextureManager::getSingleton().createManual(
        "canvas-test-second", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSize, kSize, 0, Ogre::PF_A8R8G8B8,
        Ogre::TU_RENDERTARGET);
    second->getBuffer()->getRenderTarget()->setAutoUpdated(false);
    // Reads the given texture directly, because the fixture's own read-back covers only the first
    // one. Every fourth byte is the alpha, and any value above zero counts.
    const auto inkedTexels = [](const Ogre::TexturePtr& texture) {
        std::vector<Ogre::uint8> pixels(kSize * kSize * 4);
        texture->getBuffer()->blitToMemory(Ogre::PixelBox(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
        int inked = 0;
        for (int i = 0; i < kSize * kSize; ++i)
            inked += pixels[i * 4 + 3] > 0 ? 1 : 0;
        return inked;
    };
    // The second round shows that the names freed at the end of the first can be taken again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        cl_LogCapture log;
        auto other = std::make_unique<cl_RttCanvas>();
        other->Create("canvas-test-second", m_sceneManager);
        EXPECT_EQ(log.Count("Cannot draw"), 0);
        EXPECT_TRUE(m_sceneManager->hasCamera("RTTCamera"));
        // The fixture's canvas already has the plain name, so the second one gets a numbered name.
        EXPECT_TRUE(m_sceneManager->hasCamera("RTTCamera#1"));

        // The left half on the fixture's texture; the other canvas draws its top half in between.
        m_canvas.BeginFrame();
        // This begins while the fixture's frame is still open and turns the render system to the
        // second texture. The fixture's canvas must find its own target again for its draw further
        // down.
        other->BeginFrame();
        other->DrawImage(Image("BaseWhiteNoLighting", 0.0f, 0.0f, 1.0f, 0.5f, 0));
        ASSERT_NE(other->GetRenderSystem(), nullptr);
        other->GetRenderSystem()->_endFrame();
        other->ClearRenderSystem();
        m_canvas.DrawImage(Image("BaseWhiteNoLighting", 0.0f, 0.0f, 0.5f, 1.0f, 0));
        ASSERT_NE(m_canvas.GetRenderSystem(), nullptr);
        m_canvas.GetRenderSystem()->_endFrame();
        m_canvas.ClearRenderSystem();
        // Half of 65536 texels is 32768, with one row or column of tolerance. If both images
        // landed in one texture, it would show three quarters, 49152, and the other none.
        EXPECT_NEAR(inkedTexels(m_texture), kSize * kSize / 2, kSize);
        EXPECT_NEAR(inkedTexels(second), kSize * kSize / 2, kSize);
        other->Destroy();
        other.reset();
        EXPECT_FALSE(m_sceneManager->hasCamera("RTTCamera#1"));
    }
    Ogre::TextureManager::getSingleton().remove(second);
}

// A list drawn at once gives the texels that drawing its items one by one gives: runs of one
// single-pass material go as one draw (overlapping half-transparent quads in their order), an
// item with parameters, a material of three passes and a missing material go one by one.
TEST_F(RttCanvasTest, ImagesDrawnAsAListEqualThemDrawnOneByOne)
{
    MakeAdditiveMaterial();
    MakeHalvesMaterial();
    MakeHalfGreyMaterial("canvas-test-grey", 0.8f);
    MakeHalfGreyMaterial("canvas-test-dark", 0.2f);
    st_RttDrawItem cropped = Image("canvas-test-halves", 0.1f, 0.6f, 0.3f, 0.3f, 0);
    cropped.parameters["uv_coords"] = "0 0 0.5 1";
    // Crops of a ramp, whose every column shows its texture coordinate, so that any other
    // coordinate than the panel's moves some: a run of two alike, then one reversed.
    MakeRampMaterial();
    st_RttDrawItem uneven = Image("canvas-test-ramp", 0.55f, 0.05f, 0.4f, 0.15f, 0);
    uneven.parameters["uv_coords"] = "0.123456791 0.25 0.876543224 0.75";
    st_RttDrawItem unevenBeside = uneven;
    unevenBeside.x = 0.7f;
    unevenBeside.y = 0.12f;
    st_RttDrawItem reversed = Image("canvas-test-ramp", 0.6f, 0.3f, 0.33f, 0.1f, 1);
    // Left is greater than right and top greater than bottom, so the crop is mirrored. Its
    // parameters differ from those of the two before it, so it cannot join their run though the
    // material is the same.
    reversed.parameters["uv_coords"] = "0.9 1 0.2 0";
    std::vector<st_RttDrawItem> items;
    // Items 4 and 9 are dark, which cuts the greys into runs of 4, 1, 4, 1 and 2. The changing
    // alignment must not cut a run. It also moves some quads past the left border: item 1, centred
    // at 0.05, begins at -0.1.
    for (int i = 0; i < 12; ++i)
        items.push_back(Image(i % 5 == 4 ? "canvas-test-dark" : "canvas-test-grey", 0.05f * i, 0.03f * i, 0.3f, 0.2f,
                              i % 3));
    items.push_back(cropped);
    items.push_back(uneven);
    items.push_back(unevenBeside);
    items.push_back(reversed);
    items.push_back(Image("canvas-test-additive", 0.5f, 0.5f, 0.3f, 0.3f, 0));
    items.push_back(Image("canvas-test-additive", 0.6f, 0.6f, 0.3f, 0.3f, 0));
    items.push_back(Image("", 0.0f, 0.0f, 1.0f, 1.0f, 0));
    items.push_back(Image("canvas-test-grey", 0.0f, 0.0f, 1.0f, 1.0f, 0));
    items.push_back(Image("canvas-test-grey", 0.25f, 0.25f, 0.5f, 0.5f, 1));

    Frame(items);
    // A copy, because the same buffer takes the second read-back below.
    const std::vector<Ogre::uint8> oneByOne = m_pixels;

    m_canvas.BeginFrame();
    Ogre::RenderSystem* renderer = m_canvas.GetRenderSystem();
    ASSERT_NE(renderer, nullptr);
    // The counter keeps running within the frame, so only the difference is the list's own. It is
    // read after BeginFrame to leave out whatever that call draws.
    const unsigned int before = renderer->_getBatchCount();
    m_canvas.DrawImages(items);
    const unsigned int draws = renderer->_getBatchCount() - before;
    renderer->_endFrame();
    m_canvas.ClearRenderSystem();
    m_pixels.assign(kSize * kSize * 4, 0);
    m_texture->getBuffer()->blitToMemory(Ogre::PixelBox(kSize, kSize, 1, Ogre::PF_BYTE_RGBA, m_pixels.data()));

    // Grey runs of 4, 1, 4, 1, 2, the crop, the uneven crops' run of 2, the reversed crop,
    // 2 x 3 additive passes, the last run of 2.
    EXPECT_EQ(draws, 5u + 1u + 1u + 1u + 6u + 1u);
    // Compared byte for byte without tolerance, so each quad must get the same corners,
    // coordinates and order on both ways.
    EXPECT_EQ(m_pixels, oneByOne);
    // Half-transparent quads alone only bring the alpha near 0.5, never above it. The additive
    // quad beneath adds 0.6, and the last two greys turn that into at least 0.55 and then 0.525,
    // about 134.
    EXPECT_GT(Texel(kSize / 2, kSize / 2)[3], 128) << "half-transparent quads over each other";
    // One half-transparent layer on a clear texel: 0.25 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(Texel(kSize - 1, 0)[3], 64) << "a corner only the full half-transparent quad covers";
}
