#include "minigames/MGPaint.h"

#include "common/Logger.h"
#include "common/MeshPicking.h"
#include "common/XmlHelpers.h"
#include "graphics/Scene.h"
#include "minigames/GameLocation.h"
#include "minigames/MGTable.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <cstdlib>

namespace
{
const char* const PAINT = "mg_paint";
const char* const BACKGROUND = "mg_paint_background";
// The paint layer blended by its alpha, as the canvas material's second pass blends it: a
// commit draws it over the committed painting where it is, instead of drawing both into a
// buffer and copying that back.
const char* const LAYER = "mg_paint_layer";
const char* const SOLUTION = "mg_paint_solution.dds";
const char* const SCENE_TEXTURE = "leinwand.dds";
const char* const COLOURS[] = {"purple", "white", "green", "red", "orange"};
// The layout of the pictures in memory: R, G, B, A bytes. The render engine keeps the paint
// textures and the scene texture as such bytes (GL's RGBA8), so a read or a write in this layout
// is a plain copy, where another order makes it swap every pixel's bytes (on the software
// renderer it then took four to nine times as long). The judge ignores the fourth byte (alpha).
const Ogre::PixelFormat BYTES = Ogre::PF_BYTE_RGBA;
// The keys 1 to 5 (OIS codes 2 to 6).
const char* const KEY_COLOURS[] = {"red", "green", "white", "orange", "purple"};

/**
 * The texture of that name, loaded; when asked to load it, also one not yet made. A texture
 * loaded here with a number of mipmaps gets that number (the scene texture gets none: a copy
 * into a texture with automatic mipmaps makes the engine build all its levels again).
 */
Ogre::TexturePtr FindTexture(const Ogre::String& name, bool load, int mipmaps = Ogre::MIP_DEFAULT)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    Ogre::TexturePtr texture = textures.getByName(name, Ogre::RGN_AUTODETECT);
    if (!texture && load && Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(name))
    {
        try
        {
            texture = textures.load(name, Ogre::RGN_AUTODETECT, Ogre::TEX_TYPE_2D, mipmaps);
        }
        catch (const Ogre::Exception& error)
        {
            LOG_W("The picture '%s' could not be loaded: %s", name.c_str(), error.getDescription().c_str());
            return Ogre::TexturePtr();
        }
    }
    if (texture && !texture->isLoaded() && mipmaps != Ogre::MIP_DEFAULT)
        texture->setNumMipmaps(mipmaps);
    if (texture)
        texture->load();
    return texture;
}

int PixelDifference(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

/** The pixels of a row whose colour channels differ by at most the match difference. */
long CountRowMatchesPlain(const uint8_t* a, const uint8_t* b, int pixels)
{
    long matches = 0;
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time: the bytes' absolute differences, alpha masked off, the three
    // channels summed within each pixel's 32 bits and compared.
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i lowHalf = _mm_set1_epi32(0x0000FFFF);
    const __m128i limit = _mm_set1_epi32(cl_MGPaint::MATCH_DIFFERENCE);
    for (; x + 4 <= pixels; x += 4)
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x * 4));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x * 4));
        const __m128i d = _mm_and_si128(_mm_or_si128(_mm_subs_epu8(p, q), _mm_subs_epu8(q, p)), colour);
        const __m128i pairs = _mm_add_epi32(_mm_and_si128(d, lowBytes), _mm_and_si128(_mm_srli_epi32(d, 8), lowBytes));
        const __m128i sums = _mm_add_epi32(_mm_and_si128(pairs, lowHalf), _mm_srli_epi32(pairs, 16));
        const int over = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(sums, limit)));
        matches += 4 - __builtin_popcount(unsigned(over));
    }
#endif
    for (; x < pixels; ++x)
        matches += PixelDifference(a + x * 4, b + x * 4) <= cl_MGPaint::MATCH_DIFFERENCE ? 1 : 0;
    return matches;
}

#if defined(__x86_64__) && defined(__GNUC__)
/**
 * The same count eight pixels at a time, for processors with AVX2: each pixel's three colour
 * differences are summed with one multiply-add of byte pairs and one of word pairs.
 */
