#pragma once
/**
 * The overlay element type "VrelTextArea": Ogre's text area that wraps its
 * caption at spaces to the element's width, aligns every line by itself,
 * grows its height to fit and knows two more parameters, "spacing_offset"
 * (extra advance after every glyph) and "line_spacing" (line distance in
 * character heights). The HUD, the panels, the canvas and the minigames use
 * it; GetTextWidth measures a caption for callers that size or centre texts.
 */
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <cstdint>
#include <vector>

class cl_VrelTextAreaOverlayElement : public Ogre::TextAreaOverlayElement
{
public:
    explicit cl_VrelTextAreaOverlayElement(const Ogre::String& name);
    ~cl_VrelTextAreaOverlayElement() override;

    /** "VrelTextArea". */
    static const Ogre::String& TypeName();
    const Ogre::String& getTypeName() const override;

    /** Width of the caption's first line: relative units, or pixels in pixel metrics; 0 for "". */
    float GetTextWidth();
    /** Relative metrics: the offset in relative units; any other: whole pixels (negative narrows). */
    void SetSpacingOffset(float value);
    float GetSpacingOffsetRel() const { return m_spacingOffsetRel; }
    int GetSpacingOffsetPixels() const { return m_spacingOffsetPixels; }
    void SetLineSpacing(float lineSpacing);
    float GetLineSpacing() const { return m_lineSpacing; }
    /** While set (the default), each line after a wrap at a space is no wider than the one before. */
    void SetAdaptWrapWidth(bool adapt) { m_adaptWrapWidth = adapt; }
    bool GetAdaptWrapWidth() const { return m_adaptWrapWidth; }
    /** Rewrites the caption with "\r\n" where it wraps; empty lines are dropped. Needs a font. */
    void WrapText();

    void _update() override;

    /** "spacing_offset": relative units in relative metrics, else whole pixels. */
    class CmdSpacingOffset : public Ogre::ParamCommand
    {
    public:
        Ogre::String doGet(const void* target) const override;
        void doSet(void* target, const Ogre::String& value) override;
    };
    /** "line_spacing": the line distance in character heights. */
    class CmdLineSpacing : public Ogre::ParamCommand
    {
    public:
        Ogre::String doGet(const void* target) const override;
        void doSet(void* target, const Ogre::String& value) override;
    };
    /** "font_name" that logs a font Ogre cannot find, with the script being parsed, instead of throwing. */
    class CmdFontName : public Ogre::ParamCommand
    {
    public:
        Ogre::String doGet(const void* target) const override;
        void doSet(void* target, const Ogre::String& value) override;
    };

    /** The script whose elements are being made, for error lines; "" outside script parsing. */
    static void SetParsedScript(const Ogre::String& name);

protected:
    void updatePositionGeometry() override;
    void addBaseParameters() override;

private:
    /** One line of wrapped code points in progress. */
    struct st_Run
    {
        std::vector<uint32_t> text;
        float width = 0.0f;
    };

    /** The space width s in screen-space units, taken from the glyph '0' while none is set. */
    float EnsureSpaceWidth();
    /** Glyph advance without the spacing offset, in screen-space units. */
    float Advance(uint32_t codePoint);
    float AspectRatio(uint32_t codePoint);
    /** The caption as code points (UTF-16 surrogate pairs joined). */
    void ReadCaption(std::vector<uint32_t>& out) const;
    void Wrap(const std::vector<uint32_t>& caption, std::vector<uint32_t>& out);
    /** Appends the line, "\r\n" and starts a new line with the word when it overflows; true then. */
    bool BreakBeforeWord(st_Run& line, st_Run& word, std::vector<uint32_t>& out, float& limit, float space);
    /** Width of the line that starts at begin, up to the next break (no spacing offset). */
    float LineWidth(const uint32_t* begin, const uint32_t* end);
    void WriteVertices(const std::vector<uint32_t>& text);
    void MakeMaterialFogless();

    int m_spacingOffsetPixels = 0;
    float m_spacingOffsetRel = 0.0f;
    float m_lineSpacing = 1.0f;
    bool m_adaptWrapWidth = true;

    /** Glyph aspect ratios of code points below 256 for the font below; negative: not looked up. */
    std::vector<float> m_aspects;
    const Ogre::Font* m_aspectsFont = nullptr;
    size_t m_aspectsFontState = 0;
    /** The font material whose passes have been told to ignore the scene's fog. */
    const Ogre::Material* m_foglessMaterial = nullptr;
    std::vector<uint32_t> m_codePoints;
    std::vector<uint32_t> m_wrapped;

    static CmdSpacingOffset ms_cmdSpacingOffset;
    static CmdLineSpacing ms_cmdLineSpacing;
    static CmdFontName ms_cmdFontName;
};
