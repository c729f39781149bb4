#pragma once
/**
 * Named sync groups that let several long-running actions begin together:
 * each participant takes a token, signals it when ready and polls IsReady
 * until every token of the group is signalled. Used by sequence actions,
 * puppet controls and patch animations; it keeps no time of its own.
 */
#include "common/ISingleton.h"
#include "common/SyncToken.h"

#include <OgrePrerequisites.h>

#include <map>
#include <memory>

/** One sync group: its tokens and whether each has been signalled. */
class cl_SyncGroup
{
public:
    explicit cl_SyncGroup(int id) : m_id(id) {}

    /** A fresh token, or the empty token (logged) once the group is ready. */
    SyncToken GetNewToken();
    /** At least one token, and every token signalled. */
    bool IsReady() const;
    bool HasToken(int tokenId) const { return m_tokens.count(tokenId) != 0; }
    void Signal(int tokenId);
    void RemoveToken(int tokenId) { m_tokens.erase(tokenId); }
    bool IsEmpty() const { return m_tokens.empty(); }

private:
    int m_id;
    int m_nextTokenId = 0;
    std::map<int, bool> m_tokens; // token id to signalled
};

class cl_SyncManager : public ISingleton<cl_SyncManager>
{
public:
    cl_SyncManager() = default;
    ~cl_SyncManager() override;

    /** A new token of the named group (created when missing); empty for an empty name. */
    SyncToken GetToken(const Ogre::String& groupName);
    void Signal(const SyncToken& token);
    /** The token's group exists and still holds the token. */
    bool IsValid(const SyncToken& token) const;
    /** The token's group exists and is ready. */
    bool IsReady(const SyncToken& token) const;
    /** Gives the token back to its group (a group without tokens ends) and empties it. */
    void ReleaseToken(SyncToken& token);

private:
    cl_SyncGroup* FindGroup(const SyncToken& token) const;

    std::map<int, std::unique_ptr<cl_SyncGroup>> m_groups;
    std::map<Ogre::String, int> m_names;
    int m_nextGroupId = 0;
};