__attribute__((target("avx2"))) long CountRowMatchesWide(const uint8_t* a, const uint8_t* b, int pixels)
{
    // Byte weights 1, 1, 1, 0 per pixel (alpha not compared), then word weights 1, 1.
    const __m256i byteWeights = _mm256_set1_epi32(0x00010101);
    const __m256i wordWeights = _mm256_set1_epi16(1);
    const __m256i limit = _mm256_set1_epi32(cl_MGPaint::MATCH_DIFFERENCE);
    __m256i over = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= pixels; x += 8)
    {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x * 4));
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x * 4));
        const __m256i d = _mm256_or_si256(_mm256_subs_epu8(p, q), _mm256_subs_epu8(q, p));
        const __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(d, byteWeights), wordWeights);
        // A mismatch adds -1 to its lane.
        over = _mm256_add_epi32(over, _mm256_cmpgt_epi32(sums, limit));
    }
    alignas(32) int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), over);
    long matches = x;
    for (int32_t lane : lanes)
        matches += lane;
    return matches + CountRowMatchesPlain(a + x * 4, b + x * 4, pixels - x);
}
#endif

long CountRowMatches(const uint8_t* a, const uint8_t* b, int pixels)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return CountRowMatchesWide(a, b, pixels);
#endif
    return CountRowMatchesPlain(a, b, pixels);
}

Ogre::Pass* AddPass(Ogre::Technique* technique, bool first, Ogre::SceneBlendType blend, const char* texture,
                    bool depth = true)
{
    Ogre::Pass* pass = first ? technique->getPass(0) : technique->createPass();
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(depth);
    pass->setDepthWriteEnabled(depth);
    pass->setTextureFiltering(Ogre::TFO_NONE);
    pass->setSceneBlending(blend);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState(texture, 0);
    unit->setTextureFiltering(Ogre::TFO_NONE);
    return pass;
}
} // namespace

cl_MGPaint::cl_MGPaint(IMinigameLocation* location) : m_location(location ? location : &cl_GameLocation::Get()) {}

cl_MGPaint::~cl_MGPaint()
{
    DestroyCanvases();
    if (m_rayQuery && m_ogreSceneManager)
        m_ogreSceneManager->destroyQuery(m_rayQuery);
}

void cl_MGPaint::FromXml(pugi::xml_node element)
{
    float* const fields[] = {&m_accuracy, &m_brush};
    const char* const names[] = {"accuracy", "brush"};
    for (int i = 0; i < 2; ++i)
    {
        const pugi::xml_node child = XmlFirstElement(element, names[i]);
        double value = 0.0;
        if (child && std::sscanf(XmlText(child), "%lf", &value) == 1)
            *fields[i] = float(value);
        else
            LOG_W("The paint minigame in %s gives no number '%s'; it keeps %g.", MinigameDataWhere(element).c_str(),
                  names[i], *fields[i]);
    }
}

void cl_MGPaint::Lacks(const char* kind, const Ogre::String& name)
{
    LOG_W("The paint minigame in scene '%s' has no %s '%s'; it plays without it.",
          m_location->GetSceneName().c_str(), kind, name.c_str());
}

// -------------------------------------------------------------------------------------------------
// Lifecycle

void cl_MGPaint::Start(const Ogre::String& name)
{
    // The canvases' cameras belong to the scene manager of the start before.
    DestroyCanvases();
    m_pickMeshes.entries.clear();
    m_solution.clear();
    m_ogreSceneManager = m_location->GetOgreSceneManager();
    m_location->SetInventoryMayOpen(false);
    m_location->HidePartyPanel();
    m_canDraw = CreateResources();
    CheckDataMaterials();
    if (Ogre::Entity* canvas = m_location->FindSceneEntity(CANVAS))
    {
        if (m_paintMaterial)
            canvas->setMaterial(m_paintMaterial);
    }
    else
        Lacks("canvas", CANVAS);
    for (const char* colour : COLOURS)
        if (!cl_MGTable::AttachButton(colour, m_location))
            Lacks("colour pot", Ogre::String("co_") + colour);
    ResetCanvas();
    RedrawPaintLayer();
}

