/*
 * Turns a caption into wrapped, aligned glyph quads for Ogre's overlay system and registers the
 * extra parameters that scripts can set. A setter marks the geometry out of date; the next _update
 * settles the pixel offset and calls the base class, which reaches updatePositionGeometry, and
 * that fixes the space width, wraps the caption and writes the vertices, in this order. Wrapping
 * happens in code points, and its result is both stored back into the caption and kept for the
 * vertex writer. Widths are summed in clip-space units, where the screen is 2 wide, so relative
 * sizes are doubled on the way in and halved on the way out.
 */
#include "gui/VrelTextAreaOverlayElement.h"

#include "common/Logger.h"

#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>

namespace
{
const uint32_t LINE_FEED = 10;
const uint32_t CARRIAGE_RETURN = 13;
const uint32_t SPACE = 32;
const uint32_t NEXT_LINE = 133;
const uint32_t DIGIT_ZERO = '0';
// The glyphs whose aspect ratios each element keeps at hand: Latin-1.
const uint32_t CACHED_CODE_POINTS = 256;
// Ogre's text areas keep positions and texture coordinates in buffer 0.
const unsigned short POSITION_BINDING = 0;
// Slack on the wrap limit, so that a line that fits exactly is not broken by rounding.
const float WRAP_SLACK = 0.005f;

const Ogre::String TYPE_NAME = "VrelTextArea";
// One value for all elements, set through SetParsedScript and read only for the log line about a
// font that fails to load.
Ogre::String g_parsedScript;

bool IsLineBreak(uint32_t c)
{
    return c == LINE_FEED || c == CARRIAGE_RETURN || c == NEXT_LINE;
}

void AppendLineEnd(std::vector<uint32_t>& out)
{
    out.push_back(CARRIAGE_RETURN);
    out.push_back(LINE_FEED);
}

void Append(std::vector<uint32_t>& out, const std::vector<uint32_t>& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

/** Two triangles of x, y, z, u, v: top left, bottom left, top right; top right, bottom left, bottom right. */
float* WriteGlyph(float* vertex, float left, float top, float right, float bottom, const Ogre::Font::UVRect& uv)
{
    // The corners lie in clip space with y upwards, so bottom is the smaller value. The order of
    // the five floats must match the layout of buffer 0.
    const float quad[6][5] = {{left, top, -1.0f, uv.left, uv.top},        {left, bottom, -1.0f, uv.left, uv.bottom},
                              {right, top, -1.0f, uv.right, uv.top},      {right, top, -1.0f, uv.right, uv.top},
                              {left, bottom, -1.0f, uv.left, uv.bottom}, {right, bottom, -1.0f, uv.right, uv.bottom}};
    // The 30 floats are 6 vertices of 5 values. The returned pointer stands just behind them,
    // where the next glyph goes.
    return std::copy(&quad[0][0], &quad[0][0] + 30, vertex);
}
}  // namespace

// The parameter dictionary keeps plain pointers to these three commands, so they are static and
// outlive every element. They hold no state: the element comes in as the target of each call.
cl_VrelTextAreaOverlayElement::CmdSpacingOffset cl_VrelTextAreaOverlayElement::ms_cmdSpacingOffset;
cl_VrelTextAreaOverlayElement::CmdLineSpacing cl_VrelTextAreaOverlayElement::ms_cmdLineSpacing;
cl_VrelTextAreaOverlayElement::CmdFontName cl_VrelTextAreaOverlayElement::ms_cmdFontName;

cl_VrelTextAreaOverlayElement::cl_VrelTextAreaOverlayElement(const Ogre::String& name)
    : Ogre::TextAreaOverlayElement(name)
{
    // The dictionary is shared by all elements of this class, and createParamDictionary returns
    // true only when it has just been made, so the parameters are added once.
    if (createParamDictionary("VrelTextAreaOverlayElement"))
        addBaseParameters();
}

cl_VrelTextAreaOverlayElement::~cl_VrelTextAreaOverlayElement() = default;

const Ogre::String& cl_VrelTextAreaOverlayElement::TypeName()
{
    return TYPE_NAME;
}

const Ogre::String& cl_VrelTextAreaOverlayElement::getTypeName() const
{
    return TYPE_NAME;
}

void cl_VrelTextAreaOverlayElement::SetParsedScript(const Ogre::String& name)
{
    g_parsedScript = name;
}

void cl_VrelTextAreaOverlayElement::addBaseParameters()
{
    Ogre::TextAreaOverlayElement::addBaseParameters();
    Ogre::ParamDictionary* dictionary = getParamDictionary();
    dictionary->addParameter(
        Ogre::ParameterDef("spacing_offset",
                           "Sets the offset of the space between the characters in relation to the screen.",
                           Ogre::PT_REAL),
        &ms_cmdSpacingOffset);
    dictionary->addParameter(
        Ogre::ParameterDef("line_spacing",
                           "Sets the space between the lines in relation the Character.height (0.5-2.0).",
                           Ogre::PT_REAL),
        &ms_cmdLineSpacing);
    // Takes the place of the base class's command of the same name.
    dictionary->addParameter(Ogre::ParameterDef("font_name", "The name of the font to use.", Ogre::PT_STRING),
                             &ms_cmdFontName);
}

// The metrics mode at the time of the call decides which field is set, so the mode has to be
// chosen first. In pixels the value is cut towards zero (1.9 becomes 1, -1.9 becomes -1), and the
// relative offset that the layout uses follows only at the next _update.
void cl_VrelTextAreaOverlayElement::SetSpacingOffset(float value)
{
    if (mMetricsMode == Ogre::GMM_RELATIVE)
        m_spacingOffsetRel = value;
    else
        m_spacingOffsetPixels = static_cast<int>(value);
    mGeomPositionsOutOfDate = true;
}

void cl_VrelTextAreaOverlayElement::SetLineSpacing(float lineSpacing)
{
    m_lineSpacing = lineSpacing;
    mGeomPositionsOutOfDate = true;
}

// Needs a font; the callers test mFont before they measure anything. Code points from 256 up go to
// the font each time.
float cl_VrelTextAreaOverlayElement::AspectRatio(uint32_t codePoint)
{
    if (codePoint >= CACHED_CODE_POINTS)
        return mFont->getGlyphAspectRatio(codePoint);
    // A reloaded font may have other glyphs; its state count says so.
    if (m_aspectsFont != mFont.get() || m_aspectsFontState != mFont->getStateCount() || m_aspects.empty())
    {
        // -1 marks a ratio as not yet looked up, so changing the font costs nothing for glyphs
        // that no text uses.
        m_aspects.assign(CACHED_CODE_POINTS, -1.0f);
        m_aspectsFont = mFont.get();
        m_aspectsFontState = mFont->getStateCount();
    }
    float& aspect = m_aspects[codePoint];
    if (aspect < 0.0f)
        aspect = mFont->getGlyphAspectRatio(codePoint);
    return aspect;
}

float cl_VrelTextAreaOverlayElement::Advance(uint32_t codePoint)
{
    return AspectRatio(codePoint) * mCharHeight * 2.0f * mViewportAspectCoef;
}

// The result is stored in mSpaceWidth without marking it as overridden, so it is worked out anew
// at each call and follows a changed character height. LineWidth and WriteVertices read
// mSpaceWidth directly and rely on this having run before.
float cl_VrelTextAreaOverlayElement::EnsureSpaceWidth()
{
    // Without a width of its own the space follows the glyph '0' at the current height.
    if (!mSpaceWidthOverridden || mSpaceWidth == 0.0f)
        mSpaceWidth = Advance(DIGIT_ZERO);
    return mSpaceWidth;
}

void cl_VrelTextAreaOverlayElement::ReadCaption(std::vector<uint32_t>& out) const
{
    out.clear();
    const Ogre::UTFString::code_point* units = mCaption.data();
    const size_t count = mCaption.size();
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t unit = units[i];
        // Joins a high and a low surrogate: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. A surrogate without its partner, also one at the very end, passes through as it
        // is.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        }
        else
            out.push_back(unit);
    }
}

