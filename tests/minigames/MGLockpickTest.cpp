// The lock pick over a location of fakes with a real backdrop: the barrier test as a table, the
// limits of the tip, the pin's quad in clip space, the border strip, "win" once a run, the sounds,
// the lock's patches from the scene's readiness to Stop, and the parts that are missing.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "graphics/Backdrop.h"
#include "graphics/Patch.h"
#include "minigames/MGLockpick.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One barrier at x 0.3 spanning y 0.2 to 0.8, its hole from 0.45 to 0.55 at rest; a second at 0.6
// with two holes. The pin is 0.04 wide.
const std::string kElement = R"xml(
<minigame name="lock" type="lockpick" scene="scenes_a" pinWidth="0.04" barrierTexture="lock_strip"
          barrierOffset="16" barrierWidth="16" barrierHeight="400">
  <sounds hit="hit" reset="reset" solved="solved"/>
  <barriers mode="1" background="lock_bg" x="100" y="200" width="400" height="400" minY="0.2" maxY="0.8" maxX="0.9">
    <barrier textureIndex="0" position="0.3" size="0.6" bottom="0.2" top="0.1"><hole position="0.3" size="0.1"/></barrier>
    <barrier textureIndex="2" position="0.6" size="0.6" bottom="0.2" top="0.1">
      <hole position="0.1" size="0.1"/><hole position="0.3" size="0.1"/>
    </barrier>
  </barriers>
</minigame>)xml";

/** The lock over the screen's middle (lock = (screen - 0.2) / 0.6) and clip space as the lock's own. */
class cl_TestLockpick : public cl_MGLockpick
{
public:
    using cl_MGLockpick::cl_MGLockpick;
    // A fixed mapping keeps the tests independent of where the lock is drawn. The window's middle
    // is the lock's middle, and y 0.9 becomes about 1.17, which is below the lock.
    Ogre::Vector2 ScreenToLock(float x, float y) override { return Ogre::Vector2((x - 0.2f) / 0.6f, (y - 0.2f) / 0.6f); }
    // Lock coordinates grow downwards and clip space grows upwards, hence the turned sign of v:
    // the tip's start (0.05, 0.5) becomes (-0.9, 0).
    Ogre::Vector2 LockToClip(float u, float v) override { return Ogre::Vector2(2.0f * u - 1.0f, 1.0f - 2.0f * v); }
    // Lengths stay as they are, so the pin's width of 0.04 shows up in the vertices as 0.02 to
    // each side of its axis.
    float LockHeightToClip(float length) override { return length; }
    // Records the vertex and then passes it on, so the real manual object is still filled and can
    // be checked as well.
    void AddPinVertex(float x, float y, float u, float v) override
    {
        vertices.push_back({x, y, u, v});
        cl_MGLockpick::AddPinVertex(x, y, u, v);
    }
    // Grows with each build of the pin; a test that looks at one particular build has to clear it
    // first.
    std::vector<std::vector<float>> vertices;
};

class MGLockpickTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGLockpickTest() : cl_MinigameWorld({"win", "lose"}), m_fake(m_ogre, m_calls), m_backdrop(1024, 768, "default") {}

    void SetUp() override
    {
        // The lock's element names scenes_a as its scene, so that scene is made the current one
        // before the lock is read or started.
        ParseSections(R"(<scene assetref="scenes_a"><osmdata><helpers><helper name="sp_default"/></helpers></osmdata></scene>)");
        m_scenes->SwitchScene("scenes_a", "default", false, false);
        SettleCurtain();
        // Empty materials are enough, since the lock finds its picture, strip and pin by name. One
        // test removes two of them to provoke the warnings.
        for (const char* material : {"lock_bg", "lock_strip", cl_MGLockpick::PIN})
            Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
        m_backdrop.Setup(m_ogre->getRootSceneNode(), m_ogre, "cam", true);
        // Has to be set before a start, because starting is what puts the lock's patches on the
        // backdrop.
        m_fake.backdrop = &m_backdrop;
        m_lock = new cl_TestLockpick(&m_fake);
        m_minigames->RegisterMinigame("lock", m_lock);
        ParseMinigames(kElement);
        m_world->m_log.Clear();
    }
    void TearDown() override
    {
        // The stop comes first: it takes the patches and the pin away, and these use the materials
        // removed next.
        m_minigames->StopMinigame();
        for (const char* material : {"lock_bg", "lock_strip", cl_MGLockpick::PIN})
            Ogre::MaterialManager::getSingleton().remove(material, Ogre::RGN_DEFAULT);
    }

    void Start() { m_minigames->StartMinigame("lock", Owner()); }
    /** A press inside the lock, at the tip's start. */
    void Grab() { m_lock->OnMousePressed(0.5f, 0.5f, 0); }
    /** The pointer moves by (dx, dy) of the window; the tip follows it while dragged. */
    void Move(float dx, float dy)
    {
        // The tip moves by the location's motion, not by the coordinates of the event, which stay
        // the same here. The motion is added to the tip one to one: 0.05 moves it from x 0.05 to
        // 0.1.
        m_fake.motionX = dx;
        m_fake.motionY = dy;
        m_lock->OnMouseMoved(0.5f, 0.5f);
    }
    /** Steps of at most 0.02 to the tip at (x, y). */
    void MoveTo(float x, float y)
    {
        // Small steps matter because a barrier remembers the hole the pin entered, so the way to a
        // point counts as well as the point. The bound of 200 steps is a path of length 4, more
        // than these tests use.
        for (int step = 0; step < 200; ++step)
        {
            const Ogre::Vector2 tip = m_lock->GetPinTip();
            const Ogre::Vector2 left(x - tip.x, y - tip.y);
            if (left.length() < 1e-6f)
                return;
            // Full steps of 0.02, then the remainder: from 0.05 to 0.5 that is 22 steps and a last
            // one of 0.01, which ends on the target instead of beyond it.
            const float k = std::min(1.0f, 0.02f / left.length());
            Move(left.x * k, left.y * k);
            // A refused move leaves the tip exactly where it was, so equality is a sure sign.
            // MoveTo() then returns without failing the test; callers check where the tip is or
            // what was played.
            if (m_lock->GetPinTip() == tip)
                return; // blocked
        }
    }
    // Matches whole calls and leaves the list as it is, unlike Take(), which empties it.
    int Count(const std::string& text)
    {
        int count = 0;
        for (const std::string& call : m_calls)
            count += call == text;
        return count;
    }
    // Patches without a material are passed over; each match adds 1 through the comparison's bool.
    int PatchesWith(const std::string& material)
    {
        int count = 0;
        for (const auto& patch : m_backdrop.GetPatches())
            count += patch->GetMaterial() && patch->GetMaterial()->getName() == material;
        return count;
    }

    cl_FakeLocation m_fake;
    cl_Backdrop m_backdrop;
    cl_TestLockpick* m_lock = nullptr;
};
} // namespace

