// The text element "VrelTextArea": wrapping at spaces and breaks, lines aligned on their own
// widths, the height grown to fit, "spacing_offset" and "line_spacing", the first line's width,
// umlauts as single glyphs, fogless font materials and a missing font. The geometry cases run
// on a fixed glyph table and again on the game's DejaVu font, drawn into an 800 x 600 target.
#include "common/OgreTestFixture.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/LogCapture.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <memory>

namespace
{
// Holds the fonts, the target and the glyph texture, so destroying this one group in TearDown
// clears them together.
const char* const GROUP = "TEXTAREATEST";
const char* const GLYPH_FONT = "Test/Glyphs";
const char* const GAME_FONT = "Vrel/DejaVuSans";
const int TARGET_WIDTH = 800;
const int TARGET_HEIGHT = 600;
// The viewport's aspect coefficient of the target: height / width.
const float ASPECT = 0.75f;

/** One glyph's box in screen space (x to the right, y up) and its texture rectangle. */
struct st_Quad
{
    // With y upwards, top is greater than bottom. In the texture v runs downwards, so v1 is less
    // than v2.
    float left, top, right, bottom;
    float u1, v1, u2, v2;
};

/** The fixed glyph table: every printable Latin-1 glyph half as wide as high, but these. */
float GlyphAspect(Ogre::uint32 c)
{
    // Unequal widths make a line's length depend on its letters: "HIH" is 0.7 + 0.3 + 0.7 = 1.7
    // character heights wide, not three times one value.
    switch (c)
    {
    case 'w': return 0.8f;
    case 'x': return 0.6f;
    case 'H': return 0.7f;
    case 'I': return 0.3f;
    default: return 0.5f;
    }
}

// Elements from Make hang in one full-size panel. Draw renders it into the target, after which a
// test reads the result back as vertices (Quads), as the rewritten caption or as pixels. The
// hidden probe measures texts, so that expected widths follow the font in use.
class TextAreaFixture : public OgreTestFixture
{
protected:
    // Make and Font ask this on each call. SetUp already makes the probe, so an override has to
    // answer by then.
    virtual const char* FontName() const { return GAME_FONT; }

