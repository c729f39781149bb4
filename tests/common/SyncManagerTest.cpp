/*
 * Checks how named groups of tokens wait for each other: a group is ready once each token still in
 * it has been signalled. GetToken joins the group of a name or starts one, Signal marks a token,
 * and ReleaseToken gives it back and empties the caller's copy. A group lasts until its last token
 * is released; after that the same name starts a new group with a new id. Other copies of a
 * released token keep their numbers, which the tests use to show that stale tokens have no effect.
 */
#include "common/SyncManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Stops at the bracket after the file name, and the test only asks that the log line begins with
// it, so what follows may change freely.
const char* const REFUSAL =
    "SyncGroup is ready! Can't add new tokens to a ready group. -> source/common/SyncManager.cpp(";

class SyncManagerTest : public ::testing::Test
{
protected:
    std::vector<SyncToken> Take(const char* name, int count)
    {
        std::vector<SyncToken> tokens;
        for (int i = 0; i < count; ++i)
            tokens.push_back(m_sync.GetToken(name));
        return tokens;
    }
    int ReadyCount(const std::vector<SyncToken>& tokens) const
    {
        int ready = 0;
        for (const SyncToken& token : tokens)
            ready += m_sync.IsReady(token) ? 1 : 0;
        return ready;
    }

    // Declared before the manager, so capturing starts before the manager is built and ends after
    // it is destroyed.
    cl_LogCapture m_log;
    cl_SyncManager m_sync;
};