TEST(LockBarrierTest, TheTipInFrontLatchedSlidingOutAtTheLimitAndLifting)
{
    st_LockBarrier barrier;
    barrier.position = 0.3f;
    barrier.size = 0.6f;
    barrier.bottom = 0.2f;
    barrier.top = 0.1f;
    // A hole's position is the height of its centre above the barrier's bottom, while y grows
    // downwards: 1 - (0.2 + 0.1) = 0.7 and 1 - (0.2 + 0.3) = 0.5. With size 0.1 they span 0.65 to
    // 0.75 and 0.45 to 0.55.
    barrier.holes = {{0.1f, 0.1f, &barrier}, {0.3f, 0.1f, &barrier}}; // centred at 0.7 and 0.5
    // The pin crosses the barrier at e = 0.5 + (y - 0.5) * 0.3 / x; at x = 0.6 that is 0.5 + (y - 0.5) / 2.
    struct
    {
        const char* what;
        float x, y;
        // Works out from e and the pin's half width of 0.02. At y 0.58, e is 0.54 and the pin's
        // lower edge 0.56 is past the hole's end at 0.55; at y 0.56 the edge just fits.
        bool blocks;
        int latched; // the hole's index, -1 for none
        // How far the barrier must rise for the hole's top to clear the pin: at y 0.34, e is 0.42,
        // the pin's upper edge 0.40 and the hole's top 0.45, so 0.05. It is capped at the
        // barrier's top of 0.1; at y 0.2 the need would be 0.12, so the pin is blocked.
        float pendingLift;
    } const steps[] = {
        {"in front", 0.2f, 0.3f, false, -1, 0.0f},
        {"no hole at e 0.6", 0.6f, 0.7f, true, -1, 0.0f},
        {"latched in the lower hole's middle", 0.6f, 0.9f, false, 0, 0.0f},
        {"the pin rests on the hole's top", 0.6f, 0.88f, false, 0, 0.0f},
        {"back in front drops it", 0.25f, 0.5f, false, -1, 0.0f},
        {"latched in the middle hole", 0.6f, 0.5f, false, 1, 0.0f},
        {"lifting by 0.05", 0.6f, 0.34f, false, 1, 0.05f},
        {"just under the lift limit of 0.1", 0.6f, 0.245f, false, 1, 0.0975f},
        {"beyond the limit", 0.6f, 0.2f, true, 1, 0.1f},
        {"sliding out downwards", 0.6f, 0.58f, true, 1, 0.0f},
        {"just inside at the bottom", 0.6f, 0.56f, false, 1, 0.0f},
        {"only past the barrier's x", 0.3f, 0.5f, false, 1, 0.0f},
        {"in front again", 0.29f, 0.5f, false, -1, 0.0f},
        {"the upper edge does not latch", 0.6f, 0.38f, true, -1, 0.0f},
    };
    // The rows are one path and must keep their order, as the latched hole carries over. In the
    // last row e is 0.44, just outside the hole, and blocks because the row before dropped the
    // latch; with the hole latched, 0.42 was allowed.
    for (const auto& step : steps)
    {
        EXPECT_EQ(barrier.Blocks(step.x, step.y, 0.04f), step.blocks) << step.what;
        // latchedHole points into the holes vector, so the difference is its index. Changing the
        // vector while a hole is latched would leave the pointer stale.
        const int latched = barrier.latchedHole ? int(barrier.latchedHole - barrier.holes.data()) : -1;
        EXPECT_EQ(latched, step.latched) << step.what;
        EXPECT_NEAR(barrier.pendingLift, step.pendingLift, 1e-5f) << step.what;
    }
}

