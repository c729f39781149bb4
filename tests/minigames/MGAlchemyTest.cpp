// The cooking pot without a window, over a brew that records what it is asked: the recipe walked
// from the opening zoom to "right", wrong drops with and without an owner, waiting steps that fail
// once, the stirring counts, sectors, the pot's circle, the hover growth, the layout on three
// screens, an owner that ends the run inside "wrong" or "right", and the missing items, icons and
// spoken texts.
#include "MinigameWorld.h"

#include "common/FloatTime.h"
#include "graphics/Backdrop.h"
#include "common/ValueSourceManager.h"
#include "minigames/MGAlchemy.h"
#include "sound/ISpokenLine.h"
#include "sound/Sound.h"
#include "support/RecordingMixer.h"

#include <gtest/gtest.h>

#include <OgreResourceGroupManager.h>

#include <set>

namespace
{
/** A brew of plain fields: the tests set its speed and angle, and read what the pot asked. */
class cl_FakeBrew : public IAlchemyBrew
{
public:
    // Counts the frame and changes nothing else, so a speed or angle set by a test stays exactly
    // as it is until the test or the pot writes it.
    void Update(float seconds) override { ++updates; }
    void SetBubbleRate(int rate) override { bubbleRate = rate; }
    void Splash(float seconds, const Ogre::Vector3& point) override { ++splashes; }
    void StartRipples() override { ripples = true; }
    void StopRipples() override { ripples = false; }
    void MoveRipples(const Ogre::Vector3& point) override { ++rippleMoves; }
    // Adds without a limit or decay. A test that sets speed to 0 first can read the sum of the
    // pot's impulses from it.
    void AddStirImpulse(float amount) override { speed += amount; }
    float GetStirSpeed() const override { return speed; }
    float GetStirAngle() const override { return angle; }
    void SetStirAngle(float radians) override { angle = radians; }
    float GetTextureAngle() const override { return 0.0f; }
    // The current colour is the target itself. Nothing fades, so a test can compare the colour
    // right after the step that asked for it.
    Ogre::ColourValue GetColour() const override { return target; }
    Ogre::ColourValue GetTargetColour() const override { return target; }
    void SetTargetColour(const Ogre::ColourValue& colour) override { target = colour; }
    void SetTargetVortexOffset(float offset) override { vortexOffset = offset; }

