/*
 * Fills a friend's record from a social profile, and copies a record with its online mark cleared.
 */
#include "ui/dialogs/lists/FriendData.h"

namespace hd {

FriendData::FriendData(const Json* profile)
{
    if (profile == nullptr) {
        // The defaults stand here: score stays -1, while a profile without "score" gives 0.
        return;
    }
    firstName = JsonRead::textAt(*profile, "first_name");
    secondName = JsonRead::textAt(*profile, "last_name");
    network_id = JsonRead::textAt(*profile, "network_id");
    photoUrl = JsonRead::textAt(*profile, "photo");
    score = JsonRead::intAt(*profile, "score");
    online = JsonRead::truthyAt(*profile, "online");
}

FriendData FriendData::copy(const FriendData& record)
{
    FriendData copied = record;
    copied.online = false;
    return copied;
}

} // namespace hd
