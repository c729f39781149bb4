// The activation protocol of controlled puppets on stub controls: priorities
// and channel masks, the four passes of a frame, the listener's codes, the
// trace lines, disabling, resets and the status.
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetControl.h"
#include "support/LogCapture.h"
#include "support/RecordingControlListener.h"

#include <gtest/gtest.h>

namespace
{
/** Asks for its channels whenever it is enabled, inactive and wants them; says "started" when granted. */
class cl_StubControl : public cl_PuppetControl
{
public:
    // With wants false the control stays passive in its updates, so a test can time the request
    // itself through AskFor or by setting wants later.
    cl_StubControl(int priority, unsigned mask, bool wants = true)
        : m_priority(priority), m_mask(mask), wants(wants) {}

    bool OnUpdate(float dt) override
    {
        // The request is queued during the control's own update, and Update grants requests after
        // that, so one frame is enough to get free channels. An active control does not ask again.
        if (!IsActive() && IsEnabled() && wants)
            RequestActivation(m_priority, m_mask);
        return cl_PuppetControl::OnUpdate(dt);
    }
    // The started code goes out from inside the grant, ahead of code 0, which gives the order
    // "move 3", "move 0" in the first test.
    void OnActivate(const st_ActivationRequest&) override
    {
        ++activations;
        Notify(IPuppetControlListener::CODE_STARTED);
    }
    void OnActivationRefused(const st_ActivationRequest&) override { ++refusals; }
    void OnDeactivate() override { ++deactivations; }
    // Queues a request without an update, so that a test can run ProcessRequests on its own and
    // see the effect of that pass alone.
    void AskFor(int priority, unsigned mask) { RequestActivation(priority, mask); }

    int m_priority;
    unsigned m_mask;
    bool wants;
    int activations = 0;
    int refusals = 0;
    int deactivations = 0;
};

class PuppetControlProtocolTest : public ::testing::Test
{
protected:
    PuppetControlProtocolTest() : m_puppet(nullptr) { m_puppet.SetName("X"); }

    // The puppet owns a control it has accepted, so the returned pointer is borrowed and must not
    // be deleted. Controls added here share one listener, so its calls also show the order between
    // controls.
    cl_StubControl* Add(const char* name, int priority, unsigned mask, bool wants = true)
    {
        auto* control = new cl_StubControl(priority, mask, wants);
        EXPECT_TRUE(m_puppet.AddControl(name, control));
        control->SetListener(&m_listener);
        return control;
    }
    /** The trace lines, without the log line's frame. */
    std::vector<std::string> Trace() const
    {
        std::vector<std::string> found;
        for (size_t i = 0; i < m_log.Lines().size(); ++i)
        {
            // Lines() and Bits() run in parallel. The bits must match exactly, so a puppet control
            // line of another level, such as a warning, is left out.
            if (m_log.Bits()[i] != (LOG_PUPPETCONTROL | LOG_INFO))
                continue;
            const std::string& line = m_log.Lines()[i];
            // A line without " -> " is kept whole, because find then returns npos and substr takes
            // everything.
            found.push_back(line.substr(0, line.find(" -> ")));
        }
        return found;
    }

    // Members are destroyed in reverse order, so the puppet goes first, while the listener its
    // controls point to and the log still exist. Keep m_puppet last.
    cl_LogCapture m_log;
    cl_RecordingControlListener m_listener;
    cl_ControlledPuppet m_puppet;
};
} // namespace

