#pragma once

#include "platform/core/Object.h"
#include "platform/display/Bitmap.h"

#include <functional>
#include <string_view>

namespace hd {

class ImageLoader;

/// Which picture shows the player: the photo of the network profile, the copy of the last shown picture kept on the
/// device, or a built-in picture. The built-in pictures, which also stand in for a friend whose network gives none,
/// are drawn from the layouts "DefaultAvatar" and "DefaultAvatarFriend" once, and kept. Every answer is a picture
/// handed to the callback; all static.
class MobileAvaLoader {
public:
    using Callback = std::function<void(const pf::Bitmap& picture)>;

    static constexpr std::string_view DEFAULT_AVATAR = "DefaultAvatar";
    static constexpr std::string_view DEFAULT_AVATAR_FRIEND = "DefaultAvatarFriend";

    static const pf::Bitmap& defaultAvatar();
    static const pf::Bitmap& defaultAvatarFriend();

    /// The best picture for the player: once a network account was connected on this device, the profile's photo
    /// when online and the device's copy when not; before that the built-in picture.
    static void loadAva(Callback callback);
    /// The device's copy, else the built-in picture; at once.
    static void loadFromSO(const Callback& callback);
    /// The profile's photo, else as loadFromSO. A newer load drops the answer of the one before.
    static void loadFromNet(Callback callback);
    static void loadFromEmbeded(const Callback& callback);
    static void loadFromEmbededFriend(const Callback& callback);

    /// Drops a running load; for tests.
    static void reset();

private:
    static inline pf::Ref<ImageLoader> _imgLoader;
};

} // namespace hd
