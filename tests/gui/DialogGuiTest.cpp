// The dialog panel "_dialog": what each of the dialog system's calls does to
// it, the option lines it builds with real heights from the demo's font,
// the quarter-second slide with its bottom edge fixed, the hover in the
// controlled character's speech colour, the wait for the foreground
// sequence and the HUD's hooks (pointer, highlighted line, font size, reset).
#include "HudPanelFixture.h"

#include "assets/CharacterAsset.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/SequencePlayer.h"
#include "gui/DialogGui.h"
#include "gui/VrelTextAreaOverlayElement.h"

#include <Overlay/OgreOverlayContainer.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Replaces the topic lookup with a list that the tests edit directly. The listener list stays that
// of cl_DialogSystem, which the HUD test at the end relies on.
class cl_OptionsDouble : public cl_DialogSystem
{
public:
    std::vector<Ogre::String> texts;
    void GetTopicTexts(std::vector<Ogre::String>& out) const override
    {
        // Appends and does not clear, so entries the caller already holds in out stay in front.
        out.insert(out.end(), texts.begin(), texts.end());
    }
};

// The two flags gate different things: busy holds back the building of lines after a dialogue
// start or a topic, interruptible holds back the showing of a choice query. The defaults let both
// pass, so a test sets just the flag it is about.
class cl_ForegroundDouble : public cl_SequencePlayer
{
public:
    bool busy = false;
    bool interruptible = true;
    bool IsForegroundBusy() const override { return busy; }
    bool IsForegroundInterruptible() const override { return interruptible; }
};

// Cuts the panel off from the lookup of the controlled character, so a test decides whose speech
// colour the hovered line takes.
class cl_TestDialogGui : public cl_DialogGui
{
public:
    using cl_DialogGui::cl_DialogGui;
    // Not owned. Null stands for a character without an asset, in which case the hover colour is
    // plain green.
    cl_CharacterAsset* current = nullptr;

protected:
    cl_CharacterAsset* FindCurrentCharacterAsset() const override { return current; }
};

// Owns a panel of its own beside the HUD of the base fixture. The panel spans 0.9 of the screen
// width from x 0.05 and rests on the lower screen edge at y 1.0, which the position checks below
// count on.
class DialogGuiTest : public HudPanelFixture
{
protected:
    // The base comes first because the panel takes the HUD pointer it creates. The sources are set
    // before Init, the same order the HUD test uses before it finds the panel among the listeners.
    void SetUp() override
    {
        HudPanelFixture::SetUp();
        m_options.texts = {"Guten Tag.", "Was verkaufst du?", "Auf Wiedersehen."};
        m_panel = std::make_unique<cl_TestDialogGui>(m_hud.get());
        m_panel->SetSources(&m_options, &m_foreground);
        m_panel->Init(Overlay("_ingamemenu"));
        // The HUD's layout at 4:3: no bands.
        m_panel->SetLayout(0.9f, 0.05f, 1.0f);
    }
    void TearDown() override
    {
        // The HUD test drops this panel itself, so it may be null here. Another test has already
        // called Shutdown by now, so Shutdown has to bear a second call.
        if (m_panel)
            m_panel->Shutdown();
        // Goes before the base tears down, since the panel was built on the HUD's pointer.
        m_panel.reset();
        HudPanelFixture::TearDown();
    }

    float Height() const { return static_cast<float>(m_panel->GetPanel()->getHeight()); }
    // Top plus height in screen units. While the panel slides its top has to move up by as much as
    // the height grows, or this value leaves 1.0.
    float Bottom() const { return static_cast<float>(m_panel->GetPanel()->getTop()) + Height(); }
    /** Ticks of dt until the time has passed. */
    void Run(float seconds, float dt = 0.01f)
    {
        // The tolerance stops rounding in the summed t from adding a tick: 0.25 s in steps of 0.01
        // gives 25 ticks, not 26.
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
            m_panel->Update(dt);
    }
    /** The expected height: the edge spaces, the line heights and the gaps. */
    float OpenHeight() const
    {
        // For three lines this adds two edge spaces, three line heights and two gaps.
        float height = 2.0f * cl_DialogGui::EDGE_SPACE;
        for (const cl_VrelTextAreaOverlayElement* line : m_panel->GetLines())
            height += static_cast<float>(line->getHeight());
        // Needs at least one line, because size() - 1 is unsigned and wraps around on an empty
        // list. The callers check the line count first.
        return height + cl_DialogGui::LINE_GAP * static_cast<float>(m_panel->GetLines().size() - 1);
    }
    /** The screen point in the middle of the line's left part. */
    Ogre::Vector2 OnLine(size_t index) const
    {
        // Line positions are relative to the panel, so the panel's own left and top are added to
        // get a screen point. The result holds for the current height alone; take it once the
        // slide has finished.
        const cl_VrelTextAreaOverlayElement* line = m_panel->GetLines()[index];
        const Ogre::OverlayContainer* panel = m_panel->GetPanel();
        return {static_cast<float>(panel->getLeft() + line->getLeft()) + 0.05f,
                static_cast<float>(panel->getTop() + line->getTop() + line->getHeight() * 0.5f)};
    }
    // The element is dereferenced without a check, so the name has to belong to a line that exists
    // at that moment.
    Ogre::ColourValue Colour(const std::string& name) const { return Element(name)->getColour(); }