// Measures the caption as it stands, without wrapping it: before the first layout that is the text
// up to its own first break, afterwards the first wrapped line. It overwrites m_codePoints, which
// WrapText uses too.
float cl_VrelTextAreaOverlayElement::GetTextWidth()
{
    if (!mFont || mCaption.empty())
        return 0.0f;
    const float space = EnsureSpaceWidth();
    ReadCaption(m_codePoints);
    float width = 0.0f;
    for (uint32_t c : m_codePoints)
    {
        if (IsLineBreak(c))
            break;
        // The spacing offset belongs to glyphs only, the last one included; a space advances by
        // its bare width, as in WriteVertices.
        width += c == SPACE ? space : Advance(c) + m_spacingOffsetRel;
    }
    if (mMetricsMode != Ogre::GMM_RELATIVE)
        width *= static_cast<float>(Ogre::OverlayManager::getSingleton().getViewportWidth());
    return width * 0.5f;
}

bool cl_VrelTextAreaOverlayElement::BreakBeforeWord(st_Run& line, st_Run& word, std::vector<uint32_t>& out,
                                                    float& limit, float space)
{
    // A word that stands alone on its line is never broken off, so one wider than the limit
    // overflows instead of leaving an empty line before it.
    if (!(limit + WRAP_SLACK < space + line.width + word.width && line.width > 0.0f))
        return false;
    Append(out, line.text);
    AppendLineEnd(out);
    // Each later line is held to the width of the one before, never below the element's width.
    if (m_adaptWrapWidth)
        limit = std::max(static_cast<float>(mWidth), line.width);
    line.text.swap(word.text);
    line.width = word.width;
    word.text.clear();
    word.width = 0.0f;
    return true;
}

