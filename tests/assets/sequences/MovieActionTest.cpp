// The movie action waits on the movie player's state: it completes at the
// first update after no movie plays, whoever ended it, and a second movie
// keeps both actions waiting.
#include "assets/sequences/IMovieScreen.h"
#include "assets/sequences/SequenceWorld.h"
#include "assets/sequences/actions/PlayMovieAction.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

namespace
{
// Attaches a recording movie screen to the pool once the world has been set up, and takes it off
// again after the test.
class MovieActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_world.Begin();
        m_world.Pool().SetMovieScreen(&m_screen);
    }
    // The screen is declared after the world and so is destroyed first; detaching it keeps the
    // pool from holding a dangling pointer.
    void TearDown() override { m_world.Pool().SetMovieScreen(nullptr); }

    cl_SequenceWorld m_world;
    cl_RecordingMovieScreen m_screen;
};
}  // namespace

TEST_F(MovieActionTest, CompletesAtTheUpdateAfterTheMovieEnded)
{
    cl_SequenceAsset* sequence = m_world.MakeList(
        "film", "<action type=\"PlayMovieAction\" id=\"m\" movieref=\"teaser.ogv\"/>" + Note("after"));
    sequence->Start();
    sequence->Update(0.1f);
    EXPECT_EQ(m_screen.m_started, std::vector<std::string>{"teaser.ogv"});
    for (int i = 0; i < 5; ++i)
        sequence->Update(0.1f);
    EXPECT_FALSE(sequence->IsFinished());
    EXPECT_EQ(m_world.TakeNotes(), "");
    // Just the state changes and nobody tells the action, so it has to notice by asking during its
    // next updates.
    m_screen.m_playing = false;  // Escape or "StopMovie"
    for (int i = 0; i < 5 && !sequence->IsFinished(); ++i)
        sequence->Update(0.1f);
    EXPECT_TRUE(sequence->IsFinished());
    EXPECT_EQ(m_world.TakeNotes(), "after");
}

TEST_F(MovieActionTest, SecondMovieKeepsBothActionsWaiting)
{
    pugi::xml_document first, second;
    ParseXml(first, "<action type=\"PlayMovieAction\" movieref=\"a.ogv\"/>");
    ParseXml(second, "<action type=\"PlayMovieAction\" movieref=\"b.ogv\"/>");
    // Built directly from XML, without a sequence, so that both actions can run side by side.
    cl_PlayMovieAction a(first.document_element()), b(second.document_element());
    a.Start();
    b.Start();
    a.Update(0.1f);
    b.Update(0.1f);
    // The action asks whether a movie plays, not which one, so "a" goes on waiting during the
    // movie of "b".
    EXPECT_FALSE(a.IsDone());
    EXPECT_FALSE(b.IsDone());
    m_screen.m_playing = false;
    a.Update(0.1f);
    b.Update(0.1f);
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(b.IsDone());

    pugi::xml_document out;
    pugi::xml_node element = out.append_child("action");
    a.WriteXml(element);
    EXPECT_STREQ(element.attribute("movieref").value(), "a.ogv");
}

TEST_F(MovieActionTest, WithoutAMoviePlayerItCompletesAtItsFirstUpdate)
{
    m_world.Pool().SetMovieScreen(nullptr);
    pugi::xml_document document;
    ParseXml(document, "<action type=\"PlayMovieAction\" movieref=\"a.ogv\"/>");
    cl_PlayMovieAction action(document.document_element());
    action.Start();
    // Completion belongs to Update: even with nothing to wait for, Start leaves the action
    // unfinished.
    EXPECT_FALSE(action.IsDone());
    action.Update(0.1f);
    EXPECT_TRUE(action.IsDone());
}
