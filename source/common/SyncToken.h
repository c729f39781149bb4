#pragma once
/**
 * A participant's place in a sync group: the group's id and its own token id,
 * handed out by cl_SyncManager. Sequence actions take one and hand it to the
 * performer that waits on the group; (-1, -1) is no token.
 */
#include <cstdint>

struct SyncToken
{
    SyncToken() = default;
    SyncToken(int32_t group, int32_t token) : groupId(group), tokenId(token) {}

    /** A token with either part -1 stands for no token. */
    bool IsEmpty() const { return groupId == -1 || tokenId == -1; }
    void Clear() { groupId = tokenId = -1; }

    bool operator==(const SyncToken& other) const
    {
        return groupId == other.groupId && tokenId == other.tokenId;
    }
    bool operator!=(const SyncToken& other) const { return !(*this == other); }

    int32_t groupId = -1;
    int32_t tokenId = -1;
};
