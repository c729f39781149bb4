// The backdrop's reader of patch elements: "patch", "foregroundpatch",
// "scenepatch", "animatedpatch" (with "framelayout", once or over several
// textures) and "lightpatch", with their attributes and defaults.
#include "graphics/Backdrop.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/LightPatch.h"
#include "graphics/MultitextureAnimatedPatch.h"
#include "graphics/Patch.h"
#include "graphics/TexturePane.h"

#include <OgreStringConverter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
/** The attribute's text; null when it is absent or empty, so that the default holds. */
const char* Given(pugi::xml_node element, const char* name)
{
    const char* value = XmlAttribute(element, name, nullptr);
    return value && *value ? value : nullptr;
}

bool IsTrue(const char* value)
{
    // Only the exact text "true" counts; "True", "1" and a missing value are all false.
    return value && std::strcmp(value, "true") == 0;
}

/** The whole text as a number from 0 to 255, or -1. */
int PlainQueue(const char* value)
{
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // Text left over after the digits, as in "80x", or a value out of range, as in "300", is no
    // plain queue and goes on to the word rules.
    if (end == value || *end != '\0' || number < 0 || number > 255)
        return -1;
    return static_cast<int>(number);
}

int DefaultQueue(const Ogre::String& kind)
{
    if (kind == "foregroundpatch")
        return 90;
    if (kind == "scenepatch")
        return 70;
    if (kind == "lightpatch")
        return 75;
    // Plain and animated patches land here, at the bottom of the drawing order.
    return 0;
}

/**
 * "renderqueue": a number from 0 to 255 as it is; otherwise the kind's queue,
 * or that of a leading word, moved by the number after the first "+" (or,
 * without one, back by the number after the first "-"), kept within 0 to 255.
 */
int ReadPatchRenderQueue(const Ogre::String& kind, const char* value)
{
    if (!value || !*value)
        return DefaultQueue(kind);
    const int plain = PlainQueue(value);
    if (plain >= 0)
        return plain;
    int queue = DefaultQueue(kind);
    static const struct
    {
        const char* word;
        int queue;
    } words[] = {{"foreground", 90}, {"scene", 70}, {"light", 75}, {"shadow", 80}, {"background", 0}};
    for (const auto& word : words)
    {
        // Compares only the beginning, so "scene+3" matches "scene". No word in the table starts
        // another one, so their order does not matter. An unknown word leaves the kind's own
        // queue.
        if (std::strncmp(value, word.word, std::strlen(word.word)) == 0)
        {
            queue = word.queue;
            break;
        }
    }
    const Ogre::String text = value;
    size_t sign = text.find('+');
    int direction = 1;
    if (sign == Ogre::String::npos)
    {
        sign = text.find('-');
        direction = -1;
    }
    // "foreground+5" gives 90 + 5 = 95 and "scene-10" gives 60. A bare "-5" is refused as a plain
    // number and moves the kind's queue: 65 for a scenepatch.
    if (sign != Ogre::String::npos)
        queue += direction * std::atoi(text.c_str() + sign + 1);
    // "background-5" would be -5 and becomes 0.
    return std::clamp(queue, 0, 255);
}
} // namespace

