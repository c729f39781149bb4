#pragma once
/**
 * A frame animation spread over several textures, each a sheet of the same
 * layout: "fountain0.dds", "fountain1.dds" and so on. The frame chooses the
 * texture and the place on its sheet. Created by the backdrop for an
 * "animatedpatch" whose frame layout says "multitexture".
 */
#include "graphics/AnimatedPatch.h"

class cl_MultitextureAnimatedPatch : public cl_AnimatedPatch
{
public:
    cl_MultitextureAnimatedPatch(cl_Backdrop* backdrop, float width, float height);
    ~cl_MultitextureAnimatedPatch() override;

    /** Base and extension split at the first "."; loads base0.ext ... base(count-1).ext at once. */
    void LoadFrameTextures(const Ogre::String& file, int count);

    Ogre::MaterialPtr GetMaterial() override;
    void ShowFrame() override;
    void UpdateMaterial() override;

    int GetFramesPerTexture() const { return m_framesPerTexture; }
    void SetFramesPerTexture(int frames) { m_framesPerTexture = frames; }
    const std::vector<Ogre::MaterialPtr>& GetFrameMaterials() const { return m_frameMaterials; }

private:
    /** Puts the current frame's material on the quad and returns it. */
    Ogre::MaterialPtr SelectFrameMaterial();
    void ReleaseFrameMaterials();

    int m_framesPerTexture = 0;
    std::vector<Ogre::MaterialPtr> m_frameMaterials;
};