TEST_F(PuppetControlProtocolTest, AHigherRequestTakesTheChannelsFromTheIdleWithinOneFrame)
{
    cl_StubControl* idle = Add("idle", 0, 3);
    cl_StubControl* move = Add("move", 500, 3, false);
    m_puppet.SetActive(true);
    m_puppet.Update(0.1f);
    ASSERT_TRUE(idle->IsActive());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"ON: 'idle' of 'X'"}));
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"idle 0"})) << "0 goes to a listener that does not wait";

    m_log.Clear();
    m_listener.calls.clear();
    move->wants = true;
    move->SetListenerWaiting(true);
    // Masks 3 and 3 overlap and 500 beats 0, so the idle is asked to give up, leaves, and the move
    // is granted, all inside this one Update. The OFF line and "idle 5" therefore come before
    // anything from the move.
    m_puppet.Update(0.1f);
    EXPECT_TRUE(move->IsActive());
    EXPECT_FALSE(idle->IsActive());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OFF: 'idle' of 'X'", "ON: 'move' of 'X'"}));
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"idle 5", "move 3", "move 0"}));
    EXPECT_TRUE(move->IsListenerWaiting()) << "\"started\" keeps the wait";
    ASSERT_EQ(m_puppet.GetActiveList().size(), 1u);
    EXPECT_EQ(m_puppet.GetActiveList().front().control, move);

    // The idle keeps asking and is refused without being marked.
    m_puppet.Update(0.1f);
    EXPECT_FALSE(idle->IsActive());
    EXPECT_FALSE(idle->IsDeactivationRequested());
    // The idle still wants its channels, so its OnUpdate queues a request again. At priority 0
    // against 500 it ends in OnActivationRefused and leaves no mark on either control.
    EXPECT_GT(idle->refusals, 0);
    EXPECT_FALSE(move->IsDeactivationRequested()) << "a lower request asks nobody to give up";
}

TEST_F(PuppetControlProtocolTest, GrantsFollowPrioritiesAndMasks)
{
    struct st_Case
    {
        const char* what;
        int holderPriority;
        unsigned holderMask;
        int priority;
        unsigned mask;
        bool granted;
        bool holderAsked;
    };
    // Two requests conflict when their masks have a common bit: 8 and 12 share 8, while 3 and 4
    // share nothing. Mask 0 shares nothing with any mask, so priority does not matter there. In a
    // conflict only a strictly higher priority asks the holder to leave, and even then the asker
    // is refused in this pass.
    const st_Case cases[] = {
        {"equal priority, shared channel", 500, 3, 500, 3, false, false},
        {"mask 0 against anything", 500, 3, 50, 0, true, false},
        {"mask 0 against mask 0", 500, 0, 50, 0, true, false},
        {"lower priority, shared channel", 500, 8, 50, 8, false, false},
        {"higher priority, shared channel", 50, 8, 500, 12, false, true},
        {"separate channels", 500, 3, 50, 4, true, false},
    };
    for (const st_Case& c : cases)
    {
        cl_ControlledPuppet puppet(nullptr);
        auto* holder = new cl_StubControl(c.holderPriority, c.holderMask, false);
        auto* asker = new cl_StubControl(c.priority, c.mask, false);
        puppet.AddControl("a", holder);
        puppet.AddControl("b", asker);
        // Activate before asking: switching a puppet off and on empties its request queue, as a
        // later test shows.
        puppet.SetActive(true);
        holder->AskFor(c.holderPriority, c.holderMask);
        puppet.ProcessRequests();
        ASSERT_TRUE(holder->IsActive()) << c.what;
        asker->AskFor(c.priority, c.mask);
        // Only the request pass runs here, with no control update. A holder that was asked to
        // leave thus has had no chance to do so, and the request is answered by exactly one grant
        // or one refusal.
        puppet.ProcessRequests();
        EXPECT_EQ(asker->IsActive(), c.granted) << c.what;
        EXPECT_EQ(asker->refusals, c.granted ? 0 : 1) << c.what;
        EXPECT_EQ(holder->IsDeactivationRequested(), c.holderAsked) << c.what;
        EXPECT_TRUE(holder->IsActive()) << c.what << ": the holder leaves only from its own update";
    }
}

TEST_F(PuppetControlProtocolTest, OfTwoEqualRequestsTheFirstQueuedWinsAndOneControlQueuesOnce)
{
    // The names run against the queueing order, "zz" asking before "aa", so a grant by name order
    // would pick the wrong control. The low one asks first of all, so plain queueing order would
    // fail as well.
    cl_StubControl* first = Add("zz", 500, 3, false);
    cl_StubControl* second = Add("aa", 500, 3, false);
    cl_StubControl* low = Add("mm", 100, 3, false);
    m_puppet.SetActive(true);
    low->AskFor(100, 3);
    first->AskFor(500, 3);
    second->AskFor(500, 3);
    // The queue holds low, first and second, which is 3 entries and not 4. The repeated request
    // also costs only one refusal below.
    second->AskFor(500, 3);
    ASSERT_EQ(m_puppet.GetRequestQueue().size(), 3u) << "a new request replaces the control's queued one";
    m_puppet.ProcessRequests();
    EXPECT_TRUE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_FALSE(low->IsActive()) << "sorted by priority before the grants";
    EXPECT_FALSE(first->IsDeactivationRequested());
    EXPECT_EQ(second->refusals, 1);
    EXPECT_TRUE(m_puppet.GetRequestQueue().empty());

    // An active control's own second request is refused and leaves its flags alone.
    first->SetDeactivationRequested(true);
    // The request conflicts with the control's own active entry. Were it granted, the active list
    // would hold the control twice; were the flags reset, a pending deactivation would be lost.
    first->AskFor(500, 3);
    m_puppet.ProcessRequests();
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(first->IsDeactivationRequested());
    EXPECT_EQ(m_puppet.GetActiveList().size(), 1u);
}