TEST_F(MGLockpickTest, TheTipKeepsToItsLimitsAndTheChannel)
{
    struct
    {
        float x, y;
        bool may;
    } const tips[] = {
        {0.039f, 0.5f, false}, {0.04f, 0.5f, true},  {0.5f, 0.19f, false}, {0.5f, 0.21f, true},
        {0.5f, 0.81f, false},  {0.5f, 0.79f, true},  {0.95f, 0.47f, false}, {0.95f, 0.53f, false},
        {0.95f, 0.49f, true},  {2.0f, 0.51f, true},  {0.9f, 0.47f, true},  {0.2f, 0.66f, false},
        {0.2f, 0.34f, false},  {0.2f, 0.64f, true},  {0.4f, 0.21f, true},
    };
    Start();
    // This asks about the limits alone: (0.4, 0.21) is allowed although the first barrier is solid
    // there. The slope from the pivot (0, 0.5) may reach 0.75, so at x 0.2 a height of 0.14 passes
    // (0.7) and 0.16 does not (0.8). Past x 0.9 the tip must stay in the narrow channel around y
    // 0.5.
    for (const auto& tip : tips)
        EXPECT_EQ(m_lock->MayMoveTipTo(tip.x, tip.y), tip.may) << tip.x << ", " << tip.y;

    // An ignored move changes nothing and plays nothing.
    Grab();
    m_calls.clear();
    Move(-0.02f, 0.0f);
    EXPECT_EQ(m_lock->GetPinTip(), Ogre::Vector2(0.05f, 0.5f)) << "x below 0.04";
    // The target (0.1, 0.7) has a slope of 2. The move is refused as a whole; its allowed x part
    // is not taken either.
    Move(0.05f, 0.2f);
    EXPECT_EQ(m_lock->GetPinTip(), Ogre::Vector2(0.05f, 0.5f)) << "steeper than 0.75";
    Move(0.05f, 0.0f);
    // Refused motion is not saved up: the tip continues from where it stood.
    EXPECT_EQ(m_lock->GetPinTip(), Ogre::Vector2(0.1f, 0.5f));
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(MGLockpickTest, ThePinIsAQuadFromThePivotPastTheTipInClipSpace)
{
    Start();
    Ogre::ManualObject* pin = m_lock->GetPin();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->getName(), cl_MGLockpick::PIN);
    EXPECT_EQ(pin->getRenderQueueGroup(), cl_MGLockpick::PIN_QUEUE);
    // With both set, Ogre uses the vertices as clip coordinates directly, so the camera has no
    // influence on the pin.
    EXPECT_TRUE(pin->getUseIdentityProjection() && pin->getUseIdentityView());
    ASSERT_NE(pin->getParentSceneNode(), nullptr);
    EXPECT_EQ(pin->getParentSceneNode()->getName(), cl_MGLockpick::PIN);
    EXPECT_EQ(pin->getSections().size(), 1u);
    // The tip at (0.05, 0.5): pivot (-1, 0), tip (-0.9, 0), the rod 1.3 long back from the tip.
    const std::vector<std::vector<float>> level = {
        {-2.2f, -0.02f, 0, 0}, {-0.9f, -0.02f, 1, 0}, {-0.9f, 0.02f, 1, 1}, {-2.2f, 0.02f, 0, 1}};
    ASSERT_EQ(m_lock->vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(m_lock->vertices[i][k], level[i][k], 1e-5f) << "vertex " << i << ", value " << k;

    // Tilted: the tip at (0.28, 0.35), in front of the barriers, is (-0.44, 0.3) in clip space; the
    // rod keeps its length and width.
    Grab();
    // Drops the vertices of the build at the start, leaving those of the one move below.
    m_lock->vertices.clear();
    Move(0.23f, -0.15f);
    ASSERT_TRUE(m_lock->GetPinTip().distance(Ogre::Vector2(0.28f, 0.35f)) < 1e-6f);
    ASSERT_EQ(m_lock->vertices.size(), 4u);
    const auto& v = m_lock->vertices;
    // The corners come in the order back low, tip low, tip high, back high, so the tip's centre is
    // the middle of vertices 1 and 2.
    const Ogre::Vector2 tipLow(v[1][0], v[1][1]), tipHigh(v[2][0], v[2][1]), backLow(v[0][0], v[0][1]);
    EXPECT_NEAR(((tipLow + tipHigh) * 0.5f).distance(Ogre::Vector2(-0.44f, 0.3f)), 0.0f, 1e-5f);
    EXPECT_NEAR(tipLow.distance(tipHigh), 0.04f, 1e-5f);
    EXPECT_NEAR(tipLow.distance(backLow), 1.3f, 1e-5f);
    const Ogre::Vector2 along = (tipLow - backLow).normalisedCopy();
    // The pivot (-1, 0) to the tip (-0.44, 0.3) is (0.56, 0.3); two unit vectors have a dot
    // product of 1 when they point the same way.
    EXPECT_NEAR(along.dotProduct(Ogre::Vector2(0.56f, 0.3f).normalisedCopy()), 1.0f, 1e-5f) << "it points from the pivot";
    EXPECT_EQ(pin, m_lock->GetPin()) << "rebuilt in place";
    // A rebuild that added a section instead of replacing the old one would leave the former pin
    // drawn as well.
    EXPECT_EQ(pin->getSections().size(), 1u);
}

TEST_F(MGLockpickTest, TheBorderStripGivesUpAndTheBottomStripDoesNot)
{
    Start();
    Grab();
    // Level through the middle hole first, then up. At (0.6, 0.4) the pin crosses the first
    // barrier at e 0.45 with its upper edge at 0.43, so that barrier rises by 0.02.
    MoveTo(0.6f, 0.5f);
    MoveTo(0.6f, 0.4f);
    ASSERT_GT(m_lock->GetBarriers()[0]->lift, 0.0f) << "a barrier is lifted";
    m_lock->OnMouseReleased(0.5f, 0.5f, 0);
    m_calls.clear();
    m_lock->OnMousePressed(0.5f, 0.97f, 0);
    EXPECT_TRUE(m_calls.empty()) << "the bottom strip";
    EXPECT_FALSE(m_lock->IsDragging()) << "below the lock";
    // The other mouse button gives up as well, and a lifted barrier does not prevent it.
    m_lock->OnMousePressed(0.02f, 0.5f, 1);
    EXPECT_EQ(Take(), "owner lose");
    for (const auto& point : {std::make_pair(0.97f, 0.5f), std::make_pair(0.5f, 0.02f)})
    {
        // The lock sends "lose" but does not end itself, so each further press in the border sends
        // it again.
        m_lock->OnMousePressed(point.first, point.second, 0);
        EXPECT_EQ(Take(), "owner lose");
    }

    // The hover shows where a press leads.
    m_lock->HoverFeedback(0.02f, 0.5f);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    m_lock->HoverFeedback(0.5f, 0.5f);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_LEAVE]);
    EXPECT_TRUE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    m_lock->HoverFeedback(0.5f, 0.9f);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_USE]) << "below the lock";

    // A press inside grabs the pin and hides the pointer until the release.
    Grab();
    EXPECT_TRUE(m_lock->IsDragging());
    EXPECT_TRUE(m_fake.pointerHidden);
    EXPECT_FALSE(m_fake.pointers[IMinigameLocation::POINTER_USE]);
    m_lock->OnMouseReleased(0.5f, 0.5f, 0);
    EXPECT_FALSE(m_fake.pointerHidden);

    // The owner that stops the lock inside "lose" finds it gone from the backdrop.
    m_heard->onEvent = [this](const std::string&) { m_minigames->StopMinigame(); };
    // The stop happens inside this press, so the lock must come through the rest of its handling
    // with the pin and patches already gone.
    m_lock->OnMousePressed(0.02f, 0.5f, 0);
    m_heard->onEvent = nullptr;
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_TRUE(m_backdrop.GetPatches().empty());
    EXPECT_EQ(m_lock->GetPin(), nullptr);
}

