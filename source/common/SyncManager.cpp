/*
 * Keeps named groups of tokens and reports a group as ready once all its tokens are signalled. The
 * manager maps a name to an id and the id to a group; a token carries its ids, so later calls work
 * without the name. A participant takes a token, signals it, polls and releases it, and releasing
 * the last token ends the group.
 */
#include "common/SyncManager.h"

#include "common/Logger.h"

SyncToken cl_SyncGroup::GetNewToken()
{
    // A group that has fired takes no late joiners: they would wait for a
    // start that has already happened.
    if (IsReady())
    {
        LOG_E("SyncGroup is ready! Can't add new tokens to a ready group.");
        return SyncToken();
    }
    // Ids only count up within a group, so a released token's id doesn't turn up again on a later
    // one.
    const int tokenId = m_nextTokenId++;
    m_tokens[tokenId] = false;
    return SyncToken(m_id, tokenId);
}

bool cl_SyncGroup::IsReady() const
{
    // Without this check an empty group would count as ready, and GetNewToken would refuse its
    // first token.
    if (m_tokens.empty())
        return false;
    for (const auto& token : m_tokens)
    {
        if (!token.second)
            return false;
    }
    return true;
}

void cl_SyncGroup::Signal(int tokenId)
{
    // operator[] would add an entry for a token that was already released, so the id is searched
    // with find.
    const auto found = m_tokens.find(tokenId);
    if (found != m_tokens.end())
        found->second = true;
}

cl_SyncManager::~cl_SyncManager() = default;

SyncToken cl_SyncManager::GetToken(const Ogre::String& groupName)
{
    if (groupName.empty())
        return SyncToken();
    const auto named = m_names.find(groupName);
    cl_SyncGroup* group = nullptr;
    if (named == m_names.end())
    {
        // The name and the group are entered together, which is why at() below can rely on finding
        // the group of a known name.
        const int id = m_nextGroupId++;
        m_names.emplace(groupName, id);
        group = m_groups.emplace(id, std::make_unique<cl_SyncGroup>(id)).first->second.get();
    }
    else
        group = m_groups.at(named->second).get();
    return group->GetNewToken();
}

void cl_SyncManager::Signal(const SyncToken& token)
{
    if (cl_SyncGroup* group = FindGroup(token))
        group->Signal(token.tokenId);
}

bool cl_SyncManager::IsValid(const SyncToken& token) const
{
    const cl_SyncGroup* group = FindGroup(token);
    return group && group->HasToken(token.tokenId);
}

bool cl_SyncManager::IsReady(const SyncToken& token) const
{
    const cl_SyncGroup* group = FindGroup(token);
    return group && group->IsReady();
}

void cl_SyncManager::ReleaseToken(SyncToken& token)
{
    const auto found = token.IsEmpty() ? m_groups.end() : m_groups.find(token.groupId);
    if (found != m_groups.end())
    {
        // Removing an unsignalled token can make the others ready: with token 0 signalled and
        // token 1 not, releasing 1 turns IsReady true for 0.
        found->second->RemoveToken(token.tokenId);
        if (found->second->IsEmpty())
        {
            // The name may start a new group later, with a new id and fresh tokens.
            for (auto named = m_names.begin(); named != m_names.end(); ++named)
            {
                // m_names is keyed by name and the token knows just the id, so the entry is found
                // by its value.
                if (named->second == token.groupId)
                {
                    m_names.erase(named);
                    break;
                }
            }
            m_groups.erase(found);
        }
    }
    // Cleared in every case, so releasing the same variable twice has no further effect.
    token.Clear();
}

cl_SyncGroup* cl_SyncManager::FindGroup(const SyncToken& token) const
{
    if (token.IsEmpty())
        return nullptr;
    const auto found = m_groups.find(token.groupId);
    return found != m_groups.end() ? found->second.get() : nullptr;
}