// Collects a word until a space or break, then either joins it to the line or starts a new line
// with it. With an element width of 0.5 the limit is 1.0; given a space of 0.1 and words of 0.5,
// 0.3 and 0.4, the first two make a line of 0.9, and the third would make it 1.4, so it moves to
// the next line.
void cl_VrelTextAreaOverlayElement::Wrap(const std::vector<uint32_t>& caption, std::vector<uint32_t>& out)
{
    out.clear();
    out.reserve(caption.size() + 8);
    const float space = EnsureSpaceWidth();
    float limit = mWidth * 2.0f;
    st_Run line;
    st_Run word;
    // The space goes in only when the line already has text: spaces at the start of a line vanish,
    // while repeated spaces inside it stay, each one joining an empty word.
    auto joinWord = [&]() {
        if (!line.text.empty())
        {
            line.text.push_back(SPACE);
            line.width += space;
        }
        Append(line.text, word.text);
        line.width += word.width;
        word.text.clear();
        word.width = 0.0f;
    };
    for (uint32_t c : caption)
    {
        if (IsLineBreak(c))
        {
            // The last word before a break wraps as it would before a space.
            if (!BreakBeforeWord(line, word, out, limit, space))
                joinWord();
            // An empty line writes nothing, so "\r\n" ends one line, not two, and the breaks of an
            // earlier wrap do not multiply when the caption is wrapped again.
            if (!line.text.empty())
            {
                Append(out, line.text);
                AppendLineEnd(out);
                line.text.clear();
                line.width = 0.0f;
            }
        }
        else if (c == SPACE)
        {
            if (!BreakBeforeWord(line, word, out, limit, space))
                joinWord();
        }
        else
        {
            word.text.push_back(c);
            word.width += Advance(c) + m_spacingOffsetRel;
        }
    }
    // No space or break follows the last word, so it gets the overflow test here. If it fits, the
    // space before it is written even when the word is empty, which keeps a trailing space of the
    // caption.
    if (limit + WRAP_SLACK < space + line.width + word.width && line.width > 0.0f)
    {
        Append(out, line.text);
        AppendLineEnd(out);
        Append(out, word.text);
    }
    else
    {
        Append(out, line.text);
        if (!line.text.empty())
            out.push_back(SPACE);
        Append(out, word.text);
    }
}