    void SetUp() override
    {
        OgreTestFixture::SetUp();
        // Has to come before the factory is registered and the fonts are read, since it brings the
        // overlay and font managers both need.
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        MakeGlyphFont();

        m_sceneManager->addRenderQueueListener(m_overlays.get());
        m_camera = m_sceneManager->createCamera("textareatest");
        m_texture = Ogre::TextureManager::getSingleton().createManual(
            "textareatest/target", GROUP, Ogre::TEX_TYPE_2D, TARGET_WIDTH, TARGET_HEIGHT, 0, Ogre::PF_BYTE_RGBA,
            Ogre::TU_RENDERTARGET);
        m_target = m_texture->getBuffer()->getRenderTarget();
        // Only Draw renders the target, so the vertices and pixels a test reads are those of its
        // own last Draw.
        m_target->setAutoUpdated(false);
        // Black behind the text lets InkColumns tell ink by the red channel alone.
        m_target->addViewport(m_camera)->setBackgroundColour(Ogre::ColourValue::Black);

        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        m_overlay = overlays.create("textareatest");
        m_layer = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "textareatest/layer"));
        // The panel covers the whole target, so a child's relative position is also its share of
        // the picture: left 0.125 is pixel column 100.
        m_layer->setMetricsMode(Ogre::GMM_RELATIVE);
        m_layer->setDimensions(1.0f, 1.0f);
        m_overlay->add2D(m_layer);
        m_overlay->show();
        // Takes the name "textareatest/0", so the first element a test makes is "textareatest/1".
        // Its character height of 0.05 is the one for which Width holds.
        m_probe = Make("", 1.0f, 0.05f);
        m_probe->hide();
        // Overlays learn the viewport's size when they are drawn, and Width needs it before a
        // test's first own Draw.
        Draw();
    }
    void TearDown() override
    {
        // The viewport goes before the texture it draws into, and the last handle held here is
        // dropped before the overlay system and the group go.
        m_target->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove(m_texture);
        m_texture.reset();
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        OgreTestFixture::TearDown();
    }

    void MakeGlyphFont()
    {
        // An image font over a plain white texture, with the glyph table above.
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            "textareatest/glyphs", GROUP, Ogre::TEX_TYPE_2D, 64, 64, 0, Ogre::PF_BYTE_RGBA);
        // Each texel is opaque white, so any glyph rectangle cut from it has ink.
        std::vector<Ogre::uint8> white(64 * 64 * 4, 255);
        texture->getBuffer()->blitFromMemory(Ogre::PixelBox(64, 64, 1, Ogre::PF_BYTE_RGBA, white.data()));
        Ogre::FontPtr font = Ogre::FontManager::getSingleton().create(GLYPH_FONT, GROUP);
        font->setType(Ogre::FT_IMAGE);
        font->setSource("textareatest/glyphs");
        // The space (32) gets no glyph, nor do the control characters 127 to 159, among them the
        // break 133.
        for (Ogre::uint32 c = 33; c < 256; ++c)
        {
            if (c >= 127 && c < 160)
                continue;
            const float aspect = GlyphAspect(c);
            // On a square texture the aspect ratio is width by height of the rectangle: 'x' gets
            // 0.06 by 0.1, which gives back 0.6.
            font->setGlyphTexCoords(c, 0.0f, 0.0f, 0.1f * aspect, 0.1f, 1.0f);
        }
        font->load();
    }

    cl_VrelTextAreaOverlayElement* Make(
        const std::string& caption, float width, float charHeight,
        Ogre::TextAreaOverlayElement::Alignment alignment = Ogre::TextAreaOverlayElement::Left)
    {
        // The cast rests on the type name: the factory registered in SetUp makes this class for
        // "VrelTextArea". The counter keeps names apart, as the overlay manager refuses a second
        // element of the same name.
        auto* element = static_cast<cl_VrelTextAreaOverlayElement*>(
            Ogre::OverlayManager::getSingleton().createOverlayElement("VrelTextArea",
                                                                      "textareatest/" + std::to_string(m_made++)));
        // The metrics mode comes first because the height and dimensions that follow are read in
        // its units.
        element->setMetricsMode(Ogre::GMM_RELATIVE);
        element->setParameter("font_name", FontName());
        element->setCharHeight(charHeight);
        element->setDimensions(width, 0.1f);
        element->setAlignment(alignment);
        element->setCaption(caption);
        m_layer->addChild(element);
        element->initialise();
        return element;
    }

    void Draw() { m_target->update(); }

    static std::string Caption(const Ogre::OverlayElement* element) { return element->getCaption().asUTF8(); }

    /** The glyph boxes the element drew last. */
    static std::vector<st_Quad> Quads(Ogre::TextAreaOverlayElement* element)
    {
        // The vertices are those built by the last Draw, so a caption changed since then does not
        // show here yet.
        Ogre::RenderOperation operation;
        element->getRenderOperation(operation);
        const size_t vertices = operation.vertexData->vertexCount;
        // Five floats make a vertex: x, y, z, u, v. An empty text has no vertices, and the buffer
        // is then left unread.
        std::vector<float> data(vertices * 5);
        if (vertices)
            operation.vertexData->vertexBufferBinding->getBuffer(0)->readData(0, data.size() * sizeof(float),
                                                                               data.data());
        std::vector<st_Quad> quads;
        // A glyph is two triangles of three vertices. The first vertex is the top left corner and
        // the sixth the bottom right one, so these two give the whole box and its texture
        // rectangle.
        for (size_t v = 0; v + 6 <= vertices; v += 6)
        {
            const float* first = &data[v * 5];
            const float* last = &data[(v + 5) * 5];
            quads.push_back({first[0], first[1], last[0], last[1], first[3], first[4], last[3], last[4]});
        }
        return quads;
    }

    /** The first line's width of the text at the probe's character height, in relative units. */
    float Width(const std::string& text)
    {
        // The probe's own space width counts too, so a test with spaces in the text has to set it
        // on the probe as well as on its element.
        m_probe->setCaption(text);
        return m_probe->GetTextWidth();
    }

    Ogre::FontPtr Font() const { return Ogre::FontManager::getSingleton().getByName(FontName(), GROUP); }
    /** A glyph's advance in screen-space units at the character height. */
    float Advance(Ogre::uint32 c, float charHeight) const
    {
        // Screen space runs from -1 to 1, hence the 2. 'x' of the glyph table at height 0.05 gives
        // 0.6 * 0.05 * 2 * 0.75 = 0.045, which is 18 of 800 pixels, just as 0.6 of 30 pixels in
        // height.
        return Font()->getGlyphAspectRatio(c) * charHeight * 2.0f * ASPECT;
    }

    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_texture;
    Ogre::RenderTarget* m_target = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_layer = nullptr;
    cl_VrelTextAreaOverlayElement* m_probe = nullptr;
    // Number in the next element's name; 1 once SetUp has made the probe.
    int m_made = 0;
};