    float speed = 0.0f;
    float angle = 0.0f;
    float vortexOffset = 0.0f;
    // No rate the tests expect is -1, so a 0 read later proves that the pot really asked for 0.
    int bubbleRate = -1;
    int splashes = 0;
    int rippleMoves = 0;
    int updates = 0;
    bool ripples = false;
    Ogre::ColourValue target = Ogre::ColourValue::White;
};

/** The mixer's plays and spoken lines, as ids. */
class cl_PotMixer : public cl_RecordingMixer
{
public:
    using cl_RecordingMixer::cl_RecordingMixer;
    // Notes the line's id and returns true without playing. The suffix records that a callback was
    // passed, which the recipe test searches for.
    bool PlaySpokenText(const ISpokenLine& line, IMixerCallback* callback) override
    {
        spoken.push_back(line.GetSpokenLineId() + (callback ? " with callback" : ""));
        return true;
    }
    std::vector<std::string> spoken;
};

// The pot with its surroundings replaced: the brew, the window's aspect, the check for picture
// files and the mixer come from fields that a test sets or reads.
class cl_TestAlchemy : public cl_MGAlchemy
{
public:
    // Not owned: the pot holds the brew. CreateBrew replaces this pointer at a new run, and after
    // a stop it must not be used.
    cl_FakeBrew* brew = nullptr;
    // 4:3. At this aspect the layout's horizontal scale, aspect / (4/3), is 1, so the fractions in
    // the tests apply as written.
    float aspect = 1.3333334f;
    std::set<std::string> missingPictures;
    cl_SoundMixer* mixer = nullptr;

protected:
    std::unique_ptr<IAlchemyBrew> CreateBrew(Ogre::SceneManager*, Ogre::SceneNode*) override
    {
        // The raw pointer has to be taken before the return, which hands the ownership over.
        auto made = std::make_unique<cl_FakeBrew>();
        brew = made.get();
        return made;
    }
    float ViewportAspect() const override { return aspect; }
    // A file counts as present unless a test named it, so no real picture is needed.
    bool HasPicture(const Ogre::String& file) const override { return missingPictures.count(file) == 0; }
    cl_SoundMixer* Mixer() const override { return mixer; }
};

// The tests rely on this order when they pick from the shelf by index: 0 is the mushrooms, 3 the
// mint, 5 the worms.
const char* const kIngredients[] = {
    "items_geisterpilze",   "items_schimmelschleim_extrakt", "items_hirschkaefergeweihpulver", "items_pfefferminze",
    "items_asthmatische_speckmaden", "items_knochenwuermer",  "items_schweissaxerln",
};

// Builds the item pool without one id. An empty leftOut matches none of the ids, so all seven go
// in.
std::string Items(const std::string& leftOut)
{
    std::string items;
    for (const char* id : kIngredients)
        if (id != leftOut)
            items += world::Asset(id);
    return items;
}

// Builds the lines of steps 1 to 7 without one. The default 0 matches no step and leaves all of
// them in.
std::string SpokenTexts(int leftOut)
{
    std::string lines;
    for (int step = 1; step <= 7; ++step)
        if (step != leftOut)
            lines += world::Asset("spokentexts__tseq_anleitung___schritt_" + std::to_string(step) + "_st_1",
                                  "<content>Do step " + std::to_string(step) + "</content>",
                                  " speakerref=\"characters_cook\"");
    return lines;
}

// Only the mushrooms have a hover text reference here. The other items have none, which the test
// of the missing items uses.
const char* const kDocument = "<gamestate><items><item idref=\"items_geisterpilze\" mouseoverref=\"text_mushrooms\"/>"
                              "</items><scenes/><topics/></gamestate>";

struct st_PotWorld
{
    std::string leftOutItem;
    int leftOutLine = 0;
};

class cl_PotWorld : public cl_MinigameWorld
{
public:
    // "wrong" and "right" are the events of the owner; the tests read them back as "owner wrong"
    // and "owner right".
    explicit cl_PotWorld(const st_PotWorld& world = {})
        : cl_MinigameWorld({"wrong", "right"},
                           {{"items", Items(world.leftOutItem)},
                            {"spokentexts", SpokenTexts(world.leftOutLine)},
                            {"texts", world::Asset("text_mushrooms", "<content>Ghost mushrooms</content>")}},
                           kDocument)
    {
    }
};

class MGAlchemyTest : public ::testing::Test
{
protected:
    // Builds the world and registers the pot without starting it, so a test can still change the
    // aspect or the missing pictures. The fixture keeps a plain pointer to the pot and never
    // deletes it.
    void Make(const st_PotWorld& world = {})
    {
        m_world = std::make_unique<cl_PotWorld>(world);
        // The item manager makes the icon materials in the chapter's group, as in the game.
        if (!Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("CHAPTERDATA"))
            Ogre::ResourceGroupManager::getSingleton().createResourceGroup("CHAPTERDATA");
        m_values = std::make_unique<cl_ValueSourceManager>();
        m_pot = new cl_TestAlchemy();
        m_pot->mixer = &m_mixer;
        m_world->m_minigames->RegisterMinigame("pot", m_pot);
    }
    void TearDown() override
    {
        // The run ends while the world, the value sources and the mixer it uses still exist. The
        // world goes next and m_values after it.
        if (m_world)
            m_world->m_minigames->StopMinigame();
        m_world.reset();
        m_values.reset();
    }
    // Starts the pot, building the default world if the test has not called Make. The log, the
    // plays and the spoken lines are emptied afterwards, so tests see what follows the start and
    // must start the minigame directly to see the start itself.
    void Start(bool withOwner = true)
    {
        if (!m_world)
            Make();
        m_world->m_minigames->StartMinigame("pot", withOwner ? m_world->Owner() : nullptr);
        ASSERT_TRUE(m_pot->IsRunning());
        m_world->m_world->m_log.Clear();
        m_mixer.plays.clear();
        m_mixer.spoken.clear();
    }
    /** Past the opening zoom and the shelf's slide: step 0. */
    void Open()
    {
        Start();
        // Three seconds finish the zoom (step -2 to -1), one more finishes the slide (step -1 to
        // 0).
        m_pot->Update(3.0f);
        m_pot->Update(1.0f);
        ASSERT_EQ(m_pot->GetStep(), 0);
    }
    /** The step's waiting state with the brew and the timer as the row says. */
    void At(int step, float timer = 1.0f)
    {
        m_pot->SetStep(step);
        // Written after the step, so the caller's value holds whatever SetStep does to the timer.
        // 0 means the time has run out.
        m_pot->SetStepTimer(timer);
    }
    // Moves the pointer sector by sector from the last one, so each call counts as a single step.
    // Going back adds n - 1 in place of subtracting 1, which keeps the remainder from going
    // negative: from 0 it gives (0 + 7) % 8 = 7.
    void Stir(int steps)
    {
        const int n = cl_MGAlchemy::SECTOR_COUNT;
        for (int i = 0; i < std::abs(steps); ++i)
            m_pot->OnStirSector((m_pot->GetLastSector() + (steps > 0 ? 1 : n - 1)) % n);
    }
    // Taking empties the record, so the next call shows later events only. The tests depend on
    // this when they expect "" right after an "owner wrong".
    std::string Heard() { return m_world->Take(); }
    cl_FakeBrew& Brew() { return *m_pot->brew; }

    std::unique_ptr<cl_PotWorld> m_world;
    std::unique_ptr<cl_ValueSourceManager> m_values;
    cl_Sound m_sound;
    // Built on m_sound, which therefore has to be declared before it.
    cl_PotMixer m_mixer{&m_sound};
    cl_TestAlchemy* m_pot = nullptr;
};

constexpr float DEG = 3.14159265f / 180.0f;
} // namespace