void cl_VrelTextAreaOverlayElement::WrapText()
{
    if (!mFont)
        return;
    ReadCaption(m_codePoints);
    Wrap(m_codePoints, m_wrapped);
    std::basic_string<Ogre::UTFString::code_point> units;
    units.reserve(m_wrapped.size());
    for (uint32_t c : m_wrapped)
    {
        // The reverse of ReadCaption: 0x1F600 becomes 0xD83D and 0xDE00 again.
        if (c >= 0x10000)
        {
            units.push_back(static_cast<Ogre::UTFString::code_point>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<Ogre::UTFString::code_point>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<Ogre::UTFString::code_point>(c));
    }
    // The breaks become part of the caption, so later calls see them as ordinary line ends.
    // m_wrapped keeps the same text for WriteVertices.
    mCaption.assign(units.data(), units.size());
}

float cl_VrelTextAreaOverlayElement::LineWidth(const uint32_t* begin, const uint32_t* end)
{
    float width = 0.0f;
    for (const uint32_t* c = begin; c != end && !IsLineBreak(*c); ++c)
        width += *c == SPACE ? mSpaceWidth : Advance(*c);
    return width;
}

void cl_VrelTextAreaOverlayElement::WriteVertices(const std::vector<uint32_t>& text)
{
    // Must come before the buffer is fetched, since growing replaces the buffer. Room for every
    // code point is enough, because spaces and breaks write no vertices.
    checkMemoryAllocation(text.size());
    const Ogre::HardwareVertexBufferSharedPtr& buffer =
        mRenderOp.vertexData->vertexBufferBinding->getBuffer(POSITION_BINDING);
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_DISCARD);
    float* vertex = static_cast<float*>(lock.pData);

    // Maps 0 to 1 onto -1 to 1; for the top edge below the sign is turned as well, since clip
    // space has y upwards.
    const float lineStart = static_cast<float>(_getDerivedLeft()) * 2.0f - 1.0f;
    const float lineStep = mCharHeight * 2.0f * m_lineSpacing;
    const float glyphHeight = mCharHeight * 2.0f;
    float left = lineStart;
    float top = -(static_cast<float>(_getDerivedTop()) * 2.0f - 1.0f);
    size_t glyphs = 0;
    bool newLine = true;
    const uint32_t* const end = text.data() + text.size();
    for (const uint32_t* c = text.data(); c != end; ++c)
    {
        if (newLine)
        {
            const float width = LineWidth(c, end);
            if (mAlignment == Right)
                left -= width;
            else if (mAlignment == Center)
                left -= width * 0.5f;
            newLine = false;
        }
        if (IsLineBreak(*c))
        {
            left = lineStart;
            top -= lineStep;
            newLine = true;
            // Skips the second half of "\r\n", which would otherwise move down another line.
            if (*c == CARRIAGE_RETURN && c + 1 != end && c[1] == LINE_FEED)
                ++c;
            continue;
        }
        if (*c == SPACE)
        {
            left += mSpaceWidth;
            continue;
        }
        const float glyphWidth = glyphHeight * AspectRatio(*c) * mViewportAspectCoef;
        const Ogre::Font::UVRect& uv = mFont->getGlyphTexCoords(*c);
        const float right = left + glyphWidth;
        vertex = WriteGlyph(vertex, left, top, right, top - glyphHeight, uv);
        ++glyphs;
        left = right + m_spacingOffsetRel;
    }
    mRenderOp.vertexData->vertexCount = glyphs * 6;

    // Adds the step of the last line, which no break has counted. With a top of 0.1, a character
    // height of 0.05 and line spacing 1, a single line takes top from 0.8 to 0.7, and the height
    // is 0.15 - 0.1 = 0.05.
    top -= lineStep;
    float height = (1.0f - top) * 0.5f - static_cast<float>(_getDerivedTop());
    if (mMetricsMode != Ogre::GMM_RELATIVE)
        height *= static_cast<float>(Ogre::OverlayManager::getSingleton().getViewportHeight());
    // setHeight marks the positions out of date, so it is called only for a height that differs.
    if (height != getHeight())
        setHeight(height);
}

