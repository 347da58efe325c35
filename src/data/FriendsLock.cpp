/*
 * Holds pairs of friend and request type in one list shared by the whole game, filled from the
 * server's records and from addToLock. Lookups scan the list, so the duplicates setList may bring
 * in change no answer.
 */
#include "data/FriendsLock.h"

#include "data/RecordLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

FriendsLock& FriendsLock::instance()
{
    static FriendsLock locks;
    return locks;
}

void FriendsLock::setList(const Json& records)
{
    if (!records.is_array() && !records.is_object()) {
        return;
    }
    for (const Json& record : records) {
        _locks.push_back(FriendLockRecord{textAt(record, "friend_id"), intAt(record, "request_id", -1)});
    }
}

bool FriendsLock::isLocked(std::string_view friendId, int requestType) const
{
    return std::any_of(_locks.begin(), _locks.end(), [&](const FriendLockRecord& lock) {
        // Both parts must match, so a friend locked for one type stays free for another.
        return lock.request_id == requestType && sameId(lock.friend_id, friendId);
    });
}

bool FriendsLock::addToLock(std::string_view friendId, int requestType)
{
    // This test keeps addToLock from storing a pair twice and from redrawing the lists for
    // nothing.
    if (isLocked(friendId, requestType)) {
        return false;
    }
    _locks.push_back(FriendLockRecord{std::string(friendId), requestType});
    RecordLinks::call(RecordLinks::friendLocksChanged);
    return true;
}

} // namespace hd