    // This and m_foreground are declared before m_panel, so they are destroyed after the panel
    // that holds pointers to them.
    cl_OptionsDouble m_options;
    cl_ForegroundDouble m_foreground;
    std::unique_ptr<cl_TestDialogGui> m_panel;
};
}  // namespace

// Pins the state right after each call, before any tick has run.
TEST_F(DialogGuiTest, EachListenerCallSetsTheFlagsOfItsRow)
{
    struct st_Row
    {
        const char* call;
        // A pointer to the member function lets one loop body drive all five calls.
        void (cl_DialogGui::*slot)();
        bool shown, rebuildPending, dialogRunning;
        // True stands for three lines and a target height above zero, false for no lines and a
        // target of zero.
        bool linesBuilt;
    };
    // From a closed panel; the choice query shows only on the next tick.
    const st_Row rows[] = {
        {"OnChoiceQueryStarted", &cl_DialogGui::OnChoiceQueryStarted, false, false, true, true},
        {"OnChoiceQueryEnded", &cl_DialogGui::OnChoiceQueryEnded, false, false, false, false},
        {"OnDialogStarted", &cl_DialogGui::OnDialogStarted, true, true, false, false},
        {"OnDialogEnded", &cl_DialogGui::OnDialogEnded, false, false, false, false},
        {"OnTopicsChanged", &cl_DialogGui::OnTopicsChanged, false, false, false, false},
    };
    for (const st_Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        // The new panel is constructed before the assignment destroys the old one, and both use
        // the same fixed element names. Shutting the old one down first removes its elements, so
        // the next Init can create them again.
        m_panel->Shutdown();
        m_panel = std::make_unique<cl_TestDialogGui>(m_hud.get());
        m_panel->SetSources(&m_options, &m_foreground);
        m_panel->Init(Overlay("_ingamemenu"));
        // A text to lose: the two calls that start something clear it, the other three must leave
        // it alone.
        m_hud->SetMouseOverText("Truhe");
        ((*m_panel).*row.slot)();
        EXPECT_EQ(m_panel->IsShown(), row.shown);
        EXPECT_EQ(m_panel->IsRebuildPending(), row.rebuildPending);
        EXPECT_EQ(m_panel->IsDialogRunning(), row.dialogRunning);
        EXPECT_EQ(m_panel->GetLines().size(), row.linesBuilt ? 3u : 0u);
        EXPECT_EQ(m_panel->GetTargetHeight() > 0.0f, row.linesBuilt);
        EXPECT_EQ(m_panel->GetHoveredOption(), -1);
        const bool starts = row.slot == &cl_DialogGui::OnChoiceQueryStarted || row.slot == &cl_DialogGui::OnDialogStarted;
        EXPECT_EQ(m_hud->GetMouseOverText(), starts ? "" : "Truhe");
    }
}