TEST_F(MGLockpickTest, TheLockOpensOnceARunWithItsSoundsAndBarriersLiftAndDrop)
{
    Start();
    Grab();
    m_calls.clear();
    MoveTo(0.5f, 0.5f);
    MoveTo(0.5f, 0.4f);
    const st_LockBarrier& first = *m_lock->GetBarriers()[0];
    // e = 0.5 - 0.1 * 0.3 / 0.5 = 0.44: the barrier rises by 0.03 for the hole's top (0.45) to rest
    // on the pin's upper edge (0.42).
    EXPECT_NEAR(first.lift, 0.03f, 1e-5f);
    // The tip took several small steps upwards, yet the lift is heard once.
    EXPECT_EQ(Count("sound hit"), 1);
    ASSERT_NE(first.patch, nullptr);
    // Centred on the barrier's x: 100 + 120 less half the strip's width of 16 gives 212.
    EXPECT_NEAR(first.patch->GetPosition().x, 100 + 0.3f * 400 - 8, 1e-3f);
    // Patches are placed by their upper edge: 600 - 0.83 * 400 = 268, which is 12 above the 280 at
    // rest.
    EXPECT_NEAR(first.patch->GetPosition().y, 200 + 400 - (0.2f + 0.6f + 0.03f) * 400, 1e-3f) << "lifted";
    Move(-0.3f, 0.0f);
    ASSERT_TRUE(m_lock->GetPinTip().distance(Ogre::Vector2(0.2f, 0.4f)) < 1e-6f);
    EXPECT_EQ(first.lift, 0.0f) << "in front of it again";
    EXPECT_EQ(Count("sound reset"), 1);
    EXPECT_NEAR(first.patch->GetPosition().y, 200 + 400 - 0.8f * 400, 1e-3f);

    // Returns to the middle height while still in front of x 0.3, so the level run below enters
    // both barriers' middle holes without lifting them.
    MoveTo(0.25f, 0.5f);
    m_calls.clear();
    MoveTo(0.98f, 0.5f);
    EXPECT_TRUE(m_calls.empty()) << "not open yet";
    MoveTo(0.995f, 0.5f);
    // The order is fixed: the sound is played before the event, in which the owner may already
    // stop the lock.
    EXPECT_EQ(Take(), "sound solved | owner win");
    MoveTo(1.0f, 0.5f);
    MoveTo(0.99f, 0.51f);
    EXPECT_EQ(Take(), "") << "once a run";
    EXPECT_TRUE(m_lock->IsOpened());

    // The next run opens again.
    m_minigames->StopMinigame();
    Start();
    Grab();
    MoveTo(0.995f, 0.5f);
    EXPECT_EQ(Count("owner win"), 1);
}