// Walks the whole recipe through one table: a row does one thing to the pot, then the step,
// colour, bubbles, expected ingredient and text are compared. The rows build on each other and
// cannot be reordered.
TEST_F(MGAlchemyTest, TheRecipeRunsFromTheOpeningToRightWithoutAWrongStep)
{
    Start();
    // The steps below zero are the opening: -2 is the zoom, -1 the shelf sliding in. The recipe
    // itself begins at 0.
    EXPECT_EQ(m_pot->GetStep(), -2);
    EXPECT_FLOAT_EQ(m_pot->GetBackdrop()->GetZoom(), 1.2f);
    EXPECT_EQ(m_pot->GetStepTitle(), "mg_alchemy_step 1:");
    EXPECT_EQ(m_pot->GetInstruction(), "Do step 1");
    enum en_Do
    {
        TICK,  // seconds
        DROP,  // the ingredient
        ANGLE, // degrees, then a frame of 0 s
        SPEED, // then a frame of 0 s
        STIR,  // single sector steps, positive clockwise, then a frame of 0 s
    };
    struct st_Row
    {
        en_Do what;
        float value;
        const char* item;
        int step;           // after the action
        Ogre::Vector3 colour; // the brew's target after it (r, g, b)
        int bubbles;        // -1: not asked
        const char* expect; // the ingredient waited for after it
        int title;          // the step text shown after it
    };
    const Ogre::Vector3 start(0, 0.8f, 1), green(0, 1, 0), red(1, 0, 0), blue(0, 0, 1);
    // Many rows come in pairs around a limit. At step 1, 119 degrees is too little and -121 is
    // enough, so the limit lies between and both directions count. At step 8, 4.9 s is too short
    // and 0.1 s more ends it, so the step lasts 5 s.
    const st_Row rows[] = {
        {TICK, 1.5f, "", -2, start, 0, "items_geisterpilze", 1},
        {TICK, 1.5f, "", -1, start, 0, "items_geisterpilze", 1},
        {TICK, 1.0f, "", 0, start, 0, "items_geisterpilze", 1},
        {DROP, 0, "items_geisterpilze", 1, start, 0, "", 1},
        {ANGLE, 119, "", 1, start, 0, "", 1},
        {ANGLE, -121, "", 2, green, 0, "", 1},
        {SPEED, 0.1f, "", 3, green, 0, "items_schimmelschleim_extrakt", 2},
        {DROP, 0, "items_schimmelschleim_extrakt", 4, green, 0, "", 2},
        {ANGLE, 61, "", 5, {0.25f, 0.2f, 0.15f}, 0, "", 2},
        {ANGLE, 61, "", 6, {1, 1, 0}, 0, "", 2},
        {ANGLE, 61, "", 7, {1, 0.4f, 1}, 0, "items_schweissaxerln", 3},
        {DROP, 0, "items_schweissaxerln", 8, {1, 0.4f, 1}, 0, "", 3},
        {TICK, 4.9f, "", 8, {1, 0.4f, 1}, 0, "", 3},
        {TICK, 0.1f, "", 9, red, 20, "", 3},
        {SPEED, 1.0f, "", 10, red, 0, "", 3},
        {TICK, 4.0f, "", 11, {0.8f, 0.6f, 0.5f}, 0, "items_hirschkaefergeweihpulver", 4},
        {DROP, 0, "items_hirschkaefergeweihpulver", 12, {0.8f, 0.6f, 0.5f}, 0, "", 4},
        {TICK, 5.0f, "", 13, blue, 0, "", 4},
        {TICK, 4.0f, "", 14, green, 0, "", 4},
        {TICK, 1.0f, "", 15, red, 0, "", 4},
        {TICK, 1.0f, "", 16, blue, 0, "", 4},
        {TICK, 1.0f, "", 17, green, 0, "", 4},
        {TICK, 1.0f, "", 18, red, 0, "", 4},
        {TICK, 1.0f, "", 19, green, 0, "", 4},
        {TICK, 1.0f, "", 20, blue, 0, "items_knochenwuermer", 4},
        {DROP, 0, "items_knochenwuermer", 21, blue, 0, "items_asthmatische_speckmaden", 5},
        {DROP, 0, "items_asthmatische_speckmaden", 22, blue, 0, "", 5},
        {STIR, 30, "", 22, blue, 0, "", 5},
        {STIR, 1, "", 23, {0.8f, 1, 0.8f}, 0, "", 5},
        {STIR, -15, "", 23, {0.8f, 1, 0.8f}, 0, "", 5},
        {STIR, -1, "", 24, {0.5f, 1, 0.5f}, 5, "", 5},
        {STIR, 23, "", 24, {0.5f, 1, 0.5f}, 5, "", 5},
        {STIR, 1, "", 25, green, 20, "items_pfefferminze", 6},
        {DROP, 0, "items_pfefferminze", 26, green, 20, "", 6},
        {ANGLE, -121, "", 27, {1, 0.88f, 0}, 20, "", 7},
        {TICK, 5.9f, "", 27, {1, 0.88f, 0}, 20, "", 7},
        {TICK, 0.1f, "", 28, {1, 0.88f, 0}, 20, "", 7},
    };
    for (const st_Row& row : rows)
    {
        switch (row.what)
        {
        case TICK:
            m_pot->Update(row.value);
            break;
        case DROP:
            EXPECT_TRUE(m_pot->DropIngredient(row.item, Ogre::Vector3(348, 90, -274)));
            break;
        case ANGLE:
            // A frame of 0 s moves no timer forward, so a change of step comes from the angle
            // alone.
            Brew().angle = row.value * DEG;
            m_pot->Update(0.0f);
            break;
        case SPEED:
            Brew().speed = row.value;
            m_pot->Update(0.0f);
            break;
        case STIR:
            // The pot's impulses add up in the fake brew's speed. Clearing it first keeps earlier
            // rows out of this one.
            Brew().speed = 0.0f;
            Stir(static_cast<int>(row.value));
            m_pot->Update(0.0f);
            break;
        }
        const std::string at = "after the row ending at step " + std::to_string(row.step);
        // Stops the test at the first wrong step, because the rows after it would all fail for the
        // same reason.
        ASSERT_EQ(m_pot->GetStep(), row.step) << at;
        EXPECT_EQ(Brew().target, Ogre::ColourValue(row.colour.x, row.colour.y, row.colour.z)) << at;
        if (row.bubbles >= 0)
        {
            EXPECT_EQ(Brew().bubbleRate, row.bubbles) << at;
        }
        EXPECT_EQ(m_pot->GetExpectedIngredient(), row.expect) << at;
        EXPECT_EQ(m_pot->GetStepTitle(), "mg_alchemy_step " + std::to_string(row.title) + ":") << at;
        EXPECT_EQ(m_pot->GetInstruction(), "Do step " + std::to_string(row.title)) << at;
    }
    // No event has reached the owner on the whole way, so a right recipe sends no "wrong" and no
    // early "right".
    EXPECT_EQ(Heard(), "");
    for (const st_Ingredient& entry : m_pot->GetIngredients())
    {
        EXPECT_EQ(entry.state, st_Ingredient::USED) << entry.itemId << " went into the pot";
        EXPECT_FALSE(entry.shown) << entry.itemId;
    }
    // One splash for each of the seven drops; no stirring or waiting step adds one.
    EXPECT_EQ(Brew().splashes, 7);
    EXPECT_EQ(m_mixer.spoken.size(), 6u) << "steps 2 to 7; step 1 was spoken at the start";
    // Nothing the pot plays reports back to it, so no report can come after its Stop.
    for (const std::string& line : m_mixer.spoken)
        EXPECT_EQ(line.find("with callback"), std::string::npos) << line;
    EXPECT_EQ(m_mixer.plays.size(), 14u) << "two sounds for each of the seven ingredients";
    for (const cl_RecordingMixer::st_Play& play : m_mixer.plays)
    {
        EXPECT_EQ(play.callback, nullptr) << play.sound;
        EXPECT_EQ(play.channel, 2) << play.sound;
        EXPECT_FLOAT_EQ(play.volume, 1.0f) << play.sound;
    }

    // Every click at the end sends "right", one on the shelf too.
    m_pot->OnMouseReleased(0.3f, 0.5f, 0);
    // The recording owner does not end the run, so the pot is still at its last step and answers
    // the second click as well.
    m_pot->OnMouseReleased(0.9f, 0.5f, 1);
    EXPECT_EQ(Heard(), "owner right | owner right");
}