void cl_MGPaint::Stop()
{
    DestroyCanvases();
    m_pickMeshes.entries.clear();
    m_solution.clear();
    m_solution.shrink_to_fit();
    m_paintingPixels.clear();
    m_paintingPixels.shrink_to_fit();
    if (m_rayQuery && m_ogreSceneManager)
        m_ogreSceneManager->destroyQuery(m_rayQuery);
    m_rayQuery = nullptr;
    m_location->SetInventoryMayOpen(true);
    m_location->RestorePartyPanel();
    m_location->SetPointer(IMinigameLocation::POINTER_USE, false);
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, false);
}

bool cl_MGPaint::CreateResources()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root || !root->getRenderSystem() || !m_ogreSceneManager)
        return false;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    m_paintMaterial = materials.getByName(PAINT, Ogre::RGN_DEFAULT);
    if (m_paintMaterial)
        return true;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    try
    {
        // The two render targets are drawn only by the minigame's canvases, which stay on them
        // between frames: the main loop must not update (clear) them. The background is read back
        // and judged: Ogre can read a render target, and it has no mipmaps. Commits blend onto the
        // background in place, so no work buffer is needed.
        for (const char* target : {PAINT, BACKGROUND})
            textures
                .createManual(target, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, SIZE, SIZE, 0, Ogre::PF_A8R8G8B8,
                              Ogre::TU_RENDERTARGET)
                ->getBuffer()
                ->getRenderTarget()
                ->setAutoUpdated(false);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("The paint textures could not be made: %s", error.getDescription().c_str());
        return false;
    }
    m_paintMaterial = materials.create(PAINT, Ogre::RGN_DEFAULT);
    Ogre::Technique* technique = m_paintMaterial->getTechnique(0);
    AddPass(technique, true, Ogre::SBT_REPLACE, BACKGROUND);
    AddPass(technique, false, Ogre::SBT_TRANSPARENT_ALPHA, PAINT);
    m_paintMaterial->load();
    Ogre::MaterialPtr layer = materials.create(LAYER, Ogre::RGN_DEFAULT);
    AddPass(layer->getTechnique(0), true, Ogre::SBT_TRANSPARENT_ALPHA, PAINT, false);
    layer->load();
    return true;
}

void cl_MGPaint::CheckDataMaterials()
{
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    auto exists = [materials](const Ogre::String& name) {
        return materials && materials->resourceExists(name, Ogre::RGN_AUTODETECT);
    };
    m_hasBrush = exists("mg_paint_brush");
    if (!m_hasBrush)
        Lacks("material", "mg_paint_brush");
    for (const char* name : {"mg_paint_canvas", "mg_paint_purple", "mg_paint_white", "mg_paint_green",
                             "mg_paint_red", "mg_paint_orange"})
        if (!exists(name))
            Lacks("material", name);
}

// -------------------------------------------------------------------------------------------------
// Drawing

void cl_MGPaint::DrawFrame(const Ogre::String& texture, const std::vector<st_RttDrawItem>& items, bool over)
{
    if (!m_canDraw)
        return;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    std::unique_ptr<cl_RttCanvas>& canvas = m_canvases[texture];
    if (!canvas)
    {
        canvas = std::make_unique<cl_RttCanvas>();
        canvas->Create(texture, m_ogreSceneManager);
    }
    if (over)
        canvas->BeginFrameOver();
    else
        canvas->BeginFrame();
    // A missing data material was warned about at Start: its items are left out. Items come in
    // runs of one material (the stamps), so each run's material is looked up once.
    const Ogre::String* looked = nullptr;
    bool exists = false;
    bool allExist = true;
    for (const st_RttDrawItem& item : items)
    {
        if (!looked || *looked != item.text)
            exists = materials.resourceExists(item.text, Ogre::RGN_AUTODETECT);
        looked = &item.text;
        allExist = allExist && exists;
    }
    if (allExist)
        canvas->DrawImages(items);
    else
    {
        std::vector<st_RttDrawItem> present;
        for (const st_RttDrawItem& item : items)
            if (materials.resourceExists(item.text, Ogre::RGN_AUTODETECT))
                present.push_back(item);
        canvas->DrawImages(present);
    }
    if (Ogre::RenderSystem* renderer = canvas->GetRenderSystem())
    {
        renderer->_endFrame();
        canvas->ClearRenderSystem();
    }
}