void cl_VrelTextAreaOverlayElement::updatePositionGeometry()
{
    // Before initialisation there is no vertex data to write to.
    if (!mInitialised)
        return;
    if (!mFont)
    {
        mRenderOp.vertexData->vertexCount = 0;
        return;
    }
    EnsureSpaceWidth();
    WrapText();
    WriteVertices(m_wrapped);
}

void cl_VrelTextAreaOverlayElement::MakeMaterialFogless()
{
    // The font's material is shared by every text in that font; the scene's fog is not for them.
    const Ogre::MaterialPtr& material = getMaterial();
    // Remembers the material by address, so the passes are visited once per change of material and
    // not at every update.
    if (!material || material.get() == m_foglessMaterial)
        return;
    for (Ogre::Technique* technique : material->getTechniques())
    {
        for (Ogre::Pass* pass : technique->getPasses())
            pass->setFog(true, Ogre::FOG_NONE);
    }
    m_foglessMaterial = material.get();
}

void cl_VrelTextAreaOverlayElement::_update()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // A changed viewport marks the geometry out of date (through _notifyViewport).
    if (mMetricsMode != Ogre::GMM_RELATIVE && mGeomPositionsOutOfDate)
    {
        // Has to precede the base class's _update, which rebuilds the geometry with this offset.
        m_spacingOffsetRel =
            static_cast<float>(m_spacingOffsetPixels) / static_cast<float>(overlays.getViewportHeight());
        mGeomPositionsOutOfDate = true;
    }
    if (mFont)
        MakeMaterialFogless();
    Ogre::TextAreaOverlayElement::_update();
}

Ogre::String cl_VrelTextAreaOverlayElement::CmdSpacingOffset::doGet(const void* target) const
{
    const auto* element = static_cast<const cl_VrelTextAreaOverlayElement*>(target);
    if (element->getMetricsMode() != Ogre::GMM_RELATIVE)
        return Ogre::StringConverter::toString(static_cast<float>(element->m_spacingOffsetPixels));
    return Ogre::StringConverter::toString(element->m_spacingOffsetRel);
}

void cl_VrelTextAreaOverlayElement::CmdSpacingOffset::doSet(void* target, const Ogre::String& value)
{
    static_cast<cl_VrelTextAreaOverlayElement*>(target)->SetSpacingOffset(Ogre::StringConverter::parseReal(value));
}

Ogre::String cl_VrelTextAreaOverlayElement::CmdLineSpacing::doGet(const void* target) const
{
    return Ogre::StringConverter::toString(static_cast<const cl_VrelTextAreaOverlayElement*>(target)->m_lineSpacing);
}

void cl_VrelTextAreaOverlayElement::CmdLineSpacing::doSet(void* target, const Ogre::String& value)
{
    static_cast<cl_VrelTextAreaOverlayElement*>(target)->SetLineSpacing(Ogre::StringConverter::parseReal(value));
}

Ogre::String cl_VrelTextAreaOverlayElement::CmdFontName::doGet(const void* target) const
{
    const auto* element = static_cast<const cl_VrelTextAreaOverlayElement*>(target);
    return element->mFont ? element->mFont->getName() : Ogre::BLANKSTRING;
}

// Only a font set through the parameter is handled this way; a direct call of setFontName still
// throws.
void cl_VrelTextAreaOverlayElement::CmdFontName::doSet(void* target, const Ogre::String& value)
{
    auto* element = static_cast<cl_VrelTextAreaOverlayElement*>(target);
    try
    {
        element->setFontName(value);
    }
    catch (const Ogre::Exception& e)
    {
        // Without its font the element draws nothing, as without a "font_name" at all.
        element->mFont.reset();
        element->mMaterial.reset();
        // Forgotten together with the material, so that a later one at the same address is not
        // taken for one already done.
        element->m_foglessMaterial = nullptr;
        LOG_E("%s: the text element '%s' has no font '%s' (%s); it shows no text.",
              g_parsedScript.empty() ? "(no script)" : g_parsedScript.c_str(), element->getName().c_str(),
              value.c_str(), e.getDescription().c_str());
    }
}
