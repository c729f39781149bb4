// The paint canvas with a render engine, each beside the bare engine work it stands on, in one
// run: a stamp of a stroke (the paint layer redrawn with its pending stamps and the colour layer,
// every eleventh stamp committing) against a bare render of ten alpha quads and a full-texture
// quad into a 1024 x 1024 render texture, each waited for until the engine has drawn it; the
// finish (judge and copy into "leinwand.dds") against a bare read-back of the painting and a
// plain pass over its bytes, and against that with the bare copy into "leinwand.dds" that a
// finish must also make. Needs a display.
#include "BenchRoot.h"
#include "RenderDone.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "minigames/IMinigameLocation.h"
#include "minigames/MGPaint.h"
#include "support/OverlayFrame.h"

#include <OgreCamera.h>
#include <OgreCodec.h>
#include <OgreEntity.h>
#include <OgreRenderSystem.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMeshManager.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace
{
const char* const GROUP = "PAINTBENCH";

/** The canvas under every point, nothing else; no HUD, no sounds, no sequences. */
class cl_CanvasLocation : public IMinigameLocation
{
public:
    Ogre::String GetSceneName() override { return "bench"; }
    Ogre::String Pick(float, float, uint32_t) override { return cl_MGPaint::CANVAS; }
    Ogre::SceneManager* GetOgreSceneManager() override { return sceneManager; }
    Ogre::Camera* GetCamera() override { return camera; }
    Ogre::Entity* FindSceneEntity(const Ogre::String& name) override { return name == cl_MGPaint::CANVAS ? canvas : nullptr; }
    Ogre::SceneNode* FindNode(const Ogre::String&) override { return nullptr; }
    Ogre::SceneNode* FindEntityNode(const Ogre::String&) override { return nullptr; }
    bool SetEntityMaterial(const Ogre::String&, int, const Ogre::String&) override { return false; }
    bool SetEntityVisible(const Ogre::String&, bool) override { return false; }
    Ogre::TextureUnitState* FindEntityTextureUnit(const Ogre::String&, int) override { return nullptr; }
    cl_Patch* FindPatch(const Ogre::String&) override { return nullptr; }
    cl_AnimatedPatch* FindAnimatedPatch(const Ogre::String&) override { return nullptr; }
    bool FindClickEntity(const Ogre::String&, bool& attached, Ogre::Vector3&) override { return attached = false; }
    bool AttachClickEntity(const Ogre::String&, const Ogre::String&) override { return true; }
    bool DetachAll(const Ogre::String&) override { return false; }
    void WorldToScreen(const Ogre::Vector3&, float& x, float& y) override { x = y = 0.0f; }
    cl_Backdrop* GetBackdrop() override { return nullptr; }
    Ogre::SceneNode* GetSceneRoot() override { return nullptr; }
    bool ReadGlobal(const Ogre::String&, int&, bool&) override { return false; }
    void WriteGlobal(const Ogre::String&, const Ogre::String&) override {}
    bool IsAssetInState(const Ogre::String&, const Ogre::String&) override { return false; }
    bool HasAsset(const Ogre::String&) override { return false; }
    int GetDifficulty() override { return 0; }
    int PlaySound(const Ogre::String&, IMixerCallback*) override { return 0; }
    void ForgetSound(int, IMixerCallback*) override {}
    bool IsForegroundBusy() override { return false; }
    void SkipForeground() override {}
    void SetInventoryMayOpen(bool) override {}
    void HidePartyPanel() override {}
    void RestorePartyPanel() override {}
    void SetPointer(en_Pointer, bool) override {}
    void ShowHud() override {}
    Ogre::String GetActiveBackdrop() override { return "default"; }
    bool ActivateBackdrop(const Ogre::String&) override { return false; }
    st_Shot GetShot(const Ogre::String&) override { return st_Shot(); }
    bool ActivateShot(const Ogre::String&) override { return false; }
    void ApplyShot(const st_Shot&) override {}
    void RunScript(const Ogre::String&) override {}
    bool RunScriptForInt(const Ogre::String&, int&) override { return false; }
    bool RunScriptForBool(const Ogre::String&, bool&) override { return false; }
    bool PlayPatchAnimation(const Ogre::String&, const Ogre::String&, IActionInitiator*) override { return false; }
    void StopPatchAnimation(const Ogre::String&, IActionInitiator*) override {}
    void HidePointer() override {}
    void ShowPointer() override {}
    void GetPointerMotion(float& dx, float& dy) override { dx = dy = 0.0f; }

    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::Entity* canvas = nullptr;
};

/** The shared window, the demo's paint data, a canvas square filling a camera's view, the minigame started. */
class cl_PaintBenchWorld
{
public:
    cl_PaintBenchWorld()
    {
        m_root = BenchRoot(&m_error);
        m_window = m_root ? static_cast<Ogre::RenderWindow*>(m_root->getRenderTarget("vrel-bench")) : nullptr;
        if (!m_window)
            return;
        if (!Ogre::Codec::isCodecRegistered("png"))
            m_root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/fonts", "FileSystem", GROUP);
        groups.addResourceLocation(std::string(VREL_SOURCE_DIR) + "/data/materials/paint", "FileSystem", GROUP);
        groups.initialiseResourceGroup(GROUP);
        m_scene = m_root->createSceneManager();
        m_scene->addRenderQueueListener(m_overlays.get());
        DrawOneOverlayFrame(m_window, m_scene);

        Ogre::ManualObject* quad = m_scene->createManualObject();
        quad->begin("BaseWhite");
        const float corners[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}, {1, 1, 1, 0}};
        for (const auto& c : corners)
        {
            quad->position(c[0], c[1], 0.0f);
            quad->textureCoord(c[2], c[3]);
        }
        quad->quad(0, 1, 2, 3);
        quad->end();
        quad->convertToMesh("paintbench_quad", GROUP);
        m_scene->destroyManualObject(quad);
        m_location.canvas = m_scene->createEntity(cl_MGPaint::CANVAS, "paintbench_quad");
        m_scene->getRootSceneNode()->attachObject(m_location.canvas);
        m_location.camera = m_scene->createCamera("paintbench_camera");
        m_scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 2.4142f))->attachObject(m_location.camera);
        m_location.camera->setAspectRatio(1.0f);
        m_location.camera->setNearClipDistance(0.1f);
        m_scene->getRootSceneNode()->_update(true, false);
        m_location.sceneManager = m_scene;

        m_paint = std::make_unique<cl_MGPaint>(&m_location);
        pugi::xml_document element;
        element.load_string("<minigame><accuracy>0.8</accuracy><brush>0.05</brush></minigame>");
        m_paint->FromXml(element.first_child());
        m_paint->Start("paint");
    }
    ~cl_PaintBenchWorld()
    {
        if (!m_scene)
            return;
        m_paint->Stop();
        m_paint.reset();
        m_scene->removeRenderQueueListener(m_overlays.get());
        m_root->destroySceneManager(m_scene);
        Ogre::MeshManager::getSingleton().remove("paintbench_quad", GROUP);
        m_overlays.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
    }
    bool Ready(benchmark::State& state)
    {
        if (!m_paint)
            state.SkipWithError(("no window: " + m_error).c_str());
        return m_paint != nullptr;
    }

    Ogre::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    cl_CanvasLocation m_location;
    std::unique_ptr<cl_MGPaint> m_paint;
    std::string m_error;
};

