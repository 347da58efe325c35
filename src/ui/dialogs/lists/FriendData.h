#pragma once

#include "utils/JsonRead.h"

#include <string>

namespace hd {

/// What a list item or a dialog keeps of one friend, or of the player: names, network id, picture address and the
/// scores that the lists compare. Made blank or from a social profile.
class FriendData {
public:
    /// A blank record.
    FriendData() = default;
    /// Filled from a profile's "first_name", "last_name", "network_id", "photo", "score" and "online"; a key that the
    /// profile lacks gives "", 0 or false. A null profile gives the blank record.
    explicit FriendData(const Json* profile);

    /// A new record with everything of record but whether it is on line.
    static FriendData copy(const FriendData& record);

    std::string firstName = "John";
    std::string secondName = "Doe";
    std::string network_id = "-1";
    /// Kept and copied only: the lists keep their ticks in UserIdSelector.
    bool isSelected = false;
    std::string photoUrl;
    int level = -1;
    int score = -1;
    /// The friend's score on the level being shown.
    int currentLevelScore = 0;
    /// The record is the player's own.
    bool me = false;
    bool online = false;

    /// Always false.
    bool vip() const { return false; }
    void setVip(bool) {}
};

} // namespace hd