TEST_F(SyncManagerTest, GroupBecomesReadyForEveryTokenOnlyWhenAllAreSignalled)
{
    std::vector<SyncToken> tokens = Take("together", 3);
    for (int i = 0; i < 3; ++i)
    {
        // In a new manager the first group has id 0, and its tokens count up from 0.
        EXPECT_EQ(SyncToken(0, i), tokens[i]);
        EXPECT_TRUE(m_sync.IsValid(tokens[i]));
    }
    EXPECT_EQ(0, ReadyCount(tokens));
    m_sync.Signal(tokens[0]);
    m_sync.Signal(tokens[2]);
    // Signalling the same token twice must count once; a plain count of signals would reach three
    // here and open the group too early.
    m_sync.Signal(tokens[2]);
    EXPECT_EQ(0, ReadyCount(tokens));
    m_sync.Signal(tokens[1]);
    EXPECT_EQ(3, ReadyCount(tokens));
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(SyncManagerTest, SingleSignalledTokenIsReadyAtOnce)
{
    SyncToken token = m_sync.GetToken("alone");
    EXPECT_FALSE(m_sync.IsReady(token));
    m_sync.Signal(token);
    EXPECT_TRUE(m_sync.IsReady(token));
}

TEST_F(SyncManagerTest, ReadyGroupRefusesLateJoinersWithAnError)
{
    std::vector<SyncToken> tokens = Take("fired", 2);
    m_sync.Signal(tokens[0]);
    m_sync.Signal(tokens[1]);

    const SyncToken late = m_sync.GetToken("fired");
    EXPECT_TRUE(late.IsEmpty());
    EXPECT_EQ(SyncToken(), late);
    ASSERT_EQ(1u, m_log.Lines().size());
    EXPECT_EQ(0u, m_log.Lines()[0].find(REFUSAL)) << m_log.Lines()[0];
    EXPECT_NE(std::string::npos, m_log.Lines()[0].find("<cl_SyncGroup::GetNewToken>"));
    EXPECT_EQ(LOG_ERROR, m_log.Bits()[0]);

    // The group stays ready, and keeps refusing, until its tokens are given back.
    m_sync.ReleaseToken(tokens[0]);
    // The second token still holds the group, so it stays ready and closed to newcomers.
    EXPECT_TRUE(m_sync.IsReady(tokens[1]));
    EXPECT_TRUE(m_sync.GetToken("fired").IsEmpty());
}

TEST_F(SyncManagerTest, ReleasingTheLastTokenEndsTheGroupAndItsNameStartsAfresh)
{
    std::vector<SyncToken> tokens = Take("again", 3);
    // A copy made before the release, as ReleaseToken empties the token it is given.
    const SyncToken first = tokens[0];
    for (SyncToken& token : tokens)
        m_sync.Signal(token);
    for (SyncToken& token : tokens)
    {
        m_sync.ReleaseToken(token);
        EXPECT_TRUE(token.IsEmpty());
    }
    EXPECT_FALSE(m_sync.IsValid(first));
    EXPECT_FALSE(m_sync.IsReady(first));

    const SyncToken fresh = m_sync.GetToken("again");
    // The token number starts again at 0, so the new group id is all that tells the old token from
    // the new one.
    EXPECT_NE(first.groupId, fresh.groupId);
    EXPECT_EQ(0, fresh.tokenId);
    EXPECT_FALSE(m_sync.IsReady(fresh)) << "a fresh group waits again";
    EXPECT_FALSE(m_sync.IsValid(first)) << "old token does not alias the new group";
}

TEST_F(SyncManagerTest, ReleasingAWaitingParticipantLetsTheOthersGo)
{
    std::vector<SyncToken> tokens = Take("abort", 3);
    m_sync.Signal(tokens[0]);
    m_sync.Signal(tokens[1]);
    // Released through a copy, so that tokens[2] keeps its numbers for the checks below. With the
    // one unsignalled token gone, the remaining two are both signalled and the group opens.
    SyncToken aborted = tokens[2];
    m_sync.ReleaseToken(aborted);
    EXPECT_TRUE(m_sync.IsReady(tokens[0]));
    EXPECT_FALSE(m_sync.IsValid(tokens[2]));
    m_sync.Signal(tokens[2]); // a released token signals nothing
    EXPECT_FALSE(m_sync.IsValid(tokens[2]));
}

TEST_F(SyncManagerTest, TokenIdsAreNotReusedWithinAGroup)
{
    SyncToken a = m_sync.GetToken("ids");
    SyncToken b = m_sync.GetToken("ids");
    // b keeps the group alive; if it ended here, the next token would start again at 0. The next
    // id is 2, neither the freed 0 nor the number of tokens left.
    m_sync.ReleaseToken(a);
    const SyncToken c = m_sync.GetToken("ids");
    EXPECT_EQ(b.groupId, c.groupId);
    EXPECT_EQ(2, c.tokenId);
}

TEST_F(SyncManagerTest, GroupsOfDifferentNamesAreIndependent)
{
    const SyncToken a = m_sync.GetToken("left");
    const SyncToken b = m_sync.GetToken("right");
    EXPECT_NE(a.groupId, b.groupId);
    m_sync.Signal(a);
    EXPECT_TRUE(m_sync.IsReady(a));
    EXPECT_FALSE(m_sync.IsReady(b));
}

TEST_F(SyncManagerTest, EmptyAndForeignTokensDoNothing)
{
    EXPECT_TRUE(m_sync.GetToken("").IsEmpty());
    const SyncToken member = m_sync.GetToken("real"); // (0, 0)

    // In turn: an empty token, a real group with token -1, group -1 with a real token number, a
    // token number never handed out, and an unknown group.
    const SyncToken none[] = {SyncToken(), SyncToken(member.groupId, -1),
                              SyncToken(-1, member.tokenId), SyncToken(member.groupId, 7),
                              SyncToken(42, 0)};
    // Taken by value, because ReleaseToken clears its argument, even when the token belongs to no
    // group.
    for (SyncToken token : none)
    {
        m_sync.Signal(token);
        EXPECT_FALSE(m_sync.IsValid(token)) << token.groupId << "," << token.tokenId;
        EXPECT_FALSE(m_sync.IsReady(token)) << token.groupId << "," << token.tokenId;
        m_sync.ReleaseToken(token);
        EXPECT_TRUE(token.IsEmpty());
    }
    EXPECT_TRUE(m_sync.IsValid(member));
    EXPECT_FALSE(m_sync.IsReady(member)) << "no foreign token signalled it";
    // Unlike joining a ready group, none of these calls logs an error.
    EXPECT_TRUE(m_log.Lines().empty());
}
} // namespace