// The parameter is the font's name, so each case runs once per font in the suite below, with
// expectations taken from that font's own glyph widths.
class VrelTextAreaFontTest : public TextAreaFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    const char* FontName() const override { return GetParam(); }
};

class VrelTextAreaTest : public TextAreaFixture
{
};

struct st_WrapCase
{
    const char* what;
    const char* caption;
    const char* fitting;  // the element is just wide enough for this text
    // True lets each wrapped line become the limit for the next one; false keeps the element's
    // width as the limit throughout.
    bool adaptWrapWidth;
    const char* wrapped;
};
}  // namespace

TEST_P(VrelTextAreaFontTest, WrapsAtSpacesAndBreaks)
{
    // The last two cases differ only in the limit. With the glyph table an 'x' is 0.0225 wide and
    // a space 0.005. "xxxxxxxx" takes 0.18 and "xx xxx xxx" 0.19: too much when held to the line
    // before, but well within the element's 0.226.
    const st_WrapCase cases[] = {
        {"two of three words fit", "w1 w2 w3", "w1 w2", true, "w1 w2\r\nw3"},
        {"an over-wide word stays whole", "a verylongword b", "a", true, "a\r\nverylongword\r\nb"},
        {"two line feeds give one break", "a\n\nb", "a b c", true, "a\r\nb"},
        {"carriage return and line feed are one break", "a\r\nb", "a b c", true, "a\r\nb"},
        {"next line (133) is a break", "a\xC2\x85" "b", "a b c", true, "a\r\nb"},
        {"the word before a break wraps as before a space", "w1 w2 w3\nw4", "w1 w2", true, "w1 w2\r\nw3\r\nw4"},
        {"each line is held to the one before", "xxxxxxxx xx xxx xxx", "xxxxxxxxxx", true,
         "xxxxxxxx\r\nxx xxx\r\nxxx"},
        {"cleared, the limit stays", "xxxxxxxx xx xxx xxx", "xxxxxxxxxx", false, "xxxxxxxx\r\nxx xxx xxx"},
    };
    // Must match the elements' space width below, or "w1 w2" would measure differently here than
    // in the element.
    m_probe->setSpaceWidth(0.01f);
    for (const st_WrapCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The slack keeps rounding from pushing out a text that just fits, and is far too small to
        // let in another letter.
        const float width = Width(c.fitting) + 0.001f;
        cl_VrelTextAreaOverlayElement* element = Make(c.caption, width, 0.05f);
        element->setSpaceWidth(0.01f);
        element->SetAdaptWrapWidth(c.adaptWrapWidth);
        Draw();
        // Wrapping rewrites the caption itself, with each break as "\r\n", so the second pass has
        // to cope with the breaks of the first.
        EXPECT_EQ(Caption(element), c.wrapped);
        // Wrapping again changes nothing.
        element->WrapText();
        EXPECT_EQ(Caption(element), c.wrapped);
    }
}

