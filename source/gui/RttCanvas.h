#pragma once
/**
 * Draws text lines and images straight into an existing render texture,
 * outside the scene's rendering: one reusable panel ("_Back") draws image
 * items and one reusable "VrelTextArea" ("_pups") draws text items, each
 * through its own render operation and material pass. The main menu draws its
 * pages with it, the chapter loading screen its progress texture, the paint
 * minigame its paint textures. The first canvas names its camera "RTTCamera"
 * and its elements "_Back" and "_pups"; one made while another lives adds
 * "#" and its number to each name, so several canvases can exist at a time.
 *
 * Use: Create, then per frame BeginFrame, DrawText / DrawImage in drawing
 * order (later items over earlier ones), then end the frame yourself:
 *
 *     if (Ogre::RenderSystem* renderer = canvas.GetRenderSystem())
 *     {
 *         renderer->_endFrame();
 *         canvas.ClearRenderSystem();
 *     }
 *
 * and Destroy at the end. The elements place themselves by the size of the
 * viewport that overlays were last drawn into, so a frame with overlays must
 * have been drawn before the first canvas frame (the game's loading screen
 * draws one at start-up). A canvas on a texture that does not exist or is no
 * render target logs the name at Create and draws nothing; its render system
 * stays null.
 */
#include "gui/RttImageBatch.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

#include <map>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}
class cl_VrelTextAreaOverlayElement;

/** One thing to draw on a canvas: a text line, or an image (a material). */
struct st_RttDrawItem
{
    /** Text item: the caption; image item: the material name (empty draws nothing). */
    Ogre::String text;
    /** Anchor in texture units (0 left, 1 right); what it anchors follows from alignment. */
    float x = 0.0f;
    /** Top edge in texture units (0 top, 1 bottom). */
    float y = 0.0f;
    /** Image: the drawn width; text: written by DrawText with the measured width. */
    float width = 0.0f;
    /** Image: the drawn height; text: written by DrawText with charHeight. */
    float height = 0.0f;
    float charHeight = 0.1f;
    /** Chooses the call: DrawImage when set, DrawText otherwise. */
    bool isImage = false;
    /** Text colour; images ignore it. */
    Ogre::ColourValue colour = Ogre::ColourValue::Black;
    /** 0 starts at x, 1 is centred on x, 2 ends at x; any other value acts as 0. */
    int alignment = 0;
    /** Further element parameters, applied by name in key order before the item's own settings. */
    std::map<Ogre::String, Ogre::String> parameters;

    /** An image of the material over the whole texture. */
    static st_RttDrawItem WholeImage(const Ogre::String& material);
};

class cl_RttCanvas
{
public:
    cl_RttCanvas();
    ~cl_RttCanvas();
    cl_RttCanvas(const cl_RttCanvas&) = delete;
    cl_RttCanvas& operator=(const cl_RttCanvas&) = delete;

    /**
     * Makes the camera in the scene manager, the two elements, and a
     * viewport on the named render texture (looked up in every group).
     */
    void Create(const Ogre::String& textureName, Ogre::SceneManager* sceneManager);
    /** Selects the texture's viewport, clears it to transparent black and begins a render-system frame. */
    void BeginFrame();
    /**
     * As BeginFrame, but the texture keeps its picture (colour and depth): the frame's items
     * are drawn over it, as a blend onto a painting that would otherwise be drawn anew and
     * copied back.
     */
    void BeginFrameOver();
    /** Draws a text item and writes its width (measured) and height (its charHeight). */
    void DrawText(st_RttDrawItem& item);
    /** Draws an image item with every pass of its material's first technique. */
    void DrawImage(const st_RttDrawItem& item);
    /**
     * Draws the items in order as images, the same as DrawImage for each: a run of consecutive
     * items of one single-pass material with the same parameters, none or only a "uv_coords"
     * crop, is drawn with one render operation (later quads over earlier ones, as one by one),
     * without the panel.
     */
    void DrawImages(const std::vector<st_RttDrawItem>& items);
    /** Removes the viewport, the camera and the elements. */
    void Destroy();

    /** The render system of the frame in progress, null outside a frame or without a target. */
    Ogre::RenderSystem* GetRenderSystem() const { return m_renderSystem; }
    /** The caller's part after ending the frame on GetRenderSystem(). */
    void ClearRenderSystem() { m_renderSystem = nullptr; }

    /** The left edge of an item of the given width by its alignment. */
    static float LeftEdge(float x, float width, int alignment);

private:
    /** The name with this canvas's number, the plain name for number 0. */
    Ogre::String NameOf(const char* base) const;
    bool FindTexture(const Ogre::String& textureName);
    void CreateCamera();
    void CreateElements();
    /** Makes the viewport current, clears it to transparent black when asked, and begins a frame. */
    void StartFrame(bool clear);
    /** Makes the viewport the render system's and the camera the scene manager's current one. */
    void MakeViewportCurrent();
    /** Renders the element with the pass through the scene manager into the viewport. */
    void Render(Ogre::OverlayElement* element, Ogre::Pass* pass);
    /** Whether the item may be drawn in one run with the run's first item. */
    static bool JoinsRun(const st_RttDrawItem& first, const st_RttDrawItem& item);
    /**
     * Draws items [first, end) of one material and one crop as one run; false (nothing drawn)
     * when their material has not one pass or their parameters need the panel.
     */
    bool DrawRun(const std::vector<st_RttDrawItem>& items, size_t first, size_t end);

    Ogre::Viewport* m_viewport = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_cameraNode = nullptr;
    Ogre::Texture* m_texture = nullptr;
    Ogre::OverlayContainer* m_backPanel = nullptr;
    cl_VrelTextAreaOverlayElement* m_textElement = nullptr;
    /** The never shown overlay "_RttCanvas" and its clear root, which hold the two elements. */
    Ogre::Overlay* m_holder = nullptr;
    Ogre::OverlayContainer* m_holderRoot = nullptr;
    Ogre::RenderSystem* m_renderSystem = nullptr;
    /** Draws the runs of DrawImages. */
    cl_RttImageBatch m_batch;
    /** Set once an image item has left a parameter other than its crop on the panel. */
    bool m_panelKeepsParameters = false;
    int m_number = 0;
};
