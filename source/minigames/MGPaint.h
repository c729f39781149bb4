#pragma once
/**
 * The paint canvas (type "paint"): the player paints onto the canvas object
 * of the current location with five colours, taken from the colour pots
 * beside it or with the keys 1 to 5. Brush stamps gather in a paint layer
 * that is blended over the committed painting; a release of the button (or
 * the eleventh stamp) commits them. Escape or a click on empty space near
 * the edge judges the painting against the solution picture, copies it into
 * "leinwand.dds" and sends "win" or "lose"; the owner ends the minigame.
 * The textures and the material "mg_paint" are made at the first start and
 * stay in the default group for the whole run.
 */
#include "common/MeshPicking.h"
#include "gui/RttCanvas.h"
#include "minigames/Minigame.h"

#include <OgreMaterial.h>
#include <OgreVector.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class IMinigameLocation;

class cl_MGPaint : public cl_Minigame
{
public:
    static constexpr int SIZE = 1024;
    /** The judged part of the canvas: the top-left 740 x 910 pixels. */
    static constexpr int JUDGED_WIDTH = 740;
    static constexpr int JUDGED_HEIGHT = 910;
    /** Most colour difference (the three channels summed) of a matching pixel. */
    static constexpr int MATCH_DIFFERENCE = 50;
    static constexpr size_t MAX_PENDING = 10;
    static constexpr uint32_t PICK_MASK = 9;
    static constexpr const char* CANVAS = "ao_leinwand_malen_minigame";

    /** Without a location the game's own is used. */
    explicit cl_MGPaint(IMinigameLocation* location = nullptr);
    ~cl_MGPaint() override;

    void OnMouseMoved(float x, float y) override;
    /** Either button: a pot chooses its colour, the canvas starts a stroke, empty space at the edge finishes. */
    void OnMousePressed(float x, float y, int button) override;
    /** Either button ends the stroke and commits it. */
    void OnMouseReleased(float x, float y, int button) override;
    /** Escape finishes; 1 to 5 choose red, green, white, orange, purple. */
    void OnKeyPressed(int key) override;
    /** "accuracy" and "brush", each a decimal number; a missing one keeps its value (warned). */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    /** Judges the painting, copies it to "leinwand.dds" and sends "win" or "lose". */
    void Finish();
    /** The committed painting against the solution picture; false (warned) without it or without a render engine. */
    bool Evaluate();

    /**
     * The share of the judged pixels of two 1024-wide pictures (four bytes a
     * pixel, rows from the top) whose colour channels differ by at most 50
     * altogether, the fourth byte (alpha) not looked at; the counts are given
     * back.
     */
    static float MatchShare(const uint8_t* painting, const uint8_t* solution, int width, int height, long& matches,
                            long& judged);
    /** Wins when the share exceeds the accuracy. */
    static bool Evaluate(const uint8_t* painting, const uint8_t* solution, int width, int height, float accuracy);

    /** Copies the render texture's contents into the destination's first surface; false when either is missing. */
    static bool CopyRenderTexture(const Ogre::String& source, const Ogre::String& destination);
    /** The committed painting into "leinwand.dds". */
    static bool CopyPaintingToSceneTexture();

    const Ogre::String& GetColour() const { return m_currentColour; }
    size_t GetPendingCount() const { return m_pendingStamps.size(); }
    bool IsPainting() const { return m_painting; }
    float GetAccuracy() const { return m_accuracy; }
    float GetBrush() const { return m_brush; }

protected:
    /** The texture coordinate of the canvas under the point; false when no canvas triangle is met. */
    virtual bool PickCanvasTexCoord(float x, float y, Ogre::Vector2& uv);

private:
    void AddStamp(float u, float v);
    void CommitStamps();
    void RedrawPaintLayer();
    /** The colour layer's item: the whole texture's colour, drawn over the pending stamps' bounds only. */
    st_RttDrawItem ColourOverStamps(const Ogre::String& material) const;
    void ResetCanvas();
    void SetColour(const Ogre::String& name);
    /** Makes the textures and the material "mg_paint" once per run; false without a render system. */
    bool CreateResources();
    void CheckDataMaterials();
    /** A canvas frame on the texture with the items in order; over: drawn over its picture, not on a clear one. */
    void DrawFrame(const Ogre::String& texture, const std::vector<st_RttDrawItem>& items, bool over = false);
    /** The painting read back from the picture's texture into "leinwand.dds"'s first surface. */
    static bool WriteSceneTexture(const std::vector<uint8_t>& painting, const Ogre::TexturePtr& picture);
    /** Removes the canvases that draw into the paint textures. */
    void DestroyCanvases();
    /** The solution picture at the painting's size as R, G, B, A bytes, read once a run; null (warned) without it. */
    const std::vector<uint8_t>* Solution(const Ogre::TexturePtr& picture);
    void Lacks(const char* kind, const Ogre::String& name);

    IMinigameLocation* m_location;
    float m_accuracy = 1.0f;
    float m_brush = 0.05f;
    Ogre::String m_currentColour = "red";
    std::vector<st_RttDrawItem> m_pendingStamps;
    /** The paint layer's items: the pending stamps and the colour over them. */
    std::vector<st_RttDrawItem> m_paintLayerItems;
    bool m_painting = false;
    Ogre::RaySceneQuery* m_rayQuery = nullptr;
    /** The triangles the texture-coordinate picks met, from Start to Stop. */
    st_PickMeshCache m_pickMeshes;
    Ogre::SceneManager* m_ogreSceneManager = nullptr;
    Ogre::MaterialPtr m_paintMaterial;
    bool m_canDraw = false;
    bool m_hasBrush = false;
    /**
     * One canvas per paint texture, made at its first frame and kept until Stop: a stamp draws
     * a frame, and making a canvas (camera, viewport, elements) costs more than drawing one.
     */
    std::map<Ogre::String, std::unique_ptr<cl_RttCanvas>> m_canvases;
    /** The solution's pixels, read at the first judgement of a run. */
    std::vector<uint8_t> m_solution;
    /** The painting read back for the judgement. */
    std::vector<uint8_t> m_paintingPixels;
};