TEST_F(MGLockpickTest, ASecondStartInOneVisitShowsOneLockAndStopTakesItAway)
{
    Start();
    EXPECT_EQ(PatchesWith("lock_bg"), 1);
    EXPECT_EQ(PatchesWith("lock_strip"), 2);
    const cl_Patch* lock = m_lock->GetLockPatch();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetPosition(), Ogre::Vector2(100, 200));
    EXPECT_EQ(lock->GetSize(), Ogre::Vector2(400, 400));
    m_minigames->StopMinigame();
    EXPECT_TRUE(m_backdrop.GetPatches().empty());
    // Ogre refuses a second object or node of the same name, so a pin left behind would break the
    // next start.
    EXPECT_FALSE(m_ogre->hasManualObject(cl_MGLockpick::PIN));
    EXPECT_FALSE(m_ogre->hasSceneNode(cl_MGLockpick::PIN));
    EXPECT_TRUE(m_fake.inventoryMayOpen);

    Start();
    EXPECT_EQ(PatchesWith("lock_bg"), 1);
    EXPECT_EQ(PatchesWith("lock_strip"), 2);
    EXPECT_EQ(m_backdrop.GetPatches().size(), 3u);
    EXPECT_FALSE(m_fake.inventoryMayOpen);

    // Restarted inside "win": the new run's lock, closed, and one pin.
    m_heard->onEvent = [this](const std::string& event) {
        if (event != "win")
            return;
        m_heard->onEvent = nullptr;
        m_minigames->StopMinigame();
        Start();
    };
    Grab();
    MoveTo(0.5f, 0.5f);
    MoveTo(0.5f, 0.4f);
    MoveTo(0.5f, 0.5f);
    // The restart happens during this call. Its loop then tries to go on, but the new run has no
    // press yet, so the tip stays at its start and the loop ends as if blocked.
    MoveTo(0.995f, 0.5f);
    EXPECT_EQ(Count("owner win"), 1);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), m_lock);
    EXPECT_EQ(m_backdrop.GetPatches().size(), 3u);
    EXPECT_EQ(m_lock->GetPinTip(), Ogre::Vector2(0.05f, 0.5f));
    EXPECT_FALSE(m_lock->IsOpened());
    for (const st_LockBarrier* barrier : m_lock->GetBarriers())
        EXPECT_EQ(barrier->lift, 0.0f);
    EXPECT_TRUE(m_ogre->hasManualObject(cl_MGLockpick::PIN));
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGLockpickTest, AMissingPictureStripOrSetWarnsAndTheLockStillPlays)
{
    // Removed after the reading and before the start, and the warnings still come: the materials
    // are looked up at the start.
    Ogre::MaterialManager::getSingleton().remove("lock_bg", Ogre::RGN_DEFAULT);
    Ogre::MaterialManager::getSingleton().remove("lock_strip", Ogre::RGN_DEFAULT);
    Start();
    EXPECT_EQ(m_world->m_log.Count("The lock pick 'lock' in scene 'workshop' has no lock picture 'lock_bg'"), 1)
        << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("has no barrier strip 'lock_strip'"), 1);
    EXPECT_TRUE(m_backdrop.GetPatches().empty());
    Grab();
    MoveTo(0.995f, 0.5f);
    EXPECT_EQ(Count("owner win"), 1) << "the barriers hold without their strips";
    m_minigames->StopMinigame();
    // Put back for the starts below and for TearDown(), which removes them by name.
    for (const char* material : {"lock_bg", "lock_strip"})
        Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);

    m_world->m_log.Clear();
    // The element's single barrier set has mode 1. The lock's picture belongs to that set, so
    // without a match no patch at all is shown.
    m_fake.difficulty = 2;
    Start();
    EXPECT_EQ(m_world->m_log.Count("The lock pick 'lock' has no barriers for the difficulty 2"), 1)
        << m_world->m_log.Complaints();
    EXPECT_TRUE(m_backdrop.GetPatches().empty());
    m_minigames->StopMinigame();

    m_world->m_log.Clear();
    ParseMinigames(R"(<minigame name="bare" type="lockpick" scene="scenes_a"/>)");
    EXPECT_EQ(m_world->m_log.Count("The lock pick in 'test.vrd' (row 1), element 'minigame' has no sounds"), 1)
        << m_world->m_log.Complaints();
}
