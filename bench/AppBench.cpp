// The application frame on the demo data: start-up to the first rendered
// frame split into Ogre's initialisation and the program's own, and the main
// loop under the frame cap with the engine's own work per frame. Needs a
// display (run under xvfb-run).
#include "app/VrelApp.h"
#include "common/OgreWorkQueue.h"
#include "graphics/Curtain.h"
#include "graphics/SceneManager.h"

#include <Bites/OgreWindowEventUtilities.h>
#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The double representation keeps fractions of a millisecond: 1500 microseconds give 1.5, not 1.
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/** Times each set-up step and the frame listener, and quits after a number of frames. */
class cl_TimedApp : public VrelApp
{
public:
    explicit cl_TimedApp(int frames) : m_framesToRun(frames) {}

    // Steps that are mostly Ogre's own work.
    void CreateRoot() override { Time(m_ogre, [this] { VrelApp::CreateRoot(); }); }
    bool Configure() override
    {
        // Time discards what its step returns, so the result leaves the lambda through this
        // captured variable.
        bool result = false;
        Time(m_ogre, [&] { result = VrelApp::Configure(); });
        return result;
    }
    void LoadResources() override { Time(m_ogre, [this] { VrelApp::LoadResources(); }); }
    void ChooseSceneManager() override { Time(m_ogre, [this] { VrelApp::ChooseSceneManager(); }); }
    void CreateViewports() override { Time(m_ogre, [this] { VrelApp::CreateViewports(); }); }
    // The program's own steps.
    void SetupResources() override { Time(m_own, [this] { VrelApp::SetupResources(); }); }
    void CreateCamera() override { Time(m_own, [this] { VrelApp::CreateCamera(); }); }
    void InitSystems() override { Time(m_own, [this] { VrelApp::InitSystems(); }); }
    void CreateInput() override { Time(m_own, [this] { VrelApp::CreateInput(); }); }
    void CreateScene() override { Time(m_own, [this] { VrelApp::CreateScene(); }); }

    bool frameStarted(const Ogre::FrameEvent& event) override
    {
        const Clock::time_point start = Clock::now();
        if (m_frames == 0)
            m_firstFrameStart = start;
        const bool result = VrelApp::frameStarted(event);
        // Adds up the base listener's time alone. Rendering happens between frameStarted and
        // frameEnded and so stays out of this sum.
        m_engineWork += Clock::now() - start;
        return result;
    }
    bool frameEnded(const Ogre::FrameEvent& event) override
    {
        // Taken before the base listener runs, so the first frame's end and the loop's marks leave
        // out the base frameEnded of the same frame.
        const Clock::time_point start = Clock::now();
        if (m_frames == 0)
            m_firstFrameEnd = start;
        // While the curtain still covers the screen, the warm-up and the frame limit move on
        // together, so their distance stays the same: 50 and 550 become 51 and 551. The counter
        // then reaches 51 as well, and the next frame asks again until the curtain is open.
        if (m_waitForOpenCurtain && m_frames == m_warmUp && CurtainFades())
        {
            ++m_warmUp;
            ++m_framesToRun;
        }
        if (m_frames == m_warmUp)
            m_loopStart = start;
        // The counter goes up here, between the two comparisons with m_warmUp, so the one above
        // sees the frames finished before this one and the one below includes this one.
        if (++m_frames >= m_framesToRun)
        {
            m_loopEnd = start;
            RequestQuit();
        }
        const bool result = VrelApp::frameEnded(event);
        m_engineWork += Clock::now() - start;
        // Drops the work of the warm-up frames, this one included. If the curtain pushes the
        // warm-up from 50 to 51, the counter has just become 51 too, so the sum is cleared again
        // and starts after the last warm-up frame. A run shorter than the warm-up never gets here.
        if (m_frames == m_warmUp)
            m_engineWork = Clock::duration::zero();
        return result;
    }

    static const int WARM_UP = 50;
    /** Timing starts after the warm-up, or once the curtain no longer fades if that is later. */
    bool m_waitForOpenCurtain = false;
    int m_warmUp = WARM_UP;
    Clock::duration m_ogre{};
    Clock::duration m_own{};
    // Time spent in the base class's frameStarted and frameEnded since the warm-up ended.
    Clock::duration m_engineWork{};
    Clock::time_point m_firstFrameStart;
    Clock::time_point m_firstFrameEnd;
    Clock::time_point m_loopStart;
    Clock::time_point m_loopEnd;
    int m_frames = 0;
    int m_framesToRun;

private:
    // A curtain that stands still but is not fully transparent counts as fading, since it is still
    // drawn over the screen. Without a scene manager or a curtain the answer is false, so the
    // timing is not held up.
    static bool CurtainFades()
    {
        const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        const cl_Curtain* curtain = scenes ? scenes->GetCurtain() : nullptr;
        return curtain && (curtain->IsFading() || curtain->GetAlpha() > 0.0f);
    }