void cl_MGPaint::DestroyCanvases()
{
    for (auto& canvas : m_canvases)
        canvas.second->Destroy();
    m_canvases.clear();
}

void cl_MGPaint::RedrawPaintLayer()
{
    // The frame's list is kept from stamp to stamp, so that drawing a stamp allocates nothing.
    // The colour multiplies what the stamps left: over none (a cleared layer) it leaves the
    // layer clear, so it is drawn only over stamps.
    m_paintLayerItems.assign(m_pendingStamps.begin(), m_pendingStamps.end());
    if (!m_paintLayerItems.empty())
        m_paintLayerItems.push_back(ColourOverStamps("mg_paint_" + m_currentColour));
    DrawFrame(PAINT, m_paintLayerItems);
}

st_RttDrawItem cl_MGPaint::ColourOverStamps(const Ogre::String& material) const
{
    // Off the stamps the layer is clear, and the colour leaves clear pixels clear: drawn over the
    // stamps' bounds (two texels wider on each side than any stamp reaches, against rounding)
    // with the part of the texture that the whole-texture item would put there, it gives the
    // same layer for a fraction of the pixels.
    float left = 1.0f;
    float top = 1.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    for (const st_RttDrawItem& stamp : m_pendingStamps)
    {
        left = std::min(left, stamp.x);
        top = std::min(top, stamp.y);
        right = std::max(right, stamp.x + stamp.width);
        bottom = std::max(bottom, stamp.y + stamp.height);
    }
    const float margin = 2.0f / float(SIZE);
    left = std::max(0.0f, left - margin);
    top = std::max(0.0f, top - margin);
    right = std::min(1.0f, right + margin);
    bottom = std::min(1.0f, bottom + margin);
    st_RttDrawItem colour = st_RttDrawItem::WholeImage(material);
    if (right <= left || bottom <= top)
        return colour;
    colour.x = left;
    colour.y = top;
    colour.width = right - left;
    colour.height = bottom - top;
    char crop[96];
    std::snprintf(crop, sizeof(crop), "%.9g %.9g %.9g %.9g", left, top, right, bottom);
    colour.parameters["uv_coords"] = crop;
    return colour;
}

void cl_MGPaint::AddStamp(float u, float v)
{
    if (!m_hasBrush)
        return;
    st_RttDrawItem stamp;
    stamp.text = "mg_paint_brush";
    stamp.isImage = true;
    stamp.x = u - m_brush / 2.0f;
    stamp.y = v - m_brush / 2.0f;
    stamp.width = m_brush;
    stamp.height = m_brush;
    m_pendingStamps.push_back(stamp);
    RedrawPaintLayer();
    if (m_pendingStamps.size() > MAX_PENDING)
        CommitStamps();
}

void cl_MGPaint::CommitStamps()
{
    // The same texels as drawing the canvas material (the painting replaced, the layer blended
    // over it) into a buffer and copying that back: the replace copies each texel unchanged.
    DrawFrame(BACKGROUND, {st_RttDrawItem::WholeImage(LAYER)}, true);
    m_pendingStamps.clear();
    RedrawPaintLayer();
}

void cl_MGPaint::ResetCanvas()
{
    m_pendingStamps.clear();
    DrawFrame(BACKGROUND, {st_RttDrawItem::WholeImage("mg_paint_canvas")});
}

void cl_MGPaint::SetColour(const Ogre::String& name)
{
    m_currentColour = name;
}