TEST_F(PuppetControlProtocolTest, RequestsMadeWhileProcessingWaitForTheNextPass)
{
    /** Asks for another control from inside its grant. */
    class cl_Chaining : public cl_StubControl
    {
    public:
        cl_Chaining() : cl_StubControl(10, 1, false) {}
        // The next control is asked for while the pass is still working through the queue, so the
        // new entry must neither be handled in this pass nor get lost.
        void OnActivate(const st_ActivationRequest& request) override
        {
            cl_StubControl::OnActivate(request);
            if (next)
                next->AskFor(10, 2);
        }
        cl_StubControl* next = nullptr;
    };
    auto* chaining = new cl_Chaining();
    m_puppet.AddControl("a", chaining);
    // Mask 2 is separate from the chaining control's mask 1, so a conflict cannot explain why this
    // control is still inactive after the first pass. The timing of its request is the only
    // reason.
    chaining->next = Add("b", 10, 2, false);
    m_puppet.SetActive(true);
    chaining->AskFor(10, 1);
    m_puppet.ProcessRequests();
    EXPECT_TRUE(chaining->IsActive());
    EXPECT_FALSE(chaining->next->IsActive());
    EXPECT_EQ(m_puppet.GetRequestQueue().size(), 1u);
    m_puppet.ProcessRequests();
    EXPECT_TRUE(chaining->next->IsActive());
}

TEST_F(PuppetControlProtocolTest, DisablingLeavesAtTheNextPassAndEnablingAgainCancels)
{
    cl_StubControl* idle = Add("idle", 0, 3);
    m_puppet.SetActive(true);
    m_puppet.Update(0.1f);
    ASSERT_TRUE(idle->IsActive());

    // Disabling an active control only marks it for deactivation; it leaves in its next update.
    // Enabling it before then withdraws the mark.
    idle->SetEnabled(false);
    idle->SetEnabled(true);
    EXPECT_FALSE(idle->IsDeactivationRequested());
    m_puppet.UpdateControls(0.0f);
    EXPECT_TRUE(idle->IsActive()) << "enabled again before the pass";

    idle->SetEnabled(false);
    EXPECT_TRUE(idle->IsDeactivationRequested());
    // UpdateControls runs without a request pass, so the control can be seen leaving with nothing
    // granted afterwards.
    m_puppet.UpdateControls(0.0f);
    EXPECT_FALSE(idle->IsActive());
    EXPECT_EQ(idle->deactivations, 1);
    EXPECT_TRUE(m_puppet.GetActiveList().empty());
    m_puppet.Update(0.1f);
    EXPECT_FALSE(idle->IsActive()) << "a disabled control does not ask";

    cl_StubControl* off = Add("off", 0, 4, false);
    off->SetEnabled(false);
    EXPECT_FALSE(off->IsDeactivationRequested()) << "disabling an inactive control changes nothing else";
}