    // Runs the step and adds its duration to the given bucket, so several steps can share one sum.
    template <typename F>
    void Time(Clock::duration& bucket, F step)
    {
        const Clock::time_point start = Clock::now();
        step();
        bucket += Clock::now() - start;
    }
};

/**
 * A fresh home whose config takes the demo data, with the given frame cap;
 * the environment it changes and the working folder come back at its end, so
 * the benchmarks after it run as they run alone.
 */
class cl_BenchHome
{
public:
    explicit cl_BenchHome(const std::string& fpscap)
    {
        namespace fs = boost::filesystem;
        // Each percent sign becomes a random hexadecimal digit, which gives every object a folder
        // of its own.
        m_root = fs::temp_directory_path() / fs::unique_path("vrel-bench-%%%%-%%%%");
        const fs::path user = m_root / "Documents" / "Marrowick - Stallrunde";
        fs::create_directories(user);
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the config is complete on disk before the constructor goes on.
        std::ofstream((user / "config.xml").string())
            << "<?xml version=\"1.0\" ?>\n<config>\n    <gamedata>" << VREL_SOURCE_DIR
            << "/data/</gamedata>\n    <trubdata>" << VREL_SOURCE_DIR << "/data/scripts/</trubdata>\n"
            << "    <fpscap>" << fpscap << "</fpscap>\n</config>\n";
        m_oldCwd = fs::current_path().string();
        // Saved before the changes below. The flag keeps an unset variable apart from an empty
        // one, and the value is copied because a later setenv may invalidate the pointer from
        // getenv.
        for (const char* name : {"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "ALSOFT_DRIVERS"})
        {
            const char* value = std::getenv(name);
            m_oldEnv.push_back({name, value != nullptr, value ? value : ""});
        }
        setenv("HOME", m_root.string().c_str(), 1);
        // By the XDG convention this variable takes the place of the default folder under HOME, so
        // a value from the caller's session could lead away from the fresh home.
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
        // OpenAL Soft's null driver plays into nothing, so no sound device is needed.
        setenv("ALSOFT_DRIVERS", "null", 1);
        fs::current_path(VREL_SOURCE_DIR "/data");
    }
    ~cl_BenchHome()
    {
        boost::filesystem::current_path(m_oldCwd);
        for (const st_Variable& variable : m_oldEnv)
        {
            if (variable.set)
                setenv(variable.name, variable.value.c_str(), 1);
            else
                unsetenv(variable.name);
        }
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor. A folder that can't be deleted is left behind.
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_root, ignored);
    }

private:
    struct st_Variable
    {
        // Points to a string literal from the constructor's list, so it outlives the object.
        const char* name;
        bool set;
        std::string value;
    };

    boost::filesystem::path m_root;
    std::string m_oldCwd;
    std::vector<st_Variable> m_oldEnv;
};

void BM_StartupToFirstFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    double ogre = 0, own = 0, construction = 0, total = 0;
    for (auto _ : state)
    {
        // Made before the application and destroyed after it, so the folder and environment last
        // for the application's whole life.
        cl_BenchHome home("100");
        const Clock::time_point start = Clock::now();
        cl_TimedApp* app = new cl_TimedApp(1);
        const Clock::time_point constructed = Clock::now();
        app->Run();
        // The first frame's own rendering is Ogre's; the listener around it is ours.
        const double firstFrame = Ms(app->m_firstFrameEnd - app->m_firstFrameStart);
        // Covers everything from construction to the end of the first frame. Time between the
        // timed steps counts here but in neither share, so the two shares need not add up to the
        // total.
        const double run = Ms(app->m_firstFrameEnd - start);
        construction += Ms(constructed - start);
        ogre += Ms(app->m_ogre) + firstFrame;
        own += Ms(constructed - start) + Ms(app->m_own);
        total += run;
        state.SetIterationTime(run / 1000.0);
        delete app;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["total_ms"] = total / n;
    state.counters["ogre_ms"] = ogre / n;
    state.counters["own_ms"] = own / n;
    state.counters["own_construction_ms"] = construction / n;
    state.counters["own_share_pct"] = 100.0 * own / total;
}
// The count is fixed because each iteration starts the whole application; manual time leaves the
// folder's set-up and the shutdown out of the result.
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MainLoopAtFpsCap100(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const int frames = 550;
    double fps = 0, workUs = 0;
    for (auto _ : state)
    {
        cl_BenchHome home("100");
        cl_TimedApp* app = new cl_TimedApp(frames);
        app->Run();
        const double seconds = Ms(app->m_loopEnd - app->m_loopStart) / 1000.0;
        const int measured = frames - cl_TimedApp::WARM_UP;
        fps += measured / seconds;
        // Milliseconds to microseconds per frame: 250 ms of work over 500 frames give 500.
        workUs += 1000.0 * Ms(app->m_engineWork) / measured;
        // One iteration is a whole run but reports the time of a single frame: 5 seconds over 500
        // frames are entered as 0.01 s.
        state.SetIterationTime(seconds / measured);
        delete app;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = fps / n;
    state.counters["engine_work_us_per_frame"] = workUs / n;
}
BENCHMARK(BM_MainLoopAtFpsCap100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// The start screen's frame with the cap off: the whole frame, drawing included. Most of the
// timed frames fall into the curtain's fade from black over the screen, which blends one more
// full-screen panel; with argument 1 the timing starts once the curtain has opened.
void BM_StartScreenFrameUncapped(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const int frames = 550;
    for (auto _ : state)
    {
        cl_BenchHome home("0");
        cl_TimedApp* app = new cl_TimedApp(frames);
        // Has to be set before Run, which returns only when the frames are done.
        app->m_waitForOpenCurtain = state.range(0) == 1;
        app->Run();
        // Read back from the application, since waiting for the curtain raises both numbers during
        // the run.
        const int measured = app->m_framesToRun - app->m_warmUp;
        state.SetIterationTime(Ms(app->m_loopEnd - app->m_loopStart) / 1000.0 / measured);
        // Assigned, not summed, so the last run's value is the one reported.
        state.counters["warm_up_frames"] = app->m_warmUp;
        delete app;
    }
}
BENCHMARK(BM_StartScreenFrameUncapped)->ArgName("after_fade_in")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

// The measure for the start screen: a bare Ogre program of the same window showing
// a full-screen plain-coloured panel with a band across it.
void BM_BareOverlayFrame(benchmark::State& state)
{
    if (!std::getenv("DISPLAY"))
    {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    const int frames = 550;
    const int warmUp = 50;
    const std::string log = (boost::filesystem::temp_directory_path() / "vrel-bare-overlay.log").string();
    for (auto _ : state)
    {
        // Created before the root, which then uses this log manager instead of making its own. The
        // last argument suppresses the file, so the log's path is only a name.
        auto* logs = new Ogre::LogManager();
        logs->createLog(log, true, false, true);
        auto* root = new Ogre::Root(VREL_SOURCE_DIR "/data/plugins.cfg", "", log);
        auto* overlays = new Ogre::OverlaySystem();
        Ogre::RenderSystem* system = root->getRenderSystemByName("OpenGL Rendering Subsystem");
        root->setRenderSystem(system);
        system->setConfigOption("Full Screen", "Yes");
        system->setConfigOption("Video Mode", "1280 x 1024");
        KeepOgreWorkOnMainThread(*root);
        Ogre::RenderWindow* window = root->initialise(true, "bare overlay");
        Ogre::SceneManager* scene = root->createSceneManager();
        // The overlay system draws as a render queue listener; without this registration the
        // panels would not appear.
        scene->addRenderQueueListener(overlays);
        Ogre::Camera* camera = scene->createCamera("bare");
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);

        Ogre::OverlayManager& manager = Ogre::OverlayManager::getSingleton();
        Ogre::Overlay* overlay = manager.create("bare");
        auto panel = [&](const char* name, float top, float height, const Ogre::ColourValue& colour) {
            Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, "General");
            Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
            // With black ambient and diffuse colours no light adds anything, and the panel shows
            // exactly its self-illumination colour.
            pass->setAmbient(Ogre::ColourValue::Black);
            pass->setDiffuse(Ogre::ColourValue::Black);
            pass->setSelfIllumination(colour);
            pass->setDepthCheckEnabled(false);
            auto* element = static_cast<Ogre::OverlayContainer*>(manager.createOverlayElement("Panel", name));
            element->setMetricsMode(Ogre::GMM_RELATIVE);
            element->setDimensions(1.0f, height);
            element->setPosition(0.0f, top);
            element->setMaterialName(name);
            return element;
        };
        Ogre::OverlayContainer* background = panel("bare/background", 0.0f, 1.0f, Ogre::ColourValue(0.09f, 0.07f, 0.12f));
        // A child's position is relative to its parent. The parent fills the screen from its top
        // left corner, so the band covers 36 to 52 percent of the height.
        background->addChild(panel("bare/band", 0.36f, 0.16f, Ogre::ColourValue(0.45f, 0.32f, 0.15f)));
        overlay->add2D(background);
        overlay->show();

        Clock::time_point start;
        for (int frame = 0; frame < frames; ++frame)
        {
            // The clock starts before frame 50 is drawn, so frames 50 to 549 are timed, which are
            // the 500 the division below uses.
            if (frame == warmUp)
                start = Clock::now();
            OgreBites::WindowEventUtilities::messagePump();
            root->renderOneFrame();
        }
        state.SetIterationTime(Ms(Clock::now() - start) / 1000.0 / (frames - warmUp));
        // The overlay system goes while the root still exists, and the log manager goes last
        // because the root still logs during its shutdown.
        delete overlays;
        delete root;
        delete logs;
    }
}
BENCHMARK(BM_BareOverlayFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
}