bool cl_MGPaint::CopyRenderTexture(const Ogre::String& source, const Ogre::String& destination)
{
    Ogre::TexturePtr from = FindTexture(source, false);
    Ogre::TexturePtr to = FindTexture(destination, true);
    if (!from || !to)
    {
        LOG_W("The picture '%s' cannot be copied into '%s': %s is missing.", source.c_str(), destination.c_str(),
              from ? destination.c_str() : source.c_str());
        return false;
    }
    const uint32_t width = from->getWidth();
    const uint32_t height = from->getHeight();
    std::vector<uint8_t> memory(size_t(width) * height * 4);
    const Ogre::PixelBox box(width, height, 1, BYTES, memory.data());
    try
    {
        from->getBuffer()->blitToMemory(box);
        to->getBuffer()->blitFromMemory(box);
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The picture '%s' could not be copied into '%s': %s", source.c_str(), destination.c_str(),
              error.getDescription().c_str());
        return false;
    }
    return true;
}

bool cl_MGPaint::CopyPaintingToSceneTexture()
{
    // Loaded here, the scene texture gets no mipmaps (see FindTexture).
    FindTexture(SCENE_TEXTURE, true, 0);
    return CopyRenderTexture(BACKGROUND, SCENE_TEXTURE);
}

bool cl_MGPaint::WriteSceneTexture(const std::vector<uint8_t>& painting, const Ogre::TexturePtr& picture)
{
    Ogre::TexturePtr to = FindTexture(SCENE_TEXTURE, true, 0);
    if (!to)
    {
        LOG_W("The picture '%s' cannot be copied into '%s': %s is missing.", BACKGROUND, SCENE_TEXTURE, SCENE_TEXTURE);
        return false;
    }
    try
    {
        to->getBuffer()->blitFromMemory(Ogre::PixelBox(picture->getWidth(), picture->getHeight(), 1, BYTES,
                                                       const_cast<uint8_t*>(painting.data())));
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The picture '%s' could not be copied into '%s': %s", BACKGROUND, SCENE_TEXTURE,
              error.getDescription().c_str());
        return false;
    }
    return true;
}

// -------------------------------------------------------------------------------------------------
// Judging

float cl_MGPaint::MatchShare(const uint8_t* painting, const uint8_t* solution, int width, int height, long& matches,
                             long& judged)
{
    matches = 0;
    judged = 0;
    const int columns = std::min(width, JUDGED_WIDTH);
    const int rows = std::min(height, JUDGED_HEIGHT);
    for (int y = 0; y < rows; ++y)
        matches += CountRowMatches(painting + size_t(y) * width * 4, solution + size_t(y) * width * 4, columns);
    judged = long(columns) * rows;
    return judged > 0 ? float(matches) / float(judged) : 0.0f;
}

bool cl_MGPaint::Evaluate(const uint8_t* painting, const uint8_t* solution, int width, int height, float accuracy)
{
    long matches = 0;
    long judged = 0;
    return MatchShare(painting, solution, width, height, matches, judged) > accuracy;
}

const std::vector<uint8_t>* cl_MGPaint::Solution(const Ogre::TexturePtr& picture)
{
    const size_t bytes = size_t(picture->getWidth()) * picture->getHeight() * 4;
    if (m_solution.size() == bytes)
        return &m_solution;
    Ogre::TexturePtr solution = FindTexture(SOLUTION, true);
    if (!solution)
    {
        LOG_W("The paint minigame has no solution picture '%s'; the painting loses.", SOLUTION);
        return nullptr;
    }
    std::vector<uint8_t> pixels(bytes);
    try
    {
        // The solution does not change during a run: it is read (and scaled and converted to the
        // painting's layout) once.
        solution->getBuffer()->blitToMemory(
            Ogre::PixelBox(picture->getWidth(), picture->getHeight(), 1, BYTES, pixels.data()));
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The solution picture '%s' could not be read: %s", SOLUTION, error.getDescription().c_str());
        return nullptr;
    }
    m_solution.swap(pixels);
    return &m_solution;
}