// The lines and the target height are there as soon as the query starts; the ticks afterwards
// merely move the panel towards that height.
TEST_F(DialogGuiTest, ThreeOptionsOpenWithinAQuarterSecondToTheirLinesWithTheBottomFixed)
{
    m_panel->OnChoiceQueryStarted();
    ASSERT_EQ(m_panel->GetLines().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        cl_VrelTextAreaOverlayElement* line = m_panel->GetLines()[i];
        EXPECT_EQ(line->getName(), "choice" + std::to_string(i));
        EXPECT_EQ(line->getCaption(), m_options.texts[i]);
        EXPECT_EQ(line->getParent(), m_panel->GetPanel());
        // One line of the HUD's font: 0.8 character heights.
        EXPECT_NEAR(line->getHeight(), 0.8f * m_hud->GetFontSize(), 1e-5f);
        // The panel's width less a margin on both sides.
        EXPECT_NEAR(line->getWidth(), 0.9f - 2.0f * cl_DialogGui::SIDE_MARGIN, 1e-6f);
        EXPECT_NEAR(line->getLeft(), cl_DialogGui::SIDE_MARGIN, 1e-6f);
    }
    EXPECT_NEAR(m_panel->GetLines()[1]->getTop(),
                cl_DialogGui::EDGE_SPACE + m_panel->GetLines()[0]->getHeight() + cl_DialogGui::LINE_GAP, 1e-6f);
    const float open = OpenHeight();
    EXPECT_NEAR(m_panel->GetTargetHeight(), open, 1e-6f);
    // A quarter of a second for the whole way means a speed of height / 0.25, which is four times
    // the open height per second.
    EXPECT_NEAR(m_panel->GetSlideSpeed(), 4.0f * open, 1e-5f);

    // The query alone leaves the panel hidden; this first tick shows it.
    m_panel->Update(0.01f);
    ASSERT_TRUE(m_panel->IsShown());
    float before = Height();
    // At four times the open height per second a tick of 0.01 covers 4 % of the way, so 25 ticks
    // are enough for all of it.
    for (int step = 0; step < 25; ++step)
    {
        m_panel->Update(0.01f);
        // An upper bound for each step catches a panel that jumps open; the check below it catches
        // one that shrinks on the way.
        EXPECT_LE(Height() - before, m_panel->GetSlideSpeed() * 0.01f + 1e-6f) << step;
        EXPECT_GE(Height(), before) << step;
        EXPECT_NEAR(Bottom(), 1.0f, 1e-6f) << step;
        before = Height();
    }
    // The slide stops at its target and does not run past it, although one tick was already spent
    // before the loop.
    EXPECT_FLOAT_EQ(Height(), open);
    EXPECT_NEAR(m_panel->GetPanel()->getLeft(), 0.05f, 1e-6f);
    EXPECT_NEAR(m_panel->GetPanel()->getWidth(), 0.9f, 1e-6f);
}

// Both cases use the same panel, so each one closes it at the end and leaves it hidden for the
// next.
TEST_F(DialogGuiTest, ThePointerLightsOnlyTheLineUnderItInTheSpeechColourAndKnowsThePanel)
{
    cl_CharacterAsset fenja;
    fenja.SetSpeechColour(Ogre::ColourValue(120 / 255.0f, 180 / 255.0f, 1.0f));
    struct st_Case
    {
        const char* who;
        cl_CharacterAsset* asset;
        Ogre::ColourValue colour;
    };
    const st_Case cases[] = {{"Fenja", &fenja, fenja.GetSpeechColour()},
                             {"no asset", nullptr, Ogre::ColourValue(0.0f, 1.0f, 0.0f, 1.0f)}};
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.who);
        m_panel->current = c.asset;
        m_panel->OnChoiceQueryStarted();
        // Longer than the quarter-second slide, so the line positions read below no longer change.
        Run(0.3f);
        ASSERT_TRUE(m_panel->IsShown());

        const Ogre::Vector2 second = OnLine(1);
        m_panel->OnPointerMoved(second.x, second.y);
        EXPECT_EQ(m_panel->GetHoveredOption(), 1);
        EXPECT_EQ(Colour("choice0"), Ogre::ColourValue::White);
        EXPECT_EQ(Colour("choice1"), c.colour);
        EXPECT_EQ(Colour("choice2"), Ogre::ColourValue::White);
        EXPECT_TRUE(m_panel->IsPointerOver());

        // In the gap between the first two lines: inside the panel, over no option.
        const cl_VrelTextAreaOverlayElement* first = m_panel->GetLines()[0];
        // Half a gap below the lower edge of the first line, so neither neighbour is hit.
        const float gap = static_cast<float>(m_panel->GetPanel()->getTop() + first->getTop() + first->getHeight()) +
                          cl_DialogGui::LINE_GAP * 0.5f;
        m_panel->OnPointerMoved(second.x, gap);
        EXPECT_EQ(m_panel->GetHoveredOption(), -1);
        for (const char* name : {"choice0", "choice1", "choice2"})
            EXPECT_EQ(Colour(name), Ogre::ColourValue::White) << name;
        EXPECT_TRUE(m_panel->IsPointerOver());

        // Once above the panel and once left of its edge at 0.05, each with the other coordinate
        // still inside, so both axes are tested separately.
        m_panel->OnPointerMoved(second.x, 0.5f);
        EXPECT_FALSE(m_panel->IsPointerOver());
        m_panel->OnPointerMoved(0.01f, second.y);
        EXPECT_FALSE(m_panel->IsPointerOver());
        // Puts the pointer back on the line, otherwise the flag would already be false before the
        // panel hides.
        m_panel->OnPointerMoved(second.x, second.y);
        EXPECT_TRUE(m_panel->IsPointerOver());

        // Shut and hidden: the flag goes with the panel.
        m_panel->OnChoiceQueryEnded();
        Run(0.3f);
        EXPECT_FALSE(m_panel->IsShown());
        EXPECT_FALSE(m_panel->IsPointerOver());
        EXPECT_EQ(m_panel->GetHoveredOption(), -1);
    }
}

