#pragma once

#include "utils/JsonRead.h"

#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// A request of one type that already went to one friend.
struct FriendLockRecord {
    std::string friend_id;
    int request_id = -1;
};

/// Which request went to which friend, so that the friend pickers leave that friend out. It only grows while the game
/// runs.
class FriendsLock {
public:
    static FriendsLock& instance();

    /// Adds the server's locks to those held, duplicates and all.
    void setList(const Json& records);
    bool isLocked(std::string_view friendId, int requestType) const;
    /// Locks the friend for the type; true, and the friend lists redraw, when it was not locked yet.
    bool addToLock(std::string_view friendId, int requestType);
    const std::vector<FriendLockRecord>& list() const { return _locks; }

    void clear() { _locks.clear(); }

private:
    std::vector<FriendLockRecord> _locks;
};

} // namespace hd