TEST_P(VrelTextAreaFontTest, LinesStepByTheLineSpacingAndTheHeightGrowsToFit)
{
    // Two line feeds count as one break, so this is two lines: 2 * 0.8 * 0.1 = 0.16. The single
    // line gets 0.08, less than the 0.1 that Make set, so the height follows the text downwards
    // too.
    cl_VrelTextAreaOverlayElement* two = Make("a\n\nb", 1.0f, 0.1f);
    two->setParameter("line_spacing", "0.8");
    two->setTop(0.2f);
    cl_VrelTextAreaOverlayElement* one = Make("a", 1.0f, 0.1f);
    one->setParameter("line_spacing", "0.8");
    Draw();
    EXPECT_NEAR(two->getHeight(), 0.16f, 1e-5f);
    EXPECT_NEAR(one->getHeight(), 0.08f, 1e-5f);
    const std::vector<st_Quad> quads = Quads(two);
    // Breaks leave no quad behind: only "a" and "b" are drawn.
    ASSERT_EQ(quads.size(), 2u);
    // 1.6 character heights of 0.1 lower, in screen-space units.
    EXPECT_NEAR(quads[0].top - quads[1].top, 0.16f, 1e-5f);
    // Top 0.2 counts from above in a picture of height 1, in screen space 1 - 0.4 = 0.6. The glyph
    // itself keeps its full height of 0.1, or 0.2 here, whatever the line spacing.
    EXPECT_NEAR(quads[0].top, 1.0f - 2.0f * 0.2f, 1e-5f);
    EXPECT_NEAR(quads[0].top - quads[0].bottom, 0.2f, 1e-5f);

    EXPECT_EQ(two->getParameter("line_spacing"), "0.8");
    // Text that is no number reads as 0 instead of throwing or keeping the old value.
    two->setParameter("line_spacing", "abc");
    EXPECT_EQ(two->getParameter("line_spacing"), "0");
}

TEST_P(VrelTextAreaFontTest, CentredAndRightLinesAlignOnTheirOwnWidths)
{
    for (auto alignment : {Ogre::TextAreaOverlayElement::Center, Ogre::TextAreaOverlayElement::Right})
    {
        SCOPED_TRACE(alignment == Ogre::TextAreaOverlayElement::Center ? "centred" : "right");
        cl_VrelTextAreaOverlayElement* element = Make("xx\nxxxxxx", 1.0f, 0.05f, alignment);
        element->setLeft(0.5f);
        Draw();
        const std::vector<st_Quad> quads = Quads(element);
        ASSERT_EQ(quads.size(), 8u);
        // First quad and one past the last of each line: two glyphs, then six. Aligned on a common
        // width, one of the two lines would miss the anchor.
        const std::pair<size_t, size_t> lines[] = {{0, 2}, {2, 8}};
        for (const auto& line : lines)
        {
            const float left = quads[line.first].left;
            const float right = quads[line.second - 1].right;
            EXPECT_NEAR(quads[line.first].top, quads[line.second - 1].top, 1e-6f);
            // The anchor is the element's left edge: x 0 in screen space.
            if (alignment == Ogre::TextAreaOverlayElement::Center)
                EXPECT_NEAR((left + right) * 0.5f, 0.0f, 1e-5f);
            else
                EXPECT_NEAR(right, 0.0f, 1e-5f);
            EXPECT_NEAR(right - left, (line.second - line.first) * Advance('x', 0.05f), 1e-5f);
        }
        // The element stays in the panel until TearDown; hidden, it is out of the next round's
        // picture.
        element->hide();
    }
}

TEST_P(VrelTextAreaFontTest, TextWidthMeasuresTheFirstLineOnly)
{
    // The second line is the longer one, so a width taken over all lines would fail here.
    cl_VrelTextAreaOverlayElement* element = Make("w1 w2\nw3 w3 w3", 1.0f, 0.05f);
    element->setSpaceWidth(0.02f);
    Draw();
    // With the glyph table: 2 * 0.06 + 2 * 0.0375 + 0.02 = 0.215 in screen space, and half of
    // that, 0.1075, as a share of the picture's width.
    const float expected = (Advance('w', 0.05f) * 2 + Advance('1', 0.05f) + Advance('2', 0.05f) + 0.02f) * 0.5f;
    EXPECT_NEAR(element->GetTextWidth(), expected, 1e-6f);
    element->setCaption("");
    EXPECT_EQ(element->GetTextWidth(), 0.0f);
}