TEST_F(DialogGuiTest, SetHoveredOptionOutOfRangeLightsNothing)
{
    m_panel->OnChoiceQueryStarted();
    // With three options 3 is the first index past the end; -1 is the usual "none" and -4 a
    // negative value beyond it.
    for (int index : {3, 7, -1, -4})
    {
        SCOPED_TRACE(index);
        // Lights a line first, so that each bad index has a highlight to remove.
        m_panel->SetHoveredOption(2);
        m_panel->SetHoveredOption(index);
        EXPECT_EQ(m_panel->GetHoveredOption(), -1);
        EXPECT_EQ(Colour("choice2"), Ogre::ColourValue::White);
    }
}

TEST_F(DialogGuiTest, ATopicSlidesThePanelShutAndTheNextOptionsWaitForTheForeground)
{
    // Set before the start, so that the greeting counts as playing from the first tick.
    m_foreground.busy = true;
    m_panel->OnDialogStarted();
    EXPECT_TRUE(m_panel->IsShown());
    Run(0.1f);
    EXPECT_TRUE(m_panel->GetLines().empty()) << "built while the greeting still plays";
    m_foreground.busy = false;
    // One tick after the foreground falls idle is enough to build the lines.
    m_panel->Update(0.01f);
    ASSERT_EQ(m_panel->GetLines().size(), 3u);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Height(), OpenHeight());

    // A topic is taken: it plays while the panel shuts, then the new topics come.
    m_foreground.busy = true;
    // The new topics are available at once, so the three old lines found further down show that
    // the rebuild waits for the foreground and not for the texts.
    m_options.texts = {"Die Truhe?", "Auf Wiedersehen."};
    m_panel->OnTopicsChanged();
    // Taking a topic sets the target to zero; the old lines stay in the panel while it shuts.
    EXPECT_EQ(m_panel->GetTargetHeight(), 0.0f);
    Run(0.25f);
    EXPECT_EQ(Height(), 0.0f);
    EXPECT_NEAR(Bottom(), 1.0f, 1e-6f);
    Run(0.5f);
    // Height zero is not the same as hidden: between topics the panel stays shown, shut at the
    // lower edge.
    EXPECT_TRUE(m_panel->IsShown());
    EXPECT_EQ(m_panel->GetLines().size(), 3u) << "no new lines while the topic plays";
    m_foreground.busy = false;
    m_panel->Update(0.01f);
    ASSERT_EQ(m_panel->GetLines().size(), 2u);
    EXPECT_EQ(m_panel->GetLines()[0]->getCaption(), "Die Truhe?");
    Run(0.25f);
    EXPECT_FLOAT_EQ(Height(), OpenHeight());

    // The dialogue ends: the panel shuts and hides.
    m_panel->OnDialogEnded();
    // Unlike after a topic, the end of the dialogue also hides the panel and removes its lines.
    Run(0.3f);
    EXPECT_FALSE(m_panel->IsShown());
    EXPECT_TRUE(m_panel->GetLines().empty());
    EXPECT_FALSE(m_panel->GetPanel()->isVisible());
}

TEST_F(DialogGuiTest, AChoiceQueryShowsOnlyWhileTheForegroundIsInterruptible)
{
    // busy stays false, so this flag alone holds the panel back.
    m_foreground.interruptible = false;
    m_panel->OnChoiceQueryStarted();
    Run(0.5f);
    EXPECT_FALSE(m_panel->IsShown());
    // The slide does not run ahead while the panel is held back.
    EXPECT_EQ(Height(), 0.0f);
    m_foreground.interruptible = true;
    m_panel->Update(0.01f);
    EXPECT_TRUE(m_panel->IsShown());
    EXPECT_TRUE(m_panel->GetPanel()->isVisible());
}