cl_Patch* cl_Backdrop::CreatePatch(pugi::xml_node element)
{
    const char* widthText = Given(element, "width");
    const char* heightText = Given(element, "height");
    if (!widthText || !heightText)
        return nullptr;
    const float width = XmlAttributeFloat(element, "width");
    const float height = XmlAttributeFloat(element, "height");
    // Written as a negated test so that a size that is not a number is refused as well.
    if (!(width > 0.0f && height > 0.0f))
    {
        LOG_W("The %s: a size of %s x %s pixels cannot be drawn; the patch is skipped.", XmlWhere(element).c_str(),
              widthText, heightText);
        return nullptr;
    }
    const Ogre::String kind = element.name();
    // Without this child an "animatedpatch" is built as a plain patch, and its animation
    // attributes are not read.
    const pugi::xml_node layout = XmlFirstElement(element, "framelayout");

    // These typed pointers stay null unless the patch is of that type and select the settings read
    // further down. A multitexture patch sets animated too, so it gets the common animation
    // settings.
    cl_AnimatedPatch* animated = nullptr;
    cl_MultitextureAnimatedPatch* multitexture = nullptr;
    cl_LightPatch* light = nullptr;
    std::unique_ptr<cl_Patch> owned;
    if (kind == "lightpatch")
        owned.reset(light = new cl_LightPatch(this, width, height));
    else if (kind == "animatedpatch" && layout)
    {
        if (IsTrue(XmlAttribute(layout, "multitexture", nullptr)))
            owned.reset(animated = multitexture = new cl_MultitextureAnimatedPatch(this, width, height));
        else
            owned.reset(animated = new cl_AnimatedPatch(this, width, height));
    }
    else
        owned.reset(new cl_Patch(this, width, height));
    cl_Patch* patch = owned.get();
    // From here on the backdrop owns the patch, and the raw pointer above stays valid because only
    // the ownership moves.
    m_patches.push_back(std::move(owned));
    const char* id = Given(element, "id");
    Ogre::String source = XmlAttribute(element, "src");
    // Taken before the extension is added: with src "lamp" and no id, the name is "lamp" while the
    // texture is "lamp.dds".
    patch->SetName(id ? id : source);

    // The picture.
    if (source.find('.') == Ogre::String::npos)
        source += ".dds";
    if (multitexture)
    {
        const int perTexture = XmlAttributeInt(layout, "framesPerTexture", 1);
        const int count = XmlAttributeInt(layout, "count", 1);
        multitexture->SetFramesPerTexture(perTexture);
        // Rounds up so that a partly filled last texture is loaded too: 10 frames at 4 per texture
        // give 2.5, so 3. The cast prevents a whole-number division, which would give 2.
        const int textures =
            perTexture > 0 ? static_cast<int>(std::ceil(static_cast<double>(count) / perTexture)) : 1;
        // At least one texture is asked for, even with a count of 0.
        multitexture->LoadFrameTextures(source, std::max(1, textures));
    }
    else
        patch->SetMaterialFromTexture(source);

    // Place and texture rectangle.
    patch->SetPosition(XmlAttributeFloat(element, "x"), XmlAttributeFloat(element, "y"));
    // Without "texWidth" and "texHeight" the rectangle is as large as the patch and both scale
    // factors come out as 1.
    const float textureWidth = Given(element, "texWidth") ? XmlAttributeFloat(element, "texWidth") : width;
    const float textureHeight = Given(element, "texHeight") ? XmlAttributeFloat(element, "texHeight") : height;
    patch->SetSize(textureWidth, textureHeight);
    patch->SetScale(Ogre::Vector2(width > 0 ? textureWidth / width : 1.0f, height > 0 ? textureHeight / height : 1.0f));
    patch->SetTextureRect(XmlAttributeFloat(element, "offsetX"), XmlAttributeFloat(element, "offsetY"), textureWidth,
                          textureHeight);

    // Drawing order and depth.
    cl_TexturePane* pane = patch->GetPane();
    pane->SetQueueGroup(ReadPatchRenderQueue(kind, Given(element, "renderqueue")));
    const bool depthCheckDefault = kind == "scenepatch" || kind == "lightpatch";
    patch->SetDepthWrite(IsTrue(Given(element, "depthwrite")));
    const char* depthCheck = Given(element, "depthcheck");
    // A given attribute overrides the kind's default in both directions; any text but "true" turns
    // the check off.
    patch->SetDepthCheck(depthCheck ? IsTrue(depthCheck) : depthCheckDefault);
    // Within one queue group Ogre draws higher priorities later, so lights and animations come
    // over plain patches of the same queue by default.
    const int biasDefault = light || animated ? 1 : 0;
    pane->SetQueuePriority(static_cast<Ogre::ushort>(XmlAttributeInt(element, "depthBias", biasDefault)));
    patch->UpdateMaterial();

    // On a light patch "alpha" is a number, read further down; on the other kinds it is a true or
    // false switch, hence the split.
    if (!light)
    {
        const char* alpha = Given(element, "alpha");
        patch->SetTransparent(alpha ? IsTrue(alpha) : kind == "foregroundpatch" || kind == "scenepatch");
        patch->UpdateMaterial();
    }
    if (Given(element, "manualalpha"))
    {
        patch->SetAlpha(XmlAttributeFloat(element, "manualalpha", 1.0f));
        patch->UpdateMaterial();
    }
    if (Given(element, "camDist"))
    {
        patch->SetCameraDistance(XmlAttributeFloat(element, "camDist"));
        patch->SetRelativeToPlane(false);
        patch->UpdateTransform();
    }
    // An absent attribute changes nothing; any given text but "true" hides the patch.
    if (const char* visible = Given(element, "visible"); visible && !IsTrue(visible))
        patch->Hide();
    // Bit 1 is set on every patch, 2 is added for reflection and 4 for refraction: reflection
    // alone gives 3, both give 7.
    pane->setVisibilityFlags(1u | (IsTrue(Given(element, "reflection")) ? 2u : 0u) |
                             (IsTrue(Given(element, "refraction")) ? 4u : 0u));

    if (animated)
    {
        // One second applies when the element names no duration, in place of the class's own 10
        // seconds.
        animated->SetDuration(Given(element, "duration") ? XmlAttributeFloat(element, "duration") : 1.0f);
        animated->SetFrameLayout(XmlAttributeInt(layout, "framesPerLine", 1), XmlAttributeInt(layout, "count", 1));
        if (const char* enabled = Given(element, "enabled"))
            animated->SetPlaying(IsTrue(enabled));
        // Other values, and a missing attribute, leave the mode the patch was built with, which is
        // looping.
        if (const char* loop = Given(element, "loop"))
        {
            if (std::strcmp(loop, "bounce") == 0)
            {
                animated->SetMode(cl_AnimatedPatch::MODE_BOUNCE);
            }
            else if (std::strcmp(loop, "none") == 0)
                animated->SetMode(cl_AnimatedPatch::MODE_ONCE);
        }
        // Comes last because the time picks the frame, and that depends on the duration, layout
        // and mode set above.
        if (Given(element, "timePosition"))
            animated->SetTimePosition(XmlAttributeFloat(element, "timePosition"));
    }
    if (light)
    {
        if (Given(element, "alpha"))
        {
            light->SetAlpha(XmlAttributeFloat(element, "alpha", 1.0f));
            light->UpdateMaterial();
        }
        // Only "darken" switches the mode; other texts keep the one the light patch started with.
        if (const char* mode = Given(element, "mode"); mode && std::strcmp(mode, "darken") == 0)
        {
            light->SetMode(cl_LightPatch::MODE_DARKEN);
            light->UpdateMaterial();
        }
        if (const pugi::xml_node colour = XmlFirstElement(element, "color"))
        {
            light->SetColour(Ogre::ColourValue(XmlAttributeFloat(colour, "r"), XmlAttributeFloat(colour, "g"),
                                               XmlAttributeFloat(colour, "b"),
                                               Given(colour, "a") ? XmlAttributeFloat(colour, "a") : 1.0f));
        }
    }
    // This is a child element named "alpha", separate from the attribute of that name, so a patch
    // may have both.
    if (const pugi::xml_node alphaSource = XmlFirstElement(element, "alpha"))
    {
        if (const char* name = Given(alphaSource, "src"))
            patch->SetAlphaSource(name);
    }
    // The caller gets a pointer to use, not to delete: the patch stays in m_patches.
    return patch;
}