TEST_P(VrelTextAreaFontTest, PixelSpacingOffsetAddsItsShareOfTheViewportHeight)
{
    for (const char* offset : {"2", "-2"})
    {
        SCOPED_TRACE(offset);
        cl_VrelTextAreaOverlayElement* element = Make("xxx", 1.0f, 0.05f);
        element->setMetricsMode(Ogre::GMM_PIXELS);
        // In pixels the same as 1.0 and 0.05 of the 600 high target, so Advance at 0.05 still
        // holds.
        element->setDimensions(800.0f, 60.0f);
        element->setCharHeight(30.0f);
        element->setParameter("spacing_offset", offset);
        Draw();
        EXPECT_EQ(element->getParameter("spacing_offset"), offset);
        // Two pixels are 2 / 600 = 0.0033, added to each advance in screen space.
        const float extra = std::stof(offset) / TARGET_HEIGHT;
        EXPECT_NEAR(element->GetSpacingOffsetRel(), extra, 1e-7f);
        const std::vector<st_Quad> quads = Quads(element);
        // The offset counts after the last glyph as well, hence three in the width. With the glyph
        // table and offset 2 that is (0.135 + 0.01) * 0.5 * 800 = 58 pixels, with -2 it is 50.
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_NEAR(quads[1].left - quads[0].left, Advance('x', 0.05f) + extra, 1e-5f);
        EXPECT_NEAR(quads[2].left - quads[1].left, Advance('x', 0.05f) + extra, 1e-5f);
        // In pixel metrics the width is in pixels: half the screen-space sum times the width.
        EXPECT_NEAR(element->GetTextWidth(), (3 * Advance('x', 0.05f) + 3 * extra) * 0.5f * TARGET_WIDTH, 1e-3f);
        element->hide();
    }
}

TEST_P(VrelTextAreaFontTest, UmlautsAreOneGlyphEachWithInk)
{
    cl_VrelTextAreaOverlayElement* element = Make("Grüße", 1.0f, 0.05f);
    Draw();
    const std::vector<st_Quad> quads = Quads(element);
    // The caption is seven bytes in UTF-8 but five characters; a quad per byte would give seven.
    ASSERT_EQ(quads.size(), 5u);

    const Ogre::MaterialPtr& material = element->getMaterial();
    ASSERT_TRUE(material);
    Ogre::TextureUnitState* unit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    const Ogre::TexturePtr& texture = unit->_getTexturePtr();
    ASSERT_TRUE(texture);
    const size_t width = texture->getWidth(), height = texture->getHeight();
    std::vector<Ogre::uint8> pixels(width * height * 4);
    Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data());
    texture->getBuffer()->blitToMemory(box);
    for (size_t i = 0; i < quads.size(); ++i)
    {
        SCOPED_TRACE(i);
        const st_Quad& q = quads[i];
        // An empty rectangle would leave the search below with no texel to look at.
        ASSERT_LT(q.u1, q.u2);
        ASSERT_LT(q.v1, q.v2);
        bool ink = false;
        // Texture coordinates become texel rows and columns, and both loops end at the first texel
        // more than half opaque.
        for (size_t y = static_cast<size_t>(q.v1 * height); y < static_cast<size_t>(q.v2 * height) && !ink; ++y)
        {
            for (size_t x = static_cast<size_t>(q.u1 * width); x < static_cast<size_t>(q.u2 * width) && !ink; ++x)
                ink = box.getColourAt(x, y, 0).a > 0.5f;
        }
        EXPECT_TRUE(ink);
    }
}

