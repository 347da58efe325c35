#pragma once

#include "platform/display/Bitmap.h"

#include <string_view>

namespace hd {

/// The player's picture loader. Here only its built-in pictures, which stand in for a player or a friend whose network
/// gives no picture: drawn from the layouts "DefaultAvatar" and "DefaultAvatarFriend" once, and kept.
// TODO: loading the player's own picture (from the network, or kept for offline play) comes with the networks.
class MobileAvaLoader {
public:
    static constexpr std::string_view DEFAULT_AVATAR = "DefaultAvatar";
    static constexpr std::string_view DEFAULT_AVATAR_FRIEND = "DefaultAvatarFriend";

    static const pf::Bitmap& defaultAvatar();
    static const pf::Bitmap& defaultAvatarFriend();
};

} // namespace hd