TEST_F(PuppetControlProtocolTest, SwitchingThePuppetOffAndOnLeavesEveryControlInactiveEnabledAndUnqueued)
{
    // The three controls cover the states a reset has to clear: the idle is active, the face is
    // active but disabled and so marked to leave, and the move is queued with a waiting listener.
    // Idle and face can both be active because masks 3 and 4 share no bit.
    cl_StubControl* idle = Add("idle", 0, 3);
    cl_StubControl* face = Add("face", 50, 4);
    cl_StubControl* move = Add("move", 500, 3, false);
    m_puppet.SetActive(true);
    m_puppet.Update(0.1f);
    ASSERT_TRUE(idle->IsActive() && face->IsActive());
    face->SetEnabled(false);
    move->AskFor(500, 3);
    move->SetListenerWaiting(true);
    m_listener.calls.clear();

    m_puppet.SetActive(false);
    m_puppet.SetActive(true);
    for (cl_StubControl* control : {idle, face, move})
    {
        EXPECT_FALSE(control->IsActive());
        EXPECT_TRUE(control->IsEnabled());
        EXPECT_FALSE(control->IsDeactivationRequested());
    }
    EXPECT_TRUE(m_puppet.GetRequestQueue().empty());
    EXPECT_TRUE(m_puppet.GetActiveList().empty());
    // Idle and face were active, yet their listeners were not waiting and hear nothing, not even
    // the 5 of an ordinary deactivation. The move was never active and still reports 4, because
    // its listener waited.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"move 4"})) << "a reset interrupts a waiting listener only";
    EXPECT_FALSE(move->IsListenerWaiting());

    m_puppet.SetActive(true);
    EXPECT_TRUE(m_listener.calls.size() == 1u) << "no change of activity, no reset";
}

TEST_F(PuppetControlProtocolTest, AnInactiveControlMayNotChangeTheTreeAndUnknownNamesSayUnknown)
{
    cl_StubControl* idle = Add("idle", 0, 3, false);
    EXPECT_FALSE(idle->CheckActive());
    // The weight change goes through the same check as CheckActive, which accounts for the second
    // error line.
    idle->SetWeightByPath("skeletal/idle", 1.0f, 0.0f);
    EXPECT_EQ(m_log.Count("The inactive control 'idle' tried to change the animation tree!"), 2);
    EXPECT_EQ(m_log.Bits().back(), LOG_ERROR);

    cl_ControlledPuppet other(nullptr);
    EXPECT_EQ(other.GetControlName(idle), "unknown");
    // The twin lives on the stack, which works only because AddControl refuses a name already in
    // use and then does not take the control over.
    cl_StubControl twin(0, 3);
    EXPECT_FALSE(m_puppet.AddControl("idle", &twin)) << "the caller keeps a control that was not taken";
    EXPECT_EQ(m_log.Count("A PuppetControl with this name is allready registered!"), 1);
}

TEST_F(PuppetControlProtocolTest, StatusAndSavedStateSayEnabledActiveAndTheWaitingCallback)
{
    cl_StubControl* idle = Add("idle", 0, 3);
    m_puppet.SetActive(true);
    m_puppet.Update(0.1f);
    pugi::xml_document document;
    pugi::xml_node status = document.append_child("status");
    idle->WriteStatus(status);
    EXPECT_EQ(XmlToString(status), "<status enabled=\"true\" active=\"true\"/>");
    idle->SetListenerWaiting(true);
    pugi::xml_node waiting = document.append_child("waiting");
    idle->WriteStatus(waiting);
    EXPECT_STREQ(waiting.attribute("callback").value(), "requested");
    idle->SetListener(nullptr);
    pugi::xml_node unheard = document.append_child("unheard");
    idle->WriteStatus(unheard);
    EXPECT_FALSE(unheard.attribute("callback")) << "nobody to call back";

    struct st_Case
    {
        const char* saved;
        bool enabled;
    };
    // Only the literal "true" enables. A missing attribute disables, and so does "yes", which
    // pugixml's own as_bool would read as true.
    for (const st_Case& c : {st_Case{"<s enabled=\"false\"/>", false}, st_Case{"<s enabled=\"true\"/>", true},
                             st_Case{"<s/>", false}, st_Case{"<s enabled=\"yes\"/>", false}})
    {
        pugi::xml_document saved;
        ParseXml(saved, c.saved);
        idle->LoadState(saved.document_element());
        EXPECT_EQ(idle->IsEnabled(), c.enabled) << c.saved;
        pugi::xml_document again;
        // The state is written to a fresh document and read back, so a value that SaveState
        // spelled differently from what LoadState accepts would show up here.
        idle->SaveState(again.append_child("s"));
        idle->LoadState(again.document_element());
        EXPECT_EQ(idle->IsEnabled(), c.enabled) << c.saved << " round trip";
    }
}