TEST_P(VrelTextAreaFontTest, FontMaterialTakesNoSceneFog)
{
    cl_VrelTextAreaOverlayElement* element = Make("Nebel", 1.0f, 0.05f);
    Draw();
    const Ogre::MaterialPtr& material = element->getMaterial();
    ASSERT_TRUE(material);
    // Which technique is used depends on the hardware, so each pass is checked. The override has
    // to be set along with FOG_NONE, since without it a pass takes the scene's fog.
    for (Ogre::Technique* technique : material->getTechniques())
    {
        for (Ogre::Pass* pass : technique->getPasses())
        {
            EXPECT_TRUE(pass->getFogOverride());
            EXPECT_EQ(pass->getFogMode(), Ogre::FOG_NONE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, VrelTextAreaFontTest, ::testing::Values(GLYPH_FONT, GAME_FONT),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names allow letters, digits and underscores only, so the slash
                             // in the font names rules them out. The std::string makes this
                             // compare the text, not the pointers.
                             return std::string(info.param) == GLYPH_FONT ? "GlyphTable" : "DejaVu";
                         });

TEST_F(VrelTextAreaTest, NegativeRelativeSpacingNarrows)
{
    cl_VrelTextAreaOverlayElement* element = Make("xx", 1.0f, 0.05f);
    element->setParameter("spacing_offset", "-0.01");
    Draw();
    EXPECT_EQ(element->getParameter("spacing_offset"), "-0.01");
    const std::vector<st_Quad> quads = Quads(element);
    ASSERT_EQ(quads.size(), 2u);
    // In relative metrics the offset goes into the screen-space advance as it stands, without a
    // division by the viewport's height.
    EXPECT_NEAR(quads[1].left - quads[0].left, Advance('x', 0.05f) - 0.01f, 1e-5f);
}

TEST_F(VrelTextAreaTest, MissingFontIsLoggedAndDrawsNothing)
{
    // Has to be listening before the font is set, since the message comes from that call.
    cl_LogCapture log;
    cl_VrelTextAreaOverlayElement* element = Make("Hallo", 1.0f, 0.05f);
    EXPECT_NO_THROW(element->setParameter("font_name", "Vrel/NoSuchFont"));
    // The message names the element: number 1, as the probe took 0. Another element made in SetUp
    // would shift this.
    EXPECT_EQ(log.Count("'textareatest/1'"), 1) << log.Complaints();
    EXPECT_EQ(log.Count("Vrel/NoSuchFont"), 1);
    // The good font set by Make is gone as well, so nothing can be measured or drawn, while the
    // caption stays untouched.
    EXPECT_FALSE(element->getFont());
    Draw();
    EXPECT_EQ(element->GetTextWidth(), 0.0f);
    EXPECT_EQ(Caption(element), "Hallo");
}

namespace
{
/** The columns with ink (red above half) in rows [top, bottom) of the target: first and last, or -1, -1. */
std::pair<int, int> InkColumns(const std::vector<Ogre::uint8>& pixels, int top, int bottom)
{
    // The -1 stands for no ink so far; callers assert on it before they use the columns. Rows
    // outside the target are cut off rather than read.
    std::pair<int, int> columns(-1, -1);
    for (int y = std::max(top, 0); y < std::min(bottom, TARGET_HEIGHT); ++y)
    {
        for (int x = 0; x < TARGET_WIDTH; ++x)
        {
            // Four bytes per pixel with red first, so this index is the pixel's red byte.
            if (pixels[(static_cast<size_t>(y) * TARGET_WIDTH + x) * 4] < 128)
                continue;
            columns.first = columns.first < 0 ? x : std::min(columns.first, x);
            columns.second = std::max(columns.second, x);
        }
    }
    return columns;
}
}  // namespace

// Checks the finished picture instead of the vertices, so glyph textures, material and blending
// count too.
class VrelTextAreaReadBackTest : public TextAreaFixture
{
protected:
    std::vector<Ogre::uint8> DrawAndRead()
    {
        Draw();
        std::vector<Ogre::uint8> pixels(static_cast<size_t>(TARGET_WIDTH) * TARGET_HEIGHT * 4);
        m_texture->getBuffer()->blitToMemory(
            Ogre::PixelBox(TARGET_WIDTH, TARGET_HEIGHT, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
        return pixels;
    }
};

TEST_F(VrelTextAreaReadBackTest, EachLineOfACentredCaptionIsCentredOnTheAnchor)
{
    // Both lines read the same backwards, so the middle of their ink is the middle of the line,
    // whatever gaps the font leaves beside its letters.
    cl_VrelTextAreaOverlayElement* element = Make("HIH\nHHIHHIHH", 1.0f, 0.08f, Ogre::TextAreaOverlayElement::Center);
    element->setColour(Ogre::ColourValue::White);
    element->setPosition(0.5f, 0.3f);
    const std::vector<Ogre::uint8> pixels = DrawAndRead();
    // 0.08 of 600 is 48 rows: the first line lies in rows 180 to 227, the second in 228 to 275.
    const int lineHeight = static_cast<int>(0.08f * TARGET_HEIGHT);
    for (int line = 0; line < 2; ++line)
    {
        SCOPED_TRACE(line);
        const int top = static_cast<int>(0.3f * TARGET_HEIGHT) + line * lineHeight;
        const std::pair<int, int> ink = InkColumns(pixels, top, top + lineHeight);
        ASSERT_GE(ink.first, 0);
        // Both columns belong to the ink, hence the + 1: columns 390 to 409 cover 390 up to 410,
        // with the middle at 400.
        EXPECT_NEAR((ink.first + ink.second + 1) * 0.5, TARGET_WIDTH / 2, 1.0);
    }
}

TEST_F(VrelTextAreaReadBackTest, NoInkPastTheWidthButAnOverLongWord)
{
    // 0.3 of 800 pixels from x 100; "Durchgangsverkehrsordnung" alone is wider.
    cl_VrelTextAreaOverlayElement* element =
        Make("Ein Wort und noch eins Durchgangsverkehrsordnung dann kurz", 0.3f, 0.05f);
    element->setColour(Ogre::ColourValue::White);
    element->setPosition(0.125f, 0.1f);
    const std::vector<Ogre::uint8> pixels = DrawAndRead();
    std::vector<std::string> lines;
    // Each character of "\r\n" separates, and neighbouring separators count as one, so a break
    // gives no empty line.
    for (const std::string& line : Ogre::StringUtil::split(Caption(element), "\r\n"))
        lines.push_back(line);
    ASSERT_GE(lines.size(), 4u);
    // A word that was not found gives lines.size(), which the next line catches.
    const size_t longLine = std::find(lines.begin(), lines.end(), "Durchgangsverkehrsordnung") - lines.begin();
    ASSERT_LT(longLine, lines.size()) << Caption(element);
    const int lineHeight = static_cast<int>(0.05f * TARGET_HEIGHT);
    // Column 340 is the element's right edge, and each line takes 30 rows from row 60 on.
    const int right = 100 + static_cast<int>(0.3f * TARGET_WIDTH);
    for (size_t line = 0; line < lines.size(); ++line)
    {
        SCOPED_TRACE(lines[line]);
        const int top = static_cast<int>(0.1f * TARGET_HEIGHT) + static_cast<int>(line) * lineHeight;
        const std::pair<int, int> ink = InkColumns(pixels, top, top + lineHeight);
        ASSERT_GE(ink.first, 100);
        // The long word has to run past the edge. If it fitted, the case of an over-wide word
        // would not be tested at all.
        if (line == longLine)
            EXPECT_GT(ink.second, right);
        else
            EXPECT_LE(ink.second, right);
    }
}

TEST_F(VrelTextAreaReadBackTest, TextOverAFoggedSceneKeepsItsOwnColour)
{
    // Fog this dense turns everything drawn with it into the fog's colour.
    m_sceneManager->setFog(Ogre::FOG_EXP, Ogre::ColourValue::Red, 10.0f);
    cl_VrelTextAreaOverlayElement* element = Make("HHHH", 1.0f, 0.1f);
    element->setColour(Ogre::ColourValue::White);
    element->setPosition(0.1f, 0.1f);
    const std::vector<Ogre::uint8> pixels = DrawAndRead();
    long white = 0, red = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        // Only clear white and clear red count; the black ground and the soft edges of the letters
        // fall into neither.
        if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200)
            ++white;
        else if (pixels[i] > 200 && pixels[i + 1] < 60 && pixels[i + 2] < 60)
            ++red;
    }
    // A picture with no text would also have no red, so some white is required first.
    EXPECT_GT(white, 100);
    EXPECT_EQ(red, 0);
}