bool cl_MGPaint::Evaluate()
{
    if (!m_canDraw)
        return false;
    Ogre::TexturePtr painting = FindTexture(BACKGROUND, false);
    if (!painting)
    {
        LOG_W("The paint minigame has no texture '%s'; the painting loses.", BACKGROUND);
        return false;
    }
    const std::vector<uint8_t>* wanted = Solution(painting);
    if (!wanted)
        return false;
    const uint32_t width = painting->getWidth();
    const uint32_t height = painting->getHeight();
    m_paintingPixels.resize(size_t(width) * height * 4);
    try
    {
        painting->getBuffer()->blitToMemory(Ogre::PixelBox(width, height, 1, BYTES, m_paintingPixels.data()));
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The painting could not be judged: %s", error.getDescription().c_str());
        return false;
    }
    return Evaluate(m_paintingPixels.data(), wanted->data(), int(width), int(height), m_accuracy);
}

void cl_MGPaint::Finish()
{
    // A drag still under way counts with what it painted so far.
    if (!m_pendingStamps.empty())
        CommitStamps();
    const bool won = Evaluate();
    // The judged picture is the committed painting: read back once, it goes on into the scene
    // texture as it is.
    Ogre::TexturePtr painting = m_canDraw ? FindTexture(BACKGROUND, false) : Ogre::TexturePtr();
    if (painting && m_paintingPixels.size() == size_t(painting->getWidth()) * painting->getHeight() * 4)
        WriteSceneTexture(m_paintingPixels, painting);
    else if (m_canDraw)
        CopyPaintingToSceneTexture();
    SendEvent(won ? "win" : "lose");
}

// -------------------------------------------------------------------------------------------------
// Input

bool cl_MGPaint::PickCanvasTexCoord(float x, float y, Ogre::Vector2& uv)
{
    Ogre::Camera* camera = m_location->GetCamera();
    if (!camera || !m_ogreSceneManager)
        return false;
    const Ogre::Ray ray = camera->getCameraToViewportRay(x, y);
    if (!m_rayQuery)
        m_rayQuery = m_ogreSceneManager->createRayQuery(ray, 0xFFFFFFFF);
    else
    {
        m_rayQuery->clearResults();
        m_rayQuery->setRay(ray);
    }
    m_rayQuery->setSortByDistance(true);
    // The canvas and what stands before it do not move during a stroke: their triangles are
    // extracted once, not at every stamp.
    const st_PickResult hit = PickEntityTexCoord(m_rayQuery, uv, m_pickMeshes);
    return hit.hit && hit.entity && hit.entity->getName() == CANVAS;
}

void cl_MGPaint::OnMousePressed(float x, float y, int button)
{
    if (m_location->IsForegroundBusy())
    {
        m_location->SkipForeground();
        return;
    }
    const Ogre::String picked = m_location->Pick(x, y, PICK_MASK);
    for (const char* colour : COLOURS)
        if (picked == Ogre::String("co_") + colour)
        {
            SetColour(colour);
            return;
        }
    if (picked == CANVAS)
    {
        Ogre::Vector2 uv;
        if (PickCanvasTexCoord(x, y, uv))
            AddStamp(uv.x, uv.y);
        m_painting = true;
        return;
    }
    if (picked.empty() && IsNearScreenEdge(x, y))
        Finish();
}

void cl_MGPaint::OnMouseMoved(float x, float y)
{
    if (m_location->IsForegroundBusy())
        return;
    bool overPot = false;
    bool leave = false;
    const Ogre::String picked = m_location->Pick(x, y, PICK_MASK);
    for (const char* colour : COLOURS)
        overPot = overPot || picked == Ogre::String("co_") + colour;
    if (picked == CANVAS && m_painting)
    {
        Ogre::Vector2 uv;
        if (PickCanvasTexCoord(x, y, uv))
            AddStamp(uv.x, uv.y);
    }
    if (picked.empty())
        leave = IsNearScreenEdge(x, y);
    m_location->SetPointer(IMinigameLocation::POINTER_LEAVE, leave);
    m_location->SetPointer(IMinigameLocation::POINTER_USE, overPot);
}

void cl_MGPaint::OnMouseReleased(float x, float y, int button)
{
    if (m_painting)
        CommitStamps();
    m_painting = false;
}

void cl_MGPaint::OnKeyPressed(int key)
{
    if (key == KEY_ESCAPE)
        Finish();
    else if (key >= 2 && key <= 6)
        SetColour(KEY_COLOURS[key - 2]);
}