TEST_F(MGAlchemyTest, TheOpeningZoomsOutOfThePictureAndSlidesTheShelfIn)
{
    Make();
    // Started directly, because Start would empty the list of plays and lose the sound checked
    // here.
    m_world->m_minigames->StartMinigame("pot", m_world->Owner());
    ASSERT_FALSE(m_mixer.plays.empty());
    EXPECT_EQ(m_mixer.plays[0].sound, "chapter2\\part3\\kochen_wasser") << "the boiling water from the start";
    EXPECT_EQ(m_mixer.plays[0].callback, nullptr);
    m_world->m_minigames->StopMinigame();
    Start();
    // Half of the 3 s zoom. The factor runs from 1 to 0: 1 gives the zoom of 1.2 seen at the
    // start, 0 gives the final 0.94.
    m_pot->Update(1.5f);
    const float f = cl_MGAlchemy::Ease(1.0f);
    EXPECT_NEAR(m_pot->GetBackdrop()->GetZoom(), (1 - f) * 0.94f + f * 1.2f, 1e-5f);
    // The shelf must not move before the zoom has ended.
    EXPECT_FLOAT_EQ(m_pot->GetPanelX(), m_pot->GetPanelHiddenX());
    m_pot->Update(1.5f);
    // Half of the slide's one second puts the shelf midway between its hidden and its shown place.
    m_pot->Update(0.5f);
    EXPECT_EQ(m_pot->GetStep(), -1);
    EXPECT_NEAR(m_pot->GetPanelX(), (m_pot->GetPanelShownX() + m_pot->GetPanelHiddenX()) / 2.0f, 1e-5f);
    m_pot->Update(0.5f);
    EXPECT_EQ(m_pot->GetStep(), 0);
    EXPECT_FLOAT_EQ(m_pot->GetPanelX(), m_pot->GetPanelShownX());
    // Ease takes 0 to 2 and gives 0 to 1. The value at 1.5 shows that the curve is no straight
    // line, which would give 0.75.
    EXPECT_FLOAT_EQ(cl_MGAlchemy::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(cl_MGAlchemy::Ease(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(cl_MGAlchemy::Ease(1.5f), 0.875f);
}

TEST_F(MGAlchemyTest, AWrongDropStartsAgainWithoutAnOwnerAndSendsOneWrongWithOne)
{
    // Without an owner: back to step 0, the used ingredient on the shelf again, nothing sent.
    Make();
    Start(false);
    m_pot->Update(3.0f);
    m_pot->Update(1.0f);
    m_pot->DropIngredient("items_geisterpilze", Ogre::Vector3::ZERO);
    Brew().angle = 130 * DEG;
    // Two frames for two steps: the first sees the angle of 130 degrees and leaves step 1, the
    // second sees the brew at rest and leaves step 2.
    m_pot->Update(0.0f);
    m_pot->Update(0.0f);
    ASSERT_EQ(m_pot->GetStep(), 3);
    // The result is true for a wrong ingredient too, so it does not tell whether the drop was
    // right.
    EXPECT_TRUE(m_pot->DropIngredient("items_pfefferminze", Ogre::Vector3::ZERO));
    EXPECT_EQ(m_pot->GetStep(), 0);
    EXPECT_EQ(m_pot->GetExpectedIngredient(), "items_geisterpilze");
    EXPECT_EQ(m_pot->GetDroppedIngredient(), "");
    EXPECT_EQ(Brew().target, Ogre::ColourValue(0, 0.8f, 1));
    // Checks the whole shelf, since the mushrooms were already used up and have to be there again
    // for the new try.
    for (const st_Ingredient& entry : m_pot->GetIngredients())
        EXPECT_TRUE(entry.state == st_Ingredient::ON_SHELF && entry.shown) << entry.itemId;
    EXPECT_EQ(Heard(), "");
    // The run without an owner has to end first; Open then starts the same pot again in the same
    // world.
    m_world->m_minigames->StopMinigame();

    // With one: "wrong" for each wrong drop, the step stays and the wrong id is kept.
    Open();
    // Two drops with a frame between them give two events. A drop is answered every time, unlike a
    // waiting step, which reports its failure once.
    for (int drop = 0; drop < 2; ++drop)
    {
        m_pot->DropIngredient("items_knochenwuermer", Ogre::Vector3::ZERO);
        EXPECT_EQ(m_pot->GetStep(), 0);
        EXPECT_EQ(m_pot->GetDroppedIngredient(), "items_knochenwuermer");
        m_pot->Update(0.1f);
    }
    EXPECT_EQ(Heard(), "owner wrong | owner wrong");
    EXPECT_EQ(m_mixer.plays.size(), 0u) << "a wrong ingredient makes no sound";
    EXPECT_EQ(Brew().splashes, 0);
    // After two failures the right ingredient still works, so a kept wrong id does not block the
    // step.
    m_pot->DropIngredient("items_geisterpilze", Ogre::Vector3::ZERO);
    EXPECT_EQ(m_pot->GetStep(), 1);
    ASSERT_EQ(m_mixer.plays.size(), 2u);
    EXPECT_EQ(m_mixer.plays[0].sound, "chapter2\\part3\\kochen_zutat");
    EXPECT_EQ(m_mixer.plays[1].sound, "chapter2\\part3\\kochen_zischen");
    EXPECT_EQ(m_mixer.plays[1].channel, 2);
    EXPECT_EQ(m_mixer.plays[1].callback, nullptr);
    EXPECT_FLOAT_EQ(m_pot->GetNoiseTimer(), 3.0f);
}

TEST_F(MGAlchemyTest, AWaitingStepFailsOnceAndAgainOnlyAfterItsConditionCleared)
{
    Open();
    struct st_Case
    {
        int step;
        float timer;
        int counterClockwise; // single steps stirred before the frames
        int clockwise;
    };
    // Each waits while its condition holds for ten frames: one "wrong".
    const st_Case cases[] = {
        {9, 0.0f, 0, 0}, {20, 0.0f, 0, 0}, {22, 1.0f, 4, 0}, {23, 1.0f, 0, 4}, {24, 1.0f, 4, 0},
    };
    for (const st_Case& c : cases)
    {
        At(c.step, c.timer);
        // Stirring in an earlier case leaves speed behind, and step 9 would move on if the brew
        // turned fast enough.
        Brew().speed = 0.0f;
        // A count of 0 stirs nothing, so each row can name one direction and leave the other at 0.
        Stir(-c.counterClockwise);
        Stir(c.clockwise);
        for (int frame = 0; frame < 10; ++frame)
            m_pot->Update(0.05f);
        EXPECT_EQ(Heard(), "owner wrong") << "step " << c.step;
        EXPECT_EQ(m_pot->GetStep(), c.step);
    }
    // Step 22: a clockwise step clears the condition; three more back fail once more.
    At(22);
    Stir(-3);
    m_pot->Update(0.05f);
    m_pot->Update(0.05f);
    EXPECT_EQ(Heard(), "owner wrong");
    // One step the other way sets the backward count to -1. That clears the condition, and the pot
    // may fail again later.
    Stir(1);
    m_pot->Update(0.05f);
    EXPECT_EQ(Heard(), "");
    // Counted from -1, four steps back bring the count to 3.
    Stir(-4);
    m_pot->Update(0.05f);
    m_pot->Update(0.05f);
    EXPECT_EQ(Heard(), "owner wrong");
    // Step 9 leaves the fail behind when the stirring is fast enough.
    At(9, 0.0f);
    m_pot->Update(0.05f);
    EXPECT_EQ(Heard(), "owner wrong");
    // Negative on purpose: the recipe passed this step with +1, so the amount of the speed decides
    // and not its direction.
    Brew().speed = -1.0f;
    m_pot->Update(0.05f);
    EXPECT_EQ(m_pot->GetStep(), 10);
    EXPECT_EQ(Heard(), "");
}

TEST_F(MGAlchemyTest, StirringCountsSingleAndDoubleSectorStepsButNotJumps)
{
    Open();
    struct st_Case
    {
        int from, to;
        float impulse;
        int direction; // 1 clockwise, -1 counter-clockwise, 0 none
        int steps;
    };
    // A step is the shorter way round the eight sectors: 6 to 0 is two clockwise steps over the
    // top, with twice the impulse, -0.14. Three sectors (2 to 5) or four (2 to 6) give no clear
    // direction and count nothing.
    const st_Case cases[] = {
        {0, 1, -0.07f, 1, 1}, {7, 0, -0.07f, 1, 1}, {6, 0, -0.14f, 1, 2}, {0, 7, 0.07f, -1, 1},
        {1, 7, 0.14f, -1, 2}, {2, 5, 0.0f, 0, 0},   {2, 6, 0.0f, 0, 0},   {3, 3, 0.0f, 0, 0},
    };
    for (const st_Case& c : cases)
    {
        // Moving to the start sector may itself count as stirring, so the speed is cleared and the
        // counts are read after it.
        m_pot->OnStirSector(c.from);
        Brew().speed = 0.0f;
        const int clockwise = m_pot->GetClockwiseSteps();
        const int back = m_pot->GetCounterClockwiseSteps();
        m_pot->OnStirSector(c.to);
        const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to);
        EXPECT_NEAR(Brew().speed, c.impulse, 1e-6f) << what;
        // A step adds to its own direction's count and sets the other one to -1; a jump or no move
        // leaves both alone. For 6 to 0, clockwise grows by 2 and the other becomes -1.
        EXPECT_EQ(m_pot->GetClockwiseSteps(), c.direction == 1 ? clockwise + c.steps : c.direction ? -1 : clockwise)
            << what;
        EXPECT_EQ(m_pot->GetCounterClockwiseSteps(), c.direction == -1 ? back + c.steps : c.direction ? -1 : back)
            << what;
        // The last sector follows the pointer after a jump too, so the next move is measured from
        // the new place.
        EXPECT_EQ(m_pot->GetLastSector(), c.to);
    }
    // Empties the record of events, so that the last check of this test covers the counts below
    // only.
    Heard();

    // Steps 22 to 24 want 31, 16 and 24 single steps in a row; one fewer is not enough.
    const struct
    {
        int step;
        int steps; // positive clockwise
    } needs[] = {{22, 31}, {23, -16}, {24, 24}};
    for (const auto& need : needs)
    {
        // A step the other way while nothing waits starts the count at -1.
        At(0);
        Stir(need.steps > 0 ? -1 : 1);
        At(need.step);
        // One step short in either direction: 30 in place of 31, -15 in place of -16. The single
        // step after the check completes the count.
        Stir(need.steps > 0 ? need.steps - 1 : need.steps + 1);
        m_pot->Update(0.0f);
        EXPECT_EQ(m_pot->GetStep(), need.step) << need.steps;
        Stir(need.steps > 0 ? 1 : -1);
        m_pot->Update(0.0f);
        EXPECT_EQ(m_pot->GetStep(), need.step + 1) << need.steps;
    }
    // A three-sector jump in the middle counts nothing.
    At(0);
    Stir(10);
    const int counted = m_pot->GetClockwiseSteps();
    // The remainder keeps the sector between 0 and 7: from 6, three further is 1.
    m_pot->OnStirSector((m_pot->GetLastSector() + 3) % 8);
    EXPECT_EQ(m_pot->GetClockwiseSteps(), counted);
    EXPECT_EQ(Heard(), "");
}

TEST_F(MGAlchemyTest, SectorsGrowClockwiseFromUpAndThePotIsACircleOnTheScreen)
{
    Start();
    const Ogre::Vector2 c = m_pot->GetPotCentre();
    // At 4:3 the offset from the middle is the plain 0.1275; other aspects divide it by their
    // horizontal scale.
    EXPECT_NEAR(c.x, 0.5f - 0.1275f, 1e-6f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    const struct
    {
        float dx, dy;
        int sector;
    } sectors[] = {{0, -0.1f, 0},     {0.01f, -0.1f, 0},  {0.1f, -0.1f, 1},  {0.1f, 0, 2},     {0.1f, 0.1f, 3},
                   {0.001f, 0.1f, 3}, {0, 0.1f, 4},       {-0.1f, 0.1f, 5},  {-0.1f, 0, 6},    {-0.1f, -0.1f, 7},
                   {-0.001f, -0.1f, 7}, {0.1f, -0.0999f, 1}};
    for (const auto& s : sectors)
        EXPECT_EQ(m_pot->SectorAt(c.x + s.dx, c.y + s.dy), s.sector) << s.dx << ", " << s.dy;
    const struct
    {
        float dx, dy;
        bool in;
    } pot[] = {{0.29f, 0, true}, {0.31f, 0, false}, {0, 0.39f, true}, {0, -0.41f, false}, {0.2f, 0.29f, true},
               {0.25f, 0.3f, false}};
    for (const auto& p : pot)
        EXPECT_EQ(m_pot->IsInPot(c.x + p.dx, c.y + p.dy), p.in) << p.dx << ", " << p.dy;
}

TEST_F(MGAlchemyTest, AnIngredientUnderThePointerGrowsToOnePointThreeWithinThreeHundredthsOfASecond)
{
    Open();
    // A reference and not a copy, so the checks below see the state and scale that the pot
    // changes.
    const st_Ingredient& first = m_pot->GetIngredients()[0];
    // An ingredient's centre is relative to the shelf. The shelf's x and the 0.333 of its top turn
    // it into a place in the window.
    const float x = m_pot->GetPanelX() + first.centre.x;
    const float y = 0.333f + first.centre.y;
    m_pot->OnMouseMoved(x, y);
    EXPECT_EQ(first.state, st_Ingredient::HOVERED);
    // Three frames of 0.01 s take the scale from 1.0 to 1.3. The fourth, below, must not push it
    // further.
    for (int frame = 0; frame < 3; ++frame)
        m_pot->Update(0.01f);
    EXPECT_NEAR(first.scale, 1.3f, 1e-5f);
    m_pot->Update(0.01f);
    EXPECT_FLOAT_EQ(first.scale, 1.3f) << "it stays at 1.3";
    // A point far from the shelf ends the hover, and the scale goes back to 1.0 in the same three
    // frames.
    m_pot->OnMouseMoved(0.05f, 0.05f);
    EXPECT_EQ(first.state, st_Ingredient::ON_SHELF);
    for (int frame = 0; frame < 3; ++frame)
        m_pot->Update(0.01f);
    EXPECT_NEAR(first.scale, 1.0f, 1e-5f);

    // Picked up, it leaves the shelf and cannot be hovered; a second pick puts it back.
    m_pot->OnMouseReleased(x, y, 0);
    EXPECT_EQ(m_pot->GetHeldIngredient(), "items_geisterpilze");
    EXPECT_EQ(first.state, st_Ingredient::HELD);
    EXPECT_FALSE(first.shown);
    EXPECT_EQ(m_pot->IngredientAt(x, y), nullptr);
    const st_Ingredient& second = m_pot->GetIngredients()[1];
    // At most one ingredient is held: taking the second puts the first back in the same click.
    m_pot->OnMouseReleased(m_pot->GetPanelX() + second.centre.x, 0.333f + second.centre.y, 0);
    EXPECT_EQ(m_pot->GetHeldIngredient(), "items_schimmelschleim_extrakt");
    EXPECT_EQ(first.state, st_Ingredient::ON_SHELF);
    EXPECT_TRUE(first.shown);
    // A click beside the shelf and the pot puts it back too; one into the pot with nothing held does nothing.
    m_pot->OnMouseReleased(0.02f, 0.02f, 0);
    EXPECT_EQ(m_pot->GetHeldIngredient(), "");
    EXPECT_TRUE(second.shown);
    m_pot->OnMouseReleased(m_pot->GetPotCentre().x, 0.5f, 0);
    EXPECT_EQ(m_pot->GetDroppedIngredient(), "");
    EXPECT_EQ(Heard(), "");
}

TEST_F(MGAlchemyTest, TheShelfAndThePotKeepToTheirPlacesOnThreeScreens)
{
    struct st_Case
    {
        float aspect;
        float hidden, shown, potX;
        float firstLeft, firstWidth; // of the first ingredient, relative to the shelf
    };
    // The horizontal scale is aspect / (4/3): 0.9375, 1.2 and 1.75. On 21:9 the picture ends at
    // 16:10, so the shelf hides at the right bar's inner edge: the bar is (1 - 0.6857) / 2 =
    // 0.1571 wide, which gives 0.8429. Shown, it stands 0.25 / 1.75 = 0.1429 further left, at 0.7.
    const st_Case cases[] = {
        {1.25f, 1.0f, 1.0f - 0.25f / 0.9375f, 0.5f - 0.1275f / 0.9375f, 0.105f / 0.9375f - 0.24746667f / 2.5f,
         0.24746667f / 1.25f},
        {1.6f, 1.0f, 1.0f - 0.25f / 1.2f, 0.5f - 0.1275f / 1.2f, 0.105f / 1.2f - 0.24746667f / 3.2f,
         0.24746667f / 1.6f},
        {21.0f / 9.0f, 1.0f - (1.0f - 1.6f * 9.0f / 21.0f) / 2.0f, 0.7f, 0.5f - 0.1275f / 1.75f,
         0.105f / 1.75f - 0.24746667f * 9.0f / 42.0f, 0.24746667f * 9.0f / 21.0f},
    };
    Make();
    for (const st_Case& c : cases)
    {
        // Set before the start, so that the run lays out its screen for this aspect.
        m_pot->aspect = c.aspect;
        Start();
        EXPECT_NEAR(m_pot->GetPanelHiddenX(), c.hidden, 1e-5f) << c.aspect;
        EXPECT_NEAR(m_pot->GetPanelShownX(), c.shown, 1e-5f) << c.aspect;
        EXPECT_NEAR(m_pot->GetPotCentre().x, c.potX, 1e-5f) << c.aspect;
        const st_Ingredient& first = m_pot->GetIngredients()[0];
        EXPECT_NEAR(first.centre.x - first.size.x / 2, c.firstLeft, 1e-5f) << c.aspect;
        EXPECT_NEAR(first.size.x, c.firstWidth, 1e-5f) << c.aspect;
        // The height is the same on all three screens; the width is that height divided by the
        // aspect, so the picture stays square.
        EXPECT_NEAR(first.size.y, 0.24746667f, 1e-6f) << c.aspect;
        // The rim lies 0.4 / aspect from the centre across the window. Points at 0.399 and 0.401
        // test both sides of it.
        EXPECT_NEAR(m_pot->IsInPot(c.potX + 0.399f / c.aspect, 0.5f), true, 0) << c.aspect;
        EXPECT_FALSE(m_pot->IsInPot(c.potX + 0.401f / c.aspect, 0.5f)) << c.aspect;
        m_world->m_minigames->StopMinigame();
    }
    // 16:10 is the widest picture that fills the window, so exactly there the bars have no width
    // yet.
    EXPECT_FLOAT_EQ(cl_MGAlchemy::PillarBoxWidth(1.6f), 0.0f);
}

TEST_F(MGAlchemyTest, TheValueSourcesRunHereOnlyWhileTheDefaultTimeStandsStill)
{
    Open();
    auto* probe = new cl_FloatTime();
    m_values->AddFloatSource("probe", probe);
    // The pot must leave the probe alone here. If it advanced the sources as well while "default"
    // flows, they would run at double speed.
    m_pot->Update(0.5f);
    EXPECT_FLOAT_EQ(probe->GetValue(), 0.0f) << "\"default\" flows: its own tick advances them";
    // With the default time at rest, the pot's own frame has to advance the sources, by the same
    // 0.5 s.
    m_world->m_world->m_clock.GetTimeGroup("default").timeflow = 0.0f;
    m_pot->Update(0.5f);
    EXPECT_FLOAT_EQ(probe->GetValue(), 0.5f);
    m_world->m_world->m_clock.GetTimeGroup("default").timeflow = 1.0f;
}

// Runs six cases: an owner that stops or restarts the pot, inside an event sent by a drop, by a
// waiting step or by the last click.
TEST_F(MGAlchemyTest, AnOwnerThatEndsOrRestartsTheRunInsideItsEventLeavesNothingTouched)
{
    for (const char* reaction : {"stop", "restart"})
    {
        for (const char* when : {"drop", "wait", "right"})
        {
            Open();
            // The handler runs while the pot's own method is still on the stack. After a restart
            // the pot is running again, so IsRunning alone cannot tell that method that its run is
            // over.
            m_world->m_heard->onEvent = [&](const std::string&) {
                m_world->m_minigames->StopMinigame();
                if (std::string(reaction) == "restart")
                    m_world->m_minigames->StartMinigame("pot", m_world->Owner());
            };
            if (std::string(when) == "drop")
            {
                // Picked from the shelf and dropped into the pot by the clicks.
                const st_Ingredient& mint = m_pot->GetIngredients()[3];
                m_pot->OnMouseReleased(m_pot->GetPanelX() + mint.centre.x, 0.333f + mint.centre.y, 0);
                ASSERT_EQ(m_pot->GetHeldIngredient(), "items_pfefferminze");
                m_pot->OnMouseReleased(m_pot->GetPotCentre().x + 0.05f, 0.55f, 0);
            }
            else if (std::string(when) == "wait")
            {
                // Step 9 with its time run out sends "wrong" from inside Update.
                At(9, 0.0f);
                m_pot->Update(0.05f);
            }
            else
            {
                At(28);
                m_pot->OnMouseReleased(0.5f, 0.5f, 0);
            }
            const std::string what = std::string(reaction) + " inside " + when;
            EXPECT_EQ(m_pot->IsRunning(), std::string(reaction) == "restart") << what;
            if (m_pot->IsRunning())
            {
                // A method that went on after its event would show here, as a changed step or a
                // dropped id in the new run.
                EXPECT_EQ(m_pot->GetStep(), -2) << what << ": the new run is untouched";
                EXPECT_EQ(m_pot->GetDroppedIngredient(), "") << what;
            }
            else
            {
                EXPECT_EQ(m_pot->GetBrew(), nullptr) << what;
                EXPECT_FALSE(m_world->HasOgreScene("minigame_pot")) << what;
                // Frames and mouse events may still arrive after the stop. Without a brew or a
                // scene, these calls have to return without doing anything.
                m_pot->Update(0.05f);
                m_pot->OnMouseMoved(0.3f, 0.5f);
                m_pot->OnMouseReleased(0.3f, 0.5f, 0);
            }
            // The handler refers to this pass's variables and would also answer events of the next
            // run, so it is removed before the next Open.
            m_world->m_heard->onEvent = nullptr;
            m_world->m_minigames->StopMinigame();
            // Neither the ended run nor the restarted one may leave a value source behind.
            EXPECT_EQ(m_values->GetCount(), 0u) << what;
            Heard();
        }
    }
}

TEST_F(MGAlchemyTest, AMissingItemOrIconLeavesItsPlaceEmptyAndAMissingLineShowsNoText)
{
    Make({"items_knochenwuermer", 3});
    // Named before the start, because the start looks for the icons.
    m_pot->missingPictures.insert("icon_items_pfefferminze.dds");
    // Started directly, because Start would clear the log whose messages are counted next.
    m_world->m_minigames->StartMinigame("pot", m_world->Owner());
    EXPECT_EQ(m_world->m_world->m_log.Count("The pool entry items/items_knochenwuermer is missing"), 1);
    EXPECT_EQ(m_world->m_world->m_log.Count("The icon icon_items_pfefferminze.dds of the item items_pfefferminze is missing"), 1);
    for (const st_Ingredient& entry : m_pot->GetIngredients())
    {
        // The worms lack their pool entry, the mint only its icon. Both leave an empty place, and
        // the other five are not affected.
        const bool empty = entry.itemId == "items_knochenwuermer" || entry.itemId == "items_pfefferminze";
        EXPECT_EQ(entry.pictured, !empty) << entry.itemId;
        EXPECT_EQ(entry.shown, !empty) << entry.itemId;
    }
    // Open cannot be used here, as it would start the pot again; these two frames take it to step
    // 0.
    m_pot->Update(3.0f);
    m_pot->Update(1.0f);
    const st_Ingredient& worms = m_pot->GetIngredients()[5];
    // The place where the worms would be must not give them to the pointer. The mushrooms below
    // show that the same calculation finds an ingredient that is there.
    EXPECT_NE(m_pot->IngredientAt(m_pot->GetPanelX() + worms.centre.x, 0.333f + worms.centre.y), &worms);
    const st_Ingredient& mushrooms = m_pot->GetIngredients()[0];
    EXPECT_EQ(m_pot->IngredientAt(m_pot->GetPanelX() + mushrooms.centre.x, 0.333f + mushrooms.centre.y), &mushrooms);

    // The mushrooms' hover text comes from the text pool through the item's state.
    m_pot->OnMouseMoved(m_pot->GetPanelX() + mushrooms.centre.x, 0.333f + mushrooms.centre.y);
    EXPECT_EQ(m_pot->GetMouseOverText(), "Ghost mushrooms");
    m_pot->OnMouseMoved(m_pot->GetPanelX() + m_pot->GetIngredients()[1].centre.x,
                        0.333f + m_pot->GetIngredients()[1].centre.y);
    EXPECT_EQ(m_pot->GetMouseOverText(), "") << "an item without a hover text shows none";

    m_world->m_world->m_log.Clear();
    At(6);
    // 61 degrees is enough to leave step 6, and step 7 is the first to show text 3, whose line was
    // left out.
    Brew().angle = 61 * DEG;
    m_pot->Update(0.0f);
    EXPECT_EQ(m_pot->GetStep(), 7);
    // The title does not depend on the spoken line, so it changes while the instruction stays
    // empty.
    EXPECT_EQ(m_pot->GetStepTitle(), "mg_alchemy_step 3:");
    EXPECT_EQ(m_pot->GetInstruction(), "");
    EXPECT_EQ(m_world->m_world->m_log.Count("spokentexts/spokentexts__tseq_anleitung___schritt_3_st_1 of step 3 is missing"), 1);
    EXPECT_EQ(Heard(), "");
}