TEST_F(DialogGuiTest, NoOptionsLeaveThePanelClosedAndAnOpenOneStillShuts)
{
    m_options.texts.clear();
    m_panel->OnChoiceQueryStarted();
    EXPECT_TRUE(m_panel->GetLines().empty());
    EXPECT_EQ(m_panel->GetTargetHeight(), 0.0f);

    // A query over a panel still open from a conversation: its speed follows the open height.
    m_options.texts = {"Ja", "Nein"};
    m_panel->OnDialogStarted();
    // The foreground is idle, so this tick builds the two lines.
    m_panel->Update(0.01f);
    Run(0.3f);
    // Without an open panel here the final height of zero would prove nothing.
    ASSERT_GT(Height(), 0.0f);
    m_options.texts.clear();
    // The new target is zero, and four times zero would be a speed of zero: the panel would stay
    // open.
    m_panel->OnChoiceQueryStarted();
    Run(0.3f);
    EXPECT_EQ(Height(), 0.0f);
}

TEST_F(DialogGuiTest, AFontSizeChangeFormatsTheLinesInPlace)
{
    m_panel->OnChoiceQueryStarted();
    Run(0.3f);
    // Taken before the change, to show that the lines keep their places and only the character
    // height follows the HUD.
    std::vector<float> tops;
    for (const cl_VrelTextAreaOverlayElement* line : m_panel->GetLines())
        tops.push_back(static_cast<float>(line->getTop()));
    m_hud->SetFontSize(0.05f);
    for (size_t i = 0; i < tops.size(); ++i)
    {
        SCOPED_TRACE(i);
        cl_VrelTextAreaOverlayElement* line = m_panel->GetLines()[i];
        EXPECT_NEAR(line->getCharHeight(), 0.05f, 1e-6f);
        EXPECT_FLOAT_EQ(static_cast<float>(line->getTop()), tops[i]);
    }
    // Gone from the HUD's list at shut-down: a later size change reaches no destroyed line.
    m_panel->Shutdown();
    m_hud->SetFontSize(0.04f);
    EXPECT_EQ(Element("choice0"), nullptr);
    EXPECT_EQ(Element("_dialog"), nullptr);
}

TEST_F(DialogGuiTest, TheHudRoutesThePointerReadsTheLineAndResetHidesThePanelAtOnce)
{
    // The HUD's own dialog panel creates elements of the same names, so the fixture's panel has to
    // be gone before m_hud->Init().
    m_panel->Shutdown();
    m_panel.reset();
    m_hud->GetDialogGui()->SetSources(&m_options, &m_foreground);
    m_hud->Init();
    cl_DialogGui* dialog = m_hud->GetDialogGui();
    ASSERT_NE(Element("_dialog"), nullptr);
    EXPECT_EQ(m_options.GetListeners().back(), dialog);

    dialog->OnChoiceQueryStarted();
    // 30 ticks of 0.01 are 0.3 s, past the end of the slide.
    for (int i = 0; i < 30; ++i)
        dialog->Update(0.01f);
    const cl_VrelTextAreaOverlayElement* third = dialog->GetLines()[2];
    const float x = static_cast<float>(dialog->GetPanel()->getLeft()) + 0.1f;
    const float y = static_cast<float>(dialog->GetPanel()->getTop() + third->getTop() + third->getHeight() * 0.5f);
    m_hud->OnPointerMoved(x, y);
    EXPECT_EQ(m_hud->GetDialogHighlightedLine(), 2);
    EXPECT_TRUE(m_hud->IsPointerOverDialogPanel());
    m_hud->OnPointerMoved(x, 0.3f);
    EXPECT_EQ(m_hud->GetDialogHighlightedLine(), -1);
    EXPECT_FALSE(m_hud->IsPointerOverDialogPanel());

    // Back onto the line, so that the reset has a highlight and a pointer flag to clear. No tick
    // follows the reset, so all of it has to take effect inside the call.
    m_hud->OnPointerMoved(x, y);
    m_hud->ResetHud();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->GetPanel()->isVisible());
    EXPECT_EQ(m_hud->GetDialogHighlightedLine(), -1);
    EXPECT_FALSE(m_hud->IsPointerOverDialogPanel());

    m_hud->Shutdown();
    // The panel takes itself off the dialog system's list; m_options outlives it in this fixture.
    EXPECT_TRUE(m_options.GetListeners().empty());
}