void BM_PaintStampOfAStroke(benchmark::State& state)
{
    cl_PaintBenchWorld world;
    if (!world.Ready(state))
        return;
    world.m_paint->OnMousePressed(0.5f, 0.5f, 0);
    cl_RenderDone done(world.m_root);
    int step = 0;
    auto stamp = [&]() {
        const float x = 0.1f + 0.8f * float(step % 97) / 97.0f;
        done.Begin();
        world.m_paint->OnMouseMoved(x, 0.3f + 0.4f * float(step % 13) / 13.0f);
        done.Wait();
        ++step;
    };
    // Every run has a new render engine, which makes its shaders at their first use: one stroke
    // with a commit first, as the bare render draws its frames first.
    for (size_t warm = 0; warm <= cl_MGPaint::MAX_PENDING; ++warm)
        stamp();
    for (auto _ : state)
        stamp();
    world.m_paint->OnMouseReleased(0.5f, 0.5f, 0);
}
BENCHMARK(BM_PaintStampOfAStroke)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** Ten alpha-blended quads of the brush and one full quad of a colour, in clip space, rendered into a 1024 x 1024 target. */
void BM_BareRenderOfTenAlphaQuads(benchmark::State& state)
{
    cl_PaintBenchWorld world;
    if (!world.Ready(state))
        return;
    Ogre::TexturePtr target = Ogre::TextureManager::getSingleton().createManual(
        "paintbench_target", GROUP, Ogre::TEX_TYPE_2D, 1024, 1024, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    Ogre::SceneManager* bare = world.m_root->createSceneManager();
    Ogre::Camera* camera = bare->createCamera("paintbench_bare_camera");
    bare->getRootSceneNode()->attachObject(camera);
    Ogre::RenderTexture* texture = target->getBuffer()->getRenderTarget();
    texture->setAutoUpdated(false);
    Ogre::Viewport* viewport = texture->addViewport(camera);
    viewport->setClearEveryFrame(true);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 0));
    viewport->setOverlaysEnabled(false);
    Ogre::ManualObject* quads = bare->createManualObject();
    quads->setUseIdentityProjection(true);
    quads->setUseIdentityView(true);
    quads->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    auto square = [quads](float x, float y, float side) {
        const Ogre::uint32 first = Ogre::uint32(quads->getCurrentVertexCount());
        quads->position(x, y, 0);
        quads->textureCoord(0, 0);
        quads->position(x, y - side, 0);
        quads->textureCoord(0, 1);
        quads->position(x + side, y - side, 0);
        quads->textureCoord(1, 1);
        quads->position(x + side, y, 0);
        quads->textureCoord(1, 0);
        quads->quad(first, first + 1, first + 2, first + 3);
    };
    quads->begin("mg_paint_brush", Ogre::RenderOperation::OT_TRIANGLE_LIST, GROUP);
    for (int i = 0; i < 10; ++i)
        square(-0.8f + 0.15f * i, 0.2f, 0.1f);
    quads->end();
    quads->begin("mg_paint_red", Ogre::RenderOperation::OT_TRIANGLE_LIST, GROUP);
    square(-1.0f, 1.0f, 2.0f);
    quads->end();
    bare->getRootSceneNode()->attachObject(quads);
    cl_RenderDone done(world.m_root);
    auto frame = [&]() {
        done.Begin();
        texture->update();
        done.Wait();
    };
    for (size_t warm = 0; warm <= cl_MGPaint::MAX_PENDING; ++warm)
        frame();
    for (auto _ : state)
        frame();
    texture->removeAllViewports();
    world.m_root->destroySceneManager(bare);
    Ogre::TextureManager::getSingleton().remove(target);
}
BENCHMARK(BM_BareRenderOfTenAlphaQuads)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_PaintFinish(benchmark::State& state)
{
    cl_PaintBenchWorld world;
    if (!world.Ready(state))
        return;
    // Each finish starts with the engine's work done, as the bare read-back starts with nothing
    // pending.
    cl_RenderDone done(world.m_root);
    for (auto _ : state)
    {
        world.m_paint->Finish();
        state.PauseTiming();
        done.Begin();
        done.Wait();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintFinish)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** The painting's render texture read back into memory and one plain pass over its bytes. */
void BM_BareReadBackAndPlainPass(benchmark::State& state)
{
    cl_PaintBenchWorld world;
    if (!world.Ready(state))
        return;
    Ogre::TexturePtr painting =
        Ogre::TextureManager::getSingleton().getByName("mg_paint_background", Ogre::RGN_AUTODETECT);
    std::vector<uint8_t> bytes(size_t(1024) * 1024 * 4);
    for (auto _ : state)
    {
        painting->getBuffer()->blitToMemory(Ogre::PixelBox(1024, 1024, 1, Ogre::PF_A8R8G8B8, bytes.data()));
        uint64_t sum = 0;
        for (uint8_t byte : bytes)
            sum += byte;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareReadBackAndPlainPass)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
/**
 * What the finish must do with the render engine, done bare: the painting read back as the
 * texture keeps it (R, G, B, A bytes), one plain pass over the bytes, and the same bytes written
 * into "leinwand.dds", waited for as the finish is.
 */
void BM_BareReadBackPassAndUpload(benchmark::State& state)
{
    cl_PaintBenchWorld world;
    if (!world.Ready(state))
        return;
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    Ogre::TexturePtr painting = textures.getByName("mg_paint_background", Ogre::RGN_AUTODETECT);
    Ogre::TexturePtr scene = textures.load("leinwand.dds", GROUP, Ogre::TEX_TYPE_2D, 0);
    std::vector<uint8_t> bytes(size_t(1024) * 1024 * 4);
    const Ogre::PixelBox box(1024, 1024, 1, Ogre::PF_BYTE_RGBA, bytes.data());
    cl_RenderDone done(world.m_root);
    for (auto _ : state)
    {
        painting->getBuffer()->blitToMemory(box);
        uint64_t sum = 0;
        for (uint8_t byte : bytes)
            sum += byte;
        benchmark::DoNotOptimize(sum);
        scene->getBuffer()->blitFromMemory(box);
        state.PauseTiming();
        done.Begin();
        done.Wait();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareReadBackPassAndUpload)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
} // namespace
